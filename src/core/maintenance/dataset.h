#pragma once
// The eight datasets the maintenance functions work on, in the order the Maintain Dataset screen
// lists them: their captions, the words the command line knows them by, and a dispatch from a
// dataset to its record kind.

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "storage/records.h"

namespace dk {

enum class Dataset {
  kNetworks,
  kLocations,
  kEquipment,
  kEquipSets,
  kStations,
  kReports,
  kLogEntries,
  kBands,
};

// Every dataset in screen order; the maintenance functions work through datasets in this order.
inline constexpr std::array<Dataset, 8> kDatasets = {
    Dataset::kNetworks, Dataset::kLocations, Dataset::kEquipment,  Dataset::kEquipSets,
    Dataset::kStations, Dataset::kReports,   Dataset::kLogEntries, Dataset::kBands};

// The caption the screen gives the dataset: "Networks", ..., "Radio Bands".
std::string_view DatasetCaption(Dataset dataset);
// The command-line word: "networks", "locations", "equipment", "equipment-sets", "stations",
// "reception-reports", "log-entries", "radio-bands".
std::string_view DatasetWord(Dataset dataset);
// The dataset a command-line word names (exactly, lower case); nullopt for any other word.
std::optional<Dataset> DatasetOfWord(std::string_view word);

// A record kind as a value, so that one generic callable serves all eight datasets.
template <class Rec>
struct RecordKind {
  using Record = Rec;
};

// Calls f(RecordKind<Rec>{}) with the record kind of the dataset and returns its result.
template <class F>
decltype(auto) WithRecordKind(Dataset dataset, F&& f) {
  switch (dataset) {
    case Dataset::kNetworks: return std::forward<F>(f)(RecordKind<NetworkRec>{});
    case Dataset::kLocations: return std::forward<F>(f)(RecordKind<LocationRec>{});
    case Dataset::kEquipment: return std::forward<F>(f)(RecordKind<EquipmentRec>{});
    case Dataset::kEquipSets: return std::forward<F>(f)(RecordKind<EquipSetRec>{});
    case Dataset::kStations: return std::forward<F>(f)(RecordKind<StationRec>{});
    case Dataset::kReports: return std::forward<F>(f)(RecordKind<ReceptionReportRec>{});
    case Dataset::kLogEntries: return std::forward<F>(f)(RecordKind<LogEntryRec>{});
    case Dataset::kBands: break;
  }
  return std::forward<F>(f)(RecordKind<RadioBandRec>{});
}

}  // namespace dk
