// Fuzz target: the seven xml listing readers on arbitrary input.

#include "reader_fuzz.h"

namespace {

struct Readers {
  static constexpr auto kLocations = &dk::ImportLocsXML, kNetworks = &dk::ImportNetsXML,
                        kEquipment = &dk::ImportEquipXML, kSets = &dk::ImportESXML,
                        kStations = &dk::ImportStnXML, kReports = &dk::ImportRRXML,
                        kLog = &dk::ImportLEXML;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dk::fuzz::ReadAll<Readers>(data, size);
  return 0;
}
