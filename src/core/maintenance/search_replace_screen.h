#pragma once
// Logic of the Search/Replace window (SearchReplaceView): four rows, each swapping one reference
// record for another wherever records link to it: a network in the stations, an equipment item in
// the equipment sets, an equipment set or a location in the reception reports, the log entries and
// the stations' lists. Every changed record is saved through the main store, so that indexes and
// copies follow. Nothing is asked; the window warns instead, and only a save the store refuses is
// reported, with how far the replacement got. Whoever shows the screen calls Activate first.

#include <array>
#include <cstdint>
#include <string>

#include "foundation/control_states.h"
#include "foundation/host.h"
#include "session/context.h"

namespace dk {

class SearchReplaceScreen {
 public:
  static constexpr const char* kCaption = "Search/Replace";
  static constexpr const char* kTitle = "Search and Replace";
  static constexpr const char* kWarning = "Warning:";
  static constexpr const char* kWarningText =
      "Before Searching/Replacing, it would be a good idea to download copies of all your current "
      "data, from the Data Center.";
  static constexpr const char* kRowsHeading = "Search/Replace:";
  static constexpr const char* kSearchCaption = "Search:";
  static constexpr const char* kReplaceCaption = "Replace With:";
  static constexpr const char* kSubmitCaption = "Submit";
  static constexpr const char* kBackCaption = "Back";

  enum class Row { kNetworks, kEquipment, kEquipSets, kLocations };
  // One row as the window shows it, in screen order: its bold caption and its widgets' names.
  struct RowNames {
    Row row;
    const char* caption;
    const char* label;
    const char* searchBox;
    const char* replaceBox;
    const char* button;
  };
  static const std::array<RowNames, 4>& Rows();

  // ctx and host must outlive the screen.
  SearchReplaceScreen(Context& ctx, Host& host);

  // Show: the boxes of every kind that has records are refilled with "(None)" and one entry per
  // live record in slot order, with no choice; the boxes of a kind without records keep theirs.
  void Activate();
  // The Submit of a row (Button1 to Button4). Nothing when both boxes name the same entry or
  // when the records it would change are none; otherwise every linking record is rewritten and
  // saved at once, without undo. The saving stops at the first record the store refuses (a full
  // disk): the records saved before it stay replaced, the others stay as they were, and the
  // operator is told how many of how many were replaced and why the rest were not.
  void Submit(Row row);
  // "Back" (Button5): requests closing.
  void Back();

  ComboState& SearchBox(Row row);
  ComboState& ReplaceBox(Row row);
  ButtonState& SubmitButton(Row row);

  std::string caption = kCaption;
  LabelState lTitle{kTitle};
  LabelState lWarning{kWarning};
  LabelState lWarningText{kWarningText};
  LabelState lSearchReplace{kRowsHeading};
  // Entry 0 of a filled box is "(None)", entry k the k-th live record of its kind in slot order;
  // itemIndex -1 (no choice) counts as "(None)".
  ComboState ComboBox1, ComboBox2;  // networks: search, replace
  ComboState ComboBox3, ComboBox4;  // equipment items
  ComboState ComboBox5, ComboBox6;  // equipment sets
  ComboState ComboBox7, ComboBox8;  // locations
  ButtonState Button1;              // "Submit" networks
  ButtonState Button2;              // "Submit" equipment
  ButtonState Button3;              // "Submit" equipment sets
  ButtonState Button4;              // "Submit" locations
  ButtonState Button5;              // "Back"
  bool closeRequested = false;

 private:
  // One side of a Submit: identifier 0 and "(None)" for "(None)" or no choice.
  struct Side {
    int32_t id = 0;
    std::string text;
  };
  template <class Rec>
  Side Resolve(const ComboState& box, std::string Rec::*text);
  template <class Rec>
  void Fill(ComboState& search, ComboState& replace, std::string Rec::*shown);
  // A Submit walks the records it changes twice: first only counting them, then saving them
  // one by one until the store refuses one.
  struct Walk {
    bool saving = false;
    int total = 0;  // records the Submit changes, from the counting walk
    int saved = 0;
    bool refused = false;
  };
  // Calls change(record) on a copy of every live main record in slot order; the counting walk
  // counts those it reports changed, the saving walk saves them. Deleted slots are never
  // visited, so no deleted record is written back.
  template <class Rec, class Change>
  void ForEachLive(Change change);
  // The rewrite of one row, walked as m_walk says.
  void SubmitNetworks();
  void SubmitEquipment();
  void SubmitEquipSets();
  void SubmitLocations();
  void WalkRow(Row row);
  // Every live record linking the search side links the replace side and copies its text.
  template <class Rec>
  void Relink(int32_t Rec::*link, std::string Rec::*copy, const Side& search, const Side& replace);
  // Every station list naming searchId names replaceId instead (once), or loses it for 0.
  void ReplaceInLists(std::string StationRec::*list, int32_t searchId, int32_t replaceId);

  Context& m_ctx;
  Host& m_host;
  Walk m_walk;
};

}  // namespace dk
