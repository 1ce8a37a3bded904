/*
 * Compares the open database with itself and lists what disagrees, going on after each finding.
 * CheckStores runs one KindCheck per record kind, which holds the file's header against its slots
 * and then the indexes against the records. CheckCopies follows across kinds: it looks up every
 * nonzero link and compares the name kept beside it with the linked record. All findings collect
 * as text in one StoreCheckReport that is passed along by reference.
 */
#include "storage/store_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "foundation/text_utils.h"
#include "foundation/value_forms.h"
#include "storage/record_keys.h"
#include "storage/record_layout.h"

namespace dk {

namespace {

// The frequency texts a report's station label may start with. The stores write the hertz in 16
// digits; Station Details writes the hertz without leading zeros; a log entry cross-posted to a
// station it found writes the frequency in its own unit in shortest form ("1010.5"), and one that
// created the station the whole part of it ("1010").
bool IsSoundLabel(const std::string& label, const StationRec& s) {
  const size_t capacity = TextCapacity(&ReceptionReportRec::station);
  char shortest[40];
  const auto written = std::to_chars(shortest, shortest + sizeof shortest, s.frequency,
                                     std::chars_format::general, 15);
  // For 1010.5 with 1010500 Hz and call sign "AB", the accepted labels are "0000000001010500-AB",
  // "1010500-AB", "1010.5-AB" and "1010-AB". Each is cut to the field's capacity before comparing,
  // because the stored label was cut too.
  const std::string forms[] = {Digits16(s.frequencyHz), std::to_string(s.frequencyHz),
                               std::string(shortest, written.ptr),
                               std::to_string(static_cast<int64_t>(std::trunc(s.frequency)))};
  for (const std::string& frequency : forms)
    if (label == Left(frequency + "-" + s.callSign, capacity)) return true;
  return false;
}

// Needs a non-empty kind starting with a lower-case ASCII letter, since the capital is made by
// arithmetic: "station" gives "Stations". The two kinds whose plural is not a plain "s" are
// spelled out.
std::string Plural(std::string_view kind) {
  std::string s(kind);
  if (s == "equipment item") return "Equipment items";
  if (s == "log entry") return "Log entries";
  s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s + "s";
}

// Checks the main file of one record kind and its indexes. An object serves for a single Run:
// m_ids and m_live are filled by CheckHeader and never reset, so a second pass would report each
// identifier as stored twice.
template <class Rec>
class KindCheck {
 public:
  using Kind = StoreKind<Rec>;
  KindCheck(Database& db, StoreCheckReport& report)
      : m_db(db), m_store(db.Of<Rec>()), m_report(report) {}

  void Run() {
    const RecordFile<Rec>& file = m_store.File(Instance::kMain);
    if (!file.IsOpen() || file.ReadOnly()) {
      Problem(std::string(Kind::kFile) + " is not open for changes; it was not checked");
      return;
    }
    // These figures are the file's own claims, listed before anything has been compared with them.
    m_report.summary.push_back(Plural(Kind::kName) + ": " + std::to_string(file.recordCount) +
                               " records, " + std::to_string(file.slotsUsed) + " slots used, " +
                               "highest identifier " + std::to_string(file.highestId));
    // Has to come first, because both index checks measure their entry counts against the m_live
    // it sets.
    CheckHeader(file);
    CheckIdIndex();
    const auto keyed = Kind::MainTextIndexes();
    // Specification and index handle are paired by position alone, so both lists must keep the
    // same order.
    for (size_t i = 0; i < keyed.size(); ++i)
      CheckTextIndex(keyed[i], m_store.TextIndexes(Instance::kMain)[i]);
    // A kind without a counter in Operator.txt has a null kCount; if constexpr then leaves the
    // comparison out of the compiled code.
    if constexpr (Kind::kCount != nullptr) {
      const int counted = m_db.Operator().*Kind::kCount;
      if (counted != file.recordCount)
        Problem("Operator.txt counts " + std::to_string(counted) + " but the file holds " +
                std::to_string(file.recordCount));
    }
  }

 private:
  void Problem(const std::string& text) {
    m_report.problems.push_back(std::string(Kind::kFile) + ": " + text);
  }

