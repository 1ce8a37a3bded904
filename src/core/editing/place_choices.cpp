#include "editing/place_choices.h"

#include "storage/database.h"
#include "storage/store_kinds.h"

namespace dk {
namespace {

// Each of these stores holds at most 255 records.
constexpr size_t kListCapacity = 255;

template <class Rec>
std::vector<NamedRecord> ByName(Context& ctx) {
  std::vector<NamedRecord> list;
  EntityStore<Rec>& store = ctx.Stores().Of<Rec>();
  const std::vector<int>& handles = store.TextIndexes(Instance::kMain);
  if (handles.empty()) return list;
  LineIndex& index = ctx.Index();
  const int h = handles[0];  // the name index
  // Bounded by the index's own length, so that a damaged index cannot loop forever.
  int32_t steps = index.EntryCount(h);
  for (int rn = index.Idx_First(h); rn >= 0 && steps-- > 0; rn = index.Idx_Skip(h, 1)) {
    if (rn <= 0 || rn > store.SlotsUsed()) continue;
    const Rec& rec = store.At(rn);
    if (StoreKind<Rec>::Id(rec) <= 0) continue;  // a deleted slot the index still names
    list.push_back({StoreKind<Rec>::Id(rec), rec.name});
    if (list.size() >= kListCapacity) break;
  }
  return list;
}

}  // namespace

std::vector<NamedRecord> LocationsByName(Context& ctx) { return ByName<LocationRec>(ctx); }

std::vector<NamedRecord> EquipSetsByNameOnly(Context& ctx) { return ByName<EquipSetRec>(ctx); }

std::string IdItemText(std::string_view name, int32_t id) {
  std::string text(name);
  text += " (";
  text += std::to_string(id);
  text += ")";
  return text;
}

int32_t IdOfItemText(std::string_view text) {
  const size_t open = text.rfind('(');
  const size_t close = text.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close <= open + 1)
    return 0;
  int32_t id = 0;
  for (size_t i = open + 1; i < close; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9' || id > 99999) return 0;
    id = id * 10 + (c - '0');
  }
  return id;
}

void FillNameItems(ComboState& box, const std::vector<NamedRecord>& records) {
  box.items.assign(1, kNoPlace);
  for (const NamedRecord& r : records) box.items.push_back(r.name);
  box.itemIndex = -1;
}

void FillIdItems(ComboState& box, const std::vector<NamedRecord>& records) {
  box.items.assign(1, kNoPlace);
  for (const NamedRecord& r : records) box.items.push_back(IdItemText(r.name, r.id));
  box.itemIndex = -1;
}

int ItemOfId(const std::vector<NamedRecord>& records, int32_t id) {
  if (id == 0) return -1;
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].id == id) return static_cast<int>(i) + 1;
  return -1;
}

}  // namespace dk
