#include "settings/country_colours_screen.h"

#include "catalogue/main_screen.h"
#include "foundation/text_utils.h"

namespace dk {

std::string ColourDefOfRgb(uint32_t rgb) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const uint32_t parts[] = {rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16 & 0xFF};  // blue, green, red
  std::string text;
  for (uint32_t part : parts) {
    text += kDigits[part >> 4];
    text += kDigits[part & 0xF];
  }
  return text;
}

CountryColoursScreen::CountryColoursScreen(Context& ctx, Host& host) : m_ctx(ctx), m_host(host) {
  fCountry.maxLength = kNameLength;
  fColour.maxLength = static_cast<int>(ColourTable::kTextCapacity);
  m_buffer.colourDef = kBlack;
}

void CountryColoursScreen::Load(const ColourDefRec& def, int entryNumber) {
  m_buffer = def;
  m_entryNumber = entryNumber;
  Show();
}

void CountryColoursScreen::Show() {
  closeRequested = false;
  m_stored = false;
  fCountry.text = m_buffer.countryName;
  fColour.text = m_buffer.colourDef;
  SetNameEditable(m_buffer.countryName.empty());
  exampleRgb = RgbOfColourDef(fColour.text);
  SetChanged(false);
}

void CountryColoursScreen::SetNameEditable(bool editable) {
  fCountry.enabled = editable;
  // A stored name is shown whole, even one longer than can be typed (a file edited by hand).
  fCountry.maxLength = editable ? kNameLength : static_cast<int>(ColourTable::kTextCapacity);
}

void CountryColoursScreen::SetChanged(bool changed) {
  m_changed = changed;
  Button3.enabled = changed;
}

void CountryColoursScreen::NoteChange() {
  // Choosing the stored colour again, or typing the old name back, leaves nothing to save.
  const bool renamed = fCountry.enabled && fCountry.text != m_buffer.countryName;
  SetChanged(renamed || fColour.text != m_buffer.colourDef);
}

void CountryColoursScreen::Choose() {
  m_ctx.Log().Debug("Choose");
  const std::optional<uint32_t> chosen = m_host.ChooseColour(RgbOfColourDef(fColour.text));
  if (!chosen) return;
  fColour.text = ColourDefOfRgb(*chosen);
  exampleRgb = *chosen & 0xFFFFFF;
  NoteChange();
}

void CountryColoursScreen::OnCountryExit() { NoteChange(); }

bool CountryColoursScreen::StoreNew(const ColourDefRec& def) {
  if (def.countryName.empty()) {
    m_host.Inform(caption, "Please enter a country name before saving its colour.");
    return false;
  }
  ColourTable& table = m_ctx.Colours();
  switch (table.SortedInsert(def)) {
    case ColourTable::InsertResult::kDuplicate:
      m_host.Inform(caption, "The country " + def.countryName +
                                 " already has a colour definition; it was left unchanged.");
      return false;
    case ColourTable::InsertResult::kFull: m_host.ShowQuotaNotice(kQuotaMessage); return false;
    case ColourTable::InsertResult::kInserted: break;
  }
  return true;
}

bool CountryColoursScreen::Store() {
  ColourDefRec def;
  // A new name loses stray spaces, which would keep it from ever matching a station's country;
  // a stored name is kept byte for byte so that it still names its own entry.
  def.countryName = fCountry.enabled ? Trim(fCountry.text) : m_buffer.countryName;
  def.colourDef = fColour.text;
  if (m_entryNumber == 0) {
    if (!StoreNew(def)) return false;
  } else if (!m_ctx.Colours().Replace(static_cast<size_t>(m_entryNumber - 1), def)) {
    m_host.Inform(caption, "The colour definition could not be stored; the list is unchanged.");
    return false;
  }
  // The entry is found again by its name: a new definition has just got one, and a renamed
  // one has moved to its place in name order. Later saves in this opening then change it
  // instead of inserting it again, which the sorted insert would refuse as a name present.
  const ColourTable& table = m_ctx.Colours();
  for (size_t i = 0; i < table.Count(); ++i)
    if (table.At(i).countryName == def.countryName) m_entryNumber = static_cast<int>(i) + 1;
  m_buffer = table.At(static_cast<size_t>(m_entryNumber - 1));
  fCountry.text = m_buffer.countryName;
  SetNameEditable(false);
  m_stored = true;
  SetChanged(false);
  return true;
}

void CountryColoursScreen::Save() {
  m_ctx.Log().Debug("Save");
  NoteChange();
  if (!m_changed) return;
  Store();
}

void CountryColoursScreen::Reset() {
  m_ctx.Log().Debug("Reset");
  fColour.text = m_buffer.colourDef;
  // The name goes back too, so that a reset leaves nothing unsaved behind a disabled Save.
  fCountry.text = m_buffer.countryName;
  exampleRgb = RgbOfColourDef(fColour.text);
  SetChanged(false);
}

void CountryColoursScreen::FinishClosing() {
  NoteChange();
  if (m_changed && m_host.AskYesNo("Save Changes?", "Save your changes?") && !Store()) return;
  SetChanged(false);
  closeRequested = true;
}

void CountryColoursScreen::Back() {
  m_ctx.Log().Debug("Back");
  FinishClosing();
}

void CountryColoursScreen::Close() {
  m_ctx.Log().Debug("Close");
  FinishClosing();
}

}  // namespace dk
