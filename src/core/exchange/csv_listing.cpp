#include "exchange/csv_listing.h"

// Placeholder bodies until the csv writers are written.
namespace dk {
std::string CsvListing(const Selected<StationRec>&, const ListingChoices&, const OperatorRec&) {
  return {};
}
std::string CsvListing(const Selected<ReceptionReportRec>&, const ListingChoices&,
                       const OperatorRec&) {
  return {};
}
std::string CsvListing(const Selected<LogEntryRec>&, const ListingChoices&, const OperatorRec&) {
  return {};
}
std::string CsvListing(const Selected<LocationRec>&, const ListingChoices&, const OperatorRec&) {
  return {};
}
std::string CsvListing(const Selected<EquipSetRec>&, const ListingChoices&, const OperatorRec&) {
  return {};
}
std::string CsvListing(const Selected<EquipmentRec>&, const ListingChoices&, const OperatorRec&) {
  return {};
}
std::string CsvListing(const Selected<NetworkRec>&, const ListingChoices&, const OperatorRec&) {
  return {};
}
std::string CsvListing(const Selected<RadioBandRec>&, const ListingChoices&, const OperatorRec&) {
  return {};
}
}  // namespace dk
