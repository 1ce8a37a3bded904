#pragma once
// Plain values that a screen's logic holds for its controls, so that the logic runs and is
// tested without the windowing toolkit. A view copies widget values into these before calling an
// action and copies them back into the widgets afterwards.

#include <string>
#include <vector>

namespace dk {

struct EditState {
  std::string text;
  bool enabled = true;
  bool visible = true;
  int maxLength = 32767;
};

struct LabelState {
  std::string caption;
  bool visible = true;
};

struct CheckState {
  bool checked = false;
  bool enabled = true;
  bool visible = true;
};

struct ButtonState {
  bool enabled = true;
  bool visible = true;
};

// A drop-down box (editable or list-only). itemIndex -1 means typed text or nothing chosen.
struct ComboState {
  std::vector<std::string> items;
  int itemIndex = -1;
  std::string text;
  bool enabled = true;
  bool visible = true;

  // Selects item i (or -1) and shows its text.
  void Select(int i) {
    itemIndex = i;
    text = (i >= 0 && i < static_cast<int>(items.size())) ? items[static_cast<size_t>(i)] : text;
  }
};

// A list box or a grid: rows of text cells. Row 0 of a grid is its header when it has one.
struct GridState {
  std::vector<std::string> headers;
  std::vector<std::vector<std::string>> rows;
  // The selected data row: 1-based for grids with a header row (as the screens count them),
  // -1 when none.
  int selectedRow = -1;
};

}  // namespace dk
