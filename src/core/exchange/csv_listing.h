#pragma once
// The csv listing writers: the content of a csv listing of one kind of record, from the records
// the selection passed (in listing order), the choices and the operator's name. An empty content
// means that nothing is to be written.

#include <string>

#include "exchange/listing.h"

namespace dk {

std::string CsvListing(const Selected<StationRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);
std::string CsvListing(const Selected<ReceptionReportRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);
std::string CsvListing(const Selected<LogEntryRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);
std::string CsvListing(const Selected<LocationRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);
std::string CsvListing(const Selected<EquipSetRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);
std::string CsvListing(const Selected<EquipmentRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);
std::string CsvListing(const Selected<NetworkRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);
std::string CsvListing(const Selected<RadioBandRec>& selected, const ListingChoices& choices,
                       const OperatorRec& op);

}  // namespace dk
