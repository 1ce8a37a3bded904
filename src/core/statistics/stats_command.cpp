#include "statistics/stats_command.h"

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <utility>

#include "foundation/text_file.h"
#include "foundation/text_utils.h"
#include "session/backups.h"
#include "statistics/report_pieces.h"
#include "statistics/stats_reports.h"

namespace dk {

namespace {

constexpr int kOk = 0, kFailed = 1, kBadUsage = 2;
constexpr int kMaxLimit = 100;
constexpr int kMinSide = 200, kMaxSide = 8000;  // pixels of a chart picture

// The reports in the order of kStatsReportNames.
constexpr StatsReport kNamedReports[] = {StatsReport::kStationsByCountry,
                                         StatsReport::kStationsByLocation,
                                         StatsReport::kStationsByEquipSet,
                                         StatsReport::kStationsByNetwork,
                                         StatsReport::kStationsByFirstHeard,
                                         StatsReport::kReportsByDistance,
                                         StatsReport::kReportsByDate,
                                         StatsReport::kReportsByHour,
                                         StatsReport::kLogByDate,
                                         StatsReport::kLogByHour};
static_assert(std::size(kNamedReports) == std::size(kStatsReportNames));

struct StatsRequest {
  std::optional<StatsReport> report;
  std::string bandText;
  std::string limit = "10";
  std::string file;
  std::string png;
  std::string size;
  int width = kChartWidth;
  int height = kChartHeight;
};

std::optional<StatsReport> ReportOfName(std::string_view name) {
  for (size_t i = 0; i < std::size(kStatsReportNames); ++i)
    if (kStatsReportNames[i] == name) return kNamedReports[i];
  return std::nullopt;
}

// "WxH" into the request's width and height; false when it is not two sides in range.
bool ParseSize(const std::string& text, StatsRequest& request) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const std::string_view width = std::string_view(text).substr(0, x);
  const std::string_view height = std::string_view(text).substr(x + 1);
  if (!IsDecimalInteger(width) || !IsDecimalInteger(height)) return false;
  const int64_t w = IntegerOf(width), h = IntegerOf(height);
  if (w < kMinSide || w > kMaxSide || h < kMinSide || h > kMaxSide) return false;
  request.width = static_cast<int>(w);
  request.height = static_cast<int>(h);
  return true;
}

// Reads the words into request; returns what was wrong, or the empty text.
std::string Parse(const std::vector<std::string>& args, StatsRequest& request) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    std::string* value = word == "--band"    ? &request.bandText
                         : word == "--limit" ? &request.limit
                         : word == "-o"      ? &request.file
                         : word == "--png"   ? &request.png
                         : word == "--size"  ? &request.size
                                             : nullptr;
    if (value) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return word + " needs a value";
      *value = args[++i];
    } else if (!word.empty() && word[0] == '-') {
      return "unknown stats option " + word;
    } else if (request.report) {
      return "stats takes one report, not " + word;
    } else {
      request.report = ReportOfName(word);
      if (!request.report) return "unknown report " + word;
    }
  }
  if (!request.report) return "stats needs a report";
  if (!IsDecimalInteger(request.limit) || IntegerOf(request.limit) < 0 ||
      IntegerOf(request.limit) > kMaxLimit)
    return "--limit takes a whole number from 0 to 100, not " + request.limit;
  if (!request.size.empty()) {
    if (request.png.empty()) return "--size goes with --png";
    if (!ParseSize(request.size, request)) {
      return "--size takes WIDTHxHEIGHT, each from " + std::to_string(kMinSide) + " to " +
             std::to_string(kMaxSide) + " pixels, not " + request.size;
    }
  }
  return {};
}

std::filesystem::path InWorkingDir(Context& ctx, const std::string& name) {
  std::filesystem::path file(name);
  return file.is_relative() ? ctx.WorkingDir() / file : file;
}

// Why -o or --png names no file the command may write: a live store, a backup, or no regular
// file.
std::string OutputRefusal(Context& ctx, const StatsRequest& request) {
  for (const auto& [option, name] : {std::pair{"-o", &request.file}, {"--png", &request.png}}) {
    if (name->empty()) continue;
    const std::string why = OutputFileRefusal(
        InWorkingDir(ctx, *name),
        {{ctx.DataDir(), "the data folder"}, {BackupsFolder(ctx), "the backups"}});
    if (!why.empty()) return std::string(option) + " " + why + "; nothing was written";
  }
  return {};
}

// The band with the identifier text; what was wrong in *error otherwise.
std::optional<RadioBandRec> BandOf(Context& ctx, const std::string& text, std::string* error) {
  const RadioBandRec* band =
      IsDecimalInteger(text) && IntegerOf(text) > 0 && IntegerOf(text) <= INT32_MAX
          ? FindInUse(ctx.Stores().Bands(), static_cast<int32_t>(IntegerOf(text)))
          : nullptr;
  if (band) return *band;
  *error = "no radio band has the identifier " + text;
  return std::nullopt;
}

std::string RecordsName(StatsReport report) {
  switch (report) {
    case StatsReport::kReportsByDistance:
    case StatsReport::kReportsByDate:
    case StatsReport::kReportsByHour: return "reception reports";
    case StatsReport::kLogByDate:
    case StatsReport::kLogByHour: return "log entries";
    default: return "stations";
  }
}

}  // namespace

int RunStatsCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
  return RunStatsCommand(ctx, args, out, err, ChartWriter());
}

int RunStatsCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err, const ChartWriter& writeChart) {
  StatsRequest request;
  std::string wrong = Parse(args, request);
  if (wrong.empty()) wrong = OutputRefusal(ctx, request);
  if (!wrong.empty()) {
    err << "dialkeeper: " << wrong << "\n";
    return kBadUsage;
  }
  if (!request.png.empty() && !writeChart) {
    err << "dialkeeper: this program cannot draw charts; --png is not available\n";
    return kFailed;
  }
  StatsSettings settings;
  settings.limit = request.limit;
  if (!request.bandText.empty()) {
    settings.band = BandOf(ctx, request.bandText, &wrong);
    if (!settings.band) {
      err << "dialkeeper: " << wrong << "\n";
      return kBadUsage;
    }
  }
  if (!ReportHasRecords(ctx, *request.report)) {
    err << "dialkeeper: there are no " << RecordsName(*request.report) << " to report on\n";
    return kFailed;
  }
  ReportChart chart;
  // What "Save as Text" writes: the report and a line end.
  const std::string content =
      StatsReportText(ctx, *request.report, settings, &chart) + std::string(kLineEnd);
  if (!request.png.empty()) {
    const std::filesystem::path png = InWorkingDir(ctx, request.png);
    if (chart.kind == ChartKind::kNone) {
      err << "dialkeeper: the report found nothing to chart; " << png.string()
          << " was not written\n";
      return kFailed;
    }
    std::string error;
    if (!writeChart(chart, png, request.width, request.height, &error)) {
      err << "dialkeeper: the chart could not be written to " << png.string() << ": " << error
          << "\n";
      return kFailed;
    }
    if (request.file.empty()) return kOk;
  }
  if (request.file.empty()) {
    out << content;
    return out ? kOk : kFailed;
  }
  std::string error;
  if (!WriteFileAtomically(InWorkingDir(ctx, request.file), content, &error)) {
    err << "dialkeeper: the report could not be written: " << error << "\n";
    return kFailed;
  }
  return kOk;
}

}  // namespace dk