  void CheckHeader(const RecordFile<Rec>& file) {
    const int64_t expected = static_cast<int64_t>(kRecordHeaderSize) +
                             static_cast<int64_t>(file.slotsUsed) * RecordLayout<Rec>::kSize;
    if (file.FileSize() != expected)
      Problem("file is " + std::to_string(file.FileSize()) + " bytes; its header calls for " +
              std::to_string(expected));
    // A slot with identifier 0 is free. Slots holding 5, 0, 5 and 9 give live 3 and highest 9, and
    // 5 is reported as stored twice; the header must then count 3 records.
    int32_t live = 0, highest = 0;
    for (int32_t n = 1; n <= file.slotsUsed; ++n) {
      const int32_t id = Kind::Id(file.Entry(n));
      if (id == 0) continue;
      ++live;
      highest = std::max(highest, id);
      if (!m_ids.insert(id).second)
        Problem("identifier " + std::to_string(id) + " is stored twice");
    }
    if (live != file.recordCount)
      Problem("header counts " + std::to_string(file.recordCount) + " records but " +
              std::to_string(live) + " slots are live");
    // Only a header value that is too low is reported; one above every live identifier passes.
    if (highest > file.highestId)
      Problem("identifier " + std::to_string(highest) + " lies above the highest identifier " +
              std::to_string(file.highestId));
    m_live = live;
  }

  void CheckIdIndex() {
    LineIndex& index = m_db.Index();
    const int h = m_store.IdIndex(Instance::kMain);
    const std::string name(Kind::kIdIndex);
    if (index.EntryCount(h) != m_live)
      Problem(name + " holds " + std::to_string(index.EntryCount(h)) + " entries for " +
              std::to_string(m_live) + " records");
    for (int32_t pos = 1; pos <= index.EntryCount(h); ++pos) {
      const int32_t rn = index.RecNoAt(h, pos);
      const int32_t key = index.IntKeyAt(h, pos);
      // The range test comes first, so that At is not asked for a slot outside the file.
      if (rn < 1 || rn > m_store.SlotsUsed() || Kind::Id(m_store.At(rn)) != key)
        Problem(name + " entry " + std::to_string(pos) + " does not match its record");
      // Keys 3, 7, 5 are reported at entry 3. Equal neighbours pass here, as a doubled identifier
      // is already reported by CheckHeader.
      if (pos > 1 && index.IntKeyAt(h, pos - 1) > key)
        Problem(name + " is out of order at entry " + std::to_string(pos));
    }
  }

  void CheckTextIndex(const TextIndexSpec<Rec>& keyedIndex, int h) {
    LineIndex& index = m_db.Index();
    const std::string name(keyedIndex.file);
    if (index.EntryCount(h) != m_live)
      Problem(name + " holds " + std::to_string(index.EntryCount(h)) + " entries for " +
              std::to_string(m_live) + " records");
    for (int32_t pos = 1; pos <= index.EntryCount(h); ++pos) {
      const int32_t rn = index.RecNoAt(h, pos);
      const std::string_view key = index.StrKeyAt(h, pos);
      // The index keeps keys cut to kMaxKeyLength, so the record's key is cut before comparing.
      // The identifier is tested as well, because matching text alone would not show that the slot
      // is live.
      if (rn < 1 || rn > m_store.SlotsUsed() || Kind::Id(m_store.At(rn)) == 0 ||
          Left(keyedIndex.key(m_store.At(rn)), LineIndex::kMaxKeyLength) != key)
        Problem(name + " entry " + std::to_string(pos) + " does not match its record");
      if (pos > 1) {
        const std::string_view prev = index.StrKeyAt(h, pos - 1);
        // string_view compares bytes as unsigned values, so Latin-1 letters from 0x80 up sort
        // after "z". Equal keys are in order in either direction.
        if (keyedIndex.ascending ? prev > key : prev < key)
          Problem(name + " is out of order at entry " + std::to_string(pos));
      }
    }
  }

