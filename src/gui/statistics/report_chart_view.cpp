#include "statistics/report_chart_view.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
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

constexpr int kValueTicks = 8;  // at most this many steps on the count axis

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
  series->append(set);
  if (chart.kind == ChartKind::kHistogram) series->setBarWidth(1.0);
  qchart->addSeries(series);
  QValueAxis* counts = CountAxis(chart);
  qchart->addAxis(labels, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
  qchart->addAxis(counts, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
  series->attachAxis(labels);
  series->attachAxis(counts);
}

// "yyyy-mm-dd" or "yyyy-mm" as the moment the day or month begins. The date axis labels moments
// in local time, so local midnight shows the label's own date.
QDateTime MomentOf(const std::string& label) {
  const QString text = L1(label);
  const QDate date =
      text.size() == 7 ? QDate::fromString(text, "yyyy-MM") : QDate::fromString(text, "yyyy-MM-dd");
  return QDateTime(date, QTime(0, 0));
}

void AddTimeLine(QChart* qchart, const ReportChart& chart) {
  auto* series = new QLineSeries;
  series->setName(L1(chart.axisY));
  series->setPointsVisible(true);
  for (const ChartBar& bar : chart.bars)
    series->append(static_cast<qreal>(MomentOf(bar.label).toMSecsSinceEpoch()),
                   static_cast<qreal>(bar.value));
  qchart->addSeries(series);
  auto* time = new QDateTimeAxis;
  time->setTitleText(L1(chart.axisX));
  const bool daily = !chart.bars.empty() && chart.bars.front().label.size() > 7;
  time->setFormat(daily ? "yyyy-MM-dd" : "yyyy-MM");
  if (chart.bars.size() == 1) {
    // One point: a day either side, so that the axis has a span.
    const QDateTime only = MomentOf(chart.bars.front().label);
    time->setRange(only.addDays(-1), only.addDays(1));
  }
  QValueAxis* counts = CountAxis(chart);
  qchart->addAxis(time, Qt::AlignBottom);
  qchart->addAxis(counts, Qt::AlignLeft);
  series->attachAxis(time);
  series->attachAxis(counts);
  if (chart.bars.size() > 1)
    time->setRange(MomentOf(chart.bars.front().label), MomentOf(chart.bars.back().label));
}

}  // namespace

QChart* BuildReportChart(const ReportChart& chart) {
  auto* qchart = new QChart;
  qchart->legend()->hide();
  if (chart.kind == ChartKind::kNone) return qchart;
  qchart->setTitle(TitleHtml(chart));
  if (chart.kind == ChartKind::kTimeLine)
    AddTimeLine(qchart, chart);
  else
    AddBars(qchart, chart);
  return qchart;
}

bool WriteChartPng(const ReportChart& chart, const std::filesystem::path& file, int width,
                   int height, std::string* error) {
  QChartView view(BuildReportChart(chart));
  view.setRenderHint(QPainter::Antialiasing);
  view.resize(width, height);
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    view.render(&painter);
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
