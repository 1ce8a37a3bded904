/*
 * Opens eight kinds of record store over one data directory and carries saves and deletes on into
 * the records that copy or link the changed one. A change that other records follow is first
 * listed in the marker, then the store writes it, then the matching Relabel or Unlink cascade
 * runs; Flush later writes index files and settings and clears the marker and the journal. OpenAll
 * must come first, because it repairs and finishes what an interrupted run left behind. The stores
 * share the log, line index, operator settings, marker and m_lastFailure, the text of the latest
 * failure.
 */
#include "storage/database.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "storage/record_keys.h"
#include "storage/record_layout.h"

namespace dk {

Database::Database(const std::filesystem::path& dataDir, ActivityLog& log, LineIndex& index,
                   OperatorRec& op)
    : m_dataDir(dataDir),
      m_log(log),
      m_index(index),
      m_op(op),
      m_marker(dataDir / DirtyMarker::kFileName),
      m_journal(dataDir / SlotJournal::kFileName),
      m_locations(dataDir, log, index, op, m_marker, m_lastFailure),
      m_networks(dataDir, log, index, op, m_marker, m_lastFailure),
      m_equipSets(dataDir, log, index, op, m_marker, m_lastFailure),
      m_equipment(dataDir, log, index, op, m_marker, m_lastFailure),
      m_stations(dataDir, log, index, op, m_marker, m_lastFailure),
      m_reports(dataDir, log, index, op, m_marker, m_lastFailure),
      m_logEntries(dataDir, log, index, op, m_marker, m_lastFailure),
      m_bands(dataDir, log, index, op, m_marker, m_lastFailure) {
  // Only the main files get the journal here; other instances are left without one.
  m_locations.File(Instance::kMain).SetJournal(&m_journal);
  m_networks.File(Instance::kMain).SetJournal(&m_journal);
  m_equipSets.File(Instance::kMain).SetJournal(&m_journal);
  m_equipment.File(Instance::kMain).SetJournal(&m_journal);
  m_stations.File(Instance::kMain).SetJournal(&m_journal);
  m_reports.File(Instance::kMain).SetJournal(&m_journal);
  m_logEntries.File(Instance::kMain).SetJournal(&m_journal);
  m_bands.File(Instance::kMain).SetJournal(&m_journal);
}

namespace {

// The kinds whose names other records copy, and those whose identifiers other records link.
template <class Rec>
constexpr bool kRelabels = std::is_same_v<Rec, LocationRec> || std::is_same_v<Rec, NetworkRec> ||
                           std::is_same_v<Rec, EquipSetRec> || std::is_same_v<Rec, EquipmentRec> ||
                           std::is_same_v<Rec, StationRec>;
// Deleting a network starts no cascade, so networks relabel but do not unlink.
template <class Rec>
constexpr bool kUnlinks = kRelabels<Rec> && !std::is_same_v<Rec, NetworkRec>;

// True when an update changes what other records copy of the record.
bool CopiedTextChanged(const LocationRec& a, const LocationRec& b) { return a.name != b.name; }
bool CopiedTextChanged(const NetworkRec& a, const NetworkRec& b) {
  return a.abbreviation != b.abbreviation;
}
bool CopiedTextChanged(const EquipSetRec& a, const EquipSetRec& b) { return a.name != b.name; }
bool CopiedTextChanged(const EquipmentRec& a, const EquipmentRec& b) { return a.name != b.name; }
bool CopiedTextChanged(const StationRec& a, const StationRec& b) {
  return CatalogueKey(a) != CatalogueKey(b);
}

// Builds the marker's line for an operation: verb, file name and id with single spaces between.
// ResumeOperation splits it at the first two spaces, so the two must change together.
template <class Rec>
std::string OperationLine(std::string_view verb, int32_t id) {
  return std::string(verb) + " " + std::string(StoreKind<Rec>::kFile) + " " + std::to_string(id);
}

template <class Rec>
void OpenOne(EntityStore<Rec>& store, bool rebuild, OperatorRec& op,
             const std::filesystem::path& dataDir, std::string& failure,
             Database::OpenReport& report) {
  // Cleared first, so that any text found after OpenMain belongs to this store.
  failure.clear();
  const int result = store.OpenMain(rebuild);
  const RecordFile<Rec>& file = store.File(Instance::kMain);
  if (!failure.empty()) report.problems.push_back(failure);
  // A result of 0 or more is an existing file that opened and -1 a file just made; anything lower
  // means the file could not be read.
  if (result >= -1) {
    // A file just made keeps the count the settings name, as it always has.
    if constexpr (StoreKind<Rec>::kCount != nullptr)
      if (result >= 0) op.*StoreKind<Rec>::kCount = static_cast<uint16_t>(file.recordCount);
    for (const auto& repair : file.Repairs()) report.repairs.push_back("Repaired " + repair + ".");
    for (const auto& index : store.RebuiltIndexes())
      report.repairs.push_back("Rebuilt the index " + index + ".");
    // A file just made has no records to rebuild from, so the rebuild is reported only for an
    // existing one.
    if (rebuild && result >= 0)
      report.repairs.push_back("Rebuilt the indexes of " + std::string(StoreKind<Rec>::kFile) +
                               " from its records.");
  } else {
    report.problems.push_back("The " + std::string(StoreKind<Rec>::kName) + " file " +
                              (dataDir / StoreKind<Rec>::kFile).string() + " " + file.Problem() +
                              "; it cannot be read as a Dialkeeper 1.00 record file, so it is "
                              "left as it is and nothing of that kind can be changed this time.");
  }
}

// The slot size of a main record file, by name; 0 for any other name.
size_t SlotSizeOf(std::string_view name) {
  // The null pointers below only carry a record type into the lambda and are not dereferenced. A
  // new kind needs its own line here, or its torn slots have size 0 in the journal repair.
  size_t size = 0;
  auto kind = [&]<class Rec>(Rec*) {
    if (name == StoreKind<Rec>::kFile) size = RecordLayout<Rec>::kSize;
  };
  kind((LocationRec*)nullptr);
  kind((NetworkRec*)nullptr);
  kind((EquipSetRec*)nullptr);
  kind((EquipmentRec*)nullptr);
  kind((StationRec*)nullptr);
  kind((ReceptionReportRec*)nullptr);
  kind((LogEntryRec*)nullptr);
  kind((RadioBandRec*)nullptr);
  return size;
}

// A default that names a record no longer stored moves to the first live one (or 0).
template <class Rec>
void MendDefault(EntityStore<Rec>& store, uint16_t& def) {
  // A default of 0 does not return here either, so an unset default also gets the first live
  // record.
  if (def != 0 && store.Find(def) >= 1) return;
  uint16_t first = 0;
  // A deleted slot has id 0, which leaves first at 0 and lets the loop go on: slots with ids 0, 4,
  // 9 give 4.
  for (int32_t n = 1; n <= store.SlotsUsed() && first == 0; ++n)
    first = static_cast<uint16_t>(StoreKind<Rec>::Id(store.At(n)));
  if (def != 0 || first != 0) def = first;
}

}  // namespace

Database::OpenReport Database::OpenAll(bool refreshDates) {
  OpenReport report;
  // The copy is taken before the stores open, so counts and defaults corrected below differ from
  // it and the Flush at the end saves them.
  m_opOnDisk = m_op;
  const auto marker = DirtyMarker::Read(m_dataDir / DirtyMarker::kFileName);
  if (marker) {
    m_marker.Adopt(*marker);
    m_log.Warning(
        "The last run stopped before everything was written; the marked kinds are "
        "rebuilt from their records.");
  }
  // An unreadable marker cannot say which kinds lag behind, so it counts as naming all of them.
  // Without a marker no kind is marked.
  auto marked = [&](std::string_view file) {
    return marker && (marker->unreadable || std::find(marker->kinds.begin(), marker->kinds.end(),
                                                      file) != marker->kinds.end());
  };
  RepairFromJournal(marker.has_value(), report);
  // From here on index files are written by the flush at the end of start-up and later ones.
  m_index.SetDeferredSaving(true);
  OpenOne(m_stations, marked(StoreKind<StationRec>::kFile), m_op, m_dataDir, m_lastFailure, report);
  OpenOne(m_locations, marked(StoreKind<LocationRec>::kFile), m_op, m_dataDir, m_lastFailure,
          report);
  OpenOne(m_networks, marked(StoreKind<NetworkRec>::kFile), m_op, m_dataDir, m_lastFailure, report);
  OpenOne(m_equipSets, marked(StoreKind<EquipSetRec>::kFile), m_op, m_dataDir, m_lastFailure,
          report);
  OpenOne(m_equipment, marked(StoreKind<EquipmentRec>::kFile), m_op, m_dataDir, m_lastFailure,
          report);
  OpenOne(m_reports, marked(StoreKind<ReceptionReportRec>::kFile), m_op, m_dataDir, m_lastFailure,
          report);
  OpenOne(m_logEntries, marked(StoreKind<LogEntryRec>::kFile), m_op, m_dataDir, m_lastFailure,
          report);
  OpenOne(m_bands, marked(StoreKind<RadioBandRec>::kFile), m_op, m_dataDir, m_lastFailure, report);
  // Waits until the eight stores are open, because finishing one operation can change records of
  // several other kinds.
  if (marker) {
    for (const auto& line : marker->operations) {
      std::string done;
      if (!ResumeOperation(line, &done))
        report.problems.push_back("Could not finish \"" + line + "\": " + m_lastFailure);
      else if (!done.empty())
        report.repairs.push_back(done);
    }
  }
  // Date ranges only ever widen while the program runs; a lagging kind may have lost a widening.
  if (refreshDates || marked(StoreKind<ReceptionReportRec>::kFile)) m_reports.RefreshDateRange();
  if (refreshDates || marked(StoreKind<LogEntryRec>::kFile)) m_logEntries.RefreshDateRange();
  // Comes after the resumed operations, because finishing an emptying can remove the record a
  // default names.
  if (marker) {
    MendDefault(m_locations, m_op.defaultLocId);
    MendDefault(m_equipSets, m_op.defaultEquipSetId);
  }
  // Temporary files of whole-file writes that a stop interrupted, and links planted at their
  // names (dangling or not): a link is removed itself, never followed.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(m_dataDir, ec)) {
    const auto type = entry.symlink_status(ec).type();
    if (entry.path().extension() != ".tmp" || (type != std::filesystem::file_type::regular &&
                                               type != std::filesystem::file_type::symlink))
      continue;
    if (std::filesystem::remove(entry.path(), ec))
      report.repairs.push_back("Removed the leftover temporary file " +
                               entry.path().filename().string() + ".");
  }
  std::string error;
  // Writes the index files rebuilt above, whose saving was deferred, and the corrected settings,
  // then clears the marker if nothing requires keeping it.
  if (!Flush(&error)) report.problems.push_back(error);
  for (const auto& line : report.repairs) m_log.Warning(line);
  return report;
}

