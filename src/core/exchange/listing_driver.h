#pragma once
// The Data Center's export driver without its screen: which records a listing takes and in which
// order, the date bounds and the export stamp, the file's base name and extension, the writer of
// the chosen format, and the proposal of a free file name.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editing/calendar.h"
#include "exchange/listing.h"
#include "exchange/listing_values.h"
#include "foundation/clock.h"
#include "session/context.h"

namespace dk {

// The identifier of a filter list entry ("Radio Net (#7)" gives 7): the integer between the last
// "(#" and the entry's final character. 0 for an empty entry, "(All)", or an entry without one.
int32_t FilterIdOfEntry(std::string_view entry);
// True when the bound limits the dates ("-", and an empty text, mean no bound).
bool IsBoundSet(std::string_view bound);

// The records of one kind a listing takes, walking the kind's listing index from its first entry
// (catalogue key, newest report, newest log entry, name, or band identifier); the pointers stay
// valid until the store changes. total is the store's record count.
Selected<StationRec> SelectStations(Context& ctx, const ListingChoices& choices);
Selected<ReceptionReportRec> SelectReports(Context& ctx, const ListingChoices& choices);
Selected<LogEntryRec> SelectLogEntries(Context& ctx, const ListingChoices& choices);
Selected<LocationRec> SelectLocations(Context& ctx);
Selected<EquipSetRec> SelectEquipSets(Context& ctx);
Selected<EquipmentRec> SelectEquipment(Context& ctx);
Selected<NetworkRec> SelectNetworks(Context& ctx);
Selected<RadioBandRec> SelectRadioBands(Context& ctx);

// "-" without a date; otherwise the day before the date at "@23:59" (StartBound) or the day after
// it at "@00:00" (EndBound), so that both chosen days are inside the strict comparisons.
std::string StartBound(const std::optional<CalendarDate>& date);
std::string EndBound(const std::optional<CalendarDate>& date);
// The date and time on the clock as "20240302_140509".
std::string ExportStamp(const Clock& clock);

// "-Stations", "-ReceptionReports", ... "-RadioBands".
std::string ListingKindPart(ListingKind kind);
// ".txt", ".csv" (a CSV listing or a sheet), ".xml" or ".adi".
std::string ListingExtension(ListingFormat format);
// The operator's first and last name made a plain file name (PlainFileName), the kind part, the
// optional parts ("-From_", "-To_",
// "-Condensed", "-Filtered") of the kind and format, "-" and the export stamp.
std::string ListingBaseName(ListingKind kind, ListingFormat format, const ListingChoices& choices,
                            const OperatorRec& op);

// Why the format cannot list the kind (ADIF holds hearings only); empty when it can.
std::string FormatRefusal(ListingKind kind, ListingFormat format);

// Selects the records, runs the format's writer and names the file. An empty content means
// nothing is to be written.
Listing MakeListing(Context& ctx, ListingKind kind, ListingFormat format,
                    const ListingChoices& choices);

// The name offered in the save dialog: the folder of the previously chosen file (up to and
// including its last "/"), the base name and the extension; while exists says such a file is
// there, base name + "(1)", "(2)" ... before the extension.
std::string ProposedFileName(const std::string& previousChosen, const std::string& baseName,
                             const std::string& extension,
                             std::function<bool(const std::string&)> exists);

}  // namespace dk
