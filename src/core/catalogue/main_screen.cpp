#include "catalogue/main_screen.h"

#include <algorithm>

#include "editing/calendar.h"
#include "session/lifecycle.h"
#include "storage/store_kinds.h"

namespace dk {

namespace {

constexpr const char* kDeleteCaption = "Delete?";
constexpr const char* kDeleteQuestion =
    "Are you sure you wish to delete this station and all associated Reception Reports?";
// Positions in StoreKind<...>::MainTextIndexes of the indexes the boxes are filled from.
constexpr size_t kBandFrequencyIndex = 1;  // rbIdxF.idx
constexpr size_t kNameIndex = 0;           // lIdxN.idx, esIdxN.idx

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The item a typed text stands for: the first name equal to it, else the first name holding
// it, else -1. Item 0 "(None)" is no name.
int ResolveTyped(const std::vector<std::string>& items, const std::string& typed) {
  for (size_t i = 1; i < items.size(); ++i)
    if (items[i] == typed) return static_cast<int>(i);
  for (size_t i = 1; i < items.size(); ++i)
    if (items[i].find(typed) != std::string::npos) return static_cast<int>(i);
  return -1;
}

std::optional<std::string> Chosen(const ComboState& box) {
  if (box.itemIndex <= 0 || box.itemIndex >= static_cast<int>(box.items.size()))
    return std::nullopt;
  return box.items[static_cast<size_t>(box.itemIndex)];
}

// The box as designed: "(None)" alone and chosen.
void ResetBox(ComboState& box) {
  box.items.assign(1, MainScreen::kNoFilter);
  box.Select(0);
}

}  // namespace

uint32_t RgbOfColourDef(std::string_view colourDef) {
  if (colourDef.size() != 6) return 0;
  uint32_t bgr = 0;
  for (char c : colourDef) {
    const int digit = HexDigit(c);
    if (digit < 0) return 0;
    bgr = bgr << 4 | static_cast<uint32_t>(digit);
  }
  // Blue in the first two digits, red in the last two.
  return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

RowLook StationRowLook(const StationRec& station, const ColourTable& colours) {
  return {station.active, RgbOfColourDef(colours.Lookup(station.country))};
}

MainScreen::MainScreen(Context& ctx, Host& host, StationQuery& query, StationEditor* editor)
    : m_ctx(ctx), m_host(host), m_query(query), m_editor(editor) {
  for (ComboState* box : {&ComboBox3, &ComboBox1, &ComboBox2}) ResetBox(*box);
  StringGrid1.headers.assign(StationQuery::kColumnTitles.begin(),
                             StationQuery::kColumnTitles.end());
}

// A selection follows its record, so that a record added or removed before it in name order
// does not silently move the filter to another one. A typed text is resolved afresh.
template <class Rec>
size_t MainScreen::RefillBox(ComboState& box, std::vector<Rec>& table, size_t indexPos) {
  using Kind = StoreKind<Rec>;
  EntityStore<Rec>& store = m_ctx.Stores().Of<Rec>();
  const std::vector<int>& handles = store.TextIndexes(Instance::kMain);
  if (store.RecordCount() <= 0 || indexPos >= handles.size()) {
    // Nothing to filter by: the box as designed, a typed text aside.
    table.clear();
    box.items.assign(1, kNoFilter);
    if (box.itemIndex != -1) box.Select(0);
    return 0;
  }
  const int was = box.itemIndex;
  const std::string typed = was == -1 ? box.text : std::string();
  const bool chose = was >= 1 && static_cast<size_t>(was) <= table.size();
  const int32_t keptId = chose ? Kind::Id(table[static_cast<size_t>(was - 1)]) : 0;
  table.clear();
  box.items.assign(1, kNoFilter);
  LineIndex& index = m_ctx.Index();
  const int h = handles[indexPos];
  int32_t steps = index.EntryCount(h);
  for (int rn = index.Idx_First(h); rn >= 0 && steps-- > 0; rn = index.Idx_Skip(h, 1)) {
    if (rn < 1 || rn > store.SlotsUsed() || Kind::Id(store.At(rn)) <= 0) continue;
    table.push_back(store.At(rn));
    box.items.push_back(table.back().name);
    if (table.size() >= kFilterTableSize) break;
  }
  if (!typed.empty()) {
    box.Select(ResolveTyped(box.items, typed));
  } else if (keptId != 0) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const Rec& r) { return Kind::Id(r) == keptId; });
    box.Select(it == table.end() ? 0 : static_cast<int>(it - table.begin()) + 1);
  } else {
    box.Select(was == -1 ? -1 : 0);
  }
  return table.size();
}

