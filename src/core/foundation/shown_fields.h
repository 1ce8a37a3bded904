#pragma once
// What a details window showed when it was loaded or last saved, so that Back can tell typed
// changes from none: with changes it asks before dropping them, without it closes at once.

#include <string>
#include <vector>

#include "foundation/control_states.h"
#include "foundation/host.h"

namespace dk {

class ShownFields {
 public:
  // The question of the windows that have none of their own.
  static constexpr const char* kAbandonCaption = "Abandon Changes?";
  static constexpr const char* kAbandonText = "Abandon changes?";

  // The values of a window's fields, collected in a fixed order. A box counts with the item it
  // shows (or the text typed into it), a check box with its state.
  class Values {
   public:
    Values& operator<<(const EditState& field);
    Values& operator<<(const ComboState& box);
    Values& operator<<(const CheckState& box);
    Values& operator<<(const std::string& value);
    bool operator==(const Values& other) const = default;

   private:
    std::vector<std::string> m_values;
  };

  // Remembers what the fields show now: after loading the window and after a save.
  void Remember(Values now) { m_remembered = std::move(now); }
  // True when the fields show anything other than what was remembered.
  bool ChangedFrom(const Values& now) const { return !(now == m_remembered); }

  // Back's question: true when the window may close, because nothing changed or the operator
  // answered yes to the question caption / text.
  static bool MayDrop(Host& host, bool changed, const char* caption = kAbandonCaption,
                      const char* text = kAbandonText);

 private:
  Values m_remembered;
};

}  // namespace dk
