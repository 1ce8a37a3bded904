#pragma once
// The location and equipment set boxes of the reception report and log screens: the live records
// in name order, listed by name alone ("Home") or by name and identifier ("Home (3)"), and the
// identifier read back from such an item.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/control_states.h"
#include "session/context.h"

namespace dk {

inline constexpr const char* kNoPlace = "(None)";

struct NamedRecord {
  int32_t id = 0;
  std::string name;
};

// The live locations (equipment sets) with an identifier above 0, in the order of their name
// index, at most 255. Empty when the store is not open.
std::vector<NamedRecord> LocationsByName(Context& ctx);
std::vector<NamedRecord> EquipSetsByNameOnly(Context& ctx);

// "Home (3)" for the location Home with identifier 3.
std::string IdItemText(std::string_view name, int32_t id);
// The number between the last "(" and the last ")" of an item text; 0 when the text has no
// such pair or the pair holds no whole number.
int32_t IdOfItemText(std::string_view text);

// Refills box with "(None)" and one item per record: its name (FillNameItems) or its name and
// identifier (FillIdItems). The selection is left to the caller (item index -1).
void FillNameItems(ComboState& box, const std::vector<NamedRecord>& records);
void FillIdItems(ComboState& box, const std::vector<NamedRecord>& records);
// The item (from 1) of the record with identifier id; -1 when id is 0 or not listed.
int ItemOfId(const std::vector<NamedRecord>& records, int32_t id);

}  // namespace dk
