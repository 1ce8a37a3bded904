#pragma once
// "Data/systemproperties.ini": name=value lines that let the installer lower the record quotas
// and switch on the start-up date refresh. Read once at start-up into a table of at most 255
// entries; queries see the first entry of a name.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/activity_log.h"

namespace dk {

enum class PropertyType : uint8_t { kText = 1, kInteger = 2, kBoolean = 4 };

struct PropertyEntry {
  std::string name;
  std::string value;
  PropertyType type = PropertyType::kText;
};

inline constexpr std::string_view kSystemPropertiesFile = "systemproperties.ini";

class SystemProperties {
 public:
  static constexpr size_t kMaxEntries = 255;
  static constexpr size_t kMaxLineLength = 255;

  void Clear() { m_entries.clear(); }
  // Reads the file into the table. Returns false, leaving the table as it was, when the file is
  // missing or cannot be read.
  bool ReadFile(const std::filesystem::path& file, ActivityLog& log);
  // Parses lines as read from the file; entries past 255 are ignored with a WARNING.
  void ParseLines(const std::vector<std::string>& lines, ActivityLog& log);

  // True when an entry has exactly this name (case and spaces count).
  bool Exists(std::string_view name) const;
  // The first entry's value, trimmed, as a decimal integer; 0 when missing or not an integer.
  int64_t IntegerValue(std::string_view name) const;
  // True when the first entry's value is "TRUE" (written as yes or true in any case).
  bool BooleanValue(std::string_view name) const;

  const std::vector<PropertyEntry>& Entries() const { return m_entries; }

 private:
  const PropertyEntry* First(std::string_view name) const;
  std::vector<PropertyEntry> m_entries;
};

// The record quotas and the start-up switch derived from the properties.
struct RecordQuotas {
  uint16_t maximumStationRecords = 10000;
  uint16_t maximumLogEntries = 50000;
  uint16_t maximumReceptionReports = 50000;
  uint16_t maximumReceptionReportsPerStation = 100;
  uint16_t maximumLocations = 255;
  uint16_t maximumEquipmentSets = 255;
  uint16_t maximumPiecesEquipment = 255;
  uint16_t maximumNetworkRecords = 255;
  bool refreshDatesAtStartup = false;
};

// Starts from the defaults; a key present in the properties can only lower its quota (a value
// that is not an integer, or a negative one, makes it 0).
RecordQuotas DeriveQuotas(const SystemProperties& properties);

}  // namespace dk
