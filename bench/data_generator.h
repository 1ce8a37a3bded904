#pragma once
// The full-capacity data set the benchmarks run on: every store as full as the program lets it
// grow, written through the stores so that links, copies, counts, dates and indexes agree, with
// dates spread over three decades and a few deleted slots.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dk {

// How many records each store receives before the deletions. The defaults fill every store to
// its limit: 255 of each reference kind, 10000 stations, and 32767 reception reports and log
// entries (the most slots a record file's 16-bit header can count).
struct DataSetSizes {
  int32_t locations = 255;
  int32_t networks = 255;
  int32_t equipment = 255;
  int32_t equipSets = 255;
  int32_t bands = 255;
  int32_t stations = 10000;
  int32_t reports = 32767;
  int32_t logEntries = 32767;
};

// The figures of a generated folder that workloads aim at. Counts are of live records, taken
// from the stores after the deletions.
struct GeneratedDataSet {
  bool ok = false;
  std::vector<std::string> problems;  // why ok is false
  // The location where every third report and log entry was made, up to 10000 of each.
  int32_t busyLocId = 0;
  int32_t busyLocationReports = 0;
  int32_t busyLocationLogEntries = 0;
  // A station heard 100 times (fewer when there are under 30000 reports).
  int32_t hundredReportStationId = 0;
  int32_t hundredStationReports = 0;
  // The station deleted at the end, with its reports.
  int32_t deletedStationId = 0;
  int32_t stations = 0;
  int32_t reports = 0;
  int32_t logEntries = 0;
  int32_t reportSlotsUsed = 0;
  int32_t logEntrySlotsUsed = 0;
};

// Builds the data set in workingDir/"Data" through start-up, the stores' saves and deletes, and
// shut-down, on a clock fixed at 2022-04-10 12:00. REQUIRES: no data folder below workingDir yet
// (a folder that exists is left alone and ok is false); at least 2 locations, 1 equipment set
// and 2 stations. Returns ok false with problems when start-up fails or a store refuses a record.
GeneratedDataSet GenerateFullDataFolder(const std::filesystem::path& workingDir,
                                        const DataSetSizes& sizes = {});

}  // namespace dk
