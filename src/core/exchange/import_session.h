#pragma once
// One visit of the Import Center: listing files read into the staging stores category by
// category, their links re-established against what is staged or stored, then copied into the
// main stores (Finalize) or thrown away (Discard). The Import Center screen and the import
// command both work through this class.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exchange/import_category.h"
#include "exchange/import_merge.h"
#include "exchange/import_values.h"
#include "exchange/listing.h"
#include "session/context.h"
#include "settings/quota_notice.h"

namespace dk {

struct ImportFileResult {
  int32_t records = 0;    // records read from the file
  int32_t staged = 0;     // records staged from this file
  int32_t skipped = 0;    // unique mode: records whose identifier is stored or already staged
  bool stopped = false;   // a quota (or a full staging store) refused a record of the file
  ImportReadResult read;  // ok, or what kept the file from being staged (see Stage)
};

// What Done stored. When it stopped, message says where, why, and what was stored before it.
struct ImportDoneResult {
  bool ok = true;
  std::string message;
  std::optional<ImportCategory> stoppedAt;  // the category whose store refused a record
  std::array<int32_t, kImportCategoryCount> imported{};  // records stored, per category
  std::array<int32_t, kImportCategoryCount> skipped{};   // unique mode: found stored at Done
  // Merging stations: stored stations the file's matched and changed, and those it left as they
  // were (imported then counts the stations added).
  std::array<int32_t, kImportCategoryCount> updated{};
  std::array<int32_t, kImportCategoryCount> unchanged{};
};

class ImportSession {
 public:
  // turn gives the event loop a turn once per record; progress is told the running count and the
  // category's broken-link count after each staged record. Both may be empty.
  ImportSession(Context& ctx, QuotaNotice& notice);

  void SetTurn(std::function<void()> turn) { m_turn = std::move(turn); }
  void SetProgress(std::function<void(int32_t count, int32_t broken)> progress) {
    m_progress = std::move(progress);
  }
  // Done merges the staged stations into the stored ones they match (see MergedStation) instead
  // of adding them. Set for the visit before Done.
  void SetMergeStations(bool merge) { m_mergeStations = merge; }
  bool MergeStations() const { return m_mergeStations; }

  // A new visit: no category staged, every broken-link count 0. Staging stores of an earlier
  // visit must have been finalized or discarded.
  void Begin();

  // Reads content (a listing file of the category in the format) whole, then stages its records
  // into the category's staging store (created by the first file of the visit). A file that is
  // not a whole listing of the category (a value that cannot be converted, another kind, UTF-16,
  // a cut, no records at all) stages nothing: read names the line and what is wrong. A quota
  // stops the staging after the records that fitted (stopped); a staging store that cannot be
  // written stops it too, with read saying so and the records before it staged.
  ImportFileResult Stage(ImportCategory category, ListingFormat format, std::string_view content,
                         bool unique);

  // The staging store of the category, created (empty) by the first file of the visit and
  // flagged; Stage opens it itself, the commit steps expect it open. False when it cannot be
  // created.
  bool OpenStaging(ImportCategory category);

  // Done: every staged category copied into its main store, in category order, then discarded,
  // and what lags behind the records flushed. The first store that refuses a record (or a flush
  // that fails) stops it: the result says how far it got, and every staging store is discarded.
  ImportDoneResult Finalize();
  // Back: every staged category's staging store closed and its files deleted.
  void Discard();

  bool IsStaged(ImportCategory category) const { return m_staged[Slot(category)]; }
  bool AnyStaged() const;
  int32_t BrokenLinks(ImportCategory category) const { return m_broken[Slot(category)]; }

  // The commit steps: one record read by a reader. Each returns false when the stop request is
  // set (a quota was reached); count is the running count of the current file.
  bool CommitLocation(LocationRec& rec, bool unique, int32_t& count);
  bool CommitNetwork(NetworkRec& rec, bool unique, int32_t& count);
  bool CommitEquip(EquipmentRec& rec, bool unique, int32_t& count);
  bool CommitES(EquipSetRec& rec, bool unique, int32_t& count);
  bool CommitStn(StationRec& rec, bool unique, int32_t& count);
  bool CommitRR(ReceptionReportRec& rec, bool unique, int32_t& count);
  bool CommitLE(LogEntryRec& rec, bool unique, int32_t& count);

  // The finalize steps of Finalize, one per category: false when a store refused a record
  // (done then says so).
  bool FinalizeLoc(ImportDoneResult& done);
  bool FinalizeNet(ImportDoneResult& done);
  bool FinalizeEquip(ImportDoneResult& done);
  bool FinalizeES(ImportDoneResult& done);
  bool FinalizeStn(ImportDoneResult& done);
  bool FinalizeRR(ImportDoneResult& done);
  bool FinalizeLog(ImportDoneResult& done);

