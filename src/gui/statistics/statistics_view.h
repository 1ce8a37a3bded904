#pragma once
// The Statistics Center window: a view over StatisticsScreen. Choosing a report, leaving the
// limit field and the buttons run the logic's events; the output shows the report in a
// fixed-width font without wrapping, and the chart view beside it the report's chart. Closing the
// window is Back.

#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/screen_view.h"
#include "foundation/view_support.h"
#include "statistics/statistics_screen.h"

namespace dk {

class StatisticsView : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; whoever shows the window runs logic.Activate() first.
  explicit StatisticsView(StatisticsScreen& logic, QWidget* parent = nullptr);

  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

 private:
  using Screen = StatisticsScreen;

  QLayout* BuildChoices();
  QLayout* BuildFilters();
  QLayout* BuildButtons();
  QPushButton* AddButton(const char* name, const char* text, ButtonState Screen::*state,
                         void (Screen::*action)());
  void CopyIn();
  // Copies the widgets in, runs event, shows the logic's state and closes when it asks.
  void Run(const std::function<void()>& event);

  StatisticsScreen& m_logic;
  QLabel* m_title = nullptr;
  // RadioButtonN at index N - 1, with its state in the logic.
  std::array<std::pair<QRadioButton*, CheckState Screen::*>, 10> m_radios{};
  QListWidget* m_bands = nullptr;
  QLineEdit* m_limit = nullptr;
  QPlainTextEdit* m_output = nullptr;
  QChartView* m_chartView = nullptr;
  // The chart the chart view shows, so that it is drawn again only when it changed.
  ReportChart m_shownChart;
  ButtonLinks<Screen> m_buttons;
  bool m_busy = false;
};

}  // namespace dk
