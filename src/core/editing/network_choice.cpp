#include "editing/network_choice.h"

#include <algorithm>
#include <string>

#include "foundation/text_utils.h"
#include "foundation/value_forms.h"

namespace dk {

namespace {
// The handle of the network abbreviation index, or 0 when the store has none open.
int AbbreviationIndex(Context& ctx) {
  const std::vector<int>& handles = ctx.Stores().Networks().TextIndexes(Instance::kMain);
  return handles.size() < 2 ? 0 : handles[1];
}
}  // namespace

void NetworkChoice::Fill(Context& ctx, ComboState& box) {
  box.items = {std::string(kNoneText)};
  m_ids = {0};
  const int h = AbbreviationIndex(ctx);
  if (h == 0) return;
  auto& networks = ctx.Stores().Networks();
  LineIndex& index = ctx.Index();
  // The walk is bounded by the index's own length, so a damaged index cannot loop forever.
  int32_t steps = index.EntryCount(h);
  for (int rn = index.Idx_First(h); rn >= 0 && steps-- > 0; rn = index.Idx_Skip(h, 1)) {
    if (rn <= 0 || rn > networks.SlotsUsed()) continue;
    const NetworkRec& network = networks.At(rn);
    if (network.netId == 0) continue;
    box.items.push_back(network.abbreviation);
    m_ids.push_back(network.netId);
  }
}

void NetworkChoice::Select(ComboState& box, int32_t netId) const {
  const auto it = netId > 0 ? std::find(m_ids.begin(), m_ids.end(), netId) : m_ids.end();
  const int item = it == m_ids.end() ? 0 : static_cast<int>(it - m_ids.begin());
  box.Select(item < static_cast<int>(box.items.size()) ? item : 0);
}

int32_t NetworkChoice::IdOfItem(int item) const {
  return item > 0 && item < static_cast<int>(m_ids.size()) ? m_ids[static_cast<size_t>(item)] : 0;
}

void NetworkChoice::ResolveTyped(ComboState& box) {
  if (box.itemIndex >= 0) return;
  const std::string typed = UpperAscii(Trim(box.text));
  const int count = static_cast<int>(box.items.size());
  auto upper = [&box](int i) { return UpperAscii(box.items[static_cast<size_t>(i)]); };
  int pick = 0;
  // An emptied box means no network: every abbreviation "contains" the empty text.
  if (!typed.empty()) {
    for (int i = 1; i < count && pick == 0; ++i)
      if (upper(i) == typed) pick = i;
    const bool none = typed == "(NONE)" || typed == "NONE";
    for (int i = 1; i < count && pick == 0 && !none; ++i)
      if (upper(i).find(typed) != std::string::npos) pick = i;
  }
  box.Select(pick);
}

void NetworkChoice::Store(Context& ctx, const ComboState& box, StationRec& rec) {
  rec.netId = 0;
  rec.network = std::string(kNoneText);
  const int item = box.itemIndex;
  const int h = AbbreviationIndex(ctx);
  if (item <= 0 || item >= static_cast<int>(box.items.size()) || h == 0) return;
  auto& networks = ctx.Stores().Networks();
  const int rn = ctx.Index().Idx_Find_Str(h, box.items[static_cast<size_t>(item)]);
  if (rn < 1 || rn > networks.SlotsUsed() || networks.At(rn).netId == 0) return;
  rec.netId = networks.At(rn).netId;
  rec.network = networks.At(rn).abbreviation;
}

}  // namespace dk
