#pragma once
// The ADIF listing: reception reports or log entries as an ADIF 3.1 ".adi" file for other
// loggers. A free-text first line and the header fields (ADIF_VER, PROGRAMID, PROGRAMVERSION,
// CREATED_TIMESTAMP) up to <EOH>, then one record per hearing, each on its own line and closed by
// <EOR>. Every field is ASCII (see AdifAscii); empty fields are left out. A hearing is a
// listener's report (SWL Y), not a two-way contact.

#include <string>
#include <string_view>
#include <vector>

#include "exchange/listing.h"
#include "session/context.h"

namespace dk {

inline constexpr std::string_view kAdifVersion = "3.1.4";
inline constexpr std::string_view kAdifProgramId = "Dialkeeper";
// What ADIF has no field for travels in the program's own fields, which other loggers ignore.
inline constexpr std::string_view kAdifPostedField = "APP_DIALKEEPER_POSTED";
inline constexpr std::string_view kAdifFlagField = "APP_DIALKEEPER_FLAG";
// A hearing of a station without a call sign names the station here and in NAME (the field
// other loggers show for the station heard), so that no record goes out anonymous.
inline constexpr std::string_view kAdifStationField = "APP_DIALKEEPER_STATION";

// The kinds an ADIF file holds; an ADIF listing of any other kind is refused with this message.
inline constexpr std::string_view kAdifKindsOnly =
    "ADIF files are for reception reports and log entries only";

// The file's content; empty (nothing to write) when nothing is selected and the store is empty.
// With nothing selected from a store that holds records, the header alone. The stations,
// locations and equipment sets the records name are read once per listing; the header's
// timestamp is choices.exportStamp. A record whose date or time is no real one (2024-02-30, the
// cleared stamp) goes out without QSO_DATE or TIME_ON: notes receives a count and the records
// named, and the activity log a WARNING line for each.
std::string AdifListing(Context& ctx, const Selected<ReceptionReportRec>& selected,
                        const ListingChoices& choices, std::vector<std::string>& notes);
std::string AdifListing(Context& ctx, const Selected<LogEntryRec>& selected,
                        const ListingChoices& choices, std::vector<std::string>& notes);

}  // namespace dk
