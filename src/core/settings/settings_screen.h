#pragma once
// Logic of the Settings window (SettingsView): the operator's name, address, auto-post switch and
// four dates edited in place of OperatorRec and written to "Operator.txt" by Save; the counts of
// locations, equipment sets, networks and frequency bands; and the doors to the four reference
// data managers and to the Custom Colours screen.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/clock.h"
#include "foundation/control_states.h"
#include "foundation/host.h"
#include "foundation/shown_fields.h"
#include "session/context.h"
#include "settings/custom_colour_screen.h"

namespace dk {

// A date-time picker: the date and the hours and minutes it shows (seconds are not shown).
struct DateTimePickerState {
  LocalDateTime value;
  bool enabled = true;
  bool visible = true;
};

// The picker value of a stored date text: characters 1-10 as the date "yyyy-mm-dd" (a real date
// of the years 100-9999) and characters 12-16 as the time "hh:nn", which counts as 00:00 when it
// is missing or unreadable. nullopt when the date is missing or unreadable.
std::optional<LocalDateTime> PickerValueOfDateText(std::string_view text);
// The picker's date alone as the ten-character text "yyyy-mm-dd"; its time of day is dropped.
std::string DateTextOfPickerValue(const LocalDateTime& value);

class SettingsScreen {
 public:
  static constexpr const char* kCaption = "Settings";
  static constexpr const char* kTitle = "Operator Settings";
  static constexpr const char* kSavedMessage = "Your settings have been saved.";

  // ctx, host and colours must outlive the screen. The pickers start at today's date, 00:00.
  SettingsScreen(Context& ctx, Host& host, CustomColourScreen& colours);

  // Run before a manager is shown modally, with its screen id: whoever wires the windows loads
  // that manager there (its Activate). Optional; without it the manager is shown as it stands.
  std::function<void(ScreenId)> prepareScreen;

  // Showing the window (also "R"): the version caption, the fields from the operator settings
  // (a picker whose stored date is empty or unreadable keeps its value) and the four count lines.
  void Activate();
  // "Save": the fields into the operator settings, each text cut to its capacity and each date
  // stored alone; then the message and "Operator.txt" rewritten. The window stays open.
  void Save();
  // "R": the fields again from the operator settings; unsaved edits are dropped.
  void Reset();
  // "Back" and closing the window: asks before dropping edits made since the window was shown or
  // last saved; without edits closes at once.
  void Back();

  // The manager buttons: each shows its manager and then refreshes its own count line.
  void LocationsManager();  // Button3
  void EquipSetsManager();  // Button4
  void NetworksManager();   // Button5
  void BandsManager();      // btnRBM
  // "Edit" beside "Custom International Colours": the Custom Colours screen with a refresh.
  void CustomColours();  // Button7
  // The hidden "Delete Dataset" button: only noted in the activity log.
  void DeleteDataset();  // Button6

  std::string caption = kCaption;
  LabelState lTitle{kTitle};
  EditState fFirstName;      // 30 characters
  EditState fLastName;       // 30
  EditState fAddress1;       // 40
  EditState fAddress2;       // 40
  EditState fCity;           // 30
  EditState fProvState;      // 10
  EditState fPostalZip;      // 10
  EditState fCountry;        // 20
  DateTimePickerState fFLD;  // "First Log Date:"
  DateTimePickerState fLLD;  // "Latest Log Date:"
  DateTimePickerState fFRD;  // "First RR Date:"
  DateTimePickerState fLRD;  // "Latest RR Date:"
  CheckState fAPRR;          // "Auto-Post Reception Reports to Logs:"
  LabelState Label11;        // locations count line
  LabelState Label12;        // equipment sets count line
  LabelState Label13;        // networks count line
  LabelState Label19;        // frequency bands count line
  LabelState Label18{"Custom International Colours"};
  LabelState Label20;                 // the version caption
  ButtonState Button1;                // "Back"
  ButtonState Button2;                // "Save"
  ButtonState Button8;                // "R"
  ButtonState Button3;                // "Locations Manager"
  ButtonState Button4;                // "EquipSets Manager"
  ButtonState Button5;                // "Networks Manager"
  ButtonState btnRBM;                 // "Frequency Bands Mgr"
  ButtonState Button7;                // "Edit"
  ButtonState Button6{false, false};  // "Delete Dataset": hidden and disabled
  bool closeRequested = false;

 private:
  // The count line of a manager's screen, as the store counts its records now.
  LabelState& CountLine(ScreenId manager);
  void SetCountLine(ScreenId manager);
  void OpenManager(const char* debugLine, ScreenId manager);
  void LoadPicker(DateTimePickerState& picker, const std::string& stored, const char* name);
  ShownFields::Values ShownNow() const;

  Context& m_ctx;
  Host& m_host;
  CustomColourScreen& m_colours;
  ShownFields m_shown;  // the fields as shown or saved: Back asks only when they changed since
};

}  // namespace dk
