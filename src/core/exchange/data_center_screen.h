#pragma once
// Logic of the Data Center window (DataCenterView): the kind of listing, the three filter lists,
// the date range, the format and "Condensed Format"; Submit makes the listing and writes it to
// the file the operator chooses. The export command makes its listings through the same
// ExportChoice, so that both write the same bytes. Whoever shows the screen calls Activate first.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/calendar.h"
#include "exchange/listing.h"
#include "foundation/clock.h"
#include "foundation/control_states.h"
#include "foundation/host.h"
#include "foundation/overwrite_question.h"
#include "session/context.h"

namespace dk {

// The system property that shows and enables Import and Search/Replace.
inline constexpr std::string_view kShowImportCenterProperty = "showImportCenter";

// The first entry of every filter list: no filter.
inline constexpr std::string_view kAllEntry = "(All)";

enum class FilterList { kLocations, kEquipSets, kBands };

// A filter list as the Data Center shows it: entries[0] is "(All)", entry N (from 1) is
// "name (#id)" of the N-th record in the list's index order (locations and equipment sets by
// name, bands by ascending low edge), and names[N - 1] is that record's name.
struct FilterListEntries {
  std::vector<std::string> entries;
  std::vector<std::string> names;
};
FilterListEntries FillFilterList(Context& ctx, FilterList list);
// "Radio Net (#7)".
std::string FilterListEntry(std::string_view name, int32_t id);

// Everything a listing is made from besides the clock: the filter entries are the lists'
// selected entries, empty for "(All)".
struct ExportChoice {
  ListingKind kind = ListingKind::kStations;
  ListingFormat format = ListingFormat::kText;
  bool condensed = false;
  std::string locationEntry;
  std::string equipSetEntry;
  std::string bandEntry;
  std::optional<CalendarDate> startDate;
  std::optional<CalendarDate> endDate;
};

// The writers' choices for choice at the clock's present moment (export stamp and date bounds).
ListingChoices ExportListingChoices(const ExportChoice& choice, const Clock& clock);
// The listing file's bytes: the content followed by one line end (CR LF), but for a sheet.
std::string ListingFileBytes(const Listing& listing);
// Writes ListingFileBytes to file (temporary file + rename). false with the reason in *error
// when it cannot be written; an existing file is then untouched.
bool WriteListingFile(const std::filesystem::path& file, const Listing& listing,
                      std::string* error = nullptr);

// A date picker that may hold no date (shown as "-").
struct DatePickerState {
  std::optional<CalendarDate> date;
  bool enabled = false;
  CalendarDate minimum;
  CalendarDate maximum;
};

class DataCenterScreen {
 public:
  static constexpr const char* kCaption = "Dialkeeper D.E.: Data Center";
  static constexpr const char* kHeading = "Data Center (Export)";
  static constexpr const char* kPleaseGiveMe = "Please Give Me:";
  static constexpr const char* kNothingFound = "Nothing was returned from the search.";
  static constexpr const char* kExistsCaption = dk::kExistsCaption;
  static constexpr const char* kExistsQuestion = dk::kExistsQuestion;
  // The format list; the list's entry N gives kFormats[N].
  static constexpr std::array<const char*, 5> kFormatNames = {"Text file", "CSV file", "XML file",
                                                              "Spreadsheet CSV", "ADIF file"};
  static constexpr std::array<ListingFormat, 5> kFormats = {
      ListingFormat::kText, ListingFormat::kCsv, ListingFormat::kXml, ListingFormat::kSheet,
      ListingFormat::kAdif};
  // RadioButtonN chooses kRadioKinds[N - 1].
  static constexpr std::array<ListingKind, 8> kRadioKinds = {
      ListingKind::kStations,  ListingKind::kReceptionReports, ListingKind::kLogEntries,
      ListingKind::kLocations, ListingKind::kEquipmentSets,    ListingKind::kEquipment,
      ListingKind::kNetworks,  ListingKind::kRadioBands};
  static constexpr CalendarDate kStartMinimum{1900, 1, 1}, kStartMaximum{2049, 12, 31};
  static constexpr CalendarDate kEndMinimum{1752, 10, 1}, kEndMaximum{9999, 12, 31};

  // ctx and host must outlive the screen. Writes "Data Center module initializing..." and
  // runs Reset.
  DataCenterScreen(Context& ctx, Host& host);

