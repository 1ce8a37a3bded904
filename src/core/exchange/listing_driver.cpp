#include "exchange/listing_driver.h"

#include <limits>
#include <optional>

#include "exchange/adif_listing.h"
#include "exchange/csv_listing.h"
#include "exchange/sheet_listing.h"
#include "exchange/text_listing.h"
#include "exchange/xml_listing.h"
#include "foundation/text_utils.h"
#include "foundation/value_forms.h"
#include "storage/database.h"
#include "storage/record_keys.h"
#include "storage/store_kinds.h"

namespace dk {
namespace {

constexpr std::string_view kNoBound = "-";
// Beyond this many numbered proposals the plain name is offered and the overwrite question
// decides, so that a folder that answers "exists" for everything cannot hold the screen.
constexpr int kMaxProposalNumber = 100000;

// The live table entries named by index h in its order, those passing pass. The walk is bounded
// by the index's own length, so that a damaged index cannot loop forever; entries naming no slot
// or a deleted one are passed over.
template <class Rec, class Pass>
Selected<Rec> Walk(Context& ctx, int h, Pass pass) {
  EntityStore<Rec>& store = ctx.Stores().Of<Rec>();
  LineIndex& index = ctx.Index();
  Selected<Rec> out;
  out.total = store.RecordCount();
  int32_t steps = index.EntryCount(h);
  for (int rn = index.Idx_First(h); rn >= 0 && steps-- > 0; rn = index.Idx_Skip(h, 1)) {
    if (rn <= 0 || rn > store.SlotsUsed()) continue;
    const Rec& rec = store.At(rn);
    if (StoreKind<Rec>::Id(rec) <= 0) continue;
    if (pass(rec)) out.records.push_back(&rec);
  }
  return out;
}

// The first text index of the kind: the one its listing walks (catalogue, date or name).
template <class Rec>
int FirstTextIndex(Context& ctx) {
  const std::vector<int>& handles = ctx.Stores().Of<Rec>().TextIndexes(Instance::kMain);
  return handles.empty() ? 0 : handles[0];
}

template <class Rec>
const Rec* FindLive(Context& ctx, int32_t id) {
  EntityStore<Rec>& store = ctx.Stores().Of<Rec>();
  const int rn = store.Find(id);
  if (rn <= 0 || rn > store.SlotsUsed()) return nullptr;
  const Rec& rec = store.At(rn);
  return StoreKind<Rec>::Id(rec) == id ? &rec : nullptr;
}

// The band test of the station, report and log entry listings. A band filter naming no stored
// band has no edges for any frequency to lie within.
class BandTest {
 public:
  BandTest(Context& ctx, const ListingChoices& choices) {
    const int32_t id = FilterIdOfEntry(choices.bandEntry);
    if (id == 0) return;
    m_active = true;
    m_band = FindLive<RadioBandRec>(ctx, id);
  }
  bool Passes(int64_t hz) const {
    if (!m_active) return true;
    return m_band != nullptr && m_band->lowFreqHz <= hz && hz <= m_band->highFreqHz;
  }

 private:
  bool m_active = false;
  const RadioBandRec* m_band = nullptr;
};

// The location, equipment set and date tests shared by reception reports and log entries.
struct PlaceAndDateTest {
  int32_t locId;
  int32_t equipSetId;
  std::string_view start;
  std::string_view end;

