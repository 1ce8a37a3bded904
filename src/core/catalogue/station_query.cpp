#include "catalogue/station_query.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "foundation/value_forms.h"
#include "storage/store_kinds.h"

namespace dk {

namespace {

constexpr std::string_view kRecNoZeroWarning = "Home.GetList(); Station RecNo = 0!";
// The unit codes a station can carry: 0 "(None)" and 1 to 5.
constexpr int kUnitCodes = 6;

// Unit names as shown after a value, indexed by code; "(None)" and unknown codes show nothing.
struct UnitLabels {
  std::array<std::string, kUnitCodes> frequency;
  std::array<std::string, kUnitCodes> power;
  UnitLabels() {
    for (int code = 0; code < kUnitCodes; ++code) {
      frequency[static_cast<size_t>(code)] = FrequencyUnitLabel(code);
      power[static_cast<size_t>(code)] = PowerUnitLabel(code);
    }
  }
};

const UnitLabels& Labels() {
  static const UnitLabels labels;
  return labels;
}

std::string_view Label(const std::array<std::string, kUnitCodes>& labels, uint8_t code) {
  return code < kUnitCodes ? std::string_view(labels[code]) : std::string_view();
}

// 10^k for the decimals the short path tries.
constexpr double kScale[] = {1, 10, 100, 1000};
constexpr double kBelowExponent = 1e15;  // "%.15g" turns to an exponent from here on

// n / 10^k written out, without trailing zeros after the point. REQUIRES |n| < 10^15.
size_t WriteScaled(char* out, int64_t n, size_t k) {
  char digits[24];
  const uint64_t magnitude = n < 0 ? static_cast<uint64_t>(-n) : static_cast<uint64_t>(n);
  size_t len =
      static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
  while (k > 0 && digits[len - 1] == '0') --len, --k;
  size_t pos = 0;
  if (n < 0) out[pos++] = '-';
  if (k == 0) return pos + std::string_view(digits, len).copy(out + pos, len);
  if (len > k) {
    pos += std::string_view(digits, len - k).copy(out + pos, len - k);
  } else {
    out[pos++] = '0';
  }
  out[pos++] = '.';
  for (size_t z = len; z < k; ++z) out[pos++] = '0';
  const size_t fraction = std::min(len, k);
  return pos + std::string_view(digits + len - fraction, fraction).copy(out + pos, fraction);
}

// "%.15g" of value into out (at least 32 bytes). Whole numbers and numbers of up to three
// decimals, what a catalogue mostly holds, are written without the general formatter: when
// value x 10^k is a whole number n below 10^15, value lies within 2^-53 of n / 10^k relative,
// far inside the rounding step of 15 significant digits, so both print the same digits.
size_t WriteReal(char* out, size_t room, double value) {
  if (value == 0 && !std::signbit(value)) {
    out[0] = '0';
    return 1;
  }
  if (std::fabs(value) < kBelowExponent) {
    for (size_t k = 0; k < std::size(kScale); ++k) {
      const double scaled = value * kScale[k];
      if (scaled != 0 && std::fabs(scaled) < kBelowExponent && scaled == std::trunc(scaled))
        return WriteScaled(out, static_cast<int64_t>(scaled), k);
    }
  }
  // to_chars with a precision is "%.{precision}g" of the C locale, whatever the user's locale.
  const auto [end, ec] = std::to_chars(out, out + room, value, std::chars_format::general, 15);
  return ec == std::errc() ? static_cast<size_t>(end - out) : 0;
}

// Writes the value and its unit into out (at least 64 bytes); returns the length.
size_t WriteRealWithUnit(char* out, size_t room, double value, std::string_view unit) {
  size_t n = WriteReal(out, room, value);
  if (!unit.empty() && n + 1 + unit.size() <= room) {
    out[n++] = ' ';
    n += unit.copy(out + n, unit.size());
  }
  return n;
}

void AssignReal(std::string& cell, double value, std::string_view unit) {
  char text[96];
  cell.assign(text, WriteRealWithUnit(text, sizeof text, value, unit));
}

// The search text as a real number when the whole of it is one ("." as decimal separator).
std::optional<double> NumberOf(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool Contains(const std::string& field, std::string_view search) {
  return field.size() >= search.size() && field.find(search) != std::string::npos;
}

// The nineteen texts the search looks into.
bool TextMatches(const StationRec& s, std::string_view search) {
  for (const std::string* field :
       {&s.callSign, &s.name, &s.firstHeard, &s.defunctDate, &s.format, &s.network, &s.latitude,
        &s.longitude, &s.slogans, &s.address1, &s.address2, &s.city, &s.provState, &s.country,
        &s.postalZip, &s.schedule, &s.telephone, &s.fax, &s.lastReceived}) {
    if (Contains(*field, search)) return true;
  }
  return false;
}

// The record of the first entry of a name index with exactly this name, or nullptr.
template <class Rec>
const Rec* FindByName(Context& ctx, EntityStore<Rec>& store, int nameIndex,
                      const std::string& name) {
  const std::vector<int>& handles = store.TextIndexes(Instance::kMain);
  if (static_cast<size_t>(nameIndex) >= handles.size()) return nullptr;
  const int rn = ctx.Index().Idx_Find_Str(handles[static_cast<size_t>(nameIndex)], name);
  if (rn < 1 || rn > store.SlotsUsed()) return nullptr;
  return &store.At(rn);
}

}  // namespace

std::string RealWithUnit(double value, std::string_view unit) {
  std::string text;
  AssignReal(text, value, unit);
  return text;
}

StationQuery::StationQuery(Context& ctx) : m_ctx(ctx) {}

StationQuery::Resolved StationQuery::Resolve(const StationFilter& filter) {
  Resolved r;
  Database& db = m_ctx.Stores();
  auto missing = [this](std::string_view kind, const std::string& name) {
    m_ctx.Log().Warning("Station list: the " + std::string(kind) + " \"" + name +
                        "\" is not on file; the list is not filtered by it.");
  };
  if (filter.location) {
    const LocationRec* loc = FindByName(m_ctx, db.Locations(), 0, *filter.location);
    if (!loc) missing("location", *filter.location);
    r.byLocation = loc != nullptr;
    r.locationByte = loc ? static_cast<char>(loc->locId & 0xFF) : 0;
  }
  if (filter.equipSet) {
    const EquipSetRec* set = FindByName(m_ctx, db.EquipSets(), 0, *filter.equipSet);
    if (!set) missing("equipment set", *filter.equipSet);
    r.byEquipSet = set != nullptr;
    r.equipSetByte = set ? static_cast<char>(set->equipSetId & 0xFF) : 0;
  }
  if (filter.band) {
    const RadioBandRec* band = FindByName(m_ctx, db.Bands(), 0, *filter.band);
    if (!band) missing("band", *filter.band);
    r.byBand = band != nullptr;
    r.bandLow = band ? band->lowFreqHz : 0;
    r.bandHigh = band ? band->highFreqHz : 0;
  }
  r.activeOnly = filter.activeOnly;
  r.search = std::string_view(filter.searchText).substr(0, kSearchLength);
  r.number = NumberOf(r.search);
  return r;
}

bool StationQuery::Passes(const StationRec& s, const Resolved& r) const {
  if (r.activeOnly && !s.active) return false;
  if (r.byLocation && s.locations.find(r.locationByte) == std::string::npos) return false;
  if (r.byEquipSet && s.equipSets.find(r.equipSetByte) == std::string::npos) return false;
  if (r.byBand && (s.frequencyHz < r.bandLow || s.frequencyHz > r.bandHigh)) return false;
  if (r.search.empty()) return true;
  if (r.number &&
      (*r.number == s.frequency || *r.number == s.daytimePower || *r.number == s.nighttimePower))
    return true;
  return TextMatches(s, r.search);
}

bool StationQuery::MatchesKey(const StationRec& s) const {
  return s.frequency != 0 && s.frequency == m_keyFrequency &&
         (m_keyText == s.callSign || m_keyText == s.name) && s.active == m_keyActive &&
         s.city == m_keyCity;
}

const StationRec& StationQuery::Entry(int row) const {
  return m_ctx.Stores().Stations().At(m_list[static_cast<size_t>(row - 1)]);
}

bool StationQuery::Append(int32_t rn) {
  const size_t i = static_cast<size_t>(m_count++);
  if (i < m_list.size()) {
    if (m_list[i] == rn) return false;
    m_list[i] = rn;
  } else {
    m_list.push_back(rn);
    m_shown.push_back(false);
  }
  m_shown[i] = false;
  return true;
}

bool StationQuery::Narrows(const StationFilter& filter) const {
  if (!m_last) return false;
  const StationFilter& last = *m_last;
  if (filter.location != last.location || filter.equipSet != last.equipSet ||
      filter.band != last.band || filter.activeOnly != last.activeOnly)
    return false;
  const std::string_view search = std::string_view(filter.searchText).substr(0, kSearchLength);
  const std::string_view before = std::string_view(last.searchText).substr(0, kSearchLength);
  return search.size() > before.size() && search.find(before) != std::string_view::npos &&
         !NumberOf(search);
}

void StationQuery::Visit(int32_t rn, const Resolved& r, GridState* grid, int& selected) {
  if (rn == 0) {
    m_ctx.Log().Warning(kRecNoZeroWarning);
    return;
  }
  EntityStore<StationRec>& stations = m_ctx.Stores().Stations();
  if (rn > stations.SlotsUsed()) return;  // names no slot of the table; the store check reports it
  const StationRec& station = stations.At(rn);
  if (station.stationId <= 0 || !Passes(station, r)) return;
  if (m_count >= StoreKind<StationRec>::kCapacity) return;
  Append(rn);
  if (grid) {
    // Every listed row is written again: a station may have changed in its slot since the last
    // query, and writing a row costs less than comparing the whole station.
    const size_t i = static_cast<size_t>(m_count - 1);
    FillRow(station, Row(*grid, i));
    m_shown[i] = true;
  }
  if (HasReselectKey() && MatchesKey(station)) selected = m_count;
}

int StationQuery::Run(const StationFilter& filter) { return Walk(filter, nullptr); }

int StationQuery::Walk(const StationFilter& filter, GridState* grid) {
  const bool narrow = Narrows(filter);
  const int previous = m_count;
  m_count = 0;
  int selected = -1;
  const Resolved r = Resolve(filter);
  EntityStore<StationRec>& stations = m_ctx.Stores().Stations();
  const std::vector<int>& handles = stations.TextIndexes(Instance::kMain);
  if (narrow) {
    // The new list is a part of the last one, in its order: it is written over it in place.
    for (int k = 0; k < previous; ++k) Visit(m_list[static_cast<size_t>(k)], r, grid, selected);
  } else if (stations.RecordCount() > 0 && !handles.empty()) {
    if (m_list.capacity() == 0) m_list.reserve(StoreKind<StationRec>::kCapacity);
    LineIndex& index = m_ctx.Index();
    const int h = handles[0];  // the catalogue-key index
    // Bounded by the index's own length, so that a damaged index cannot loop forever.
    int32_t steps = index.EntryCount(h);
    for (int rn = index.Idx_First(h); rn >= 0 && steps-- > 0; rn = index.Idx_Skip(h, 1)) {
      if (m_count >= StoreKind<StationRec>::kCapacity) break;
      Visit(rn, r, grid, selected);
    }
  }
  m_last = filter;
  ClearReselectKey();
  return selected;
}

void StationQuery::Fill(const StationFilter& filter, GridState& grid, LabelState& countLabel) {
  if (&grid != m_shownIn) {
    std::fill(m_shown.begin(), m_shown.end(), false);
    m_shownIn = &grid;
  }
  const int previous = grid.selectedRow;
  const int reselected = Walk(filter, &grid);
  if (m_count == 0) {
    RowCells(1, Row(grid, 0));
    if (!m_shown.empty()) m_shown[0] = false;
  }
  DropRowsFrom(grid, std::max<size_t>(1, static_cast<size_t>(m_count)));
  Finish(grid, previous, reselected, countLabel);
}

void StationQuery::List(const StationFilter& filter, GridState& grid, LabelState& countLabel) {
  const int previous = grid.selectedRow;
  const int reselected = Walk(filter, nullptr);
  Finish(grid, previous, reselected, countLabel);
}

void StationQuery::Finish(GridState& grid, int previous, int reselected,
                          LabelState& countLabel) const {
  if (grid.headers.size() != kColumnTitles.size())
    grid.headers.assign(kColumnTitles.begin(), kColumnTitles.end());
  if (m_count == 0)
    grid.selectedRow = -1;
  else
    grid.selectedRow = reselected > 0 ? reselected : std::clamp(previous, 1, m_count);
  countLabel.caption = CountText();
}

void StationQuery::RowCells(int row, std::vector<std::string>& cells) const {
  if (cells.size() != kColumnCount) cells.resize(kColumnCount);
  if (m_count > 0 && row >= 1 && row <= m_count) {
    FillRow(Entry(row), cells);
    return;
  }
  for (auto& cell : cells) cell.clear();
  if (m_count == 0 && row == 1) {
    cells[1] = "(No";
    cells[2] = "Stations";
    cells[3] = "Entered)";
  }
}

// Rows move to and from the spare pool rather than being destroyed and made again, so that a
// keystroke that shortens the list and the next that lengthens it allocate nothing.
std::vector<std::string>& StationQuery::Row(GridState& grid, size_t i) {
  while (grid.rows.size() <= i) {
    if (m_spareRows.empty()) {
      grid.rows.emplace_back(kColumnCount);
    } else {
      grid.rows.push_back(std::move(m_spareRows.back()));
      m_spareRows.pop_back();
    }
  }
  std::vector<std::string>& cells = grid.rows[i];
  if (cells.size() != kColumnCount) cells.resize(kColumnCount);
  return cells;
}

void StationQuery::DropRowsFrom(GridState& grid, size_t rows) {
  while (grid.rows.size() > rows) {
    m_spareRows.push_back(std::move(grid.rows.back()));
    grid.rows.pop_back();
  }
}

void StationQuery::FillRow(const StationRec& s, std::vector<std::string>& cells) const {
  const UnitLabels& labels = Labels();
  AssignReal(cells[0], s.frequency, Label(labels.frequency, s.frequencyType));
  cells[1] = s.callSign;
  cells[2] = s.slogans;
  cells[3] = s.name;
  cells[4] = s.city;
  cells[5] = s.provState;
  cells[6] = s.country;
  AssignReal(cells[7], s.daytimePower, Label(labels.power, s.daytimePowerType));
  AssignReal(cells[8], s.nighttimePower, Label(labels.power, s.nighttimePowerType));
  cells[9] = s.network;
  cells[10] = s.format;
  cells[11] = s.lastReceived;
}

void StationQuery::SetReselectKey(double frequency, const std::string& text, bool active,
                                  const std::string& city) {
  m_keyFrequency = frequency;
  m_keyText = text;
  m_keyActive = active;
  m_keyCity = city;
}

void StationQuery::ClearReselectKey() {
  m_keyFrequency = 0;
  m_keyText.clear();
  m_keyActive = false;
  m_keyCity.clear();
}

std::string StationQuery::CountText() const {
  return std::to_string(m_count) + std::string(kCountSuffix);
}

void StationQuery::Release() {
  m_count = 0;
  std::vector<int32_t>().swap(m_list);
  m_last.reset();
  std::vector<bool>().swap(m_shown);
  m_shownIn = nullptr;
  std::vector<std::vector<std::string>>().swap(m_spareRows);
}

}  // namespace dk
