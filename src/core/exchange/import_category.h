#pragma once
// The categories of an import, one per importable kind of record.

#include <string_view>

namespace dk {

// In the order in which they must be imported for links to resolve.
enum class ImportCategory {
  kLocations,
  kNetworks,
  kEquipment,
  kEquipSets,
  kStations,
  kReceptionReports,
  kLogEntries,
};
inline constexpr int kImportCategoryCount = 7;

// Whether the category counts broken links (equipment sets, stations, reports, log entries).
bool HasBrokenLinks(ImportCategory category);
// The activity-log name of a category's staging store ("stations" ...), also the category's name
// in messages to the operator.
std::string_view CategoryWord(ImportCategory category);

}  // namespace dk
