#include "statistics/report_chart_view.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "foundation/text_file.h"
#include "foundation/view_support.h"

namespace dk {

namespace {

constexpr int kValueTicks = 8;       // at most this many steps on the count axis
constexpr int kTimeLabels = 12;      // at most this many dates on a time line
constexpr size_t kLevelLabels = 12;  // more bars than this get upright labels

// The title, and the note in smaller type below it (chart titles are rich text).
QString TitleHtml(const ReportChart& chart) {
  QString html = L1(chart.title).toHtmlEscaped();
  if (!chart.note.empty()) html += "<br><small>" + L1(chart.note).toHtmlEscaped() + "</small>";
  return html;
}

// A count axis from 0 in whole steps, so that small counts do not show fractions.
QValueAxis* CountAxis(const ReportChart& chart) {
  int64_t largest = 1;
  for (const ChartBar& bar : chart.bars) largest = std::max(largest, bar.value);
  const int64_t step = std::max<int64_t>(1, (largest + kValueTicks - 1) / kValueTicks);
  auto* axis = new QValueAxis;
  axis->setTitleText(L1(chart.axisY));
  axis->setLabelFormat("%d");
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(static_cast<double>(step));
  axis->setRange(0, static_cast<double>((largest + step - 1) / step * step));
  return axis;
}

void AddBars(QChart* qchart, const ReportChart& chart) {
  const bool horizontal = chart.kind == ChartKind::kHorizontalBars;
  QAbstractBarSeries* series =
      horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
  auto* set = new QBarSet(L1(chart.axisY));
  auto* labels = new QBarCategoryAxis;
  labels->setTitleText(L1(chart.axisX));
  // A horizontal bar chart draws its first category at the bottom; the largest belongs on top.
  std::vector<ChartBar> bars = chart.bars;
  if (horizontal) std::reverse(bars.begin(), bars.end());
  for (const ChartBar& bar : bars) {
    set->append(static_cast<qreal>(bar.value));
    labels->append(L1(bar.label));
  }
  // Qt Charts cuts a label to "..." when it is wider than its share less some padding, which
  // leaves nothing of the hours in a narrow view; they fit uncut. Many long labels stand upright.
  labels->setTruncateLabels(false);
  if (!horizontal && bars.size() > kLevelLabels && chart.kind == ChartKind::kHistogram)
    labels->setLabelsAngle(-90);
  series->append(set);
  if (chart.kind == ChartKind::kHistogram) series->setBarWidth(1.0);
  qchart->addSeries(series);
  QValueAxis* counts = CountAxis(chart);
  qchart->addAxis(labels, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
  qchart->addAxis(counts, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
  series->attachAxis(labels);
  series->attachAxis(counts);
}

void AddTimeLine(QChart* qchart, const ReportChart& chart) {
  auto* series = new QLineSeries;
  series->setName(L1(chart.axisY));
  series->setPointsVisible(true);
  // The days or months follow each other without gaps, so that a point's place is its index; a
  // date axis would label its own evenly spaced moments, which miss month starts.
  const int points = static_cast<int>(chart.bars.size());
  for (int i = 0; i < points; ++i)
    series->append(i, static_cast<qreal>(chart.bars[static_cast<size_t>(i)].value));
  qchart->addSeries(series);
  auto* time = new QCategoryAxis;
  time->setTitleText(L1(chart.axisX));
  time->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  const int step = std::max(1, (points + kTimeLabels - 1) / kTimeLabels);
  for (int i = 0; i < points; i += step)
    time->append(L1(chart.bars[static_cast<size_t>(i)].label), i);
  // One point still gets an axis with a span.
  time->setRange(points > 1 ? 0 : -1, points > 1 ? points - 1 : 1);
  QValueAxis* counts = CountAxis(chart);
  qchart->addAxis(time, Qt::AlignBottom);
  qchart->addAxis(counts, Qt::AlignLeft);
  series->attachAxis(time);
  series->attachAxis(counts);
}

}  // namespace

QChart* BuildReportChart(const ReportChart& chart) {
  auto* qchart = new QChart;
  qchart->legend()->hide();
  if (chart.kind == ChartKind::kNone) return qchart;
  QFont font = qchart->titleFont();
  font.setBold(true);
  qchart->setTitleFont(font);
  // Room on the right for the last date, which is centred on the axis's end.
  qchart->setMargins(QMargins(12, 12, 40, 12));
  qchart->setTitle(TitleHtml(chart));
  if (chart.kind == ChartKind::kTimeLine)
    AddTimeLine(qchart, chart);
  else
    AddBars(qchart, chart);
  return qchart;
}

bool WriteChartPng(const ReportChart& chart, const std::filesystem::path& file, int width,
                   int height, std::string* error) {
  // The chart is drawn from a scene of its own rather than a window, which would have to be
  // shown to lay the chart out. The scene owns the chart.
  QGraphicsScene scene;
  QChart* qchart = BuildReportChart(chart);
  scene.addItem(qchart);
  qchart->setGeometry(0, 0, width, height);
  scene.setSceneRect(0, 0, width, height);
  QCoreApplication::processEvents();
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(0, 0, width, height), QRectF(0, 0, width, height));
  }
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
    if (error) *error = "the picture could not be made";
    return false;
  }
  return WriteFileAtomically(
      file, std::string_view(png.constData(), static_cast<size_t>(png.size())), error);
}

}  // namespace dk