  // Show: the three filter lists refilled from the current records, "(All)" chosen in each.
  void Activate();
  // "R" (and creation): no entry chosen in the location and equipment set lists (they show
  // "(All)"), "Text file", "Condensed Format" cleared, "a Station listing" checked; the band
  // list and the dates are kept.
  void Reset();
  // A kind was clicked (the radio buttons already hold it): the date pickers are enabled for
  // reception reports and log entries, the filter lists for those and stations.
  void KindChoice();
  // Checks the radio button of kind alone, then runs KindChoice.
  void SelectKind(ListingKind kind);
  // Leaving a list with typed text (no entry chosen) resolves the text to an entry.
  void OnComboBox1Exit();  // locations
  void OnComboBox2Exit();  // equipment sets
  void OnComboBox3Exit();  // format
  void OnComboBox4Exit();  // radio bands
  // A date typed into a picker as "YYYY-MM-DD" (field names the picker in the message): taken
  // when it is a real date the picker accepts; otherwise an information box says what was wrong,
  // the picker keeps its date and false is returned.
  bool TypeDate(DatePickerState& picker, const std::string& field, const std::string& text);
  // Makes the listing and, after the save dialog (and the overwrite question), writes it. A
  // format that cannot list the chosen kind (ADIF for stations) is refused in an information box.
  void Submit();
  void Back();
  // "Maintain Data": prepareMaintenance, then the Maintain Dataset screen modally.
  void MaintainData();
  // The buttons hidden unless the system property showImportCenter is true: each shows its
  // screen when its prepare hook is set, then refills the lists.
  void Import();
  void SearchReplace();

  // The kind of the first checked radio button (stations when none is).
  ListingKind ChosenKind() const;
  // The chosen format; none while the format list has no entry chosen.
  std::optional<ListingFormat> ChosenFormat() const;
  // The choices as Submit reads them (the format is text while none is chosen).
  ExportChoice Choice() const;
  // The file the save dialog last gave back; empty before the first.
  const std::string& LastChosenFile() const { return m_lastChosen; }

  // Loads the Maintain Dataset screen before it is shown.
  std::function<void()> prepareMaintenance;
  // Loads the Import Center before "Import" shows it; unset, the button only writes its log line.
  std::function<void()> prepareImport;
  // Loads the Search/Replace screen before "Search/Replace" shows it; unset, the button only
  // writes its log line.
  std::function<void()> prepareSearchReplace;

  std::string caption = kCaption;
  LabelState lTitle{kHeading};
  LabelState lGiveMe{kPleaseGiveMe};
  CheckState RadioButton1{true};  // "a Station listing"
  CheckState RadioButton2;        // "a  Reception Reports listing"
  CheckState RadioButton3;        // "a  Log listing"
  CheckState RadioButton4;        // "a  Locations Listing"
  CheckState RadioButton5;        // "an Equipment Sets listing"
  CheckState RadioButton6;        // "an Equipment listing"
  CheckState RadioButton7;        // "a Networks listing"
  CheckState RadioButton8;        // "a Radio Bands listing"
  DatePickerState DateTimePicker1{std::nullopt, false, kStartMinimum, kStartMaximum};
  DatePickerState DateTimePicker2{std::nullopt, false, kEndMinimum, kEndMaximum};
  ComboState ComboBox1;               // "for Locations:"
  ComboState ComboBox2;               // "for Equipment Sets:"
  ComboState ComboBox3;               // "Format:"
  ComboState ComboBox4;               // "for Radio Band:"
  CheckState CheckBox1;               // "Condensed Format"
  ButtonState Button1;                // "Back"
  ButtonState Button2;                // "Submit"
  ButtonState Button3{false, false};  // "Import"
  ButtonState Button4;                // "Maintain Data"
  ButtonState Button5;                // "R"
  ButtonState Button6{false, false};  // "Search/Replace"
  bool closeRequested = false;

  // Module state: the filters live only inside a Submit (0 otherwise); the bounds and the
  // export stamp are those of the last Submit.
  int32_t locationFilter = 0;
  int32_t equipSetFilter = 0;
  int32_t bandFilter = 0;
  std::string startBound = "-";
  std::string endBound = "-";
  std::string exportStamp;

 private:
  std::array<CheckState*, 8> Radios();
  std::array<const CheckState*, 8> Radios() const;
  void Fill(ComboState& box, FilterList list, std::vector<std::string>& names);
  // The save dialog, the overwrite question and the writing of a listing with content.
  void Save(const Listing& listing);
  std::string ProposalFor(const Listing& listing) const;
  std::filesystem::path InWorkingDir(const std::string& path) const;

  Context& m_ctx;
  Host& m_host;
  std::vector<std::string> m_locationNames;
  std::vector<std::string> m_equipSetNames;
  std::string m_lastChosen;
};

}  // namespace dk
