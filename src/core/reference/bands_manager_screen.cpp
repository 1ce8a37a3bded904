#include "reference/bands_manager_screen.h"

#include <algorithm>

#include "editing/entry_rules.h"
#include "foundation/value_forms.h"

namespace dk {

namespace {
constexpr size_t kFrequencyIndex = 1;  // rbIdxF.idx: ascending low edge in hertz
}  // namespace

BandsManagerScreen::BandsManagerScreen(Context& ctx, Host& host, BandDetailsScreen& details)
    : m_ctx(ctx), m_host(host), m_details(details) {
  StringGrid1.headers = {"Name", "Comments", "Low Freq", "", "High Freq", ""};
}

void BandsManagerScreen::Activate() {
  const RadioBandRec* was = Selected();
  const int32_t keepId = was ? was->bandId : 0;
  const int keepRow = StringGrid1.selectedRow;
  closeRequested = false;
  Rebuild();
  FillGrid(keepId, keepRow);
}

void BandsManagerScreen::Rebuild() {
  m_list.clear();
  auto& bands = m_ctx.Stores().Bands();
  const std::vector<int>& handles = bands.TextIndexes(Instance::kMain);
  if (bands.RecordCount() < 1 || handles.size() <= kFrequencyIndex) return;
  LineIndex& index = m_ctx.Index();
  const int h = handles[kFrequencyIndex];
  // The walk is bounded by the index's own length, so a damaged index cannot loop forever.
  int32_t steps = index.EntryCount(h);
  for (int rn = index.Idx_First(h); rn >= 0 && steps-- > 0; rn = index.Idx_Skip(h, 1)) {
    if (rn <= 0 || rn > bands.SlotsUsed()) continue;
    RadioBandRec rec = bands.At(rn);
    if (rec.bandId == 0) continue;  // a deleted slot the index still names
    rec.recNo = rn;
    m_list.push_back(rec);
    if (static_cast<int32_t>(m_list.size()) >= kBandLimit) break;
  }
}

void BandsManagerScreen::FillGrid(int32_t keepId, int keepRow) {
  Label2.caption = std::to_string(m_list.size()) + " Frequency Bands defined";
  StringGrid1.rows.clear();
  if (m_list.empty()) {
    StringGrid1.rows.push_back({"No", "Radio Bands", "Defined", "", "", ""});
    StringGrid1.selectedRow = -1;
    return;
  }
  int selected = std::clamp(keepRow, 1, static_cast<int>(m_list.size()));
  for (size_t i = 0; i < m_list.size(); ++i) {
    const RadioBandRec& rec = m_list[i];
    StringGrid1.rows.push_back({rec.name, rec.comments, RealText(rec.lowFreqVal),
                                FrequencyUnitName(rec.lowFreqType), RealText(rec.highFreqVal),
                                FrequencyUnitName(rec.highFreqType)});
    if (keepId > 0 && rec.bandId == keepId) selected = static_cast<int>(i) + 1;
  }
  StringGrid1.selectedRow = selected;
}

const RadioBandRec* BandsManagerScreen::Selected() const {
  const int row = StringGrid1.selectedRow;
  if (m_list.empty() || row < 1 || row > static_cast<int>(m_list.size())) return nullptr;
  return &m_list[static_cast<size_t>(row - 1)];
}

void BandsManagerScreen::ShowDetails(const RadioBandRec& rec, const std::string& detailsCaption) {
  m_details.Load(rec, detailsCaption);
  m_host.ShowModal(ScreenId::kBandDetails);
  // The band just saved becomes the selected row (its low edge may have moved it); after Back
  // the selection stays.
  const int32_t savedId = m_details.closeRequested ? m_details.Buffer().bandId : 0;
  Activate();
  if (savedId > 0)
    for (size_t i = 0; i < m_list.size(); ++i)
      if (m_list[i].bandId == savedId) StringGrid1.selectedRow = static_cast<int>(i) + 1;
}

void BandsManagerScreen::Add() {
  m_ctx.Log().Debug("Add");
  if (m_ctx.Stores().Bands().SlotsUsed() < kBandLimit) {
    ShowDetails(RadioBandRec{}, BandDetailsScreen::kAddCaption);
    return;
  }
  m_host.ShowQuotaNotice("Frequency Band records at maximum (" + std::to_string(kBandLimit) + ").");
  Activate();
}

void BandsManagerScreen::Edit() {
  m_ctx.Log().Debug("Edit");
  const RadioBandRec* selected = Selected();
  if (!selected) return;
  ShowDetails(*selected, BandDetailsScreen::kEditCaption);
}

void BandsManagerScreen::GridDoubleClick() {
  m_ctx.Log().Debug("DClick Edit");
  Edit();
}

void BandsManagerScreen::Delete() {
  m_ctx.Log().Debug("Del");
  const RadioBandRec* selected = Selected();
  if (!selected) return;
  const RadioBandRec band = *selected;
  if (!m_host.AskYesNo("Delete this Radio Band?", "Delete Radio Band?")) return;
  if (m_ctx.Stores().Delete<RadioBandRec>(band.bandId) != 0)
    m_host.Inform(caption, m_ctx.Stores().FailureOr("The frequency band " + band.name +
                                                    " could not be deleted; it stays on record."));
  Activate();
}

void BandsManagerScreen::Back() {
  m_ctx.Log().Debug("Back");
  m_list.clear();
  closeRequested = true;
}

}  // namespace dk
