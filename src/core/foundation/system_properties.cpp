/*
 * Turns name=value lines into typed entries and derives the record quotas from them. Parsing
 * normalises the values, so that the queries compare and convert plain strings and never look at
 * the type. Repeated names are all stored, each using up a slot, and lookups stop at the earliest.
 */
#include "foundation/system_properties.h"

#include "foundation/text_file.h"
#include "foundation/text_utils.h"

namespace dk {

namespace {

// Spaces around '=' stay in the name and the value: "a = 5" gives the name "a " and the value "
// 5". That value is typed as text, yet IntegerValue still reads 5 because IntegerOf trims.
PropertyEntry ParseEntry(const std::string& line, size_t eq) {
  PropertyEntry entry;
  entry.name = line.substr(0, eq);
  const std::string value = line.substr(eq + 1);
  if (!value.empty() && value[0] == '"') {
    // The closing quote is assumed to be the last character.
    entry.value = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
    entry.type = PropertyType::kText;
    return entry;
  }
  const std::string upper = UpperAscii(value);
  if (upper == "YES" || upper == "TRUE") {
    entry.value = "TRUE";
    entry.type = PropertyType::kBoolean;
  } else if (upper == "NO" || upper == "FALSE") {
    entry.value = "FALSE";
    entry.type = PropertyType::kBoolean;
  } else {
    entry.value = value;
    entry.type = IsDecimalInteger(value) ? PropertyType::kInteger : PropertyType::kText;
  }
  return entry;
}

}  // namespace

bool SystemProperties::ReadFile(const std::filesystem::path& file, ActivityLog& log) {
  const auto lines = ReadTextLines(file);
  if (!lines) return false;
  ParseLines(*lines, log);
  return true;
}

void SystemProperties::ParseLines(const std::vector<std::string>& lines, ActivityLog& log) {
  for (const std::string& raw : lines) {
    // The cut comes before the trim, so leading spaces use up part of the 255 characters.
    const std::string line = Trim(std::string_view(raw).substr(0, kMaxLineLength));
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Checked after comments and lines without '=' are skipped, so those neither fill the table
    // nor cause a warning.
    if (m_entries.size() >= kMaxEntries) {
      log.Warning("System Properties: more than 255 entries; ignored: " + line);
      continue;
    }
    m_entries.push_back(ParseEntry(line, eq));
  }
}

const PropertyEntry* SystemProperties::First(std::string_view name) const {
  for (const auto& entry : m_entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

bool SystemProperties::Exists(std::string_view name) const { return First(name) != nullptr; }

int64_t SystemProperties::IntegerValue(std::string_view name) const {
  const PropertyEntry* entry = First(name);
  return entry ? IntegerOf(entry->value) : 0;
}

bool SystemProperties::BooleanValue(std::string_view name) const {
  const PropertyEntry* entry = First(name);
  return entry && entry->value == "TRUE";
}

RecordQuotas DeriveQuotas(const SystemProperties& properties) {
  RecordQuotas q;
  const std::pair<const char*, uint16_t*> keys[] = {
      {"maximumStationRecords", &q.maximumStationRecords},
      {"maximumLogEntries", &q.maximumLogEntries},
      {"maximumReceptionReports", &q.maximumReceptionReports},
      {"maximumReceptionReportsPerStation", &q.maximumReceptionReportsPerStation},
      {"maximumLocations", &q.maximumLocations},
      {"maximumEquipmentSets", &q.maximumEquipmentSets},
      {"maximumPiecesEquipment", &q.maximumPiecesEquipment},
      {"maximumNetworkRecords", &q.maximumNetworkRecords},
  };
  for (const auto& [key, quota] : keys) {
    // IntegerValue gives 0 for a missing name, so without this test every absent key would set its
    // quota to 0.
    if (!properties.Exists(key)) continue;
    const int64_t v = properties.IntegerValue(key);
    // With a default of 255, 300 changes nothing, 40 gives 40, and -5 or "abc" gives 0. The
    // comparison also keeps the cast within 16 bits.
    if (v <= *quota) *quota = static_cast<uint16_t>(v < 0 ? 0 : v);
  }
  if (properties.Exists("refreshDatesAtStartup"))
    q.refreshDatesAtStartup = properties.BooleanValue("refreshDatesAtStartup");
  return q;
}

}  // namespace dk
