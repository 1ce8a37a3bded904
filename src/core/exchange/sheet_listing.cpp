#include "exchange/sheet_listing.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <type_traits>

#include "editing/coordinates.h"
#include "exchange/listing_values.h"
#include "exchange/sheet_text.h"
#include "foundation/text_file.h"
#include "foundation/text_utils.h"
#include "foundation/value_forms.h"
#include "storage/record_keys.h"
#include "storage/store_kinds.h"

namespace dk {
namespace {

template <class Rec>
void AddNames(Context& ctx, std::array<std::string, 256>& names) {
  EntityStore<Rec>& store = ctx.Stores().Of<Rec>();
  for (int32_t n = 1; n <= store.SlotsUsed(); ++n) {
    const Rec& rec = store.At(n);
    const int32_t id = StoreKind<Rec>::Id(rec);
    if (id <= 0) continue;
    std::string& entry = names[static_cast<size_t>(id % 256)];
    if (!entry.empty()) entry += "; ";
    entry += Trim(rec.name);
  }
}

std::string CodeListNames(std::string_view list, const std::array<std::string, 256>& names) {
  std::string out;
  for (const char c : list) {
    const std::string& name = names[static_cast<unsigned char>(c)];
    if (name.empty()) continue;
    if (!out.empty()) out += "; ";
    out += name;
  }
  return out;
}

// The cell of one column of a record, as Latin-1 (the whole row is turned into UTF-8 at once).
template <class Rec>
std::string Cell(const Rec& rec, const SheetColumn<Rec>& column, const SheetListNames& names) {
  switch (column.form) {
    case SheetForm::kId:
    case SheetForm::kInteger: return ListingInteger(rec.*column.integer);
    case SheetForm::kReal: return ListingReal(rec.*column.real);
    case SheetForm::kFreqUnit: return ListingFrequencyUnit(rec.*column.code);
    case SheetForm::kPowerUnit: return ListingPowerUnit(rec.*column.code);
    case SheetForm::kEquipType: return ListingInteger(rec.*column.code);
    case SheetForm::kYesNo: return ListingYesNo(rec.*column.flag);
    // As stored: spaces at the ends are the text's own, and SheetValue quotes them.
    case SheetForm::kText: return rec.*column.text;
    case SheetForm::kDate:
    case SheetForm::kStamp: return SheetStamp(Trim(rec.*column.text));
    case SheetForm::kLatitude:
    case SheetForm::kLongitude: return SheetCoordinate(rec.*column.text, column.form);
    case SheetForm::kCodeList:
      if constexpr (std::is_same_v<Rec, StationRec>)
        return CodeListNames(rec.*column.text, column.text == &StationRec::locations
                                                   ? names.locations
                                                   : names.equipSets);
      break;
  }
  return {};
}

template <class Rec>
std::string Row(const Rec* rec, const SheetListNames& names) {
  std::string out;
  bool first = true;
  for (const SheetColumn<Rec>& column : SheetColumnsOf<Rec>()) {
    if (!first) out += ',';
    first = false;
    out += SheetValue(Utf8OfLatin1(rec ? Cell(*rec, column, names) : std::string(column.name)));
  }
  if constexpr (std::is_same_v<Rec, ReceptionReportRec> || std::is_same_v<Rec, LogEntryRec>) {
    if (names.paths != nullptr) {
      const std::array<std::string, 3> cells =
          rec ? names.paths->Of(*rec)
              : std::array<std::string, 3>{std::string(kSheetPathColumns[0]),
                                           std::string(kSheetPathColumns[1]),
                                           std::string(kSheetPathColumns[2])};
      // The cells are plain ASCII words and numbers: nothing to quote or convert.
      for (const std::string& cell : cells) out += "," + cell;
    }
  }
  return out + std::string(kLineEnd);
}

std::array<std::string, 3> PathCells(const std::optional<HearingSummary>& path) {
  if (!path) return {};
  const long degrees = std::lround(path->bearingOut) % 360;
  return {std::to_string(degrees), EndStateText(path->states.listener),
          EndStateText(path->states.station)};
}

}  // namespace

SheetPaths::SheetPaths(Context& ctx)
    : m_ctx(ctx), m_greyLineMinutes(GreyLineMinutes(ctx.Properties())) {}

SheetPaths::~SheetPaths() = default;

std::array<std::string, 3> SheetPaths::Of(const ReceptionReportRec& report) {
  if (!m_places) m_places = std::make_unique<HearingPlaces>(m_ctx);
  return PathCells(
      HearingPathSummary(m_places->EndsOfReport(report), report.date, m_greyLineMinutes));
}

std::array<std::string, 3> SheetPaths::Of(const LogEntryRec& entry) {
  if (!m_finder) m_finder = std::make_unique<StationFinder>(m_ctx);
  return PathCells(HearingPathSummary(EndsOfLogEntry(m_ctx, entry, *m_finder), entry.dateTime,
                                      m_greyLineMinutes));
}

SheetListNames SheetListNamesOf(Context& ctx) {
  SheetListNames names;
  AddNames<LocationRec>(ctx, names.locations);
  AddNames<EquipSetRec>(ctx, names.equipSets);
  return names;
}

std::string SheetCoordinate(std::string_view stored, SheetForm form) {
  const std::string_view unset = form == SheetForm::kLatitude ? kUnsetLatitude : kUnsetLongitude;
  if (Trim(stored).empty() || stored == unset) return {};
  const double degrees =
      ParseCoordinate(stored, form == SheetForm::kLatitude ? Axis::kLatitude : Axis::kLongitude);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9f", degrees);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

std::string SheetStamp(std::string_view stored) {
  if (stored == kZeroStamp) return {};
  std::string text(stored);
  if (const size_t at = text.find('@'); at != std::string::npos) text[at] = ' ';
  return text;
}

template <class Rec>
std::string SheetListing(const Selected<Rec>& selected, const SheetListNames& names) {
  if (selected.records.empty() && selected.total == 0) return {};
  std::string out(kUtf8Mark);
  out += Row<Rec>(nullptr, names);
  AppendRecords(out, selected,
                [&names](std::string& into, const Rec& rec) { into += Row(&rec, names); });
  return out;
}

template std::string SheetListing(const Selected<StationRec>&, const SheetListNames&);
template std::string SheetListing(const Selected<ReceptionReportRec>&, const SheetListNames&);
template std::string SheetListing(const Selected<LogEntryRec>&, const SheetListNames&);
template std::string SheetListing(const Selected<LocationRec>&, const SheetListNames&);
template std::string SheetListing(const Selected<EquipSetRec>&, const SheetListNames&);
template std::string SheetListing(const Selected<EquipmentRec>&, const SheetListNames&);
template std::string SheetListing(const Selected<NetworkRec>&, const SheetListNames&);
template std::string SheetListing(const Selected<RadioBandRec>&, const SheetListNames&);

}  // namespace dk
