// dialkeeper_generate WORKING_DIR: writes the full-capacity data set into WORKING_DIR/Data, for
// running the benchmarks' workloads or the program itself on a full data folder.

#include <iostream>
#include <string_view>

#include "data_generator.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string_view(argv[1]).starts_with("-")) {
    std::cerr
        << "Usage: dialkeeper_generate WORKING_DIR\n"
           "Writes the full-capacity data set into WORKING_DIR/Data (which must not exist).\n";
    return 2;
  }
  const dk::GeneratedDataSet data = dk::GenerateFullDataFolder(argv[1]);
  for (const auto& problem : data.problems) std::cerr << problem << "\n";
  if (!data.ok) return 1;
  std::cout << "Stations: " << data.stations << "\n"
            << "Reception reports: " << data.reports << " (" << data.reportSlotsUsed << " slots)\n"
            << "Log entries: " << data.logEntries << " (" << data.logEntrySlotsUsed << " slots)\n"
            << "Busy location " << data.busyLocId << ": " << data.busyLocationReports
            << " reports, " << data.busyLocationLogEntries << " log entries\n"
            << "Station " << data.hundredReportStationId << ": " << data.hundredStationReports
            << " reports\n"
            << "Deleted station: " << data.deletedStationId << "\n";
  return 0;
}
