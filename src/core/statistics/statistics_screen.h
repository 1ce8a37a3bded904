#pragma once
// Logic of the Statistics Center window (StatisticsView): the ten report choices, the band list,
// the limit field, Submit into the read-only output and the chart beside it, Save as Text, Save
// Chart... and Back. Whoever shows the screen calls Activate first.

#include <array>
#include <string>
#include <vector>

#include "foundation/control_states.h"
#include "foundation/host.h"
#include "session/context.h"
#include "statistics/report_chart.h"
#include "statistics/stats_reports.h"
#include "storage/records.h"

namespace dk {

class StatisticsScreen {
 public:
  static constexpr const char* kCaption = "Dialkeeper: Stats Center";
  static constexpr const char* kTitle = "Statistics Center";
  static constexpr const char* kNoBand = "(None)";
  static constexpr const char* kDefaultLimit = "10";
  static constexpr int kBandLimit = 255;
  static constexpr const char* kSaveChart = "Save Chart";
  // The report of each radio button: RadioButtonN gives kRadioReports[N - 1].
  static constexpr std::array<StatsReport, 10> kRadioReports = {StatsReport::kStationsByCountry,
                                                                StatsReport::kStationsByLocation,
                                                                StatsReport::kStationsByEquipSet,
                                                                StatsReport::kStationsByNetwork,
                                                                StatsReport::kStationsByFirstHeard,
                                                                StatsReport::kReportsByDate,
                                                                StatsReport::kReportsByHour,
                                                                StatsReport::kLogByDate,
                                                                StatsReport::kLogByHour,
                                                                StatsReport::kReportsByDistance};

  // ctx and host must outlive the screen.
  StatisticsScreen(Context& ctx, Host& host);

  // Show: the first report chosen, the limit "10" and disabled, the output and the kept report
  // emptied, each choice enabled when its records exist, the band list rebuilt.
  void Activate();
  // Checks the radio button of report alone, then runs ReportChoice.
  void SelectReport(StatsReport report);
  // A report choice clicked (the radio buttons already hold it): the limit field is enabled for
  // the three "by date" reports only.
  void ReportChoice();
  // Leaving the limit field or finishing editing it: anything but an integer 0 to 100 becomes "10".
  void OnEdit1Exit();
  // Runs the chosen report (when its records exist) into the output and keeps its text and the
  // chart made from the same tally.
  void Submit();
  // Asks for a file and writes the kept report and a line end into it. Nothing without a report.
  void SaveAsText();
  // Asks for a PNG file and has write draw the kept chart into it (kChartWidth x kChartHeight
  // pixels); a failure is told in a box naming the file. Nothing without a chart.
  void SaveChart(const ChartWriter& write);
  // Releases the band list, empties the output and requests closing.
  void Back();

  // The report of the first checked radio button (the first report when none is checked).
  StatsReport ChosenReport() const;
  // The band filter of the band list's selection: none for "(None)" or an empty list.
  StatsSettings Settings() const;
  const std::string& KeptText() const { return m_kept; }
  // The chart of the kept report; kind kNone when there is none.
  const ReportChart& KeptChart() const { return m_chart; }
  // The bands behind ListBox1's items 1 and on, in the band frequency index's order.
  const std::vector<RadioBandRec>& Bands() const { return m_bands; }

  std::string caption = kCaption;
  LabelState lTitle{kTitle};
  CheckState RadioButton1;   // "Stations by Country, Prov/State"
  CheckState RadioButton2;   // "Stations by Location"
  CheckState RadioButton3;   // "Stations by Equipment Set"
  CheckState RadioButton4;   // "Stations by Network"
  CheckState RadioButton5;   // "Stations by Date First Heard"
  CheckState RadioButton6;   // "Reception Reports by Date"
  CheckState RadioButton7;   // "Reception Reports by Hour"
  CheckState RadioButton8;   // "Log Entries by Date"
  CheckState RadioButton9;   // "Log Entries by Hour"
  CheckState RadioButton10;  // "Reception Reports by Distance"
  ComboState ListBox1;       // "Freq. Band:"; item 0 "(None)", then the band names
  EditState Edit1{kDefaultLimit, false, true, 3};  // the limit
  EditState Memo1{"", true, true, 32767};          // "Output:", read-only
  ButtonState Button2;                             // "Submit"
  ButtonState Button3{false};                      // "Save as Text"
  ButtonState bSaveChart{false};                   // "Save Chart..."
  ButtonState Button1;                             // "Back"
  bool closeRequested = false;

 private:
  std::array<CheckState*, 10> Radios();
  std::array<const CheckState*, 10> Radios() const;
  void FillBands();

  Context& m_ctx;
  Host& m_host;
  std::vector<RadioBandRec> m_bands;
  std::string m_kept;
  ReportChart m_chart;
};

}  // namespace dk
