#pragma once
// The xml listing writers: the content of a xml listing of one kind of record, from the records
// the selection passed (in listing order), the choices and the operator's name. An empty content
// means that nothing is to be written.

#include <string>

#include "exchange/listing.h"

namespace dk {

std::string XmlListing(const Selected<StationRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);
std::string XmlListing(const Selected<ReceptionReportRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);
std::string XmlListing(const Selected<LogEntryRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);
std::string XmlListing(const Selected<LocationRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);
std::string XmlListing(const Selected<EquipSetRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);
std::string XmlListing(const Selected<EquipmentRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);
std::string XmlListing(const Selected<NetworkRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);
std::string XmlListing(const Selected<RadioBandRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);

}  // namespace dk
