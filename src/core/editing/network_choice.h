#pragma once
// The network box of Station Details: "(None)" and every network's abbreviation in abbreviation
// order, a typed abbreviation resolved to its network, and the network a station stores.

#include <cstdint>
#include <vector>

#include "foundation/control_states.h"
#include "session/context.h"
#include "storage/records.h"

namespace dk {

class NetworkChoice {
 public:
  // Refills the box's items from the network abbreviation index; selects nothing.
  void Fill(Context& ctx, ComboState& box);
  // Selects the item of the network; "(None)" for 0 or a network the box does not list.
  void Select(ComboState& box, int32_t netId) const;
  // The network of an item; 0 for "(None)" and for items outside the list.
  int32_t IdOfItem(int item) const;
  // A typed text (item index -1) picks the first abbreviation equal to it, else the first that
  // contains it, either ignoring letter case; else (and for an empty text or "(None)") item 0.
  static void ResolveTyped(ComboState& box);
  // netId and network of rec from the chosen item, looked up in the abbreviation index; 0 and
  // "(None)" when no network is chosen or the chosen one is gone.
  static void Store(Context& ctx, const ComboState& box, StationRec& rec);

 private:
  std::vector<int32_t> m_ids{0};  // per item; 0 for "(None)"
};

}  // namespace dk
