#pragma once
// Records and choices shared by the listing and import tests: a station with every field set, a
// bare one, the operator Ann Lee, and records listed as the Data Center lists them.

#include <initializer_list>
#include <string>
#include <vector>

#include "exchange/csv_listing.h"
#include "exchange/listing.h"
#include "exchange/text_listing.h"
#include "exchange/xml_listing.h"

namespace dk::test {

template <class Rec>
inline Selected<Rec> Select(std::initializer_list<const Rec*> records, int32_t total) {
  return Selected<Rec>{std::vector<const Rec*>(records), total};
}

inline OperatorRec Operator() {
  OperatorRec op;
  op.firstName = "Ann";
  op.lastName = "Lee";
  return op;
}

// The records as the Data Center lists them in a text, CSV or XML listing, every one selected.
template <class Rec>
std::string ListedAs(ListingFormat format, const std::vector<Rec>& records) {
  Selected<Rec> selected;
  for (const Rec& rec : records) selected.records.push_back(&rec);
  selected.total = static_cast<int32_t>(records.size());
  const ListingChoices choices;
  if (format == ListingFormat::kText) return TextListing(selected, choices, Operator());
  if (format == ListingFormat::kCsv) return CsvListing(selected, choices, Operator());
  return XmlListing(selected, choices, Operator());
}

// A station with every field set (address2 and fax left empty, firstHeard unset).
inline StationRec FullStation() {
  StationRec s;
  s.stationId = 12;
  s.frequency = 1010.0;
  s.frequencyType = 2;
  s.active = true;
  s.callSign = "CFRB";
  s.name = "O'Brien \"Classic\"";
  s.slogans = "Newstalk, 1010";
  s.format = "Talk";
  s.netId = 4;
  s.network = "R1";
  s.daytimePower = 50;
  s.daytimePowerType = 3;
  s.nighttimePower = 2.5;
  s.nighttimePowerType = 3;
  s.address1 = "2 St Clair Ave";
  s.city = "Toronto";
  s.provState = "ON";
  s.postalZip = "M4V 1L5";
  s.country = "Canada";
  s.telephone = "416-555-1010";
  s.schedule = "24h";
  s.latitude = "043N4150.0000";
  s.longitude = "079W2326.0000";
  s.locations = std::string{3, 7};
  s.equipSets = std::string{1};
  s.lastReceived = "2024-03-05@21:30";
  return s;
}

// A station with nothing but its frequency.
inline StationRec BareStation() {
  StationRec s;
  s.stationId = 3;
  s.frequency = 99.5;
  s.frequencyType = 3;
  s.active = false;
  return s;
}

}  // namespace dk::test
