#pragma once
// The value forms shared by the text, CSV and XML listings, and the rule for optional lines.

#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/listing.h"

namespace dk {

// Listing lines and values never exceed this many characters.
inline constexpr size_t kListingLineLimit = 255;

// Decimal, "-" for a negative number.
std::string ListingInteger(int64_t value);
// The general form with up to 15 significant digits and no trailing zeros: 1010, 99.5, 0.
std::string ListingReal(double value);
// The unit texts: "(None)", "Hz", "kHz", "MHz", "GHz", "THz" and "(None)", "mW", "W", "kW",
// "MW", "GW"; any other code "(None)".
std::string ListingFrequencyUnit(int code);
std::string ListingPowerUnit(int code);
// "Yes" or "No".
std::string ListingYesNo(bool value);
// Every apostrophe as "&apo;", then every double quote as "&quo;", cut to 255 characters.
std::string ListingEscaped(std::string_view text);
// The same after removing spaces at both ends.
std::string ListingTrimmedEscaped(std::string_view text);
// The stored date-time text; "nodate" for an empty one.
std::string ListingDate(std::string_view text);
// "#3#7" for a list holding the characters with codes 3 and 7; nothing for an empty list.
std::string ListingCodeList(std::string_view list);

// Whether a filter list entry names a record: neither empty nor "(All)".
bool IsFilterEntry(std::string_view entry);
// The three filter lines (location, equipment set, radio band), each starting with hash ("#" or
// "# "): "for All Locations" while the list's first entry is chosen, else "for Location: " and
// the entry as the list shows it; each ends with CR LF.
std::string ListingFilterLines(std::string_view hash, const ListingChoices& choices);

// Whether an optional line is written: always unless condensed, then only when the tested text
// (spaces at both ends removed) is not empty, or the tested number is not 0.
bool KeepOptional(bool condensed, std::string_view tested);
bool KeepOptional(bool condensed, double tested);
// An optional line's text (label, value, CR LF) cut to 255 characters, losing its line end when
// it is longer.
std::string OptionalLine(std::string_view label, std::string_view value);

}  // namespace dk
