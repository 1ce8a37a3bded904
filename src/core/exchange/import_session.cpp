/*
 * Reads a listing file of one category whole, then copies its records into that category's staging
 * store, where they wait for the visit's Finalize or Discard. Stage picks the record type and
 * commit step, and StageWith collects the records through ReadWhole and passes them one by one to
 * that step. A commit step drops what unique mode has seen before, re-establishes links by name
 * and lets StageRecord choose an identifier and save. Staged records are remembered in lookups by
 * name or key, which later categories consult before the main stores. So equipment has to be
 * staged before equipment sets, networks before stations, and stations, locations and sets before
 * reports.
 */
#include "exchange/import_session.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <vector>

#include "exchange/adif_reader.h"
#include "exchange/import_listing_check.h"
#include "exchange/import_readers.h"
#include "exchange/import_record_check.h"
#include "foundation/value_forms.h"
#include "storage/record_keys.h"

namespace dk {

namespace {

// The category's reader of the format.
// An ADIF file holds hearings, which import as log entries only.
template <class Rec>
ImportReadResult NoAdifReader(std::string_view, bool, const ImportCommit<Rec>&) {
  return ImportReadResult::Problem(0, "an ADIF file (.adi) imports as log entries only");
}

// Chooses the reader at run time by format and at compile time by record type. The return type is
// deduced, so every return has to yield exactly Reader; hence the casts.
template <class Rec>
auto ReaderFor(ListingFormat format) {
  using Reader = ImportReadResult (*)(std::string_view, bool, const ImportCommit<Rec>&);
  // ADIF is settled before pick, which would otherwise take it for XML.
  if (format == ListingFormat::kAdif) {
    if constexpr (std::is_same_v<Rec, LogEntryRec>)
      return static_cast<Reader>(&ImportLEAdif);
    else
      return static_cast<Reader>(&NoAdifReader<Rec>);
  }
  // Whatever is not sheet, text or CSV falls through to the XML reader, so a further format needs
  // its own test ahead of that.
  const auto pick = [format](Reader text, Reader csv, Reader xml) {
    if (format == ListingFormat::kSheet) return static_cast<Reader>(&ImportSheet<Rec>);
    return format == ListingFormat::kText ? text : format == ListingFormat::kCsv ? csv : xml;
  };
  // The branches have to be constexpr: a reader of another record type does not convert to Reader,
  // so only the branch for Rec may be compiled. The last else serves log entries.
  if constexpr (std::is_same_v<Rec, LocationRec>)
    return pick(&ImportLocsText, &ImportLocsCSV, &ImportLocsXML);
  else if constexpr (std::is_same_v<Rec, NetworkRec>)
    return pick(&ImportNetsText, &ImportNetsCSV, &ImportNetsXML);
  else if constexpr (std::is_same_v<Rec, EquipmentRec>)
    return pick(&ImportEquipText, &ImportEquipCSV, &ImportEquipXML);
  else if constexpr (std::is_same_v<Rec, EquipSetRec>)
    return pick(&ImportESText, &ImportESCSV, &ImportESXML);
  else if constexpr (std::is_same_v<Rec, StationRec>)
    return pick(&ImportStnText, &ImportStnCSV, &ImportStnXML);
  else if constexpr (std::is_same_v<Rec, ReceptionReportRec>)
    return pick(&ImportRRText, &ImportRRCSV, &ImportRRXML);
  else
    return pick(&ImportLEText, &ImportLECSV, &ImportLEXML);
}

// Every record of a listing file, read before anything of it is staged: ok only for a whole
// listing of the category holding at least one record. Each record is cut to its fields once the
// reader has checked its values, and the cuts are added to the notes.
template <class Rec>
ImportReadResult ReadWhole(ImportCategory category, ListingFormat format, std::string_view content,
                           bool unique, std::vector<Rec>& records) {
  // Notes gather in reading order: the encoding, then the reader's own, then the cuts.
  std::vector<std::string> notes;
  // Owns the converted text for the rest of the function, because content becomes a view into it.
  // Declared inside the block below, it would leave content dangling.
  std::optional<std::string> latin1;
  if (format != ListingFormat::kSheet && format != ListingFormat::kAdif) {
    // A sheet or ADIF reader finds the encoding of its file itself (ADIF lengths count the
    // bytes as written).
    const ImportReadResult text = ListingTextOf(content, latin1);
    if (!text.ok) return text;
    notes = text.notes;
    if (latin1) content = *latin1;
  }
  // Runs on the converted content, the same text the reader gets. The check is kept because the
  // count it found is compared with the records once they are read.
  const ImportListingCheck check = CheckImportListing(category, format, content);
  if (!check.result.ok) return check.result;
  ImportCuts cuts;
  // The callback returns true for each record, so no quota stops the reading; quotas apply only
  // when the records are staged. Cutting comes before the move, which leaves rec without its
  // texts.
  const ImportReadResult read =
      ReaderFor<Rec>(format)(content, unique, [&records, &cuts](Rec& rec) {
        cuts.Cut(rec);
        records.push_back(std::move(rec));
        return true;
      });
  if (!read.ok) return read;
  ImportReadResult counted = CheckListedCount(check, records.size());
  notes.insert(notes.end(), read.notes.begin(), read.notes.end());
  for (std::string& note : cuts.Notes()) notes.push_back(std::move(note));
  counted.notes = std::move(notes);
  // A failed count is returned ahead of the test for an empty file, so the message below appears
  // only when the count was accepted and still no record came.
  if (!counted.ok || !records.empty()) return counted;
  return ImportReadResult::Problem(
      0, "no " + std::string(CategoryWord(category)) + " were found in the file");
}

// The quota is a member pointer, so one StageRecord can read the right limit from RecordQuotas for
// any category.
struct CategoryInfo {
  std::string_view word;
  uint16_t RecordQuotas::*quota;
  std::string_view before;  // the quota message: before + quota + after
  std::string_view after;
};

// Rows are picked by the enumerator's number, so they must stand in the order of ImportCategory. A
// new category needs its row at the matching place; a row left out would be zero-filled, with a
// null quota pointer.
const CategoryInfo& Info(ImportCategory category) {
  static const CategoryInfo kInfo[kImportCategoryCount] = {
      {"locations", &RecordQuotas::maximumLocations, "Reached limit (", ") of Location records"},
      {"networks", &RecordQuotas::maximumNetworkRecords, "Reached the allowable limit (",
       ") of network definitions."},
      {"equipment items", &RecordQuotas::maximumPiecesEquipment, "Reached the allowable limit (",
       ") of Equipment Items."},
      {"equipment sets", &RecordQuotas::maximumEquipmentSets, "Reached allowable limit (",
       ") of Equipment Sets."},
      {"stations", &RecordQuotas::maximumStationRecords, "Reached the allowable limit (",
       "for Station records."},
      {"reception reports", &RecordQuotas::maximumReceptionReports, "Reached the allowable limit (",
       "of Reception Reports."},
      {"log entries", &RecordQuotas::maximumLogEntries, "Reached the allowable limit (",
       ") of Log Entries."},
  };
  return kInfo[static_cast<size_t>(category)];
}

// The equipment type codes an equipment set slot accepts.
bool TypeFitsSlot(int type, int32_t EquipSetRec::*link) {
  // Each slot is recognised by its member pointer. Type 3, for instance, fits the antenna slot
  // alone. The final return serves otherId, the one slot of kSetSlots not tested above it, and a
  // slot added without its own test would also accept just 99.
  if (link == &EquipSetRec::receiverId) return type == 8;
  if (link == &EquipSetRec::antennaId) return type >= 0 && type <= 6;
  if (link == &EquipSetRec::preampId) return type == 9;
  if (link == &EquipSetRec::recorderId) return type == 10;
  if (link == &EquipSetRec::headphonesId) return type == 11;
  if (link == &EquipSetRec::rfAmpId) return type == 7;
  if (link == &EquipSetRec::filterId) return type == 12;
  return type == 99;
}

// Ties a slot's identifier to the name text beside it, so CommitES can relink all slots in one
// loop.
struct SetSlot {
  int32_t EquipSetRec::*link;
  std::string EquipSetRec::*text;
};
constexpr SetSlot kSetSlots[] = {
    {&EquipSetRec::receiverId, &EquipSetRec::receiver},
    {&EquipSetRec::antennaId, &EquipSetRec::antenna},
    {&EquipSetRec::preampId, &EquipSetRec::preamp},
    {&EquipSetRec::recorderId, &EquipSetRec::recorder},
    {&EquipSetRec::headphonesId, &EquipSetRec::headphones},
    {&EquipSetRec::rfAmpId, &EquipSetRec::rfAmp},
    {&EquipSetRec::filterId, &EquipSetRec::filter},
    {&EquipSetRec::otherId, &EquipSetRec::other},
};

}  // namespace

// These are the categories whose commit steps raise m_broken; locations, networks and equipment
// items refer to nothing. Keep the list in step with those steps.
bool HasBrokenLinks(ImportCategory category) {
  return category == ImportCategory::kEquipSets || category == ImportCategory::kStations ||
         category == ImportCategory::kReceptionReports || category == ImportCategory::kLogEntries;
}

std::string_view CategoryWord(ImportCategory category) { return Info(category).word; }

// Both arguments are kept as references and must outlive the session.
ImportSession::ImportSession(Context& ctx, QuotaNotice& notice) : m_ctx(ctx), m_notice(notice) {}

// Only the bookkeeping is reset: no staging store is touched. The merge choice and the callbacks
// survive into the new visit, and m_mergeAdditions is cleared later, by the first station file.
void ImportSession::Begin() {
  m_staged.fill(false);
  m_broken.fill(0);
  m_unique = false;
  m_stationRemap.clear();
  for (int c = 0; c < kImportCategoryCount; ++c) ClearLookups(static_cast<ImportCategory>(c));
}

// Turns the run-time category into the record type the templates need. The final return covers a
// value outside the enumeration.
bool ImportSession::OpenStaging(ImportCategory category) {
  switch (category) {
    case ImportCategory::kLocations: return EnsureStaging<LocationRec>(category);
    case ImportCategory::kNetworks: return EnsureStaging<NetworkRec>(category);
    case ImportCategory::kEquipment: return EnsureStaging<EquipmentRec>(category);
    case ImportCategory::kEquipSets: return EnsureStaging<EquipSetRec>(category);
    case ImportCategory::kStations: return EnsureStaging<StationRec>(category);
    case ImportCategory::kReceptionReports: return EnsureStaging<ReceptionReportRec>(category);
    case ImportCategory::kLogEntries: return EnsureStaging<LogEntryRec>(category);
  }
  return false;
}

bool ImportSession::AnyStaged() const {
  for (bool staged : m_staged)
    if (staged) return true;
  return false;
}

ImportFileResult ImportSession::Stage(ImportCategory category, ListingFormat format,
                                      std::string_view content, bool unique) {
  // Record type and commit step must match, which the compiler enforces through StageWith's member
  // pointer. Log entries leave the switch for the return below, so that every path returns a
  // result.
  switch (category) {
    case ImportCategory::kLocations:
      return StageWith<LocationRec>(category, format, content, unique,
                                    &ImportSession::CommitLocation);
    case ImportCategory::kNetworks:
      return StageWith<NetworkRec>(category, format, content, unique,
                                   &ImportSession::CommitNetwork);
    case ImportCategory::kEquipment:
      return StageWith<EquipmentRec>(category, format, content, unique,
                                     &ImportSession::CommitEquip);
    case ImportCategory::kEquipSets:
      return StageWith<EquipSetRec>(category, format, content, unique, &ImportSession::CommitES);
    case ImportCategory::kStations:
      return StageWith<StationRec>(category, format, content, unique, &ImportSession::CommitStn);
    case ImportCategory::kReceptionReports:
      return StageWith<ReceptionReportRec>(category, format, content, unique,
                                           &ImportSession::CommitRR);
    case ImportCategory::kLogEntries: break;
  }
  return StageWith<LogEntryRec>(category, format, content, unique, &ImportSession::CommitLE);
}

// Reads the whole file first, so that nothing of a file that is not a whole listing is staged.
template <class Rec>
ImportFileResult ImportSession::StageWith(ImportCategory category, ListingFormat format,
                                          std::string_view content, bool unique,
                                          bool (ImportSession::*commit)(Rec&, bool, int32_t&)) {
  // ADIF records carry no identifiers of ours: there is nothing for unique mode to compare.
  if (format == ListingFormat::kAdif) unique = false;
  ImportFileResult result;
  std::vector<Rec> records;
  result.read = ReadWhole(category, format, content, unique, records);
  // Set even when the reading failed; it then tells how many records were read before the failure.
  result.records = static_cast<int32_t>(records.size());
  if constexpr (std::is_same_v<Rec, ReceptionReportRec>) {
    // Set before CheckReportLinks and CommitRR, which depend on it, and kept until the next file
    // of reports.
    m_linkById = format == ListingFormat::kSheet;
    // Done before anything is staged, so a sheet with unlinked reports is refused whole. The
    // stations the reports name must therefore be stored or staged already.
    if (m_linkById && result.read.ok)
      result.read = CheckReportLinks(records, unique, std::move(result.read));
  }
  // Returning here leaves the staging store, lookups and broken-link counts as earlier files left
  // them.
  if (!result.read.ok) {
    m_ctx.Log().Warning("Import refused at line " + std::to_string(result.read.line) + ": " +
                        result.read.Describe());
    return result;
  }
  for (const std::string& note : result.read.notes) m_ctx.Log().Info("Import: " + note);
  // Has to be tested before EnsureStaging sets the flag. A further file of a category is not an
  // error: its records are added to the same store.
  if (m_staged[Slot(category)] && format == ListingFormat::kText) {
    if (category == ImportCategory::kStations)
      m_ctx.Log().Debug("Hey, the stations temp file already exists.");
    else if (category == ImportCategory::kReceptionReports)
      m_ctx.Log().Debug("Hey, the Reception Reports temp file already exists.");
    else if (category == ImportCategory::kLogEntries)
      m_ctx.Log().Debug("Hey, the Log Entries temp file already exists.");
  }
  if constexpr (std::is_same_v<Rec, StationRec>) {
    // A merge's quota counts the stations it would add: those whose key is neither stored nor
    // staged earlier in the visit.
    if (!m_staged[Slot(category)]) m_mergeAdditions.Clear();
    // Seeded once, so a second station file of the visit goes on from the additions counted for
    // the first. Slots whose stationId is 0 hold no station and are passed over.
    if (m_mergeStations && !m_mergeAdditions.Started()) {
      const auto& main = m_ctx.Stores().Stations().File(Instance::kMain);
      for (int32_t n = 1; n <= main.slotsUsed; ++n)
        if (const StationRec& s = main.Entry(n); s.stationId != 0) m_mergeAdditions.Stored(s);
      m_mergeAdditions.Start();
    }
  }
  if (!EnsureStaging<Rec>(category)) {
    result.read = ImportReadResult::Problem(
        0, "the staging store cannot be created in the data folder; nothing was staged");
    return result;
  }
  LineIndex& index = m_ctx.Index();
  // The earlier setting is put back after the loop, so a caller that already defers saving goes on
  // doing so. No return may be added between here and EndBulk, or deferral and bulk mode would
  // stay on.
  const bool wasDeferred = index.DeferredSaving();
  index.SetDeferredSaving(true);
  // The staging store's text indexes are built once the file is in, with one sort each.
  m_ctx.Stores().Of<Rec>().BeginBulk(Instance::kStaging);
  // These two belong to one file, unlike m_broken, which adds up over the visit.
  m_skipped = 0;
  m_stagingFailure.clear();
  for (Rec& rec : records) {
    if (m_turn) m_turn();
    // The count handed over is result.staged, which grows only after a successful save. Skipped
    // and unlinked records return true, so false means that no further record can be taken.
    if (!(this->*commit)(rec, unique, result.staged)) {
      result.stopped = true;
      break;
    }
  }
  result.skipped = m_skipped;
  // A commit step returns false both for a quota and for a failed write; the text in
  // m_stagingFailure tells them apart. A failed write is reported through read, so stopped is
  // taken back.
  if (!m_stagingFailure.empty()) {
    result.stopped = false;
    result.read = ImportReadResult::Problem(
        0, "the staging store refused a record: " + m_stagingFailure + " " +
               std::to_string(result.staged) + " records of the file were staged before it");
  }
  // Reached after a stop or a refusal too, because the records staged before it still need their
  // text indexes.
  const bool built = m_ctx.Stores().Of<Rec>().EndBulk(Instance::kStaging);
  index.SetDeferredSaving(wasDeferred);
  // The order of the tests matters. SaveIndexes is tried even when read already holds a failure,
  // so the records staged before it get their index files; read.ok comes last only to keep that
  // first failure from being overwritten.
  if (result.staged > 0 && (!built || !m_ctx.Stores().Of<Rec>().SaveIndexes(Instance::kStaging)) &&
      result.read.ok)
    result.read = ImportReadResult::Problem(
        0, "the staging store's index files could not be written: " + IndexFailure());
  m_ctx.Log().Info(std::string(CategoryWord(category)) + ": " + std::to_string(result.staged) +
                   " records staged, " + std::to_string(result.skipped) + " skipped, " +
                   std::to_string(BrokenLinks(category)) + " broken links so far");
  return result;
}

template <class Rec>
bool ImportSession::EnsureStaging(ImportCategory category) {
  // The flag is set only once the store exists, so after a failure the next file tries again.
  // Clearing the lookups at creation keeps them in step with an empty store.
  if (m_staged[Slot(category)]) return true;
  if (m_ctx.Stores().Of<Rec>().CreateStaging() != 0) return false;
  m_staged[Slot(category)] = true;
  ClearLookups(category);
  return true;
}

// Tells whether unique mode must pass the record over. A commit step answers true with its own
// true, so the file goes on with the next record.
template <class Rec>
bool ImportSession::AlreadyStored(const Rec& rec, bool unique) {
  // Noted for the whole session, so the mode of the latest committed record stands.
  m_unique = unique;
  if (!unique) return false;
  auto& store = m_ctx.Stores().Of<Rec>();
  // The file's identifier is sought first as a record's own, then among the old identifiers, since
  // a record imported earlier may have been given another one.
  if (store.Find(rec.oldId) > 0) {
    m_ctx.Log().Debug(" Found in Reg.Id. Skipping.");
    ++m_skipped;
    return true;
  }
  if (m_ctx.Index().Idx_Find_Int(store.OldIdIndex(), rec.oldId) > 0) {
    m_ctx.Log().Debug(" Found in Alt.OldId. Skipping.");
    ++m_skipped;
    return true;
  }
  return false;
}

// Stages rec under an identifier that is free in both the main and the staging store: its old
// identifier in unique mode, otherwise the next one after the highest either store ever gave.
// Returns false (the stop request) when there is no room for it: the quota, or the most records
// the store's file and table hold when that is less, is reached, or the staging store is full
// or cannot be written (m_stagingFailure then says why).
template <class Rec>
bool ImportSession::StageRecord(ImportCategory category, Rec& rec, int32_t& count) {
  auto& store = m_ctx.Stores().Of<Rec>();
  const auto& main = store.File(Instance::kMain);
  const auto& staging = store.File(Instance::kStaging);
  // The smallest of three limits counts, and the notice quotes that one rather than the plain
  // quota.
  const int32_t limit = std::min({static_cast<int32_t>(m_ctx.Quotas().*(Info(category).quota)),
                                  StoreKind<Rec>::kCapacity, kMaxSlots});
  const std::string message = std::string(Info(category).before) + std::to_string(limit) +
                              std::string(Info(category).after);
  bool takesRoom = true;
  // slotsUsed also counts slots whose record is gone. With a limit of 500, 480 slots used and 19
  // records staged, one more fits; at 20 staged the next is refused.
  int32_t used = main.slotsUsed + staging.recordCount;
  if constexpr (std::is_same_v<Rec, StationRec>) {
    if (m_mergeStations && m_mergeAdditions.Started()) {
      // A station that merges into one stored or staged before it takes no room.
      takesRoom = m_mergeAdditions.Adds(rec);
      used = main.slotsUsed + m_mergeAdditions.Count();
    }
  }
  if (takesRoom && used >= limit) {
    m_notice.ShowQuotaNotice(message);
    return false;
  }
  // A reference, so the identifier chosen below lands in the record itself.
  int32_t& id = StoreKind<Rec>::Id(rec);
  const auto taken = [&](int32_t candidate) {
    return store.Find(candidate) > 0 ||
           m_ctx.Index().Idx_Find_Int(store.IdIndex(Instance::kStaging), candidate) > 0;
  };
  // A usable identifier is kept. Otherwise, with 40 the highest in the main store and 57 in the
  // staging store, the record gets 58. Taking the higher of both keeps staged and stored
  // identifiers apart.
  if (id <= 0 || id > kMaxIdentifier || taken(id))
    id = std::max(main.highestId, staging.highestId) + 1;
  // A sheet reader leaves the row's line number here, which must not be mistaken for a slot. After
  // the save recNo names the record's slot, and the commit steps read the entry back by it.
  rec.recNo = 0;
  const int rc = store.Save(Instance::kStaging, rec);
  if (rc < 0) {
    m_ctx.Log().Warning(std::string(CategoryWord(category)) +
                        ": the staging store refused a record (" + std::to_string(rc) + ")");
    // A full store is shown to the operator like a quota, and m_stagingFailure stays empty so that
    // StageWith reports a stop. Other refusals become a failure sentence.
    if (rc == kSaveRefusedFull || rc == kSaveRefusedIndex)
      m_notice.ShowQuotaNotice(message);
    else
      m_stagingFailure = SaveFailure(rc);
    return false;
  }
  if constexpr (std::is_same_v<Rec, StationRec>) {
    // Told only after the save succeeded, so a refused station does not count as an addition.
    if (m_mergeStations && m_mergeAdditions.Started()) m_mergeAdditions.Staged(rec);
  }
  ++count;
  if (m_progress) m_progress(count, BrokenLinks(category));
  return true;
}

bool ImportSession::CommitLocation(LocationRec& rec, bool unique, int32_t& count) {
  if (AlreadyStored(rec, unique)) return true;
  if (!StageRecord(ImportCategory::kLocations, rec, count)) return false;
  const LocationRec& staged = m_ctx.Stores().Locations().File(Instance::kStaging).Entry(rec.recNo);
  // emplace leaves an existing key alone, which is what makes the first staged location of a name
  // win; operator[] would let the last one win.
  m_locationsByName.emplace(staged.name, Staged{staged.locId, 0, staged.name});
  return true;
}

bool ImportSession::CommitNetwork(NetworkRec& rec, bool unique, int32_t& count) {
  if (AlreadyStored(rec, unique)) return true;
  if (!StageRecord(ImportCategory::kNetworks, rec, count)) return false;
  const NetworkRec& staged = m_ctx.Stores().Networks().File(Instance::kStaging).Entry(rec.recNo);
  // Keyed by abbreviation because that is the text a station carries for its network.
  m_networksByAbbreviation.emplace(staged.abbreviation,
                                   Staged{staged.netId, 0, staged.abbreviation});
  return true;
}

bool ImportSession::CommitEquip(EquipmentRec& rec, bool unique, int32_t& count) {
  if (AlreadyStored(rec, unique)) return true;
  if (!StageRecord(ImportCategory::kEquipment, rec, count)) return false;
  const EquipmentRec& staged = m_ctx.Stores().Equipment().File(Instance::kStaging).Entry(rec.recNo);
  // The type is kept along with the identifier so that CommitES can test the slot without reading
  // the staging store.
  m_equipmentByName.emplace(staged.name, Staged{staged.equipId, staged.equipType, staged.name});
  return true;
}

bool ImportSession::CommitES(EquipSetRec& rec, bool unique, int32_t& count) {
  if (AlreadyStored(rec, unique)) return true;
  // Without equipment staged in this visit, the set's links and names are staged as they were
  // read.
  if (m_staged[Slot(ImportCategory::kEquipment)]) {
    for (const SetSlot& slot : kSetSlots) {
      if (rec.*slot.link == 0 || (rec.*slot.text).empty()) continue;
      int type = 0;
      const int32_t id = FindEquipment(rec.*slot.text);
      // The slot is emptied but the set is still staged. Each slot counts by itself: a set with
      // two unknown items adds 2.
      if (id == 0) {
        rec.*slot.link = 0;
        (rec.*slot.text).clear();
        ++m_broken[Slot(ImportCategory::kEquipSets)];
        continue;
      }
      // FindEquipment yields only an identifier, so the type comes from the staged item of that
      // name or, failing that, from the stored one.
      const auto staged = m_equipmentByName.find(rec.*slot.text);
      if (staged != m_equipmentByName.end()) {
        type = staged->second.type;
      } else {
        auto& items = m_ctx.Stores().Equipment();
        type = items.At(items.Find(id)).equipType;
      }
      if (TypeFitsSlot(type, slot.link)) rec.*slot.link = id;
    }
  }
  if (!StageRecord(ImportCategory::kEquipSets, rec, count)) return false;
  const EquipSetRec& staged = m_ctx.Stores().EquipSets().File(Instance::kStaging).Entry(rec.recNo);
  m_setsByName.emplace(staged.name, Staged{staged.equipSetId, 0, staged.name});
  return true;
}

bool ImportSession::CommitStn(StationRec& rec, bool unique, int32_t& count) {
  if (AlreadyStored(rec, unique)) return true;
  // A station starts without places or sets; these are added later from its reports by
  // AddStationLinks.
  rec.locations.clear();
  rec.equipSets.clear();
  if (rec.netId == 0) {
    // No link to re-establish; an empty copy is the stores' "(None)".
    if (rec.network.empty()) rec.network = std::string(kNoneText);
  } else {
    const auto staged = m_networksByAbbreviation.find(rec.network);
    auto& networks = m_ctx.Stores().Networks();
    // The main store is searched only when no network staged in this visit has the abbreviation,
    // so a staged one wins. n is 0 otherwise.
    const int n =
        staged == m_networksByAbbreviation.end()
            ? m_ctx.Index().Idx_Find_Str(networks.TextIndexes(Instance::kMain)[1], rec.network)
            : 0;
    if (staged != m_networksByAbbreviation.end()) {
      rec.netId = staged->second.id;
      // The test for an empty text keeps a link without a name from attaching to whatever the
      // index finds for it. The stored spelling replaces the file's.
      rec.network = staged->second.text;
    } else if (n > 0 && !rec.network.empty()) {
      rec.netId = networks.At(n).netId;
      rec.network = networks.At(n).abbreviation;
    } else {
      // The station is staged all the same, without a network, and adds 1 to the broken links.
      rec.netId = 0;
      rec.network = std::string(kNoneText);
      ++m_broken[Slot(ImportCategory::kStations)];
    }
  }
  if (!StageRecord(ImportCategory::kStations, rec, count)) return false;
  const StationRec& staged = m_ctx.Stores().Stations().File(Instance::kStaging).Entry(rec.recNo);
  // The label is kept beside the identifier, so a report linked to this station can take it over.
  m_stationsByKey.emplace(CatalogueKey(staged), Staged{staged.stationId, 0, StationLabel(staged)});
  return true;
}

bool ImportSession::CommitRR(ReceptionReportRec& rec, bool unique, int32_t& count) {
  if (AlreadyStored(rec, unique)) return true;
  int32_t& broken = m_broken[Slot(ImportCategory::kReceptionReports)];
  // Relinked before the station is sought, so a report dropped below may already have added its
  // place or set to the broken links.
  RelinkPlace<EquipSetRec>(rec.equipSetId, rec.equipSet, broken);
  RelinkPlace<LocationRec>(rec.locId, rec.location, broken);
  // A listing's label without a dash names no station, and the report is passed over uncounted.
  if (!m_linkById && rec.station.find('-') == std::string::npos) return true;
  const int32_t stationId = StationOfReport(rec, unique);
  // Unlike a missing place, a missing station drops the report. Progress is told here because
  // StageRecord, which otherwise does so, is not reached.
  if (stationId == 0) {
    m_ctx.Log().Debug(" Broken link. Skipping record");
    ++broken;
    if (m_progress) m_progress(count, broken);
    return true;
  }
  rec.stationId = stationId;
  return StageRecord(ImportCategory::kReceptionReports, rec, count);
}

// A log entry is linked to no station, so a broken link only empties its place or set and the
// entry is still staged.
bool ImportSession::CommitLE(LogEntryRec& rec, bool unique, int32_t& count) {
  if (AlreadyStored(rec, unique)) return true;
  int32_t& broken = m_broken[Slot(ImportCategory::kLogEntries)];
  RelinkPlace<EquipSetRec>(rec.equipSetId, rec.equipSet, broken);
  RelinkPlace<LocationRec>(rec.locId, rec.location, broken);
  return StageRecord(ImportCategory::kLogEntries, rec, count);
}

bool ImportSession::MergeStagedRowsSharingAKey(ImportDoneResult& done) {
  const ImportCategory category = ImportCategory::kStations;
  if (!m_staged[Slot(category)]) return true;
  auto& store = m_ctx.Stores().Stations();
  const auto& staging = store.File(Instance::kStaging);
  // Works on copies, since the merge changes rows that are then saved back. Each copy keeps its
  // recNo, so the save rewrites its own slot instead of adding a record.
  std::vector<StationRec> rows;
  rows.reserve(static_cast<size_t>(staging.slotsUsed));
  for (int32_t n = 1; n <= staging.slotsUsed; ++n)
    if (const StationRec& s = staging.Entry(n); s.stationId != 0) rows.push_back(s);
  const std::vector<size_t> changed = MergeRowsSharingAKey(rows);
  // changed holds positions in rows, not slot numbers; the two differ as soon as an empty slot was
  // passed over.
  for (const size_t n : changed) {
    const int result = store.Save(Instance::kStaging, rows[n]);
    if (result < 0) return Stopped(category, SaveFailure(result), staging.recordCount, done);
  }
  if (!changed.empty())
    m_ctx.Log().Info("stations: " + std::to_string(changed.size()) +
                     " staged rows took the fields of rows of the import with their key");
  return true;
}

}  // namespace dk