void MainScreen::Activate() {
  if (m_shutDown) return;
  RefillBox(ComboBox3, m_bands, kBandFrequencyIndex);
  const size_t locations = RefillBox(ComboBox1, m_locations, kNameIndex);
  m_ctx.Log().Debug(std::to_string(locations) + " locations loaded.");
  RefillBox(ComboBox2, m_equipSets, kNameIndex);
  RunQuery();
}

void MainScreen::OnFilterSelected() {
  if (!m_shutDown) RunQuery();
}

StationFilter MainScreen::Filter() const {
  StationFilter filter;
  filter.location = Chosen(ComboBox1);
  filter.equipSet = Chosen(ComboBox2);
  filter.band = Chosen(ComboBox3);
  filter.activeOnly = CheckBox1.checked;
  filter.searchText = Edit1.text;
  return filter;
}

// The grid's rows are made when the window paints them (GridRow): a query formats none.
void MainScreen::RunQuery() { m_query.List(Filter(), StringGrid1, lNoStations); }

int MainScreen::GridRowCount() const { return m_query.RowCount(); }

void MainScreen::GridRow(int row, std::vector<std::string>& cells) const {
  m_query.RowCells(row, cells);
}

void MainScreen::OnShow() { lNoStations.caption = m_query.CountText(); }

void MainScreen::Tick() {
  lDate.caption = TodayDateText(m_ctx.GetClock());
  lTime.caption = CurrentHoursMinutes(m_ctx.GetClock());
}

int32_t MainScreen::Quota() const {
  constexpr int32_t kTableSize = StoreKind<StationRec>::kCapacity;
  const SystemProperties& properties = m_ctx.Properties();
  const int64_t quota =
      properties.Exists(kQuotaKey) ? properties.IntegerValue(kQuotaKey) : kTableSize;
  return static_cast<int32_t>(std::clamp<int64_t>(quota, 0, kTableSize));
}

void MainScreen::Add() {
  m_ctx.Log().Debug("Add Station");
  if (m_shutDown) return;
  // Slots of deleted stations count until a reindex frees them; a store without room would
  // refuse the station only at Save, after all of it was typed.
  if (const auto limit = m_ctx.Stores().Stations().LimitForNew(Quota())) {
    m_host.ShowQuotaNotice("Station records at maximum (" + std::to_string(*limit) + ").");
    Activate();
    return;
  }
  if (!m_editor) return;
  m_editor->LoadStation(StationRec{}, true);
  m_host.ShowModal(ScreenId::kStationDetails);
  Activate();
  OnShow();
}

int MainScreen::SelectedRow() const {
  const int row = StringGrid1.selectedRow;
  return m_query.Count() > 0 && row >= 1 && row <= m_query.Count() ? row : 0;
}

void MainScreen::Edit() {
  m_ctx.Log().Debug("Edit Station");
  const int row = SelectedRow();
  if (m_shutDown || row == 0 || !m_editor) return;
  m_editor->LoadStation(m_query.Entry(row), false);
  m_host.ShowModal(ScreenId::kStationDetails);
  Activate();
}

