#include "statistics/stats_command.h"

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>

#include "foundation/text_file.h"
#include "foundation/text_utils.h"
#include "statistics/report_pieces.h"
#include "statistics/stats_reports.h"

namespace dk {

namespace {

constexpr int kOk = 0, kFailed = 1, kBadUsage = 2;
constexpr int kMaxLimit = 100;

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
};

std::optional<StatsReport> ReportOfName(std::string_view name) {
  for (size_t i = 0; i < std::size(kStatsReportNames); ++i)
    if (kStatsReportNames[i] == name) return kNamedReports[i];
  return std::nullopt;
}

// Reads the words into request; returns what was wrong, or the empty text.
std::string Parse(const std::vector<std::string>& args, StatsRequest& request) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    std::string* value = word == "--band"    ? &request.bandText
                         : word == "--limit" ? &request.limit
                         : word == "-o"      ? &request.file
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
  StatsRequest request;
  if (std::string wrong = Parse(args, request); !wrong.empty()) {
    err << "dialkeeper: " << wrong << "\n";
    return kBadUsage;
  }
  StatsSettings settings;
  settings.limit = request.limit;
  if (!request.bandText.empty()) {
    std::string wrong;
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
  // What "Save as Text" writes: the report and a line end.
  const std::string content =
      StatsReportText(ctx, *request.report, settings) + std::string(kLineEnd);
  if (request.file.empty()) {
    out << content;
    return out ? kOk : kFailed;
  }
  std::filesystem::path file(request.file);
  if (file.is_relative()) file = ctx.WorkingDir() / file;
  std::string error;
  if (!WriteFileAtomically(file, content, &error)) {
    err << "dialkeeper: the report could not be written: " << error << "\n";
    return kFailed;
  }
  return kOk;
}

}  // namespace dk
