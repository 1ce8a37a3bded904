#pragma once
// The value forms a spreadsheet file or an outside CSV list brings, read into the stored forms:
// coordinates in any of three common forms, dates with or without a time, units and flags in any
// letter case.

#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/sheet_columns.h"

namespace dk {

// A coordinate as stored ("043N3900.0000"), from the stored form itself, signed decimal degrees
// ("43.65", "-79.3833") or degrees, minutes and seconds with a hemisphere letter before or after
// ("43 39 00 N", "43°39'00\"N", "W79:23", "79.38W"). form is kLatitude or kLongitude. False when
// the text is none of these; outOfRange is set when it is one but lies beyond 90 (180) degrees,
// or its minutes or seconds reach 60.
bool SheetCoordinateOf(std::string_view text, SheetForm form, std::string& stored,
                       bool& outOfRange);
// A stamp as stored ("YYYY-MM-DD@HH:MM") from the forms spreadsheets write: the date as
// YYYY-MM-DD, YYYY/MM/DD or DD.MM.YYYY (months and days with one or two digits), alone or followed
// by a space, "T" or "@" and the time as H:MM or H:MM:SS (decimals of a second allowed); seconds
// round to the nearest minute, from 30 up, carrying into the next hour, day, month or year. A
// bare date gets "@00:00" in kStamp; kDate keeps the bare date, and a date with the time 00:00
// too. False for any other text, a month, day, hour, minute or second out of range, or a day the
// month does not have.
bool SheetStampOf(std::string_view text, SheetForm form, std::string& stored);
// A frequency or power unit by its name in any letter case ("khz", "MHZ"), or its code.
bool SheetUnitOf(std::string_view text, SheetForm form, uint8_t& code);
// "Yes", "Y", "True", "1" or "No", "N", "False", "0" in any letter case.
bool SheetFlagOf(std::string_view text, bool& flag);

}  // namespace dk
