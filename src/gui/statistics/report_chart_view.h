#pragma once
// Drawing a Statistics Center chart with Qt Charts: the one place that turns the core's
// ReportChart into a QChart, for the window's chart view and for the PNG that "Save Chart..."
// and `dialkeeper stats --png` write.

#include <QChart>
#include <filesystem>
#include <string>

#include "statistics/report_chart.h"

namespace dk {

// A new chart of the report's bars; the caller owns it (a QChartView that is given it takes it
// over). A chart of kind kNone has no series and no title.
QChart* BuildReportChart(const ReportChart& chart);
// Draws chart at width x height pixels into file as PNG, replacing the file only once the
// picture is complete. REQUIRES: a QApplication exists. Returns false with *error saying why
// when the picture cannot be drawn or the file cannot be written. Fits ChartWriter.
bool WriteChartPng(const ReportChart& chart, const std::filesystem::path& file, int width,
                   int height, std::string* error);

}  // namespace dk