// Before any store reads its slots: a slot a stop left half written gets its old bytes back, so
// that the store opens on whole records. Only a run that left the marker can have left one (the
// marker is written before any change); a journal without it is left over from a run stopped
// between removing the two, and every write it covers returned.
void Database::RepairFromJournal(bool marked, OpenReport& report) {
  const std::filesystem::path file = m_dataDir / SlotJournal::kFileName;
  if (marked) {
    // Entries are matched to record files by name, and SlotSizeOf supplies the slot size for each.
    const SlotJournal::Contents journal = SlotJournal::Read(file);
    if (journal.unreadable)
      m_log.Warning("The journal " + file.string() + " cannot be read; it is left out.");
    const TornSlotRepair repair = RepairTornSlots(m_dataDir, journal.entries, SlotSizeOf);
    for (const auto& line : repair.repairs) report.repairs.push_back(line);
    for (const auto& line : repair.problems) report.problems.push_back(line);
    if (!repair.complete) {
      // The next start tries again from the same journal, under the same marker.
      m_marker.KeepUntilNextStart();
      // Returning here skips the Clear below, which would remove the old bytes the next attempt
      // needs.
      return;
    }
  }
  if (!m_journal.Clear()) m_log.Warning("Cannot remove the journal: " + m_journal.LastError());
}

