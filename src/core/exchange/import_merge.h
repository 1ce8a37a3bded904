#pragma once
// Merging an imported station into the stored one it matches, instead of adding a second: the
// match is by the key an operator recognises a station by (frequency in hertz, active flag, and
// the call sign, or the name where there is no call sign), and the stored station takes every
// field the imported one fills.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "storage/records.h"

namespace dk {

// The key two stations are the same station by: hertz, "A" (active) or "Z", then "C" and the
// call sign, or "N" and the name when the call sign is blank.
std::string StationMergeKey(const StationRec& station);

// The stored station with what the imported one fills: every text that is not empty, powers
// that are not 0 or have a unit, the network when it names one, the position when it is set, a
// defunct date; First Heard only when it is earlier and Last Received only when it is later, so
// that a list of older hearings does not move them back. The identity (identifier, record number,
// frequency and its unit, active flag, call sign) and the location and equipment set lists, which
// the reports build, stay the stored station's.
StationRec MergedStation(const StationRec& stored, const StationRec& imported);

// Rows of one import that share a key are one station: every row of such a group takes what the
// whole group fills (MergedStation of the rows in their order, so the fields the later rows fill
// win) and keeps its own identity. Merged into the stored station one after the other, the first
// then adds or updates it and the others change nothing. Returns the positions of the rows that
// changed, in row order.
std::vector<size_t> MergeRowsSharingAKey(std::vector<StationRec>& rows);

// The stations a merge would add, counted while an import stages them: a station adds one when
// neither a stored station nor a station staged before it in the same import has its key. A
// quota counts these, not the rows read, since a row that merges into a station takes no room.
class MergeAdditions {
 public:
  // Forgets every key: a new import.
  void Clear();
  // The stored stations have been told (Stored) for this import.
  bool Started() const { return m_started; }
  void Start() { m_started = true; }
  // A station already stored: its key adds nothing.
  void Stored(const StationRec& station) { m_keys.insert(StationMergeKey(station)); }
  bool Adds(const StationRec& station) const { return !m_keys.contains(StationMergeKey(station)); }
  // A station staged: counted when it adds.
  void Staged(const StationRec& station);
  int32_t Count() const { return m_count; }

 private:
  std::unordered_set<std::string> m_keys;
  int32_t m_count = 0;
  bool m_started = false;
};

}  // namespace dk