  Database& m_db;
  EntityStore<Rec>& m_store;
  StoreCheckReport& m_report;
  std::set<int32_t> m_ids;
  int32_t m_live = 0;
};

// Name copies, keyed by identifier, of one kind's live main records.
template <class Rec, class Field>
std::map<int32_t, std::string> Names(Database& db, Field field) {
  std::map<int32_t, std::string> out;
  EntityStore<Rec>& store = db.Of<Rec>();
  for (int32_t n = 1; n <= store.SlotsUsed(); ++n) {
    const Rec& r = store.At(n);
    // If an identifier is stored twice, the later slot's name replaces the earlier one.
    if (StoreKind<Rec>::Id(r) != 0) out[StoreKind<Rec>::Id(r)] = field(r);
  }
  return out;
}

// A copy must equal the linked record's name (cut to the copy's capacity), or read "(None)"
// when there is no link.
void CheckCopy(StoreCheckReport& report, const std::string& where, int32_t link,
               const std::string& copy, const std::map<int32_t, std::string>& names,
               size_t capacity) {
  // Without a link there is no record to compare with, so the copy's text is not looked at.
  if (link == 0) return;
  // For a 40-character name and a capacity of 30, the copy must equal the first 30 characters,
  // while the message quotes the full name.
  const auto it = names.find(link);
  if (it == names.end()) {
    report.problems.push_back(where + " links to " + std::to_string(link) +
                              ", which is not stored");
  } else if (copy != Left(it->second, static_cast<int>(capacity))) {
    report.problems.push_back(where + " holds \"" + copy + "\" instead of \"" + it->second + "\"");
  }
}

void CheckCopies(Database& db, StoreCheckReport& report) {
  const auto locations = Names<LocationRec>(db, [](const LocationRec& r) { return r.name; });
  const auto sets = Names<EquipSetRec>(db, [](const EquipSetRec& r) { return r.name; });
  const auto items = Names<EquipmentRec>(db, [](const EquipmentRec& r) { return r.name; });
  const auto networks = Names<NetworkRec>(db, [](const NetworkRec& r) { return r.abbreviation; });
  // Points into the store instead of copying, so the stations must not change or move while this
  // function runs.
  std::map<int32_t, const StationRec*> stations;
  for (int32_t n = 1; n <= db.Stations().SlotsUsed(); ++n)
    if (db.Stations().At(n).stationId != 0)
      stations[db.Stations().At(n).stationId] = &db.Stations().At(n);

  for (int32_t n = 1; n <= db.Stations().SlotsUsed(); ++n) {
    const StationRec& s = db.Stations().At(n);
    if (s.stationId == 0) continue;
    CheckCopy(report, "Station " + std::to_string(s.stationId) + " network", s.netId, s.network,
              networks, TextCapacity(&StationRec::network));
  }
  for (int32_t n = 1; n <= db.Reports().SlotsUsed(); ++n) {
    const ReceptionReportRec& r = db.Reports().At(n);
    if (r.receptionId == 0) continue;
    const std::string where = "Reception report " + std::to_string(r.receptionId);
    CheckCopy(report, where + " location", r.locId, r.location, locations,
              TextCapacity(&ReceptionReportRec::location));
    CheckCopy(report, where + " equipment set", r.equipSetId, r.equipSet, sets,
              TextCapacity(&ReceptionReportRec::equipSet));
    const auto st = stations.find(r.stationId);
    // Unlike the links given to CheckCopy, a station link of 0 is reported too, because the map
    // never holds 0.
    if (st == stations.end()) {
      report.problems.push_back(where + " belongs to station " + std::to_string(r.stationId) +
                                ", which is not stored");
    } else {
      // Any of the accepted label forms passes; the message shows just the one StationLabel
      // builds.
      if (!IsSoundLabel(r.station, *st->second))
        report.problems.push_back(where + " station label \"" + r.station + "\" does not match \"" +
                                  StationLabel(*st->second) + "\"");
    }
  }
  for (int32_t n = 1; n <= db.LogEntries().SlotsUsed(); ++n) {
    const LogEntryRec& e = db.LogEntries().At(n);
    if (e.logId == 0) continue;
    const std::string where = "Log entry " + std::to_string(e.logId);
    CheckCopy(report, where + " location", e.locId, e.location, locations,
              TextCapacity(&LogEntryRec::location));
    CheckCopy(report, where + " equipment set", e.equipSetId, e.equipSet, sets,
              TextCapacity(&LogEntryRec::equipSet));
  }
  for (int32_t n = 1; n <= db.EquipSets().SlotsUsed(); ++n) {
    const EquipSetRec& set = db.EquipSets().At(n);
    if (set.equipSetId == 0) continue;
    const std::string where = "Equipment set " + std::to_string(set.equipSetId) + " slot ";
    // The order fixes the slot number in a message: receiver is 1, other is 8. All eight copies
    // are measured with the capacity of the receiver field.
    const std::pair<int32_t, const std::string*> slots[] = {
        {set.receiverId, &set.receiver},     {set.antennaId, &set.antenna},
        {set.preampId, &set.preamp},         {set.recorderId, &set.recorder},
        {set.headphonesId, &set.headphones}, {set.rfAmpId, &set.rfAmp},
        {set.filterId, &set.filter},         {set.otherId, &set.other}};
    int slot = 1;
    for (const auto& [link, text] : slots)
      CheckCopy(report, where + std::to_string(slot++), link, *text, items,
                TextCapacity(&EquipSetRec::receiver));
  }
}

}  // namespace

// The copies are checked even for a kind whose own check ended early because its file was not open
// for changes.
StoreCheckReport CheckStores(Database& db) {
  StoreCheckReport report;
  KindCheck<StationRec>(db, report).Run();
  KindCheck<LocationRec>(db, report).Run();
  KindCheck<NetworkRec>(db, report).Run();
  KindCheck<EquipSetRec>(db, report).Run();
  KindCheck<EquipmentRec>(db, report).Run();
  KindCheck<ReceptionReportRec>(db, report).Run();
  KindCheck<LogEntryRec>(db, report).Run();
  KindCheck<RadioBandRec>(db, report).Run();
  CheckCopies(db, report);
  return report;
}

}  // namespace dk