// Does not call Flush, so a caller that wants index files and settings brought up to date calls it
// separately.
void Database::CloseAll() {
  m_locations.Close(Instance::kMain);
  m_networks.Close(Instance::kMain);
  m_equipSets.Close(Instance::kMain);
  m_equipment.Close(Instance::kMain);
  m_stations.Close(Instance::kMain);
  m_reports.Close(Instance::kMain);
  m_logEntries.Close(Instance::kMain);
  m_bands.Close(Instance::kMain);
}

// Three things can wait for a flush: a set marker, index files changed in memory, and settings
// that differ from the last saved copy.
bool Database::HasPendingWrites() const {
  return m_marker.IsSet() || m_index.HasDirty() || !(m_op == m_opOnDisk);
}

// The order matters: index files, settings, marker, journal. An early return leaves the marker in
// place, so the next start still knows which kinds to rebuild. The error text goes to
// m_lastFailure, the log and, if given, *error.
bool Database::Flush(std::string* error) {
  if (!HasPendingWrites()) return true;
  auto fail = [&](const std::string& why) {
    m_lastFailure = "Dialkeeper could not bring its index files up to date (" + why +
                    "); the records are stored, and the next start rebuilds what is missing.";
    m_log.Warning(m_lastFailure);
    if (error) *error = m_lastFailure;
    return false;
  };
  std::string why;
  if (!m_index.SaveDirty(&why)) return fail(why);
  if (!(m_op == m_opOnDisk)) {
    if (SaveOperatorSettings(m_dataDir, m_op, m_log) != kOperatorOk)
      return fail("cannot write " + std::string(kOperatorFileName));
    // Updated only after a successful save, so a failed one is tried again at the next flush.
    m_opOnDisk = m_op;
  }
  if (m_marker.IsSet() && !m_marker.Clear()) return fail(m_marker.LastError());
  // Only once the marker is gone: a kept marker may still cover a slot a refused write left
  // half written, and the journal is what puts it right at the next start.
  if (!m_marker.IsSet() && !m_journal.Clear()) return fail(m_journal.LastError());
  return true;
}

