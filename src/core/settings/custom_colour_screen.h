#pragma once
// Logic of the Custom Colours window (CustomColourView): the country colour table as a list with
// Add Country, Edit Def and Delete Def through the Custom Country Colour screen, Save to
// "ColourDefs.txt", and Back, which puts the backup copy taken at showing (or at the last Save)
// back when the operator does not save. Opened from the settings screen, which asks for a
// refresh: every station country without a definition then gets a black one.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/control_states.h"
#include "foundation/host.h"
#include "session/context.h"
#include "settings/colour_table.h"
#include "settings/country_colours_screen.h"

namespace dk {

class CustomColourScreen {
 public:
  static constexpr const char* kCaption = "Custom Colours";
  static constexpr const char* kTitle = "Custom International Colours";
  static constexpr const char* kExplanation =
      "The colours you pick here will be used in the data grid in the Main screen.";
  static constexpr const char* kRefreshNote =
      "This list  has been automatically updated from your records.";
  static constexpr const char* kFiller = "BlahBlahBlah...";

  // ctx, host and definition must outlive the screen; definition is loaded before it is shown.
  CustomColourScreen(Context& ctx, Host& host, CountryColoursScreen& definition);

  // What the settings screen does just before showing the window.
  void RequestRefresh() { m_refreshRequested = true; }
  bool RefreshRequested() const { return m_refreshRequested; }
  // Showing the window: the refresh when one was requested, then the backup copy of the table,
  // then Activate.
  void Show();
  // Fills the count label and the grid from the table, keeping the selected row where it can.
  void Activate();

  // "Add Country" (and the pop-up menu's "Add"): a new black definition through the definition
  // screen, or the Quota Reached notice when the table holds 255.
  void AddCountry();
  // "Edit Def" (and the pop-up menu's "Edit"): writes "Edit", then edits as a double-click does.
  void EditDef();
  // Double-click on the grid: the selected definition through the definition screen.
  void GridDoubleClick();
  // "Delete Def" (and the pop-up menu's "Delete"): asks, then removes the selected definition.
  void DeleteDef();
  // "Save": writes the table to "ColourDefs.txt" and takes it as the new backup copy.
  void Save();
  // "Back" and closing the window by other means: saves or puts the backup copy back.
  void Back();
  void Close();

  // The table differs from the backup copy.
  bool Changed() const;
  const ColourTable& Backup() const { return m_backup; }
  // The text colour of grid row (from 1), 0xRRGGBB; nullopt for the placeholder row.
  std::optional<uint32_t> RowColour(int row) const;

  std::string caption = kCaption;
  LabelState lTitle{kTitle};
  LabelState Label2{kExplanation};
  LabelState Label3{kRefreshNote};
  LabelState lNoCountries;
  // Columns "Country Name", "Colour Definition", "BlahBlahBlah", "BlahBlahBlah"; selectedRow
  // counts data rows from 1.
  GridState StringGrid1;
  ButtonState Button3;  // "Add Country"
  ButtonState Button2;  // "Edit Def"
  ButtonState Button4;  // "Delete Def"
  ButtonState Button5;  // "Save"
  ButtonState Button1;  // "Back"
  bool closeRequested = false;

 private:
  void Refresh();
  void ShowDefinition(const ColourDefRec& def, int entryNumber);
  void SelectName(const std::string& name);
  void FinishClosing();

  Context& m_ctx;
  Host& m_host;
  CountryColoursScreen& m_definition;
  ColourTable m_backup;
  bool m_refreshRequested = false;
};

}  // namespace dk
