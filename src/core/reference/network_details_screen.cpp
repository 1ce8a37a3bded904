#include "reference/network_details_screen.h"

#include "foundation/text_utils.h"

namespace dk {

namespace {
// Texts are cut to the field's capacity and lose spaces at either end, so that "CBC " and "CBC"
// can never be two different networks and the stored text is the one that was checked.
std::string Entered(const EditState& field, int capacity) {
  return Trim(Left(field.text, capacity));
}
}  // namespace

NetworkDetailsScreen::NetworkDetailsScreen(Context& ctx, Host& host) : m_ctx(ctx), m_host(host) {
  fAbbreviation.maxLength = kAbbreviationLength;
  fName.maxLength = kNameLength;
  m_errors.Govern(Button2);
  m_errors.ShowIn(mErrors);
}

void NetworkDetailsScreen::Load(const NetworkRec& rec, const std::string& newCaption) {
  m_buffer = rec;
  caption = newCaption;
  m_takeSnapshot = true;
  Activate();
}

void NetworkDetailsScreen::Activate() {
  if (m_takeSnapshot) {
    m_snapshot = m_buffer;
    m_changed = false;
    m_takeSnapshot = false;
  }
  closeRequested = false;
  FillFields();
  m_errors.Clear();
}

void NetworkDetailsScreen::FillFields() {
  fAbbreviation.text = m_buffer.abbreviation;
  fName.text = m_buffer.name;
}

bool NetworkDetailsScreen::AbbreviationTaken(const std::string& abbreviation) const {
  auto& networks = m_ctx.Stores().Networks();
  for (int32_t n = 1; n <= networks.SlotsUsed(); ++n) {
    const NetworkRec& other = networks.At(n);
    if (other.netId <= 0) continue;  // a deleted slot
    if (m_buffer.netId > 0 && other.netId == m_buffer.netId) continue;
    if (other.abbreviation == abbreviation) return true;
  }
  return false;
}

void NetworkDetailsScreen::CheckAbbreviation() {
  const std::string abbreviation = Entered(fAbbreviation, kAbbreviationLength);
  if (abbreviation.empty()) {
    m_errors.Post(kBlankAbbreviation);
    // A blank text cannot be a duplicate: only one complaint about it at a time.
    m_errors.Withdraw(kDuplicateAbbreviation);
    return;
  }
  m_errors.Withdraw(kBlankAbbreviation);
  if (AbbreviationTaken(abbreviation))
    m_errors.Post(kDuplicateAbbreviation);
  else
    m_errors.Withdraw(kDuplicateAbbreviation);
}

void NetworkDetailsScreen::CheckName() {
  if (Entered(fName, kNameLength).empty())
    m_errors.Post(kBlankName);
  else
    m_errors.Withdraw(kBlankName);
}

void NetworkDetailsScreen::NoteChange() {
  if (fAbbreviation.text != m_snapshot.abbreviation || fName.text != m_snapshot.name)
    m_changed = true;
}

void NetworkDetailsScreen::OnAbbreviationExit() {
  CheckAbbreviation();
  NoteChange();
}

void NetworkDetailsScreen::OnNameExit() {
  CheckName();
  NoteChange();
}

void NetworkDetailsScreen::Save() {
  m_ctx.Log().Debug("Save");
  CheckName();
  CheckAbbreviation();
  if (!Button2.enabled) {
    m_ctx.Log().Warning("Error!");
    return;
  }
  if (!m_errors.Empty()) return;
  NetworkRec rec = m_buffer;
  rec.name = Entered(fName, kNameLength);
  rec.abbreviation = Entered(fAbbreviation, kAbbreviationLength);
  rec.oldId = 0;
  if (m_ctx.Stores().Save(Instance::kMain, rec) < 0) {
    // The store has written why; the operator keeps the window and what was typed.
    m_host.Inform(caption,
                  m_ctx.Stores().FailureOr(
                      "The network could not be saved; the stored networks are unchanged."));
    return;
  }
  m_buffer = rec;
  m_snapshot = rec;
  Close();
}

void NetworkDetailsScreen::Back() {
  m_ctx.Log().Debug("Back");
  // Text typed into a field that was never left counts as a change too.
  NoteChange();
  if (m_changed && !m_host.AskYesNo("Abandon Changes?", "Abandon your changes?")) return;
  Close();
}

void NetworkDetailsScreen::Reset() {
  m_ctx.Log().Debug("Reset");
  m_buffer = m_snapshot;
  m_changed = false;
  FillFields();
  m_errors.Clear();
}

void NetworkDetailsScreen::Close() {
  m_changed = false;
  closeRequested = true;
}

}  // namespace dk
