// Fuzz target: the seven text listing readers on arbitrary input.

#include "reader_fuzz.h"

namespace {

struct Readers {
  static constexpr auto kLocations = &dk::ImportLocsText, kNetworks = &dk::ImportNetsText,
                        kEquipment = &dk::ImportEquipText, kSets = &dk::ImportESText,
                        kStations = &dk::ImportStnText, kReports = &dk::ImportRRText,
                        kLog = &dk::ImportLEText;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dk::fuzz::ReadAll<Readers>(data, size);
  return 0;
}
