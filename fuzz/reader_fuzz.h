#pragma once
// What every fuzz target of the import readers does with one input: the seven readers of one
// format read it in turn. A reader must return (ok, or an error naming a line of the input) and
// never crash, hang or read outside the input, whatever the bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/import_readers.h"

namespace dk::fuzz {

template <class Rec>
ImportCommit<Rec> Counting(int& committed) {
  return [&committed](Rec&) { return ++committed < 1000; };
}

// Stops the run when a reader's error names a line the input does not have.
inline void CheckLine(const ImportReadResult& result, std::string_view input) {
  if (result.ok) return;
  size_t lines = 1;
  for (char c : input) lines += c == '\n';
  if (result.line < 1 || static_cast<size_t>(result.line) > lines) std::abort();
}

template <class Readers>
void ReadAll(const uint8_t* data, size_t size) {
  if (size == 0) return;
  const bool unique = data[0] & 1;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  int committed = 0;
  CheckLine(Readers::kLocations(input, unique, Counting<LocationRec>(committed)), input);
  CheckLine(Readers::kNetworks(input, unique, Counting<NetworkRec>(committed)), input);
  CheckLine(Readers::kEquipment(input, unique, Counting<EquipmentRec>(committed)), input);
  CheckLine(Readers::kSets(input, unique, Counting<EquipSetRec>(committed)), input);
  CheckLine(Readers::kStations(input, unique, Counting<StationRec>(committed)), input);
  CheckLine(Readers::kReports(input, unique, Counting<ReceptionReportRec>(committed)), input);
  CheckLine(Readers::kLog(input, unique, Counting<LogEntryRec>(committed)), input);
}

}  // namespace dk::fuzz
