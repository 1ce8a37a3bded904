/*
 * Looks up captions and command words by dataset, and datasets by word, in one table, so that both
 * directions agree.
 */
#include "maintenance/dataset.h"

namespace dk {

namespace {

struct DatasetNames {
  Dataset dataset;
  std::string_view caption;
  std::string_view word;
};

// A new dataset needs a row here as well as in kDatasets and WithRecordKind; without one, NamesOf
// gives it the last row's names.
constexpr std::array<DatasetNames, 8> kNames = {{
    {Dataset::kNetworks, "Networks", "networks"},
    {Dataset::kLocations, "Locations", "locations"},
    {Dataset::kEquipment, "Equipment", "equipment"},
    {Dataset::kEquipSets, "Equipment Sets", "equipment-sets"},
    {Dataset::kStations, "Stations", "stations"},
    {Dataset::kReports, "Reception Reports", "reception-reports"},
    {Dataset::kLogEntries, "Log Entries", "log-entries"},
    {Dataset::kBands, "Radio Bands", "radio-bands"},
}};

const DatasetNames& NamesOf(Dataset dataset) {
  for (const auto& names : kNames)
    if (names.dataset == dataset) return names;
  // Reached only by a value without a row; WithRecordKind falls back to radio bands too.
  return kNames.back();
}

}  // namespace

std::string_view DatasetCaption(Dataset dataset) { return NamesOf(dataset).caption; }

std::string_view DatasetWord(Dataset dataset) { return NamesOf(dataset).word; }

std::optional<Dataset> DatasetOfWord(std::string_view word) {
  for (const auto& names : kNames)
    if (names.word == word) return names.dataset;
  return std::nullopt;
}

}  // namespace dk
