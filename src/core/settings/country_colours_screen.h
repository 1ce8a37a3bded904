#pragma once
// Logic of the Custom Country Colour window (CountryColoursView): one definition of the country
// colour table in an edit buffer, its colour picked in the colour dialog, stored into the table on
// Save (or on Back, when the operator says yes). The table reaches "ColourDefs.txt" only through
// the Custom Colours screen's Save.

#include <cstdint>
#include <string>

#include "foundation/control_states.h"
#include "foundation/host.h"
#include "session/context.h"
#include "settings/colour_table.h"

namespace dk {

// The colour 0xRRGGBB as a colour definition: six upper-case hexadecimal digits in blue, green,
// red order (0xFF0000, pure red, gives "0000FF").
std::string ColourDefOfRgb(uint32_t rgb);

class CountryColoursScreen {
 public:
  static constexpr const char* kCaption = "Custom Country Colour";
  static constexpr const char* kTitle = "Country Colour Definition";
  static constexpr int kNameLength = 30;
  static constexpr const char* kBlack = "000000";
  static constexpr const char* kQuotaMessage = "Custom Colour records at maximum (255).";

  // ctx and host must outlive the screen.
  CountryColoursScreen(Context& ctx, Host& host);

  // What the list screen does before showing the window: def becomes the edit buffer and
  // entryNumber (from 1; 0 for a new definition) the entry it came from; Show follows.
  void Load(const ColourDefRec& def, int entryNumber);
  // Showing the window: clears the stored and changed flags, fills the fields from the buffer,
  // enables fCountry only for a definition without a name, colours the examples.
  void Show();

  // "Choose": the colour dialog preset to fColour; a confirmed colour replaces fColour.
  void Choose();
  // The name was typed or left: the changed flag follows the fields.
  void OnCountryExit();
  // "Save": stores the fields into the colour table (a new definition through the sorted
  // insert); the window stays open. A blank or already defined new name is refused with a
  // message and changes nothing.
  void Save();
  // "R": both fields again as in the buffer; nothing changed.
  void Reset();
  // "Back" and closing the window by other means: with changes, asks whether to store them first;
  // a refused store keeps the window open.
  void Back();
  void Close();

  const ColourDefRec& Buffer() const { return m_buffer; }
  // The entry (from 1) the buffer is stored in; 0 while a new definition is not stored yet.
  int EntryNumber() const { return m_entryNumber; }
  // The fields differ from the buffer. Save is enabled exactly while this holds.
  bool Changed() const { return m_changed; }
  // A definition was stored into the table during this opening.
  bool Stored() const { return m_stored; }

  std::string caption = kCaption;
  LabelState lTitle{kTitle};
  EditState fCountry;   // "Country Name:", 30 characters; enabled only for a new definition
  EditState fColour;    // "Colour:", read-only: the six digits
  ButtonState Button1;  // "Choose"
  ButtonState Button3;  // "Save"
  ButtonState Button4;  // "R"
  ButtonState Button2;  // "Back"
  LabelState Label4{"Example text"};
  LabelState Label5{"Example Text- Bold"};
  // The colour both examples are drawn in, 0xRRGGBB (black for a colour text that is not six
  // hexadecimal digits).
  uint32_t exampleRgb = 0;
  bool closeRequested = false;

 private:
  void NoteChange();
  void SetChanged(bool changed);
  void SetNameEditable(bool editable);
  // Stores the fields as Save does; false, with a message and nothing changed, when refused.
  bool Store();
  bool StoreNew(const ColourDefRec& def);
  void FinishClosing();

  Context& m_ctx;
  Host& m_host;
  ColourDefRec m_buffer;
  int m_entryNumber = 0;
  bool m_changed = false;
  bool m_stored = false;
};

}  // namespace dk
