#pragma once
// Merging an imported station into the stored one it matches, instead of adding a second: the
// match is by the key an operator recognises a station by (frequency in hertz, active flag, and
// the call sign, or the name where there is no call sign), and the stored station takes every
// field the imported one fills.

#include <string>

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

}  // namespace dk