// Called once the record itself is written but a record that follows it is not. Keeping the marker
// preserves the operation's line for ResumeOperation. The failure text is cut at its first colon
// and gets a new ending, so "X: nothing was stored" becomes "X: the change was stored, but not
// yet...", since the old ending would now be untrue. A text without a colon is kept whole.
bool Database::CascadeFailed() {
  m_marker.KeepUntilNextStart();
  const std::string why = m_lastFailure.substr(0, m_lastFailure.find(':'));
  m_lastFailure = why +
                  ": the change was stored, but not yet in every record that copies or links "
                  "it; Dialkeeper finishes that at its next start.";
  return false;
}

template <class Rec>
bool Database::CascadeAfterUpdate(const Rec& before, const Rec& after) {
  // Decided at compile time, because Relabel has no overload for the other kinds.
  if constexpr (kRelabels<Rec>) {
    if (CopiedTextChanged(before, after)) return Relabel(after);
  }
  return true;
}

template <class Rec>
bool Database::CascadeAfterDelete(const Rec& gone) {
  if constexpr (kUnlinks<Rec>) return Unlink(gone);
  return true;
}

// An update or delete that other records follow is listed in the marker before it is written,
// so that a stop anywhere in it is finished by the next start.
template <class Rec>
int Database::Save(Instance which, Rec& rec) {
  m_lastFailure.clear();
  EntityStore<Rec>& store = Of<Rec>();
  if constexpr (kRelabels<Rec>) {
    const int32_t id = StoreKind<Rec>::Id(rec);
    // Stays -1 for a new record or another instance, which no other record copies yet, so no
    // operation is listed.
    const int rn = which == Instance::kMain && id > 0 ? store.Find(id) : -1;
    if (rn >= 1 && rn <= store.SlotsUsed()) {
      // Compared as it would be stored: a name that differs only beyond its field's capacity is no
      // change and needs no marker line.
      Rec cut = rec;
      CutTexts(cut);
      if (CopiedTextChanged(store.At(rn), cut) &&
          !m_marker.BeginOperation(OperationLine<Rec>("relabel", id))) {
        // The marker could not be written, so the save is given up before the store is touched;
        // otherwise a stop during the cascade would leave stale copies that nobody knows of.
        m_lastFailure = WriteFailureText(m_marker.LastErrno(), "nothing was stored");
        return kSaveFailedWrite;
      }
    }
  }
  Rec before;
  bool updated = false;
  const int result = store.Save(which, rec, &before, &updated);
  // The cascade saves the other records through this same function, which clears m_lastFailure
  // each time, so the text left after a failure comes from the cascade and not from this record.
  if (updated && which == Instance::kMain && !CascadeAfterUpdate(before, rec)) {
    CascadeFailed();
    // Returned although the record itself is stored; m_lastFailure tells the user so.
    return kSaveFailedWrite;
  }
  return result;
}

template <class Rec>
int Database::Delete(int32_t id) {
  m_lastFailure.clear();
  if constexpr (kUnlinks<Rec>) {
    // Only a record that exists is listed, so deleting an unknown id writes no marker line and
    // simply returns the store's result.
    if (Find<Rec>(id) && !m_marker.BeginOperation(OperationLine<Rec>("unlink", id))) {
      m_lastFailure = WriteFailureText(m_marker.LastErrno(), "nothing was deleted");
      return kDeleteFailedWrite;
    }
  }
  Rec gone;
  const int result = Of<Rec>().Delete(id, &gone);
  // The cascade needs the deleted record's id, which the store hands back in gone. For a station,
  // the cascade deletes its reception reports through this function too.
  if (result == 0 && !CascadeAfterDelete(gone)) {
    CascadeFailed();
    return kDeleteFailedWrite;
  }
  return result;
}

template <class Rec>
bool Database::Find(int32_t id) {
  // A result outside 1 to SlotsUsed() means not found: with 5 slots in use, 0 and 6 both give
  // false.
  const int rn = Of<Rec>().Find(id);
  return rn >= 1 && rn <= Of<Rec>().SlotsUsed();
}

