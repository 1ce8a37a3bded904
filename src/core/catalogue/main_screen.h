#pragma once
// Logic of the Main Screen (MainWindow): the filter boxes refilled at every activation, the station
// grid from the station query, the row colouring by country, the clock, and Add, Edit and
// Delete of stations through Station Details; Exit and close run the program's shut-down.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/station_editor.h"
#include "catalogue/station_query.h"
#include "foundation/control_states.h"
#include "foundation/host.h"
#include "session/context.h"
#include "settings/colour_table.h"
#include "storage/records.h"

namespace dk {

// How a grid row is drawn: bold for an active station, text in its country's colour.
struct RowLook {
  bool bold = false;
  uint32_t rgb = 0;  // 0xRRGGBB

  friend bool operator==(const RowLook&, const RowLook&) = default;
};

// The colour of a colour definition, six hexadecimal digits in blue, green, red order, as
// 0xRRGGBB. "Not Found" and every text that is not six hexadecimal digits give black (0).
uint32_t RgbOfColourDef(std::string_view colourDef);
// The look of a station's row: bold when active; the colour of its country in colours.
RowLook StationRowLook(const StationRec& station, const ColourTable& colours);

class MainScreen {
 public:
  static constexpr const char* kCaption = "Dialkeeper Desktop: Main Screen";
  static constexpr const char* kQuotaKey = "maximumStationRecords";
  static constexpr const char* kNoFilter = "(None)";
  // Each filter box lists at most this many records after "(None)".
  static constexpr size_t kFilterTableSize = 255;

  // ctx, host and query must outlive the screen. editor is the Station Details logic; while it
  // is null, Add and Edit only write their log lines (and Add still checks the quota).
  MainScreen(Context& ctx, Host& host, StationQuery& query, StationEditor* editor);

  // Activation: refills the band, location and equipment set boxes (keeping their selections
  // or resolving a typed text), then runs the query and fills the grid. Nothing after shut-down.
  void Activate();
  // A filter box's item was chosen: the query and grid fill only.
  void OnFilterSelected();
  // The window is shown: the count text of the current list.
  void OnShow();
  // The clock: today's date and the current hours and minutes.
  void Tick();
  // Add: a new station through Station Details, or the Quota Reached notice at the quota.
  void Add();
  // Edit (also the grid's double-click): the selected station through Station Details.
  void Edit();
  // Delete: asks, then deletes the selected station with its reception reports.
  void Delete();
  // Settings button: prepares and shows the settings screen modally, then activation (only
  // while prepareSettings is set; it enables the button).
  void Settings();
  // Log button: prepares and shows the Log Manager modally, then activation (only while
  // prepareLog is set; it enables the button).
  void Log();
  // Stats button: prepares and shows the Statistics Center modally, then activation (only while
  // prepareStats is set; it enables the button).
  void Stats();
  // Data button: prepares and shows the Data Center modally, then activation (only while
  // prepareData is set; it enables the button).
  void Data();
  // Exit button: shut-down, then closeRequested.
  void Exit();
  // The window closes by other means; nothing when Exit has already shut the program down.
  void Close();

  // The grid's rows: StringGrid1 holds its headers and selection, and each row is read here when
  // it is shown (row from 1), the placeholder row of an empty list included.
  int GridRowCount() const;
  void GridRow(int row, std::vector<std::string>& cells) const;
  // The look of grid row (from 1); regular black when the row holds no station.
  RowLook LookOfRow(int row) const;
  // The station quota: the system property when present, else the station table's size.
  int32_t Quota() const;
  bool HasShutDown() const { return m_shutDown; }
  // A quiet moment (the windows call it every few seconds): writes what lags behind the records.
  // A failure is told once, until a later flush succeeds again.
  void OnIdle();
  // Loads the settings screen before it is shown; setting it enables the Settings button.
  void SetSettingsScreen(std::function<void()> prepare);
  // Loads the Log Manager before it is shown; setting it enables the Log button.
  void SetLogScreen(std::function<void()> prepare);
  // Load the Statistics Center and the Data Center before they are shown; setting one enables
  // its button.
  void SetStatsScreen(std::function<void()> prepare);
  void SetDataScreen(std::function<void()> prepare);

  std::string caption = kCaption;
  LabelState lNoStations{"0 Stations and Counting"};
  EditState Edit1;        // "Search:"
  ComboState ComboBox3;   // "Freq. Band:"
  ComboState ComboBox1;   // "Location:"
  ComboState ComboBox2;   // "Equipment Set:"
  CheckState CheckBox1;   // "Show Active Only:"
  GridState StringGrid1;  // headers and selectedRow (data rows from 1); rows: GridRow
  LabelState lDate{"0000-00-00"};
  LabelState lTime{"00:00"};
  ButtonState Button8;         // "Exit"
  ButtonState Button4{false};  // "Log"
  ButtonState Button5{false};  // "Settings"
  ButtonState Button6{false};  // "Stats"
  ButtonState Button7{false};  // "Data"
  ButtonState Button1;         // "Add"
  ButtonState Button2;         // "Edit"
  ButtonState Button3;         // "Del"
  bool closeRequested = false;

 private:
  template <class Rec>
  size_t RefillBox(ComboState& box, std::vector<Rec>& table, size_t indexPos);
  void RunQuery();
  StationFilter Filter() const;
  // The selected station's list row, or 0 when the list is empty or no data row is selected.
  int SelectedRow() const;
  void ShutDownOnce();
  void Release();

  Context& m_ctx;
  Host& m_host;
  StationQuery& m_query;
  StationEditor* m_editor;
  // The records behind the filter boxes: item N (from 1) is entry N - 1.
  std::vector<RadioBandRec> m_bands;
  std::vector<LocationRec> m_locations;
  std::vector<EquipSetRec> m_equipSets;
  bool m_shutDown = false;
  bool m_flushFailureTold = false;
  std::function<void()> m_prepareSettings;
  std::function<void()> m_prepareLog;
  std::function<void()> m_prepareStats;
  std::function<void()> m_prepareData;
};

}  // namespace dk