  explicit PlaceAndDateTest(const ListingChoices& choices)
      : locId(FilterIdOfEntry(choices.locationEntry)),
        equipSetId(FilterIdOfEntry(choices.equipSetEntry)),
        start(choices.startBound),
        end(choices.endBound) {}
  // Stamps compare byte by byte, a text sorting before a longer one it begins.
  bool Passes(int32_t recLocId, int32_t recEquipSetId, std::string_view stamp) const {
    return (locId == 0 || recLocId == locId) && (equipSetId == 0 || recEquipSetId == equipSetId) &&
           (!IsBoundSet(start) || stamp > start) && (!IsBoundSet(end) || stamp < end);
  }
};

// A station's lists hold one character per identifier, its code the identifier modulo 256.
bool ListHolds(std::string_view list, int32_t id) { return id == 0 || ListHasId(list, id); }

std::string ShiftedDate(const CalendarDate& date, int days) {
  CalendarDate d = date;
  // Stepped by month lengths rather than day numbers: the end picker reaches back to 1752,
  // before the first year day numbers count exactly.
  if (days < 0 && --d.day < 1) {
    if (--d.month < 1) {
      d.month = 12;
      --d.year;
    }
    d.day = DaysInMonth(d.year, d.month);
  } else if (days > 0 && ++d.day > DaysInMonth(d.year, d.month)) {
    d.day = 1;
    if (++d.month > 12) {
      d.month = 1;
      ++d.year;
    }
  }
  return PadLeftWith(std::to_string(d.year), 4, '0') + "-" + TwoDigitText(d.month) + "-" +
         TwoDigitText(d.day);
}

template <class Rec>
std::string Write(ListingFormat format, const Selected<Rec>& selected,
                  const ListingChoices& choices, const OperatorRec& op,
                  const SheetListNames& names) {
  switch (format) {
    case ListingFormat::kSheet: return SheetListing(selected, names);
    case ListingFormat::kText: return TextListing(selected, choices, op);
    case ListingFormat::kCsv: return CsvListing(selected, choices, op);
    case ListingFormat::kXml: return XmlListing(selected, choices, op);
    case ListingFormat::kAdif: break;  // hearings only, written by Content itself
  }
  return {};
}

std::string Content(Context& ctx, ListingKind kind, ListingFormat format,
                    const ListingChoices& choices, std::vector<std::string>& notes) {
  if (format == ListingFormat::kAdif) {
    if (kind == ListingKind::kReceptionReports)
      return AdifListing(ctx, SelectReports(ctx, choices), choices, notes);
    if (kind == ListingKind::kLogEntries)
      return AdifListing(ctx, SelectLogEntries(ctx, choices), choices, notes);
    return {};
  }
  const OperatorRec& op = ctx.Operator();
  // Only a station sheet names the records its lists link to; only hearings have a path.
  SheetListNames names;
  std::optional<SheetPaths> paths;
  if (format == ListingFormat::kSheet && kind == ListingKind::kStations)
    names = SheetListNamesOf(ctx);
  if (format == ListingFormat::kSheet &&
      (kind == ListingKind::kReceptionReports || kind == ListingKind::kLogEntries))
    names.paths = &paths.emplace(ctx);
  switch (kind) {
    case ListingKind::kStations:
      return Write(format, SelectStations(ctx, choices), choices, op, names);
    case ListingKind::kReceptionReports:
      return Write(format, SelectReports(ctx, choices), choices, op, names);
    case ListingKind::kLogEntries:
      return Write(format, SelectLogEntries(ctx, choices), choices, op, names);
    case ListingKind::kLocations: return Write(format, SelectLocations(ctx), choices, op, names);
    case ListingKind::kEquipmentSets:
      return Write(format, SelectEquipSets(ctx), choices, op, names);
    case ListingKind::kEquipment: return Write(format, SelectEquipment(ctx), choices, op, names);
    case ListingKind::kNetworks: return Write(format, SelectNetworks(ctx), choices, op, names);
    case ListingKind::kRadioBands: return Write(format, SelectRadioBands(ctx), choices, op, names);
  }
  return {};
}

}  // namespace

int32_t FilterIdOfEntry(std::string_view entry) {
  if (!IsFilterEntry(entry) || entry.size() < 3) return 0;
  const size_t open = entry.rfind("(#");
  if (open == std::string_view::npos || open + 2 > entry.size() - 1) return 0;
  const std::string_view digits = entry.substr(open + 2, entry.size() - 1 - (open + 2));
  if (!IsDecimalInteger(digits)) return 0;
  const int64_t id = IntegerOf(digits);
  return id > 0 && id <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(id) : 0;
}

bool IsBoundSet(std::string_view bound) { return !bound.empty() && bound != kNoBound; }

Selected<StationRec> SelectStations(Context& ctx, const ListingChoices& choices) {
  const int32_t locId = FilterIdOfEntry(choices.locationEntry);
  const int32_t equipSetId = FilterIdOfEntry(choices.equipSetEntry);
  const BandTest band(ctx, choices);
  return Walk<StationRec>(ctx, FirstTextIndex<StationRec>(ctx), [&](const StationRec& s) {
    return ListHolds(s.locations, locId) && ListHolds(s.equipSets, equipSetId) &&
           band.Passes(s.frequencyHz);
  });
}

Selected<ReceptionReportRec> SelectReports(Context& ctx, const ListingChoices& choices) {
  const PlaceAndDateTest place(choices);
  const BandTest band(ctx, choices);
  return Walk<ReceptionReportRec>(
      ctx, FirstTextIndex<ReceptionReportRec>(ctx), [&](const ReceptionReportRec& r) {
        if (!place.Passes(r.locId, r.equipSetId, r.date)) return false;
        // A report whose station is gone cannot be placed in a band and is kept.
        const StationRec* station = FindLive<StationRec>(ctx, r.stationId);
        return station == nullptr || band.Passes(station->frequencyHz);
      });
}

Selected<LogEntryRec> SelectLogEntries(Context& ctx, const ListingChoices& choices) {
  const PlaceAndDateTest place(choices);
  const BandTest band(ctx, choices);
  return Walk<LogEntryRec>(ctx, FirstTextIndex<LogEntryRec>(ctx), [&](const LogEntryRec& e) {
    return place.Passes(e.locId, e.equipSetId, e.dateTime) &&
           band.Passes(ToBaseUnits(e.freq, e.freqType));
  });
}

Selected<LocationRec> SelectLocations(Context& ctx) {
  return Walk<LocationRec>(ctx, FirstTextIndex<LocationRec>(ctx),
                           [](const LocationRec&) { return true; });
}

Selected<EquipSetRec> SelectEquipSets(Context& ctx) {
  return Walk<EquipSetRec>(ctx, FirstTextIndex<EquipSetRec>(ctx),
                           [](const EquipSetRec&) { return true; });
}

Selected<EquipmentRec> SelectEquipment(Context& ctx) {
  return Walk<EquipmentRec>(ctx, FirstTextIndex<EquipmentRec>(ctx),
                            [](const EquipmentRec&) { return true; });
}

Selected<NetworkRec> SelectNetworks(Context& ctx) {
  return Walk<NetworkRec>(ctx, FirstTextIndex<NetworkRec>(ctx),
                          [](const NetworkRec&) { return true; });
}

Selected<RadioBandRec> SelectRadioBands(Context& ctx) {
  return Walk<RadioBandRec>(ctx, ctx.Stores().Bands().IdIndex(Instance::kMain),
                            [](const RadioBandRec&) { return true; });
}

std::string StartBound(const std::optional<CalendarDate>& date) {
  return date ? ShiftedDate(*date, -1) + "@23:59" : std::string(kNoBound);
}

std::string EndBound(const std::optional<CalendarDate>& date) {
  // The day after 9999-12-31 has a five-digit year, which sorts before every stamp and would
  // list nothing; every stamp lies before that day, so there is no bound to apply.
  if (date && date->year >= 9999 && date->month == 12 && date->day == 31)
    return std::string(kNoBound);
  return date ? ShiftedDate(*date, 1) + "@00:00" : std::string(kNoBound);
}

std::string ExportStamp(const Clock& clock) {
  std::string stamp;
  for (char c : TodayDateText(clock) + "_" + CurrentTimeText(clock))
    if (c != '-' && c != ':') stamp += c;
  return stamp;
}

std::string ListingKindPart(ListingKind kind) {
  switch (kind) {
    case ListingKind::kStations: return "-Stations";
    case ListingKind::kReceptionReports: return "-ReceptionReports";
    case ListingKind::kLogEntries: return "-LogEntries";
    case ListingKind::kLocations: return "-Locations";
    case ListingKind::kEquipmentSets: return "-EquipmentSets";
    case ListingKind::kEquipment: return "-Equipment";
    case ListingKind::kNetworks: return "-Networks";
    case ListingKind::kRadioBands: return "-RadioBands";
  }
  return {};
}

std::string ListingExtension(ListingFormat format) {
  switch (format) {
    case ListingFormat::kText: return ".txt";
    case ListingFormat::kCsv: return ".csv";
    case ListingFormat::kXml: return ".xml";
    // Spreadsheet programs open ".csv" files; the import tells a sheet from a CSV listing by
    // its content.
    case ListingFormat::kSheet: return ".csv";
    case ListingFormat::kAdif: return ".adi";
  }
  return {};
}

std::string ListingBaseName(ListingKind kind, ListingFormat format, const ListingChoices& choices,
                            const OperatorRec& op) {
  const bool filterable = kind == ListingKind::kStations ||
                          kind == ListingKind::kReceptionReports ||
                          kind == ListingKind::kLogEntries;
  const bool dated = kind == ListingKind::kReceptionReports || kind == ListingKind::kLogEntries;
  const std::string condensed = choices.condensed && format != ListingFormat::kCsv &&
                                        format != ListingFormat::kSheet &&
                                        format != ListingFormat::kAdif
                                    ? "-Condensed"
                                    : "";
  const std::string filtered =
      filterable && (IsFilterEntry(choices.locationEntry) || IsFilterEntry(choices.equipSetEntry) ||
                     IsFilterEntry(choices.bandEntry))
          ? "-Filtered"
          : "";
  // Without an operator name the kind leads, without its dash: a file name starting with "-"
  // reads as an option to command-line tools. The name is cleaned to a plain file name, so that
  // a name such as "AC/DC" or "../x" neither fails the export nor writes outside the folder.
  const std::string kindPart = ListingKindPart(kind);
  const std::string owner = PlainFileName(op.firstName + op.lastName, "");
  std::string name = owner.empty() ? kindPart.substr(1) : owner + kindPart;
  if (dated && IsBoundSet(choices.startBound)) name += "-From_" + choices.startBound;
  if (dated && IsBoundSet(choices.endBound)) name += "-To_" + choices.endBound;
  // The XML log entry listing has always named its filter before its condensing.
  if (kind == ListingKind::kLogEntries && format == ListingFormat::kXml)
    name += filtered + condensed;
  else
    name += condensed + filtered;
  return name + "-" + choices.exportStamp;
}

Listing MakeListing(Context& ctx, ListingKind kind, ListingFormat format,
                    const ListingChoices& choices) {
  Listing listing;
  listing.content = Content(ctx, kind, format, choices, listing.notes);
  listing.baseName = ListingBaseName(kind, format, choices, ctx.Operator());
  listing.extension = ListingExtension(format);
  listing.closingLineEnd = format != ListingFormat::kSheet;
  return listing;
}

std::string FormatRefusal(ListingKind kind, ListingFormat format) {
  if (format == ListingFormat::kAdif && kind != ListingKind::kReceptionReports &&
      kind != ListingKind::kLogEntries)
    return std::string(kAdifKindsOnly);
  return {};
}

std::string ProposedFileName(const std::string& previousChosen, const std::string& baseName,
                             const std::string& extension,
                             std::function<bool(const std::string&)> exists) {
  const size_t slash = previousChosen.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : previousChosen.substr(0, slash + 1);
  const std::string plain = folder + baseName + extension;
  if (!exists || !exists(plain)) return plain;
  for (int n = 1; n <= kMaxProposalNumber; ++n) {
    const std::string numbered = folder + baseName + "(" + std::to_string(n) + ")" + extension;
    if (!exists(numbered)) return numbered;
  }
  return plain;
}

}  // namespace dk