// An emptying must not run again once done: later records would go with it.
template <class Rec>
bool Database::Empty() {
  m_lastFailure.clear();
  // Carries no id, unlike the relabel and unlink lines.
  const std::string line = "empty " + std::string(StoreKind<Rec>::kFile);
  if (!m_marker.BeginOperation(line)) {
    m_lastFailure = WriteFailureText(m_marker.LastErrno(), "nothing was deleted");
    return false;
  }
  const bool emptied = Of<Rec>().Empty();
  // EndOperation runs whether or not the emptying worked, but its failure is reported only after a
  // success, so that a failed emptying keeps its own text.
  if (!m_marker.EndOperation(line) && emptied) {
    m_lastFailure = WriteFailureText(m_marker.LastErrno(), "the records were deleted");
    return false;
  }
  return emptied;
}

namespace {

template <class Rec>
bool ResumeOn(Database& db, std::string_view verb, int32_t id, std::string* done) {
  EntityStore<Rec>& store = db.Of<Rec>();
  const int rn = store.Find(id);
  const bool stored = rn >= 1 && rn <= store.SlotsUsed();
  const std::string what = std::string(StoreKind<Rec>::kName) + " " + std::to_string(id);
  // The line is written before the record, so the stop may have come before the save. Then the old
  // name is still stored and is merely copied again, which does no harm.
  if (verb == "relabel" && stored) {
    if constexpr (kRelabels<Rec>) {
      *done = "Finished carrying the new name of " + what + " into the records that copy it.";
      // Uses the name as stored now, so the marker line does not need to hold it.
      return db.Relabel(Rec(store.At(rn)));
    }
  } else if (verb == "unlink" && !stored) {
    // If the record is still stored, its delete did not happen, and its links must stay.
    if constexpr (kUnlinks<Rec>) {
      // An otherwise blank record is enough, because the Unlink cascades read only its id.
      Rec gone{};
      StoreKind<Rec>::Id(gone) = id;
      *done = "Finished removing the links to the deleted " + what + ".";
      return db.Unlink(gone);
    }
  } else if (verb == "empty") {
    *done = "Finished emptying " + std::string(StoreKind<Rec>::kFile) + ".";
    return db.Empty<Rec>();
  }
  // Nothing was left to finish; done stays empty, so OpenAll reports no repair.
  return true;
}

}  // namespace

// Splits a marker line and runs it on the kind whose file it names. "unlink F 12" has spaces at 6
// and 8, giving verb "unlink", file "F" and id 12; "empty F" has no second space, so its id is 0.
// Lines without a space or with an unknown file name are passed over as done.
bool Database::ResumeOperation(const std::string& line, std::string* done) {
  const size_t a = line.find(' ');
  const size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
  if (a == std::string::npos) return true;
  const std::string verb = line.substr(0, a);
  const std::string file = line.substr(a + 1, b == std::string::npos ? b : b - a - 1);
  int32_t id = 0;
  if (b != std::string::npos) id = static_cast<int32_t>(std::atol(line.c_str() + b + 1));
  auto on = [&]<class Rec>(Rec*) {
    return file == StoreKind<Rec>::kFile ? std::optional(ResumeOn<Rec>(*this, verb, id, done))
                                         : std::nullopt;
  };
  // The list calls on() for all eight kinds, but only the one whose file name matches does any
  // work; the others give nullopt.
  for (auto result :
       {on((LocationRec*)nullptr), on((NetworkRec*)nullptr), on((EquipSetRec*)nullptr),
        on((EquipmentRec*)nullptr), on((StationRec*)nullptr), on((ReceptionReportRec*)nullptr),
        on((LogEntryRec*)nullptr), on((RadioBandRec*)nullptr)})
    if (result) return *result;
  return true;
}

// The template bodies are in this source file, so other sources, such as the cascades, can link
// only to the kinds instantiated here. A new kind needs a line below.
#define DK_DATABASE_KIND(Rec)                       \
  template int Database::Save<Rec>(Instance, Rec&); \
  template int Database::Delete<Rec>(int32_t);      \
  template bool Database::Empty<Rec>();
DK_DATABASE_KIND(LocationRec)
DK_DATABASE_KIND(NetworkRec)
DK_DATABASE_KIND(EquipSetRec)
DK_DATABASE_KIND(EquipmentRec)
DK_DATABASE_KIND(StationRec)
DK_DATABASE_KIND(ReceptionReportRec)
DK_DATABASE_KIND(LogEntryRec)
DK_DATABASE_KIND(RadioBandRec)
#undef DK_DATABASE_KIND

}  // namespace dk
