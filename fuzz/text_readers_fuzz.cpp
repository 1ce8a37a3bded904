// Fuzz target: the seven text listing readers on arbitrary input.

#include "reader_fuzz.h"

namespace {

// ReadAll calls each reader by its member name, so all seven must exist; their order here does not
// matter.
struct Readers {
  static constexpr auto kLocations = &dk::ImportLocsText;
  static constexpr auto kNetworks = &dk::ImportNetsText;
  static constexpr auto kEquipment = &dk::ImportEquipText;
  static constexpr auto kSets = &dk::ImportESText;
  static constexpr auto kStations = &dk::ImportStnText;
  static constexpr auto kReports = &dk::ImportRRText;
  static constexpr auto kLog = &dk::ImportLEText;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dk::fuzz::ReadAll<Readers>(data, size);
  return 0;
}
