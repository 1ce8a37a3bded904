/*
 * Converts equipment type codes to list texts, list positions and equipment set slots, and reads
 * sets and items from their stores in name order. The type list is the common base: codes 0 to 12
 * are their own index in it, while 99 and 255 sit at positions 13 and 14 and are converted by
 * name. The slot constants and the slot table are tied together by order alone, so a change to one
 * must be matched in the other. Both record readers share one template that walks a store's name
 * index and returns copies.
 */
#include "reference/equipment_types.h"

namespace dk {

namespace {
// Slot numbers in the order of EquipSlots().
constexpr int kReceiverSlot = 0;
constexpr int kAntennaSlot = 1;
constexpr int kPreampSlot = 2;
constexpr int kRecorderSlot = 3;
constexpr int kHeadphonesSlot = 4;
constexpr int kRfAmpSlot = 5;
constexpr int kFilterSlot = 6;
constexpr int kOtherSlot = 7;
constexpr uint8_t kLastAntennaType = 6;
// The last code that equals its list position; 99 and 255 need their own branches in the
// conversions below.
constexpr uint8_t kLastListedCode = 12;
// Both lists are as long as their tables.
constexpr size_t kListCapacity = 255;

template <class Rec>
std::optional<std::vector<Rec>> ByName(Context& ctx) {
  EntityStore<Rec>& store = ctx.Stores().Of<Rec>();
  const std::vector<int>& handles = store.TextIndexes(Instance::kMain);
  if (handles.empty()) return std::nullopt;
  std::vector<Rec> list;
  LineIndex& index = ctx.Index();
  const int h = handles[0];  // the name index
  // The walk is bounded by the index's own length, so a damaged index cannot loop forever.
  int32_t steps = index.EntryCount(h);
  // The index itself remembers the position for h: Idx_Skip gets only a step, not rn. Nothing in
  // the loop may move that index, and a skipped entry still uses up one step.
  for (int rn = index.Idx_First(h); rn >= 0 && steps-- > 0; rn = index.Idx_Skip(h, 1)) {
    // Slots count from 1, so 0 passes the loop condition and is dropped here, as is a number past
    // the used slots.
    if (rn <= 0 || rn > store.SlotsUsed()) continue;
    Rec rec = store.At(rn);
    if (StoreKind<Rec>::Id(rec) == 0) continue;  // a deleted slot the index still names
    rec.recNo = rn;
    list.push_back(rec);
    if (list.size() >= kListCapacity) break;
  }
  return list;
}
}  // namespace

const std::vector<std::string>& EquipTypeListItems() {
  static const std::vector<std::string> items = {"Antenna (Loop)",     "Antenna (Longwire)",
                                                 "Antenna (Beverage)", "Antenna (Phased Array)",
                                                 "Antenna (Dish)",     "Antenna (Directional)",
                                                 "Antenna (Other)",    "RF Amplifier",
                                                 "Receiver",           "Preamp",
                                                 "Recorder",           "Headphones",
                                                 "Audio Filter",       "Other",
                                                 "Undefined"};
  return items;
}

std::string EquipTypeText(uint8_t code) {
  // The grid spells two types differently from the list.
  if (code == 1) return "Antenna (LongWire)";
  if (code == kEquipTypeUndefined) return "Undefined (Unselectable)";
  if (code == kEquipTypeOther) return "Other";
  // Codes 13 to 98 and 100 to 254 fall through to the empty text.
  if (code <= kLastListedCode) return EquipTypeListItems()[code];
  return {};
}

int EquipTypePosition(uint8_t code) {
  if (code <= kLastListedCode) return code;
  if (code == kEquipTypeOther) return kOtherTypePosition;
  return kUndefinedTypePosition;
}

// Code 99 goes to position 13 and back to 99, but a code outside the table does not survive the
// round trip: 50 shows at position 14, which reads back as 255.
uint8_t EquipTypeCode(int position) {
  if (position == kOtherTypePosition) return kEquipTypeOther;
  if (position == kUndefinedTypePosition) return kEquipTypeUndefined;
  if (position >= 0 && position <= kLastListedCode) return static_cast<uint8_t>(position);
  return 0;
}

const std::array<EquipSlot, kEquipSlotCount>& EquipSlots() {
  static const std::array<EquipSlot, kEquipSlotCount> slots = {{
      {&EquipSetRec::receiverId, &EquipSetRec::receiver, "Receiver:", "fReceiver", "btnRecClr",
       "Receiver"},
      {&EquipSetRec::antennaId, &EquipSetRec::antenna, "Antenna:", "fAntenna", "btnAntClr",
       "Antenna"},
      {&EquipSetRec::preampId, &EquipSetRec::preamp, "Preamp:", "fPreamp", "btnPreClr", "Preamp"},
      {&EquipSetRec::recorderId, &EquipSetRec::recorder, "Recorder:", "fRecorder", "btnRdrClr",
       "Recorder"},
      {&EquipSetRec::headphonesId, &EquipSetRec::headphones, "Headphones:", "fHeadphones",
       "btnHPClr", "H'phones"},
      {&EquipSetRec::rfAmpId, &EquipSetRec::rfAmp, "RF Amplifier:", "fRfAmp", "btnRFAClr", "RfAmp"},
      {&EquipSetRec::filterId, &EquipSetRec::filter, "Audio Filter:", "fFilter", "btnAFClr",
       "Filter"},
      {&EquipSetRec::otherId, &EquipSetRec::other, "Other:", "fOther", "btnOthClr", "Other"},
  }};
  return slots;
}

int EquipSlotOfType(uint8_t code) {
  // The seven antenna types share one slot, so code 3 gives slot 1.
  if (code <= kLastAntennaType) return kAntennaSlot;
  switch (code) {
    case 7: return kRfAmpSlot;
    case 8: return kReceiverSlot;
    case 9: return kPreampSlot;
    case 10: return kRecorderSlot;
    case 11: return kHeadphonesSlot;
    case 12: return kFilterSlot;
    case kEquipTypeOther: return kOtherSlot;
    default: return -1;
  }
}

std::optional<std::vector<EquipSetRec>> EquipSetsByName(Context& ctx) {
  return ByName<EquipSetRec>(ctx);
}

std::optional<std::vector<EquipmentRec>> EquipmentByName(Context& ctx) {
  return ByName<EquipmentRec>(ctx);
}

}  // namespace dk
