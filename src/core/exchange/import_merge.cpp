/*
 * Builds the key by which two stations count as one, and uses it both to fold rows together and to
 * count what a merge would add. MergedStation decides field by field what an imported station
 * gives a stored one, MergeRowsSharingAKey applies it within one import, and MergeAdditions
 * remembers the keys seen. Merging stations that share a key leaves that key unchanged.
 */
#include "exchange/import_merge.h"

#include <unordered_map>

#include "exchange/import_values.h"
#include "foundation/value_forms.h"
#include "storage/record_keys.h"

namespace dk {

std::string StationMergeKey(const StationRec& station) {
  const bool named = ImportTrim(station.callSign).empty();
  return Digits16(station.frequencyHz) + (station.active ? "A" : "Z") +
         (named ? "N" + std::string(ImportTrim(station.name))
                : "C" + std::string(ImportTrim(station.callSign)));
}

StationRec MergedStation(const StationRec& stored, const StationRec& imported) {
  StationRec merged = stored;
  std::string StationRec::*const kTexts[] = {
      &StationRec::name,       &StationRec::format,    &StationRec::slogans,
      &StationRec::address1,   &StationRec::address2,  &StationRec::city,
      &StationRec::provState,  &StationRec::postalZip, &StationRec::country,
      &StationRec::schedule,   &StationRec::telephone, &StationRec::fax,
      &StationRec::defunctDate};
  // A text of spaces alone counts as empty, but a text that is taken is copied untrimmed.
  for (std::string StationRec::*text : kTexts)
    if (!ImportTrim(imported.*text).empty()) merged.*text = imported.*text;
  // Value, unit and milliwatts move together, so the derived figure still matches the power it
  // came from.
  if (imported.daytimePower != 0 || imported.daytimePowerType != 0) {
    merged.daytimePower = imported.daytimePower;
    merged.daytimePowerType = imported.daytimePowerType;
    merged.daytimePowerMw = imported.daytimePowerMw;
  }
  if (imported.nighttimePower != 0 || imported.nighttimePowerType != 0) {
    merged.nighttimePower = imported.nighttimePower;
    merged.nighttimePowerType = imported.nighttimePowerType;
    merged.nighttimePowerMw = imported.nighttimePowerMw;
  }
  if (imported.netId != 0 && imported.network != kNoneText) {
    merged.netId = imported.netId;
    merged.network = imported.network;
  }
  // Either half being set brings both over, so a position never pairs one station's latitude with
  // another's longitude.
  if (imported.latitude != kUnsetLatitude || imported.longitude != kUnsetLongitude) {
    merged.latitude = imported.latitude;
    merged.longitude = imported.longitude;
  }
  if (!imported.firstHeard.empty() &&
      (stored.firstHeard.empty() || imported.firstHeard < stored.firstHeard))
    merged.firstHeard = imported.firstHeard;
  if (imported.lastReceived > stored.lastReceived) merged.lastReceived = imported.lastReceived;
  return merged;
}

std::vector<size_t> MergeRowsSharingAKey(std::vector<StationRec>& rows) {
  // Each key's group folded in row order; the first row of a group starts it.
  std::unordered_map<std::string, StationRec> groups;
  std::vector<std::string> keys;
  keys.reserve(rows.size());
  size_t shared = 0;
  for (const StationRec& row : rows) {
    keys.push_back(StationMergeKey(row));
    const auto [group, first] = groups.try_emplace(keys.back(), row);
    if (!first) {
      group->second = MergedStation(group->second, row);
      ++shared;
    }
  }
  std::vector<size_t> changed;
  if (shared == 0) return changed;
  // A second pass is needed because an early row can take a later row's field only once its group
  // is complete: with cities "A", "" and "B" in one group, all three rows end with "B".
  for (size_t n = 0; n < rows.size(); ++n) {
    StationRec merged = MergedStation(rows[n], groups.at(keys[n]));
    if (merged == rows[n]) continue;
    rows[n] = std::move(merged);
    changed.push_back(n);
  }
  return changed;
}

void MergeAdditions::Clear() {
  m_keys.clear();
  m_count = 0;
  m_started = false;
}

// Call Stored for the existing stations first, since a key first met here is counted. With X
// stored, staging X, Y and Y gives a count of 1.
void MergeAdditions::Staged(const StationRec& station) {
  if (m_keys.insert(StationMergeKey(station)).second) ++m_count;
}

}  // namespace dk