 private:
  static size_t Slot(ImportCategory category) { return static_cast<size_t>(category); }
  template <class Rec>
  bool EnsureStaging(ImportCategory category);
  template <class Rec>
  bool AlreadyStored(const Rec& rec, bool unique);
  template <class Rec>
  bool StageRecord(ImportCategory category, Rec& rec, int32_t& count);
  // afterSave is told each stored record; a non-empty result is a failure that stops Done.
  // beforeSave may change each record before it is stored.
  template <class Rec>
  bool FinalizeCategory(ImportCategory category, ImportDoneResult& done,
                        const std::function<std::string(const Rec&)>& afterSave = {},
                        const std::function<void(Rec&)>& beforeSave = {});
  bool FinalizeStnMerging(ImportDoneResult& done);
  // Before a merge's Done stores the stations: the staged stations that share a key take each
  // other's fields (MergeRowsSharingAKey), so that the first of them adds or updates the station
  // and the others count as unchanged. False when the staging store refused a row (done says so).
  bool MergeStagedRowsSharingAKey(ImportDoneResult& done);
  // The operator's sentence for a save result below 0, and for index files not written.
  std::string SaveFailure(int result) const;
  std::string IndexFailure() const;
  // Done stopped at the category: done says so, with what was stored. Returns false.
  bool Stopped(ImportCategory category, const std::string& failure, int32_t staged,
               ImportDoneResult& done) const;
  std::string StoppedMessage(ImportCategory category, const std::string& failure, int32_t staged,
                             const ImportDoneResult& done) const;
  template <class Rec>
  void DiscardCategory(ImportCategory category);
  template <class Rec>
  ImportFileResult StageWith(ImportCategory category, ListingFormat format,
                             std::string_view content, bool unique,
                             bool (ImportSession::*commit)(Rec&, bool, int32_t&));
  int32_t FindEquipment(std::string_view name);
  // The staged (first in staging order) or stored record of the name: its identifier, and
  // *storedName set to its name; 0 and an empty name when there is none.
  struct Staged;
  template <class Rec>
  int32_t FindNamed(const std::unordered_map<std::string, Staged>& staged, std::string_view name,
                    std::string* storedName);
  int32_t FindEquipSet(std::string_view name, std::string* storedName);
  int32_t FindLocation(std::string_view name, std::string* storedName);
  int32_t FindStation(const std::string& frequency16, const std::string& callSign,
                      std::string* label);
  // The station a report names by its identifier in the file (a staged station's old identifier,
  // or in unique mode a stored station's identifier) when its call sign is callSign; 0 if none.
  int32_t FindStationById(int32_t fileId, const std::string& callSign, bool unique);
  // The staged or stored station that the file's identifier names (as FindStationById), null
  // when there is none.
  const StationRec* StationOfFileId(int32_t fileId, bool unique);
  // The station of a report: its identifier, the report's label (station) set as the station's
  // (a label the station is known by stays as it is). In a sheet (m_linkById) the report's
  // stationId names it first: a station staged from the file with that identifier, or a stored
  // one with it and the label's frequency (any, when the label is empty); then the label, which may
  // be a number a spreadsheet made of it ("-1430000" for "0000000001430000-"). Else the label
  // first, as the listings have always linked. 0 when there is none.
  int32_t StationOfReport(ReceptionReportRec& rec, bool unique);
  // A sheet's reports that find no station refuse the file: the failure names the first one's
  // line (a sheet reader hands each record over with recNo set to the line its row starts on)
  // and every other one's. read, as the reader left it, when each finds its station.
  ImportReadResult CheckReportLinks(const std::vector<ReceptionReportRec>& records, bool unique,
                                    ImportReadResult read);
  // A report's or log entry's location or equipment set copy relinked by name: link 0 with an
  // empty text or "(None)" is no link and stays "(None)"; a name found nowhere is a broken link
  // (counted) and becomes "(None)" too.
  template <class Rec>
  void RelinkPlace(int32_t& link, std::string& name, int32_t& broken);
  // Adds the report's location and equipment set to its station; a failure sentence or empty.
  std::string AddStationLinks(const ReceptionReportRec& report);
  void ClearLookups(ImportCategory category);

  Context& m_ctx;
  QuotaNotice& m_notice;
  std::function<void()> m_turn;
  std::function<void(int32_t, int32_t)> m_progress;
  std::array<bool, kImportCategoryCount> m_staged{};
  std::array<int32_t, kImportCategoryCount> m_broken{};
  bool m_unique = false;         // the mode the records were staged in
  bool m_mergeStations = false;  // Done merges stations by key
  bool m_linkById = false;       // the reports come from a sheet (see StationOfReport)
  // Merging: the stations staged in this visit that the merge would add, which the quota counts.
  MergeAdditions m_mergeAdditions;
  // Staged station identifiers whose station was stored under another one (taken, or merged).
  std::unordered_map<int32_t, int32_t> m_stationRemap;
  int32_t m_skipped = 0;         // records of the current file skipped in unique mode
  std::string m_stagingFailure;  // why the staging store refused a record of the current file
  // Staged records by the texts that later categories link by (first in staging order wins):
  // equipment items by name (with their identifier and type), equipment sets and locations by
  // name, networks by abbreviation, stations by catalogue key.
  struct Staged {
    int32_t id = 0;
    int type = 0;
    std::string text;
  };
  std::unordered_map<std::string, Staged> m_equipmentByName;
  std::unordered_map<std::string, Staged> m_setsByName;
  std::unordered_map<std::string, Staged> m_locationsByName;
  std::unordered_map<std::string, Staged> m_networksByAbbreviation;
  std::unordered_map<std::string, Staged> m_stationsByKey;
};

}  // namespace dk
