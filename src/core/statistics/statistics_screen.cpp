#include "statistics/statistics_screen.h"

#include "foundation/overwrite_question.h"
#include "foundation/text_file.h"
#include "foundation/text_utils.h"

namespace dk {

namespace {
constexpr size_t kFrequencyIndex = 1;  // rbIdxF.idx: ascending low edge in hertz
constexpr int kMaxLimit = 100;

bool IsDatedReport(StatsReport report) {
  return report == StatsReport::kStationsByFirstHeard || report == StatsReport::kReportsByDate ||
         report == StatsReport::kLogByDate;
}
}  // namespace

StatisticsScreen::StatisticsScreen(Context& ctx, Host& host) : m_ctx(ctx), m_host(host) {}

std::array<CheckState*, 10> StatisticsScreen::Radios() {
  return {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4, &RadioButton5,
          &RadioButton6, &RadioButton7, &RadioButton8, &RadioButton9, &RadioButton10};
}

std::array<const CheckState*, 10> StatisticsScreen::Radios() const {
  return {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4, &RadioButton5,
          &RadioButton6, &RadioButton7, &RadioButton8, &RadioButton9, &RadioButton10};
}

void StatisticsScreen::Activate() {
  closeRequested = false;
  SelectReport(StatsReport::kStationsByCountry);
  Edit1.text = kDefaultLimit;
  Edit1.enabled = false;
  Memo1.text.clear();
  m_kept.clear();
  m_chart = ReportChart{};
  Button3.enabled = false;
  bSaveChart.enabled = false;
  const std::array<CheckState*, 10> radios = Radios();
  for (size_t i = 0; i < radios.size(); ++i)
    radios[i]->enabled = ReportHasRecords(m_ctx, kRadioReports[i]);
  FillBands();
}

void StatisticsScreen::FillBands() {
  m_bands.clear();
  ListBox1.items.clear();
  ListBox1.itemIndex = -1;
  ListBox1.text.clear();
  auto& bands = m_ctx.Stores().Bands();
  const std::vector<int>& handles = bands.TextIndexes(Instance::kMain);
  if (bands.RecordCount() < 1 || handles.size() <= kFrequencyIndex) return;
  LineIndex& index = m_ctx.Index();
  const int h = handles[kFrequencyIndex];
  // Bounded by the index's own length, so that a damaged index cannot loop forever.
  int32_t steps = index.EntryCount(h);
  for (int rn = index.Idx_First(h); rn >= 0 && steps-- > 0; rn = index.Idx_Skip(h, 1)) {
    if (rn <= 0 || rn > bands.SlotsUsed()) continue;
    const RadioBandRec& band = bands.At(rn);
    if (band.bandId <= 0) continue;  // a deleted slot the index still names
    m_bands.push_back(band);
    if (static_cast<int>(m_bands.size()) >= kBandLimit) break;
  }
  ListBox1.items.push_back(kNoBand);
  for (const RadioBandRec& band : m_bands) ListBox1.items.push_back(band.name);
  ListBox1.Select(0);
}

void StatisticsScreen::SelectReport(StatsReport report) {
  const std::array<CheckState*, 10> radios = Radios();
  for (size_t i = 0; i < radios.size(); ++i) radios[i]->checked = kRadioReports[i] == report;
  ReportChoice();
}

void StatisticsScreen::ReportChoice() { Edit1.enabled = IsDatedReport(ChosenReport()); }

StatsReport StatisticsScreen::ChosenReport() const {
  const std::array<const CheckState*, 10> radios = Radios();
  for (size_t i = 0; i < radios.size(); ++i)
    if (radios[i]->checked) return kRadioReports[i];
  return StatsReport::kStationsByCountry;
}

void StatisticsScreen::OnEdit1Exit() {
  const bool valid = IsDecimalInteger(Edit1.text) && IntegerOf(Edit1.text) >= 0 &&
                     IntegerOf(Edit1.text) <= kMaxLimit;
  if (!valid) Edit1.text = kDefaultLimit;
}

StatsSettings StatisticsScreen::Settings() const {
  StatsSettings settings;
  settings.limit = Edit1.text;
  const int item = ListBox1.itemIndex;
  if (item >= 1 && item <= static_cast<int>(m_bands.size()))
    settings.band = m_bands[static_cast<size_t>(item - 1)];
  return settings;
}

void StatisticsScreen::Submit() {
  m_ctx.Log().Debug("Submit");
  const StatsReport report = ChosenReport();
  if (!ReportHasRecords(m_ctx, report)) return;
  m_kept = StatsReportText(m_ctx, report, Settings(), &m_chart);
  Memo1.text = m_kept;
  Button3.enabled = true;
  bSaveChart.enabled = m_chart.kind != ChartKind::kNone;
}

void StatisticsScreen::SaveAsText() {
  m_ctx.Log().Debug("Save as Text");
  if (!Button3.enabled) return;
  const std::optional<std::string> file = m_host.ChooseSaveFile("Save as Text", "", "");
  if (!file || file->empty()) return;
  if (!MayReplaceFile(m_host, *file)) return;
  std::string error;
  if (WriteFileAtomically(*file, m_kept + std::string(kLineEnd), &error)) return;
  m_ctx.Log().Warning("Save as Text: " + error);
  m_host.Inform(kCaption, "The report could not be saved (" + error + "); it stays on screen.");
}

void StatisticsScreen::SaveChart(const ChartWriter& write) {
  m_ctx.Log().Debug("Save Chart");
  if (!bSaveChart.enabled || !write) return;
  const std::optional<std::string> file =
      m_host.ChooseSaveFile(kSaveChart, "", "PNG images (*.png)");
  if (!file || file->empty()) return;
  if (!MayReplaceFile(m_host, *file)) return;
  std::string error;
  if (write(m_chart, *file, kChartWidth, kChartHeight, &error)) return;
  m_ctx.Log().Warning("Save Chart: " + error);
  m_host.Inform(kCaption, "The chart could not be saved to " + *file + " (" + error +
                              "); it stays on screen.");
}

void StatisticsScreen::Back() {
  m_ctx.Log().Debug("Back");
  m_bands.clear();
  ListBox1.items.clear();
  ListBox1.itemIndex = -1;
  Memo1.text.clear();
  m_kept.clear();
  m_chart = ReportChart{};
  Button3.enabled = false;
  bSaveChart.enabled = false;
  closeRequested = true;
}

}  // namespace dk
