#include "exchange/xml_listing.h"

// Placeholder bodies until the xml writers are written.
namespace dk {
std::string XmlListing(const Selected<StationRec>&, const ListingChoices&, const OperatorRec&) {
  return {};
}
std::string XmlListing(const Selected<ReceptionReportRec>&, const ListingChoices&,
                       const OperatorRec&) {
  return {};
}
std::string XmlListing(const Selected<LogEntryRec>&, const ListingChoices&, const OperatorRec&) {
  return {};
}
std::string XmlListing(const Selected<LocationRec>&, const ListingChoices&, const OperatorRec&) {
  return {};
}
std::string XmlListing(const Selected<EquipSetRec>&, const ListingChoices&, const OperatorRec&) {
  return {};
}
std::string XmlListing(const Selected<EquipmentRec>&, const ListingChoices&, const OperatorRec&) {
  return {};
}
std::string XmlListing(const Selected<NetworkRec>&, const ListingChoices&, const OperatorRec&) {
  return {};
}
std::string XmlListing(const Selected<RadioBandRec>&, const ListingChoices&, const OperatorRec&) {
  return {};
}
}  // namespace dk
