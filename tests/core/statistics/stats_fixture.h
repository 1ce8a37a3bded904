/*
 * Fills a store through real database saves, so the statistics tests read records just as the
 * program keeps them. The builders hand back the new identifier, or the whole record for a band,
 * which tests pass on to later builders or to the settings helpers. Each save is checked on the
 * spot, so a record that was not stored shows up as a failure.
 */
#pragma once
// A started store with builders for the records the statistics reports read.

#include <string>

#include "statistics/stats_reports.h"
#include "store_fixture.h"

namespace dk::test {

class StatsFixture : public StoreFixture {
 protected:
  // The title line and the "Generated" line of the fixture's fixed clock.
  static std::string Head(const std::string& title) {
    return title + "\r\nGenerated 2026-12-15 @ 10:00\r\n\r\n";
  }
  int32_t SaveStation(StationRec s) {
    // Save returns a positive number for a new record and fills in its identifier, which is why
    // stationId is read only afterwards.
    EXPECT_GT(db().Save(Instance::kMain, s), 0);
    return s.stationId;
  }
  int32_t AddPlaced(int64_t hz, const std::string& call, const std::string& country,
                    const std::string& provState) {
    StationRec s = MakeStation(hz, call);
    s.country = country;
    s.provState = provState;
    return SaveStation(s);
  }
  int32_t AddHeard(int64_t hz, const std::string& call, const std::string& firstHeard) {
    StationRec s = MakeStation(hz, call);
    s.firstHeard = firstHeard;
    return SaveStation(s);
  }
  int32_t AddDistance(int32_t stationId, const std::string& date, int32_t locId, int32_t distance) {
    // The report is inserted first, then read back and changed, so the fields set on insertion
    // survive. The second save is an update, for which Save returns 0.
    const int32_t id = AddReport(stationId, date, locId);
    ReceptionReportRec r = Stored<ReceptionReportRec>(id);
    r.distance = distance;
    EXPECT_EQ(db().Save(Instance::kMain, r), 0);
    return id;
  }
  int32_t AddLog(const std::string& dateTime, double freq, int unit, const std::string& call,
                 int32_t locId = 0) {
    LogEntryRec e;
    e.dateTime = dateTime;
    e.freq = freq;
    e.freqType = static_cast<uint8_t>(unit);
    e.callSign = call;
    e.locId = locId;
    EXPECT_GT(db().Save(Instance::kMain, e), 0);
    return e.logId;
  }
  RadioBandRec AddBand(const std::string& name, int64_t lowHz, int64_t highHz) {
    RadioBandRec b;
    b.name = name;
    b.lowFreqVal = static_cast<double>(lowHz);
    // The value and the hertz field hold the same number, so unit 1 is hertz here.
    b.lowFreqType = 1;
    b.lowFreqHz = lowHz;
    b.highFreqVal = static_cast<double>(highHz);
    b.highFreqType = 1;
    b.highFreqHz = highHz;
    EXPECT_GT(db().Save(Instance::kMain, b), 0);
    return b;
  }
  StatsSettings Limit(const std::string& limit) {
    StatsSettings s;
    s.limit = limit;
    return s;
  }
  StatsSettings InBand(const RadioBandRec& band) {
    StatsSettings s;
    s.band = band;
    return s;
  }
};

}  // namespace dk::test
