/*
 * Builds the text parts that several statistics reports share: the heading, frequency and station
 * labels, the band test, and the bodies of the dated and hourly listings. The report functions
 * filter records with PassesBand, fill a tally, and hand it over here to be written out line by
 * line. Nothing is stored between calls; the clock, settings and log come in as arguments.
 */
#include "statistics/report_pieces.h"

#include "editing/calendar.h"
#include "editing/entry_rules.h"
#include "foundation/text_utils.h"
#include "foundation/value_forms.h"

namespace dk {

namespace {
// Items after a key's first one start this far in; the key's own text is shorter.
constexpr int kItemIndent = 23;
// As wide as "Hour Beginning", with kCountWidth as wide as "Count"; changing either means changing
// the heading in HourCountsText too.
constexpr int kHourWidth = 14;
constexpr int kCountWidth = 5;
}  // namespace

std::string ReportHeader(const Clock& clock, std::string_view title) {
  std::string text(title);
  text += kReportLineEnd;
  text += "Generated " + TodayDateText(clock) + " @ " + CurrentHoursMinutes(clock);
  text += kReportLineEnd;
  text += kReportLineEnd;
  return text;
}

std::string FrequencyText(double value, int unitCode) {
  return RealText(value) + " " + FrequencyUnitName(unitCode);
}

std::string ReportStationLabel(const StationRec& station) {
  // Trim only decides whether the call sign is blank; the call sign itself is returned untrimmed.
  return Trim(station.callSign).empty() ? station.name : station.callSign;
}

bool PassesBand(const StatsSettings& settings, int64_t hz) {
  if (!settings.band) return true;
  // Both edges belong to the band.
  return settings.band->lowFreqHz <= hz && hz <= settings.band->highFreqHz;
}

std::string DatedListing(const SortList2& tally, const StatsSettings& settings,
                         std::string_view suffix) {
  const int64_t limit = IntegerOf(settings.limit);
  std::string text;
  for (int32_t i = 0; i < tally.Count(); ++i) {
    const SortRec2& entry = tally[i];
    text += entry.key + ": ";
    // A date is folded only above the limit: with limit 5, a count of 5 is listed in full and a
    // count of 7 prints "5+ loggings." after the date.
    if (limit < entry.count) {
      text += settings.limit;
      text += suffix;
      text += kReportLineEnd;
      continue;
    }
    for (size_t n = 0; n < entry.items.size(); ++n) {
      // The first item follows its key on the same line, so only later ones are indented.
      if (n > 0) text += std::string(kItemIndent, ' ');
      text += entry.items[n];
      text += kReportLineEnd;
    }
  }
  return text;
}

std::string HourCountsText(const Clock& clock, std::string_view title, int32_t storeCount,
                           std::string_view totalText, int32_t validTimes, const SortList1& hours) {
  std::string text = ReportHeader(clock, title);
  text += std::to_string(storeCount);
  // Appended directly after the number, so totalText must bring its own leading space.
  text += totalText;
  text += kReportLineEnd;
  text += std::to_string(validTimes) + " entries found with valid times.";
  text += kReportLineEnd;
  text += kReportLineEnd;
  text += "Hour Beginning   Count";
  text += kReportLineEnd;
  text += "----------------------";
  text += kReportLineEnd;
  text += kReportLineEnd;
  for (int32_t i = 0; i < hours.Count(); ++i) {
    text += PadLeft(hours[i].key1, kHourWidth) + "   " +
            PadLeft(std::to_string(hours[i].count), kCountWidth);
    text += kReportLineEnd;
  }
  return text;
}

void NoteOverflow(ActivityLog& log, bool overflowed, std::string_view reportTitle) {
  if (!overflowed) return;
  log.Warning(std::string(reportTitle) + ": more entries than the tally holds (" +
              std::to_string(SortList1::kCapacity) + "); the report leaves the rest out.");
}

}  // namespace dk
