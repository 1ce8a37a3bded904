#pragma once
// The stats command: dialkeeper [-C DIR] stats REPORT [--band ID] [--limit N] [-o FILE]
// [--png FILE [--size WxH]] writes one Statistics Center report exactly as "Save as Text" would,
// or its chart as "Save Chart..." would.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "session/context.h"
#include "statistics/report_chart.h"

namespace dk {

// The report names the command takes, in the screen's order.
inline constexpr std::string_view kStatsReportNames[] = {
    "stations-by-country", "stations-by-location",    "stations-by-equipment-set",
    "stations-by-network", "stations-by-first-heard", "reports-by-distance",
    "reports-by-date",     "reports-by-hour",         "log-by-date",
    "log-by-hour"};

// Runs `dialkeeper stats ARGS...` on a started context (args are the words after the command
// name). The report text and a line end go to out, or to FILE with -o (a relative FILE lies in
// the working directory). Returns 0 on success; 1 when the report's records do not exist or FILE
// cannot be written (err says which); 2 on bad usage or a FILE it refuses (one inside the data
// folder or the backups, or one that exists and is not a regular file: nothing is then written);
// err then holds one line saying what was wrong, and the caller adds the usage text. --png FILE
// is refused the same way.
int RunStatsCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);
// As above, and --png FILE has writeChart draw the report's chart into FILE (a relative FILE lies
// in the working directory), 1200 x 800 pixels unless --size WxH says otherwise; the text then
// goes only to -o FILE when that is given. Without writeChart, --png fails (1) saying that this
// program cannot draw charts. A report that found nothing has no chart (1), and so has a FILE
// that cannot be written (1, err naming the file).
int RunStatsCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err, const ChartWriter& writeChart);

}  // namespace dk