void MainScreen::Delete() {
  m_ctx.Log().Debug("Delete Station");
  const int row = SelectedRow();
  if (m_shutDown || row == 0) return;
  // Taken before the question: the list may be rebuilt while the question box is open.
  const int32_t stationId = m_query.Entry(row).stationId;
  if (!m_host.AskYesNo(kDeleteCaption, kDeleteQuestion)) return;
  const int result = m_ctx.Stores().Delete<StationRec>(stationId);
  if (result != 0) {
    m_ctx.Log().Warning("Delete Station: station " + std::to_string(stationId) +
                        " was not deleted (" + std::to_string(result) + ").");
    if (!m_ctx.Stores().LastFailure().empty())
      m_host.Inform(kDeleteCaption, m_ctx.Stores().LastFailure());
  }
  m_query.ClearReselectKey();
  Activate();
}

void MainScreen::ShutDownOnce() {
  m_shutDown = true;
  std::string error;
  if (!ShutDown(m_ctx, &error)) m_host.Inform(std::string(kVersionCaption), error);
  if (!m_ctx.ShutDownBackupNotice().empty())
    m_host.Inform(std::string(kVersionCaption), m_ctx.ShutDownBackupNotice());
}

void MainScreen::OnIdle() {
  if (m_shutDown || !m_ctx.Stores().HasPendingWrites()) return;
  std::string error;
  if (m_ctx.Stores().Flush(&error)) {
    m_flushFailureTold = false;
  } else if (!m_flushFailureTold) {
    m_flushFailureTold = true;
    m_host.Inform(std::string(kVersionCaption), error);
  }
}

void MainScreen::Release() {
  m_query.Release();
  std::vector<RadioBandRec>().swap(m_bands);
  std::vector<LocationRec>().swap(m_locations);
  std::vector<EquipSetRec>().swap(m_equipSets);
}

void MainScreen::Exit() {
  if (m_shutDown) return;
  m_ctx.Log().Debug("Exit button pressed.");
  ShutDownOnce();
  m_ctx.Log().Debug("Quitting");
  Release();
  closeRequested = true;
}

void MainScreen::Close() {
  if (m_shutDown) return;
  m_ctx.Log().Debug("Exit-click");
  ShutDownOnce();
  Release();
}

RowLook MainScreen::LookOfRow(int row) const {
  if (row < 1 || row > m_query.Count()) return {};
  return StationRowLook(m_query.Entry(row), m_ctx.Colours());
}

void MainScreen::SetSettingsScreen(std::function<void()> prepare) {
  m_prepareSettings = std::move(prepare);
  Button5.enabled = static_cast<bool>(m_prepareSettings);
}

// The managers behind Settings change the filter boxes' records and the colours change the
// rows, so the lists are refreshed afterwards, whether or not the window is activated again.
void MainScreen::Settings() {
  m_ctx.Log().Debug("Settings Button pressed");
  if (!m_prepareSettings || m_shutDown) return;
  m_prepareSettings();
  m_host.ShowModal(ScreenId::kSettings);
  Activate();
}

void MainScreen::SetLogScreen(std::function<void()> prepare) {
  m_prepareLog = std::move(prepare);
  Button4.enabled = static_cast<bool>(m_prepareLog);
}

void MainScreen::Log() {
  m_ctx.Log().Debug("Log");
  if (!m_prepareLog || m_shutDown) return;
  m_prepareLog();
  m_host.ShowModal(ScreenId::kLogManager);
  Activate();
}

void MainScreen::SetStatsScreen(std::function<void()> prepare) {
  m_prepareStats = std::move(prepare);
  Button6.enabled = static_cast<bool>(m_prepareStats);
}

void MainScreen::Stats() {
  m_ctx.Log().Debug("Stats button pressed");
  if (!m_prepareStats || m_shutDown) return;
  m_prepareStats();
  m_host.ShowModal(ScreenId::kStatistics);
  Activate();
}

void MainScreen::SetDataScreen(std::function<void()> prepare) {
  m_prepareData = std::move(prepare);
  Button7.enabled = static_cast<bool>(m_prepareData);
}

// The Data Center's maintenance can empty whole stores, so the lists are refreshed afterwards.
void MainScreen::Data() {
  m_ctx.Log().Debug("Delete button pressed");
  if (!m_prepareData || m_shutDown) return;
  m_prepareData();
  m_host.ShowModal(ScreenId::kDataCenter);
  Activate();
}

}  // namespace dk
