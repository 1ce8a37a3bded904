#pragma once
// The equipment type codes of an equipment item, the type list of the Equipment Details screen
// with its mapping to codes, and the eight slots of an equipment set with the types that Select
// places in each. Shared by the three equipment screens.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/context.h"
#include "storage/records.h"

namespace dk {

inline constexpr uint8_t kEquipTypeOther = 99;
inline constexpr uint8_t kEquipTypeUndefined = 255;  // a new item's type; never placed in a slot
// List positions of the two codes that do not follow their position.
inline constexpr int kOtherTypePosition = 13;
inline constexpr int kUndefinedTypePosition = 14;

// The items of the type list (fType), in list order: codes 0 to 12, then 99 and 255.
const std::vector<std::string>& EquipTypeListItems();
// The type text of the items grid for a code; empty for a code outside the table.
std::string EquipTypeText(uint8_t code);
// The list position for a code: 0-12 for codes 0-12, 13 for 99, 14 for 255. A code outside the
// table (only an imported record can hold one) shows as "Undefined" rather than as a loop antenna.
int EquipTypePosition(uint8_t code);
// The code for a list position: the reverse of EquipTypePosition; 0 for -1 (nothing selected)
// and for any position outside the list.
uint8_t EquipTypeCode(int position);

// One slot of an equipment set: its link and text fields and the names of its controls.
struct EquipSlot {
  int32_t EquipSetRec::*link;
  std::string EquipSetRec::*text;
  const char* label;        // caption of the slot's edit on the set details screen
  const char* edit;         // object name of the slot's edit
  const char* clearButton;  // object name of its "Clr" button
  const char* column;       // column heading in the sets grid
};

inline constexpr int kEquipSlotCount = 8;
// The slots in the order of the set's fields: receiver, antenna, preamp, recorder, headphones,
// RF amplifier, audio filter, other.
const std::array<EquipSlot, kEquipSlotCount>& EquipSlots();
// The slot an item of this type goes into by Select; -1 for a type no slot takes (13-98,
// 100-255, Undefined among them).
int EquipSlotOfType(uint8_t code);

// The live sets and items in the order of their store's name index, each copy carrying its slot
// number as recNo, at most 255 of them. nullopt when the store has no name index (not open).
std::optional<std::vector<EquipSetRec>> EquipSetsByName(Context& ctx);
std::optional<std::vector<EquipmentRec>> EquipmentByName(Context& ctx);

}  // namespace dk
