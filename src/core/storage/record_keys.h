#pragma once
// Keys derived from records for the text indexes, the station label that reception reports
// carry, and the station lists `locations` and `equipSets` (one character per linked
// identifier, its code the identifier modulo 256). Keys are built from the record as it
// stands; a record read from its file already holds texts within their capacities.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/records.h"

namespace dk {

// value in decimal, left-padded with "0" to 16 characters; a value of more than 16 digits is
// written whole. A negative value is "-" followed by its digits padded so that the whole text is
// 16 characters; such keys sort before every non-negative one.
std::string Digits16(int64_t value);

// Key of the stations' catalogue index: Digits16(frequencyHz), "A" when active or "Z" when not,
// then callSign. Sorts by frequency, active before inactive, then by call sign.
std::string CatalogueKey(const StationRec& station);
// Key of the stations' place index: country, provState and city joined, cut to 255 characters.
std::string PlaceKey(const StationRec& station);
// Key of the bands' frequency index: Digits16(lowFreqHz).
std::string BandFrequencyKey(const RadioBandRec& band);
// The `station` label the stores write into reception reports: Digits16(frequencyHz), "-",
// callSign, cut to 30 characters.
std::string StationLabel(const StationRec& station);

// True when list holds the character whose code is id modulo 256 (a negative id counts from
// the top: -1 is code 255).
bool ListHasId(std::string_view list, int32_t id);
// list without any character whose code is id modulo 256; the others keep their order.
std::string ListWithoutId(std::string_view list, int32_t id);
// list with the character of id appended, or list unchanged when it already holds it. The list
// is not cut here: a record write cuts it to the field's capacity.
std::string ListWithId(std::string_view list, int32_t id);
// The codes of the list's characters in order, each 0 to 255.
std::vector<int32_t> ListIds(std::string_view list);

}  // namespace dk
