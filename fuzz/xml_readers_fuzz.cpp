// Fuzz target: the seven xml listing readers on arbitrary input.

#include "reader_fuzz.h"

namespace {

// Each pointer must take the commit callback of the record type that ReadAll pairs with its name.
struct Readers {
  static constexpr auto kLocations = &dk::ImportLocsXML;
  static constexpr auto kNetworks = &dk::ImportNetsXML;
  static constexpr auto kEquipment = &dk::ImportEquipXML;
  static constexpr auto kSets = &dk::ImportESXML;
  static constexpr auto kStations = &dk::ImportStnXML;
  static constexpr auto kReports = &dk::ImportRRXML;
  static constexpr auto kLog = &dk::ImportLEXML;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dk::fuzz::ReadAll<Readers>(data, size);
  // libFuzzer expects 0 here; a bad line number aborts inside ReadAll and never reaches this
  // return.
  return 0;
}
