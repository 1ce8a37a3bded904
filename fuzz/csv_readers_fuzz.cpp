// Fuzz target: the seven csv listing readers on arbitrary input.

#include "reader_fuzz.h"

namespace {

struct Readers {
  static constexpr auto kLocations = &dk::ImportLocsCSV, kNetworks = &dk::ImportNetsCSV,
                        kEquipment = &dk::ImportEquipCSV, kSets = &dk::ImportESCSV,
                        kStations = &dk::ImportStnCSV, kReports = &dk::ImportRRCSV,
                        kLog = &dk::ImportLECSV;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dk::fuzz::ReadAll<Readers>(data, size);
  return 0;
}
