/*
 * Edits the shared colour table in place while m_backup holds the state to return to. Show takes
 * that copy after a refresh from the station records, if one was requested; edits then act on the
 * live table, and Save moves the copy forward. Both ways of leaving run FinishClosing, which asks
 * about differences and then assigns the copy back. Grid rows follow the table's order, row n
 * being entry n - 1, so Activate must run after a change to keep the two in step.
 */
#include "settings/custom_colour_screen.h"

#include <algorithm>

#include "catalogue/main_screen.h"

namespace dk {

namespace {
// The text without spaces and control characters at either end.
std::string TrimBlanks(const std::string& text) {
  // Without the cast, bytes above 127 would be negative where char is signed, and letters outside
  // ASCII would count as blanks.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  // base() turns the reverse position into one past the last kept character: " UK " gives first 1
  // and last 3, hence "UK". For blanks only, first is the end and last the beginning, so the test
  // below yields an empty string.
  const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}
}  // namespace

CustomColourScreen::CustomColourScreen(Context& ctx, Host& host, CountryColoursScreen& definition)
    : m_ctx(ctx), m_host(host), m_definition(definition) {
  StringGrid1.headers = {"Country Name", "Colour Definition", "BlahBlahBlah", "BlahBlahBlah"};
}

void CustomColourScreen::Show() {
  closeRequested = false;
  // One request serves one showing: the flag is cleared here, so a later Show without a new
  // request leaves the table as it is.
  if (m_refreshRequested) {
    Refresh();
    m_refreshRequested = false;
  }
  // The refresh's additions belong to the backup copy: Back keeps them in memory.
  m_backup = m_ctx.Colours();
  Activate();
}

void CustomColourScreen::Refresh() {
  ColourTable& table = m_ctx.Colours();
  auto& stations = m_ctx.Stores().Stations();
  std::string leftOut;
  for (int32_t n = 1; n <= stations.SlotsUsed(); ++n) {
    const StationRec& station = stations.At(n);
    if (station.stationId == 0) continue;  // a deleted slot
    // A country of blanks only would become a definition nobody can recognise in the list.
    const std::string country = TrimBlanks(station.country);
    if (country.empty() || table.Lookup(country) != kColourNotFound) continue;
    // A full table does not end the loop, but only the first refused country is kept, so there is
    // one warning and one notice however many are refused. The name cannot be empty here, so an
    // empty leftOut means that nothing was refused.
    if (table.SortedInsert({station.country, CountryColoursScreen::kBlack}) ==
            ColourTable::InsertResult::kFull &&
        leftOut.empty())
      leftOut = station.country;
  }
  if (leftOut.empty()) return;
  m_ctx.Log().Warning("Custom colours full: the country " + leftOut +
                      " and any later ones without a definition were not added.");
  m_host.ShowQuotaNotice(CountryColoursScreen::kQuotaMessage);
}

void CustomColourScreen::Activate() {
  const ColourTable& table = m_ctx.Colours();
  lNoCountries.caption = std::to_string(table.Count()) + " countries defined.";
  StringGrid1.rows.clear();
  if (table.Count() == 0) {
    StringGrid1.rows.push_back({"(No", "Countries", "Defined)", ""});
    // Row -1 fails the range checks in the edit and delete methods, so the placeholder row can
    // never be taken for an entry.
    StringGrid1.selectedRow = -1;
    return;
  }
  for (const ColourDefRec& def : table.Entries())
    StringGrid1.rows.push_back({def.countryName, def.colourDef, kFiller, kFiller});
  // After deleting row 5 of 5, the selection moves to row 4; a -1 left by the placeholder becomes
  // 1. std::clamp needs an upper bound of at least 1, which the return for an empty table ensures.
  StringGrid1.selectedRow = std::clamp(StringGrid1.selectedRow, 1, static_cast<int>(table.Count()));
}

std::optional<uint32_t> CustomColourScreen::RowColour(int row) const {
  const ColourTable& table = m_ctx.Colours();
  if (row < 1 || row > static_cast<int>(table.Count())) return std::nullopt;
  return RgbOfColourDef(table.At(static_cast<size_t>(row - 1)).colourDef);
}

// No flag is kept: comparing the tables each time means that code changing an entry need not
// report it.
bool CustomColourScreen::Changed() const { return !(m_ctx.Colours() == m_backup); }

void CustomColourScreen::SelectName(const std::string& name) {
  const ColourTable& table = m_ctx.Colours();
  for (size_t i = 0; i < table.Count(); ++i)
    if (table.At(i).countryName == name) StringGrid1.selectedRow = static_cast<int>(i) + 1;
}

// An entryNumber of 0 stands for a new definition, and existing ones count from 1. Activate comes
// before SelectName because it rebuilds the rows and clamps the old selection, which SelectName
// then replaces.
void CustomColourScreen::ShowDefinition(const ColourDefRec& def, int entryNumber) {
  m_definition.Load(def, entryNumber);
  m_host.ShowModal(ScreenId::kCustomCountryColour);
  Activate();
  // A definition stored there becomes the selected row, wherever its name put it.
  if (m_definition.Stored()) SelectName(m_definition.Buffer().countryName);
}

void CustomColourScreen::AddCountry() {
  // Checked before the definition screen opens, so that the operator does not fill in an entry the
  // table has no room for.
  if (m_ctx.Colours().IsFull()) {
    m_host.ShowQuotaNotice(CountryColoursScreen::kQuotaMessage);
    Activate();
    return;
  }
  m_ctx.Log().Debug("Add");
  ShowDefinition({"", CountryColoursScreen::kBlack}, 0);
}

void CustomColourScreen::EditDef() {
  m_ctx.Log().Debug("Edit");
  GridDoubleClick();
}

void CustomColourScreen::GridDoubleClick() {
  const ColourTable& table = m_ctx.Colours();
  if (table.Count() == 0) return;
  m_ctx.Log().Debug("Edit through DClick");
  const int row = StringGrid1.selectedRow;
  if (row < 1 || row > static_cast<int>(table.Count())) return;
  ShowDefinition(table.At(static_cast<size_t>(row - 1)), row);
}

void CustomColourScreen::DeleteDef() {
  ColourTable& table = m_ctx.Colours();
  if (table.Count() == 0) return;
  m_ctx.Log().Debug("Delete");
  const int row = StringGrid1.selectedRow;
  if (row < 1 || row > static_cast<int>(table.Count())) return;
  if (!m_host.AskYesNo("Delete?",
                       "Are you sure you wish to delete this custom country definition?"))
    return;
  // Only the table in memory changes; until a Save, declining to save on the way out brings the
  // entry back.
  table.Remove(static_cast<size_t>(row - 1));
  Activate();
}

void CustomColourScreen::Save() {
  m_ctx.Log().Debug("Save");
  // On failure m_backup stays behind, so Changed still reports the edits.
  if (m_ctx.Colours().Save(m_ctx.DataDir(), m_ctx.Log()) != kColourOk) {
    // The table keeps the changes for this run; the file keeps what it had.
    m_host.Inform(caption,
                  "The colour definitions could not be written to ColourDefs.txt; the file keeps "
                  "its previous content and your changes stay in use until the program closes.");
    return;
  }
  m_backup = m_ctx.Colours();
  Activate();
}

void CustomColourScreen::FinishClosing() {
  if (Changed()) {
    if (m_host.AskYesNo("Save Changes?", "Do you wish to save your changes?")) {
      // A failed Save has said so; the changes then stay in memory rather than being lost too.
      Save();
      // Repeats what a successful Save did, but is needed after a failed one, which returns before
      // taking the copy. Without it the assignment below would throw the edits away.
      m_backup = m_ctx.Colours();
    }
  }
  // Discards the edits when the operator declined to save; otherwise both sides are already equal
  // and nothing changes.
  m_ctx.Colours() = m_backup;
  closeRequested = true;
}

void CustomColourScreen::Back() {
  m_ctx.Log().Debug("Back");
  FinishClosing();
}

void CustomColourScreen::Close() {
  m_ctx.Log().Debug("Close");
  FinishClosing();
}

}  // namespace dk
