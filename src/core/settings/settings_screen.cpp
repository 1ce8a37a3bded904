/*
 * Moves the operator's record between memory and the controls of the settings window, and opens
 * the screens reached from it. The tables kTextFields and kPickers pair controls with record
 * members, so loading, comparing and saving run over the same pairs. Activate fills the controls
 * and has m_shown remember them; Save copies them into the record and then writes the file; Back
 * compares the controls with what was remembered. Returning from a manager refreshes that
 * manager's count line.
 */
#include "settings/settings_screen.h"

#include "editing/calendar.h"
#include "foundation/text_utils.h"
#include "session/lifecycle.h"

namespace dk {

namespace {
using Screen = SettingsScreen;

// The eight text fields and the record fields they edit, with their capacities.
const struct {
  // Member pointers are bound to a screen only at use, through this->*. A new row is thereby
  // loaded, compared and saved without further code, but the record member also needs its line in
  // the settings file to last beyond the run.
  EditState Screen::*field;
  std::string OperatorRec::*value;
  size_t capacity;
} kTextFields[] = {
    {&Screen::fFirstName, &OperatorRec::firstName, OperatorRec::kFirstNameCapacity},
    {&Screen::fLastName, &OperatorRec::lastName, OperatorRec::kLastNameCapacity},
    {&Screen::fAddress1, &OperatorRec::address1, OperatorRec::kAddressCapacity},
    {&Screen::fAddress2, &OperatorRec::address2, OperatorRec::kAddressCapacity},
    {&Screen::fCity, &OperatorRec::city, OperatorRec::kCityCapacity},
    {&Screen::fProvState, &OperatorRec::provState, OperatorRec::kProvStateCapacity},
    {&Screen::fPostalZip, &OperatorRec::postalZip, OperatorRec::kPostalZipCapacity},
    {&Screen::fCountry, &OperatorRec::country, OperatorRec::kCountryCapacity},
};

// The four pickers and the dates they show, with the names the log uses for them.
const struct {
  DateTimePickerState Screen::*picker;
  std::string OperatorRec::*value;
  // Goes only into the warning for a stored text that is not a date.
  const char* name;
} kPickers[] = {
    {&Screen::fFLD, &OperatorRec::firstLogDate, "First Log Date"},
    {&Screen::fLLD, &OperatorRec::latestLogDate, "Latest Log Date"},
    {&Screen::fFRD, &OperatorRec::firstRRDate, "First RR Date"},
    {&Screen::fLRD, &OperatorRec::latestRRDate, "Latest RR Date"},
};

// The value of count digits from position at, or -1 when one of them is not a digit.
int DigitsAt(std::string_view text, size_t at, size_t count) {
  // Lets callers ask for positions past the end of a short text; they get -1 instead of an invalid
  // read.
  if (at + count > text.size()) return -1;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}
}  // namespace

// "2024-05-17 21:30" gives the date with its time, and "2024-05-17" the date alone. A bad date
// rejects the whole text, while a bad time is merely left out.
std::optional<LocalDateTime> PickerValueOfDateText(std::string_view text) {
  // The length test must come first, as it makes the two index reads and the date digits below
  // valid.
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  LocalDateTime value;
  value.year = DigitsAt(text, 0, 4);
  value.month = DigitsAt(text, 5, 2);
  value.day = DigitsAt(text, 8, 2);
  // The -1 from DigitsAt fails these lower bounds, so non-digits are refused here too. The month
  // is checked before DaysInMonth is called with it. "2023-02-30" fails on the day.
  if (value.year < 100 || value.month < 1 || value.month > 12 || value.day < 1 ||
      value.day > DaysInMonth(value.year, value.month))
    return std::nullopt;
  // These calls precede the length test below, which works because DigitsAt returns -1 for a text
  // that ends too early.
  const int hour = DigitsAt(text, 11, 2);
  const int minute = DigitsAt(text, 14, 2);
  // An hour of 24 or a missing colon skips the block, and the date is still returned. The
  // character at position 10, between date and time, is not checked.
  if (text.size() >= 16 && text[13] == ':' && hour >= 0 && hour < 24 && minute >= 0 &&
      minute < 60) {
    value.hour = hour;
    value.minute = minute;
  }
  return value;
}

// The padding keeps the dashes at positions 4 and 7, where PickerValueOfDateText expects them:
// year 2024, month 5, day 7 becomes "2024-05-07". The time of day is dropped.
std::string DateTextOfPickerValue(const LocalDateTime& value) {
  return PadLeftWith(std::to_string(value.year), 4, '0') + "-" + TwoDigitText(value.month) + "-" +
         TwoDigitText(value.day);
}

SettingsScreen::SettingsScreen(Context& ctx, Host& host, CustomColourScreen& colours)
    : m_ctx(ctx), m_host(host), m_colours(colours) {
  // Holds typing to the record's capacity; Save cuts the texts again on its own account.
  for (const auto& f : kTextFields) (this->*f.field).maxLength = static_cast<int>(f.capacity);
  const LocalDateTime now = ctx.GetClock().Now();
  // Gives the pickers today's date to begin with, because LoadPicker leaves them alone when the
  // record has no date or an unreadable one.
  for (const auto& p : kPickers) (this->*p.picker).value = {now.year, now.month, now.day};
}

void SettingsScreen::LoadPicker(DateTimePickerState& picker, const std::string& stored,
                                const char* name) {
  if (stored.empty()) return;  // the picker keeps the value it shows
  if (const std::optional<LocalDateTime> value = PickerValueOfDateText(stored)) {
    picker.value = *value;
    return;
  }
  m_ctx.Log().Warning(std::string("Settings: the ") + name + " \"" + stored +
                      "\" is not a date; the picker keeps the date it shows.");
}

void SettingsScreen::Activate() {
  closeRequested = false;
  Label20.caption = std::string(kVersionCaption);
  const OperatorRec& op = m_ctx.Operator();
  for (const auto& f : kTextFields) (this->*f.field).text = op.*f.value;
  fAPRR.checked = op.autoPostRR;
  for (const auto& p : kPickers) LoadPicker(this->*p.picker, op.*p.value, p.name);
  for (ScreenId manager : {ScreenId::kLocationsManager, ScreenId::kEquipSetsManager,
                           ScreenId::kNetworksManager, ScreenId::kBandsManager})
    SetCountLine(manager);
  // Must come last: it records what the controls really show, including a picker that kept its own
  // date, so that opening the window does not count as a change.
  m_shown.Remember(ShownNow());
}

// What Save would store: a picker counts with its date alone, as Save keeps it.
ShownFields::Values SettingsScreen::ShownNow() const {
  // The remembered and the current values both come from this function, so they stand in the same
  // order and can be compared one by one.
  ShownFields::Values v;
  for (const auto& f : kTextFields) v << this->*f.field;
  v << fAPRR;
  for (const auto& p : kPickers) v << DateTextOfPickerValue((this->*p.picker).value);
  return v;
}

LabelState& SettingsScreen::CountLine(ScreenId manager) {
  switch (manager) {
    case ScreenId::kLocationsManager: return Label11;
    case ScreenId::kEquipSetsManager: return Label12;
    case ScreenId::kNetworksManager: return Label13;
    // Stands for kBandsManager. SetCountLine has the same default, and a new manager needs a case
    // in both, or its count would overwrite the bands line.
    default: return Label19;
  }
}

void SettingsScreen::SetCountLine(ScreenId manager) {
  Database& stores = m_ctx.Stores();
  int32_t count = 0;
  const char* what = "";
  switch (manager) {
    case ScreenId::kLocationsManager:
      count = stores.Locations().RecordCount();
      what = " Locations defined.";
      break;
    case ScreenId::kEquipSetsManager:
      count = stores.EquipSets().RecordCount();
      what = " Equipment Sets defined.";
      break;
    case ScreenId::kNetworksManager:
      count = stores.Networks().RecordCount();
      what = " Networks defined.";
      break;
    default:
      count = stores.Bands().RecordCount();
      what = " Frequency Bands defined.";
      break;
  }
  // The text in what starts with a space, so a count of 3 reads "You currently have 3 Networks
  // defined."
  CountLine(manager).caption = "You currently have " + std::to_string(count) + what;
}

void SettingsScreen::Save() {
  m_ctx.Log().Debug("Save");
  // A reference to the live record, so the new values are in use before the file is written.
  // Members without a control here, such as the counts, keep their values.
  OperatorRec& op = m_ctx.Operator();
  for (const auto& f : kTextFields) op.*f.value = (this->*f.field).text;
  CutOperatorTexts(op);
  op.autoPostRR = fAPRR.checked;
  // A stored "2024-05-17 21:30" becomes "2024-05-17" once saved from here.
  for (const auto& p : kPickers) op.*p.value = DateTextOfPickerValue((this->*p.picker).value);
  // The record holds the edits now, also when the file cannot be written.
  m_shown.Remember(ShownNow());
  // The record is written before the message, so that the message never claims a save that
  // did not happen.
  if (SaveOperatorSettings(m_ctx.DataDir(), op, m_ctx.Log()) != kOperatorOk) {
    m_host.Inform(caption,
                  "Your settings could not be written to Operator.txt; they stay in use and are "
                  "written with the next change the program saves.");
    return;
  }
  m_host.Inform(caption, kSavedMessage);
}

// Reloads from the record in memory, not from the file. After a Save whose file write failed, the
// record already holds the edits, so they are shown again.
void SettingsScreen::Reset() {
  m_ctx.Log().Debug("Reset");
  Activate();
}

void SettingsScreen::Back() {
  m_ctx.Log().Debug("Back");
  // When the answer is no, the window stays open with its edits. Otherwise nothing needs undoing,
  // because the controls reach the record only through Save.
  if (!ShownFields::MayDrop(m_host, m_shown.ChangedFrom(ShownNow()))) return;
  closeRequested = true;
}

void SettingsScreen::OpenManager(const char* debugLine, ScreenId manager) {
  m_ctx.Log().Debug(debugLine);
  // The hook may be unset. It runs before ShowModal so that the manager is prepared by the time it
  // appears.
  if (prepareScreen) prepareScreen(manager);
  m_host.ShowModal(manager);
  // Only this manager's line: the others cannot have changed while it was shown.
  SetCountLine(manager);
}

void SettingsScreen::LocationsManager() {
  OpenManager("Locations Manager", ScreenId::kLocationsManager);
}

void SettingsScreen::EquipSetsManager() {
  OpenManager("Equipment Sets Manager", ScreenId::kEquipSetsManager);
}

void SettingsScreen::NetworksManager() {
  OpenManager("Networks Manager", ScreenId::kNetworksManager);
}

void SettingsScreen::BandsManager() { OpenManager("Frequency Bands", ScreenId::kBandsManager); }

void SettingsScreen::CustomColours() {
  m_ctx.Log().Debug("Custom Colours");
  // The order matters: Show uses up the request, then takes the backup copy and fills the grid,
  // all of which must be done before the window opens.
  m_colours.RequestRefresh();
  m_colours.Show();
  m_host.ShowModal(ScreenId::kCustomColours);
}

void SettingsScreen::DeleteDataset() { m_ctx.Log().Debug("Delete Dataset"); }

}  // namespace dk
