// The import session's look-ups: the records an imported record links to, found by name or key
// among the staged records first and the stored ones after.

#include <string>
#include <type_traits>

#include "exchange/import_session.h"
#include "foundation/value_forms.h"
#include "storage/record_keys.h"

namespace dk {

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
