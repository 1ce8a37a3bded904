// The import session's look-ups: the records an imported record links to, found by name or key
// among the staged records first and the stored ones after.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "exchange/import_session.h"
#include "foundation/value_forms.h"
#include "storage/record_keys.h"

namespace dk {
namespace {

// A report's station label read: the frequency before the first "-" (in hertz as the stores
// write it, "0000000001010000-CFRB", or in the station's own unit as a cross-post writes it,
// "1010-CFRB") and the call sign after it.
struct ReportLabel {
  bool dash = false;                // a label without a dash names nothing
  std::optional<double> frequency;  // none when the text before the dash is no number
  std::string callSign;
  // A sheet's label of a station without call sign that a spreadsheet read as a number:
  // "0000000001430000-" comes back as "-1430000", "1430-" as "-1430". unmangled is "1430-".
  bool mangled = false;
  std::string unmangled;
};

ReportLabel ReadLabel(const std::string& label, bool sheet) {
  ReportLabel read;
  double frequency = 0;
  if (sheet) {
    const std::string_view text = ImportTrim(label);
    if (text.size() > 1 && text[0] == '-' && ImportReal(text.substr(1), frequency) &&
        frequency >= 0 && frequency < 1e15) {
      read.dash = read.mangled = true;
      read.frequency = frequency;
      read.unmangled = std::string(text.substr(1)) + "-";
      return read;
    }
  }
  const size_t dash = label.find('-');
  if (dash == std::string::npos) return read;
  read.dash = true;
  if (ImportReal(label.substr(0, dash), frequency) && std::fabs(frequency) < 1e15)
    read.frequency = frequency;
  read.callSign = label.substr(dash + 1);
  return read;
}

// The label's frequency is the station's: in hertz, or in the station's own unit.
bool SameFrequency(const StationRec& station, double frequency) {
  return static_cast<int64_t>(frequency) == station.frequencyHz ||
         std::fabs(frequency - station.frequency) <= 1e-9 * std::max(1.0, std::fabs(frequency));
}

// The label a report linked to the station keeps: its own when it names the station in the
// station's own unit (a cross-post's, unmangled), the stores' label of the station otherwise.
std::string LabelFor(const StationRec& station, const ReportLabel& read, const std::string& label) {
  if (read.frequency && read.callSign == station.callSign &&
      static_cast<int64_t>(*read.frequency) != station.frequencyHz &&
      SameFrequency(station, *read.frequency))
    return read.mangled ? read.unmangled : label;
  return StationLabel(station);
}

}  // namespace

int32_t ImportSession::FindEquipment(std::string_view name) {
  const auto staged = m_equipmentByName.find(std::string(name));
  if (staged != m_equipmentByName.end()) return staged->second.id;
  auto& items = m_ctx.Stores().Equipment();
  const int n = m_ctx.Index().Idx_Find_Str(items.TextIndexes(Instance::kMain)[0], name);
  return n > 0 ? items.At(n).equipId : 0;
}

template <class Rec>
int32_t ImportSession::FindNamed(const std::unordered_map<std::string, Staged>& staged,
                                 std::string_view name, std::string* storedName) {
  const auto found = staged.find(std::string(name));
  if (found != staged.end()) {
    *storedName = found->second.text;
    return found->second.id;
  }
  auto& store = m_ctx.Stores().Of<Rec>();
  const int n =
      name.empty() ? 0 : m_ctx.Index().Idx_Find_Str(store.TextIndexes(Instance::kMain)[0], name);
  storedName->clear();
  if (n <= 0) return 0;
  *storedName = store.At(n).name;
  return StoreKind<Rec>::Id(store.At(n));
}

int32_t ImportSession::FindEquipSet(std::string_view name, std::string* storedName) {
  return FindNamed<EquipSetRec>(m_setsByName, name, storedName);
}

int32_t ImportSession::FindLocation(std::string_view name, std::string* storedName) {
  return FindNamed<LocationRec>(m_locationsByName, name, storedName);
}

int32_t ImportSession::FindStation(const std::string& frequency16, const std::string& callSign,
                                   std::string* label) {
  auto& stations = m_ctx.Stores().Stations();
  for (const char* state : {"A", "Z"}) {
    const std::string key = frequency16 + state + callSign;
    const auto staged = m_stationsByKey.find(key);
    if (staged != m_stationsByKey.end()) {
      *label = staged->second.text;
      return staged->second.id;
    }
    const int n = m_ctx.Index().Idx_Find_Str(stations.TextIndexes(Instance::kMain)[0], key);
    if (n > 0) {
      *label = StationLabel(stations.At(n));
      return stations.At(n).stationId;
    }
  }
  return 0;
}

const StationRec* ImportSession::StationOfFileId(int32_t fileId, bool unique) {
  if (fileId <= 0) return nullptr;
  auto& stations = m_ctx.Stores().Stations();
  if (IsStaged(ImportCategory::kStations)) {
    const int n = m_ctx.Index().Idx_Find_Int(stations.OldIdIndex(), fileId);
    if (n > 0) return &stations.File(Instance::kStaging).Entry(n);
  }
  // Only in unique mode do the file's identifiers name the stored stations.
  const int n = unique ? stations.Find(fileId) : 0;
  return n > 0 ? &stations.At(n) : nullptr;
}

int32_t ImportSession::FindStationById(int32_t fileId, const std::string& callSign, bool unique) {
  const StationRec* station = StationOfFileId(fileId, unique);
  return station != nullptr && station->callSign == callSign ? station->stationId : 0;
}

int32_t ImportSession::StationOfReport(ReceptionReportRec& rec, bool unique) {
  const ReportLabel read = ReadLabel(rec.station, m_linkById);
  if (m_linkById && rec.stationId > 0) {
    // A station of the same import by the identifier the file gave it; else a stored station
    // with that identifier, when the label's frequency is its own (or the sheet gives no label:
    // the identifier is all it says).
    const StationRec* station = StationOfFileId(rec.stationId, false);
    if (station == nullptr) {
      auto& stations = m_ctx.Stores().Stations();
      const int n = stations.Find(rec.stationId);
      const bool unlabelled = ImportTrim(rec.station).empty();
      if (n > 0 &&
          (unlabelled || (read.frequency && SameFrequency(stations.At(n), *read.frequency))))
        station = &stations.At(n);
    }
    if (station != nullptr) {
      rec.station = LabelFor(*station, read, rec.station);
      return station->stationId;
    }
  }
  if (!read.dash) return 0;
  int32_t stationId = 0;
  if (read.frequency) {
    const std::string frequency16 = Digits16(static_cast<int64_t>(*read.frequency));
    // Two stations may share a catalogue key (one frequency, no call sign): the one the file's
    // identifier names is the report's when its key is the label's.
    const StationRec* named = StationOfFileId(rec.stationId, unique);
    const std::string key = named != nullptr ? CatalogueKey(*named) : std::string();
    if (named != nullptr &&
        (key == frequency16 + "A" + read.callSign || key == frequency16 + "Z" + read.callSign)) {
      stationId = named->stationId;
      rec.station = StationLabel(*named);
    } else {
      stationId = FindStation(frequency16, read.callSign, &rec.station);
    }
  }
  // Reports written by a cross-post carry the station's frequency in its own unit
  // ("1010.5-CFRB"); the station they were written for is found by its identifier and call sign.
  if (stationId == 0) {
    stationId = FindStationById(rec.stationId, read.callSign, unique);
    if (stationId != 0 && read.mangled) rec.station = read.unmangled;
  }
  return stationId;
}

ImportReadResult ImportSession::CheckReportLinks(const std::vector<ReceptionReportRec>& records,
                                                 bool unique, ImportReadResult read) {
  auto& reports = m_ctx.Stores().Reports();
  std::vector<const ReceptionReportRec*> unlinked;
  for (const ReceptionReportRec& rec : records) {
    // Unique mode passes over the reports stored or staged already, as staging does.
    if (unique && (reports.Find(rec.oldId) > 0 ||
                   m_ctx.Index().Idx_Find_Int(reports.OldIdIndex(), rec.oldId) > 0))
      continue;
    ReceptionReportRec linked = rec;
    if (StationOfReport(linked, unique) == 0) unlinked.push_back(&rec);
  }
  if (unlinked.empty()) return read;
  const ReceptionReportRec& first = *unlinked.front();
  std::string message = "the report finds no station: ";
  if (first.stationId > 0)
    message += "stationId " + std::to_string(first.stationId) +
               " is no station of this import nor a stored one of the label's frequency, and ";
  else
    message += "it has no stationId, and ";
  message += "its label (station) \"" + first.station + "\" names none";
  if (unlinked.size() > 1) {
    message += "; " + std::to_string(unlinked.size()) + " reports find no station, on lines ";
    for (size_t i = 0; i < unlinked.size(); ++i) {
      if (i > 0) message += i + 1 == unlinked.size() ? " and " : ", ";
      message += std::to_string(unlinked[i]->recNo);
    }
  }
  m_ctx.Log().Warning("Import: " + std::to_string(unlinked.size()) +
                      " reports of the sheet find no station");
  return ImportReadResult::Problem(first.recNo, message);
}

template <class Rec>
void ImportSession::RelinkPlace(int32_t& link, std::string& name, int32_t& broken) {
  if (link == 0 && (name.empty() || name == kNoneText)) {
    name = std::string(kNoneText);
    return;
  }
  if constexpr (std::is_same_v<Rec, LocationRec>)
    link = FindLocation(name, &name);
  else
    link = FindEquipSet(name, &name);
  if (link != 0) return;
  name = std::string(kNoneText);
  ++broken;
}

template void ImportSession::RelinkPlace<LocationRec>(int32_t&, std::string&, int32_t&);
template void ImportSession::RelinkPlace<EquipSetRec>(int32_t&, std::string&, int32_t&);

void ImportSession::ClearLookups(ImportCategory category) {
  switch (category) {
    case ImportCategory::kLocations: m_locationsByName.clear(); break;
    case ImportCategory::kNetworks: m_networksByAbbreviation.clear(); break;
    case ImportCategory::kEquipment: m_equipmentByName.clear(); break;
    case ImportCategory::kEquipSets: m_setsByName.clear(); break;
    case ImportCategory::kStations: m_stationsByKey.clear(); break;
    default: break;
  }
}

}  // namespace dk
