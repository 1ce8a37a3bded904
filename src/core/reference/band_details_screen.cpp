#include "reference/band_details_screen.h"

#include <algorithm>

#include "editing/entry_rules.h"
#include "foundation/text_utils.h"
#include "foundation/value_forms.h"

namespace dk {

namespace {

constexpr int kUnitCount = 6;

// Names are cut to the field's capacity and lose spaces at either end, so that "AM " and "AM"
// can never be two different bands and the stored name is the one that was checked.
std::string Entered(const EditState& field, int capacity) {
  return Trim(Left(field.text, capacity));
}

// A value of the accepted form that is refused only for being zero ("0", "0.0", "000.000"): the
// same text with every 0 made a 1 passes the frequency rule exactly when its form is right.
bool IsZeroValueText(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0.") != std::string_view::npos) return false;
  std::string ones(text);
  std::replace(ones.begin(), ones.end(), '0', '1');
  return FrequencyValue(ones, FrequencyScreen::kLogEntry).has_value();
}

bool WellFormedValue(std::string_view text) {
  return FrequencyValue(text, FrequencyScreen::kLogEntry).has_value() || IsZeroValueText(text);
}

// The unit code a box stands for; a box still holding typed text counts as "(None)".
int UnitCode(const ComboState& unit) {
  return unit.itemIndex > 0 && unit.itemIndex < kUnitCount ? unit.itemIndex : kNoUnit;
}

// A stored code outside the list (a damaged record) shows as "(None)".
int UnitItem(uint8_t code) { return code < kUnitCount ? code : kNoUnit; }

// An edge in hertz as Save stores it: "(None)" has the multiplier 0.
int64_t EdgeHz(const EditState& value, const ComboState& unit) {
  return ToBaseUnits(ParseReal(value.text).value_or(0.0), UnitCode(unit));
}

}  // namespace

BandDetailsScreen::BandDetailsScreen(Context& ctx, Host& host) : m_ctx(ctx), m_host(host) {
  fName.maxLength = kNameLength;
  fComments.maxLength = kCommentsLength;
  fLowFreqVal.maxLength = kValueLength;
  fHighFreqVal.maxLength = kValueLength;
  for (int i = 0; i < kUnitCount; ++i) {
    cbLowFreqType.items.push_back(FrequencyUnitName(i));
    cbHighFreqType.items.push_back(FrequencyUnitName(i));
  }
  m_errors.Govern(btnSave);
  m_errors.ShowIn(mErrors);
  Show();
}

void BandDetailsScreen::Load(const RadioBandRec& rec, const std::string& newCaption) {
  m_buffer = rec;
  caption = newCaption;
  Show();
}

void BandDetailsScreen::Show() {
  m_errors.Clear();
  m_low = {};
  m_high = {};
  fName.text = m_buffer.name;
  fComments.text = m_buffer.comments;
  fLowFreqVal.text = RealText(m_buffer.lowFreqVal);
  cbLowFreqType.Select(UnitItem(m_buffer.lowFreqType));
  fHighFreqVal.text = RealText(m_buffer.highFreqVal);
  cbHighFreqType.Select(UnitItem(m_buffer.highFreqType));
  m_snapshot = m_buffer;
  closeRequested = false;
  m_shown.Remember(ShownNow());
}

ShownFields::Values BandDetailsScreen::ShownNow() const {
  ShownFields::Values v;
  v << fName << fComments << fLowFreqVal << cbLowFreqType << fHighFreqVal << cbHighFreqType;
  return v;
}

bool BandDetailsScreen::NameTaken(const std::string& name) const {
  auto& bands = m_ctx.Stores().Bands();
  const std::vector<int>& handles = bands.TextIndexes(Instance::kMain);
  if (handles.empty()) return false;
  const int rn = m_ctx.Index().Idx_Find_Str(handles[0], name);  // the name index
  if (rn < 1 || rn > bands.SlotsUsed()) return false;
  const RadioBandRec& other = bands.At(rn);
  return other.bandId != 0 && other.bandId != m_buffer.bandId;
}

void BandDetailsScreen::CheckName() {
  const std::string name = Entered(fName, kNameLength);
  if (name.empty()) {
    m_errors.Post(kBlankName);
    // A blank name cannot be a duplicate: only one complaint about it at a time.
    m_errors.Withdraw(kDuplicateName);
    return;
  }
  m_errors.Withdraw(kBlankName);
  // The band's own name is never a duplicate of itself.
  if (name != m_snapshot.name && NameTaken(name))
    m_errors.Post(kDuplicateName);
  else
    m_errors.Withdraw(kDuplicateName);
}

void BandDetailsScreen::OnNameExit() { CheckName(); }

void BandDetailsScreen::ListSharedMessages() {
  if (m_low.valueRefused || m_high.valueRefused)
    m_errors.Post(kFrequencyMessage);
  else
    m_errors.Withdraw(kFrequencyMessage);
  if (m_low.unitRefused || m_high.unitRefused)
    m_errors.Post(kFrequencyUnitMessage);
  else
    m_errors.Withdraw(kFrequencyUnitMessage);
}

void BandDetailsScreen::CheckEdgeOrder(bool atSave) {
  const bool accepted = !m_low.valueRefused && !m_high.valueRefused && !m_low.unitRefused &&
                        !m_high.unitRefused && WellFormedValue(fLowFreqVal.text) &&
                        WellFormedValue(fHighFreqVal.text);
  if (!accepted) {
    // The refused edge's own message says what is wrong.
    m_errors.Withdraw(kEdgeOrder);
    return;
  }
  if (EdgeHz(fLowFreqVal, cbLowFreqType) <= EdgeHz(fHighFreqVal, cbHighFreqType))
    m_errors.Withdraw(kEdgeOrder);
  else if (atSave)
    m_errors.Post(kEdgeOrder);
}

void BandDetailsScreen::OnLowValueExit() {
  // The rule's own verdict goes to a list of its own; the screen's list then shows the shared
  // message for both edges.
  ErrorList verdict;
  m_low.valueRefused =
      !OnFrequencyExit(FrequencyScreen::kLogEntry, fLowFreqVal, cbLowFreqType, verdict);
  ListSharedMessages();
  CheckEdgeOrder(false);
}

void BandDetailsScreen::OnHighValueExit() {
  ErrorList verdict;
  m_high.valueRefused =
      !OnFrequencyExit(FrequencyScreen::kLogEntry, fHighFreqVal, cbHighFreqType, verdict);
  // A zero high edge means no edge: its unit goes back to "(None)", and the complaint stands.
  if (m_high.valueRefused && IsZeroValueText(fHighFreqVal.text)) cbHighFreqType.Select(kNoUnit);
  ListSharedMessages();
  CheckEdgeOrder(false);
}

void BandDetailsScreen::UnitExit(ComboState& unit, EditState& value, EdgeState& edge) {
  const bool typed = unit.itemIndex < 0;
  ErrorList verdict;
  OnFrequencyUnitExit(unit, value, verdict);
  edge.unitRefused = verdict.Holds(kFrequencyUnitMessage);
  // Typing no unit sets the value to "0": the operator cleared the edge on purpose, so an
  // earlier complaint about its value is void.
  if (typed && unit.itemIndex == kNoUnit) edge.valueRefused = false;
  ListSharedMessages();
  CheckEdgeOrder(false);
}

void BandDetailsScreen::OnLowUnitExit() { UnitExit(cbLowFreqType, fLowFreqVal, m_low); }

void BandDetailsScreen::OnHighUnitExit() { UnitExit(cbHighFreqType, fHighFreqVal, m_high); }

void BandDetailsScreen::StoreEdge(const EditState& value, const ComboState& unit, double& val,
                                  uint8_t& type, int64_t& hz) const {
  const int code = UnitCode(unit);
  val = ParseReal(value.text).value_or(0.0);
  type = static_cast<uint8_t>(code);
  // "(None)" has the multiplier 0: such an edge is 0 Hz whatever its value.
  hz = ToBaseUnits(val, code);
}

void BandDetailsScreen::Save() {
  m_ctx.Log().Debug("Save");
  // Text typed into a unit box, or a field never left, is judged before anything is stored.
  if (cbLowFreqType.itemIndex < 0) OnLowUnitExit();
  if (cbHighFreqType.itemIndex < 0) OnHighUnitExit();
  CheckName();
  if (!WellFormedValue(fLowFreqVal.text)) m_low.valueRefused = true;
  if (!WellFormedValue(fHighFreqVal.text)) m_high.valueRefused = true;
  ListSharedMessages();
  CheckEdgeOrder(true);
  if (!m_errors.Empty()) return;

  RadioBandRec rec = m_buffer;
  rec.name = Entered(fName, kNameLength);
  rec.comments = Left(fComments.text, kCommentsLength);
  StoreEdge(fLowFreqVal, cbLowFreqType, rec.lowFreqVal, rec.lowFreqType, rec.lowFreqHz);
  StoreEdge(fHighFreqVal, cbHighFreqType, rec.highFreqVal, rec.highFreqType, rec.highFreqHz);
  rec.oldId = 0;
  if (m_ctx.Stores().Save(Instance::kMain, rec) < 0) {
    // The store has written why; the operator keeps the window and what was typed.
    m_host.Inform(caption,
                  m_ctx.Stores().FailureOr(
                      "The frequency band could not be saved; the stored bands are unchanged."));
    return;
  }
  m_buffer = rec;
  m_snapshot = rec;
  closeRequested = true;
}

void BandDetailsScreen::Back() {
  m_ctx.Log().Debug("Back");
  if (!ShownFields::MayDrop(m_host, m_shown.ChangedFrom(ShownNow()))) return;
  closeRequested = true;
}

void BandDetailsScreen::Reset() {
  m_ctx.Log().Debug("Reset");
  m_buffer = m_snapshot;
  Show();
}

}  // namespace dk
