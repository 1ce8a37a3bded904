// Fuzz target: the seven csv listing readers on arbitrary input.

#include "reader_fuzz.h"

namespace {

struct Readers {
  static constexpr auto kLocations = &dk::ImportLocsCSV;
  static constexpr auto kNetworks = &dk::ImportNetsCSV;
  static constexpr auto kEquipment = &dk::ImportEquipCSV;
  static constexpr auto kSets = &dk::ImportESCSV;
  static constexpr auto kStations = &dk::ImportStnCSV;
  static constexpr auto kReports = &dk::ImportRRCSV;
  static constexpr auto kLog = &dk::ImportLECSV;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dk::fuzz::ReadAll<Readers>(data, size);
  return 0;
}
