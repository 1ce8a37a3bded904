#include "exchange/data_center_screen.h"

#include <system_error>
#include <tuple>

#include "exchange/listing_driver.h"
#include "foundation/text_file.h"
#include "foundation/text_utils.h"
#include "storage/database.h"
#include "storage/store_kinds.h"

namespace dk {
namespace {

constexpr size_t kNameIndex = 0;       // lIdxN.idx, esIdxN.idx
constexpr size_t kFrequencyIndex = 1;  // rbIdxF.idx: ascending low edge in hertz
constexpr const char* kSaveCaption = "Save As";

// The records of one kind in the order of its text index number which, as "name (#id)" entries
// after "(All)". The walk stops at the first result that is no record number, and at the
// index's own length, so that a damaged index cannot loop forever.
template <class Rec>
FilterListEntries Walk(Context& ctx, size_t which) {
  FilterListEntries list;
  list.entries.emplace_back(kAllEntry);
  EntityStore<Rec>& store = ctx.Stores().Of<Rec>();
  const std::vector<int>& handles = store.TextIndexes(Instance::kMain);
  if (which >= handles.size()) return list;
  LineIndex& index = ctx.Index();
  const int h = handles[which];
  int32_t steps = index.EntryCount(h);
  for (int rn = index.Idx_First(h); rn > 0 && steps-- > 0; rn = index.Idx_Skip(h, 1)) {
    if (rn > store.SlotsUsed()) continue;
    const Rec& rec = store.At(rn);
    if (StoreKind<Rec>::Id(rec) <= 0) continue;  // a deleted slot the index still names
    list.entries.push_back(FilterListEntry(rec.name, StoreKind<Rec>::Id(rec)));
    list.names.push_back(rec.name);
  }
  return list;
}

// The entry chosen in a filter list as the writers read it: empty for "(All)" or none.
std::string ChosenEntry(const ComboState& box) {
  const int i = box.itemIndex;
  if (i <= 0 || i >= static_cast<int>(box.items.size())) return {};
  return box.items[static_cast<size_t>(i)];
}

// The first name (the N-th giving entry N) holding text, or 0 (the "(All)" entry).
int FirstHolding(const std::vector<std::string>& names, const std::string& text) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
  return 0;
}

// The format and band lists: the first entry holding the typed text, else the first entry.
void ResolveByEntry(ComboState& box) {
  if (box.itemIndex >= 0 || box.items.empty()) return;
  int chosen = 0;
  if (!Trim(box.text).empty()) {
    for (size_t i = 0; i < box.items.size(); ++i) {
      if (box.items[i].find(box.text) != std::string::npos) {
        chosen = static_cast<int>(i);
        break;
      }
    }
  }
  box.Select(chosen);
}

bool Exists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

// "YYYY-MM-DD" with a month of 1-12 and a day its month has; nothing else is a typed date.
std::optional<CalendarDate> TypedDate(const std::string& text) {
  if (text.size() != 10 || text[4] != kDateSeparator || text[7] != kDateSeparator)
    return std::nullopt;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  const CalendarDate date{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
                          std::stoi(text.substr(8, 2))};
  if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return std::nullopt;
  return date;
}

std::string DateText(const CalendarDate& date) {
  return std::to_string(date.year) + kDateSeparator + TwoDigitText(date.month) + kDateSeparator +
         TwoDigitText(date.day);
}

}  // namespace

FilterListEntries FillFilterList(Context& ctx, FilterList list) {
  switch (list) {
    case FilterList::kLocations: return Walk<LocationRec>(ctx, kNameIndex);
    case FilterList::kEquipSets: return Walk<EquipSetRec>(ctx, kNameIndex);
    case FilterList::kBands: return Walk<RadioBandRec>(ctx, kFrequencyIndex);
  }
  return {};
}

std::string FilterListEntry(std::string_view name, int32_t id) {
  return std::string(name) + " (#" + std::to_string(id) + ")";
}

ListingChoices ExportListingChoices(const ExportChoice& choice, const Clock& clock) {
  ListingChoices choices;
  choices.condensed = choice.condensed;
  choices.locationEntry = choice.locationEntry;
  choices.equipSetEntry = choice.equipSetEntry;
  choices.bandEntry = choice.bandEntry;
  choices.startBound = StartBound(choice.startDate);
  choices.endBound = EndBound(choice.endDate);
  choices.exportStamp = ExportStamp(clock);
  return choices;
}

std::string ListingFileBytes(const Listing& listing) {
  return listing.content + std::string(listing.closingLineEnd ? kLineEnd : "");
}

bool WriteListingFile(const std::filesystem::path& file, const Listing& listing,
                      std::string* error) {
  // The listing and its closing line end, written as they stand: no copy of a large listing.
  return WriteFileAtomically(file, {listing.content, listing.closingLineEnd ? kLineEnd : ""},
                             error);
}

DataCenterScreen::DataCenterScreen(Context& ctx, Host& host) : m_ctx(ctx), m_host(host) {
  m_ctx.Log().Debug("Data Center module initializing...");
  for (ComboState* box : {&ComboBox1, &ComboBox2, &ComboBox4}) {
    box->items.assign(1, std::string(kAllEntry));
    box->Select(0);
  }
  ComboBox3.items.assign(kFormatNames.begin(), kFormatNames.end());
  Reset();
}

void DataCenterScreen::Activate() {
  Fill(ComboBox1, FilterList::kLocations, m_locationNames);
  Fill(ComboBox2, FilterList::kEquipSets, m_equipSetNames);
  std::vector<std::string> bandNames;
  Fill(ComboBox4, FilterList::kBands, bandNames);
  // Import and Search/Replace change many records at once; an installation offers them only
  // when its system properties say so.
  const bool offered = m_ctx.Properties().BooleanValue(kShowImportCenterProperty);
  Button3 = ButtonState{offered, offered};
  Button6 = ButtonState{offered, offered};
  closeRequested = false;
}

void DataCenterScreen::Fill(ComboState& box, FilterList list, std::vector<std::string>& names) {
  FilterListEntries filled = FillFilterList(m_ctx, list);
  box.items = std::move(filled.entries);
  names = std::move(filled.names);
  box.Select(0);
}

void DataCenterScreen::Reset() {
  for (ComboState* box : {&ComboBox1, &ComboBox2}) {
    box->itemIndex = -1;
    box->text = std::string(kAllEntry);
  }
  ComboBox3.Select(0);
  CheckBox1.checked = false;
  SelectKind(ListingKind::kStations);
}

void DataCenterScreen::SelectKind(ListingKind kind) {
  std::array<CheckState*, 8> radios = Radios();
  for (size_t i = 0; i < radios.size(); ++i) radios[i]->checked = kRadioKinds[i] == kind;
  KindChoice();
}

bool DataCenterScreen::TypeDate(DatePickerState& picker, const std::string& field,
                                const std::string& text) {
  const std::optional<CalendarDate> date = TypedDate(text);
  if (!date) {
    m_host.Inform(caption, field + ": \"" + text +
                               "\" is not a date. Type it as YYYY-MM-DD, for example 2024-03-05.");
    return false;
  }
  const auto key = [](const CalendarDate& d) { return std::tie(d.year, d.month, d.day); };
  if (key(*date) < key(picker.minimum) || key(*date) > key(picker.maximum)) {
    m_host.Inform(caption, field + ": " + text + " lies outside the dates this box takes (" +
                               DateText(picker.minimum) + " to " + DateText(picker.maximum) + ").");
    return false;
  }
  picker.date = date;
  return true;
}

void DataCenterScreen::KindChoice() {
  const ListingKind kind = ChosenKind();
  const bool dated = kind == ListingKind::kReceptionReports || kind == ListingKind::kLogEntries;
  const bool filtered = dated || kind == ListingKind::kStations;
  DateTimePicker1.enabled = DateTimePicker2.enabled = dated;
  ComboBox1.enabled = ComboBox2.enabled = ComboBox4.enabled = filtered;
}

void DataCenterScreen::OnComboBox1Exit() {
  ComboState& box = ComboBox1;
  if (box.itemIndex >= 0) return;
  const std::string upper = UpperAscii(box.text);
  if (Trim(box.text).empty() || upper == "A" || upper == "(ALL)" || upper == "ALL") {
    box.Select(0);
    return;
  }
  if (m_locationNames.empty()) return;
  const int chosen = FirstHolding(m_locationNames, box.text);
  box.Select(chosen);
  // The list then shows the location's own name rather than its entry.
  if (chosen > 0) box.text = m_locationNames[static_cast<size_t>(chosen - 1)];
}

void DataCenterScreen::OnComboBox2Exit() {
  ComboState& box = ComboBox2;
  if (box.itemIndex >= 0) return;
  const std::string upper = UpperAscii(box.text);
  // Only the chosen entry changes: the typed text stays in the list.
  if (Trim(box.text).empty() || upper == "A" || upper == "(NONE)" || upper == "NONE") {
    box.itemIndex = 0;
    return;
  }
  if (m_equipSetNames.empty()) return;
  box.itemIndex = FirstHolding(m_equipSetNames, box.text);
}

void DataCenterScreen::OnComboBox3Exit() { ResolveByEntry(ComboBox3); }

void DataCenterScreen::OnComboBox4Exit() { ResolveByEntry(ComboBox4); }

ListingKind DataCenterScreen::ChosenKind() const {
  const std::array<const CheckState*, 8> radios = Radios();
  for (size_t i = 0; i < radios.size(); ++i)
    if (radios[i]->checked) return kRadioKinds[i];
  return ListingKind::kStations;
}

std::optional<ListingFormat> DataCenterScreen::ChosenFormat() const {
  const int i = ComboBox3.itemIndex;
  if (i < 0 || i >= static_cast<int>(kFormats.size())) return std::nullopt;
  return kFormats[static_cast<size_t>(i)];
}

ExportChoice DataCenterScreen::Choice() const {
  ExportChoice choice;
  choice.kind = ChosenKind();
  choice.format = ChosenFormat().value_or(ListingFormat::kText);
  choice.condensed = CheckBox1.checked;
  choice.locationEntry = ChosenEntry(ComboBox1);
  choice.equipSetEntry = ChosenEntry(ComboBox2);
  choice.bandEntry = ChosenEntry(ComboBox4);
  choice.startDate = DateTimePicker1.date;
  choice.endDate = DateTimePicker2.date;
  return choice;
}

void DataCenterScreen::Submit() {
  ActivityLog& log = m_ctx.Log();
  log.Enter("Submit()");
  const ExportChoice choice = Choice();
  const ListingChoices choices = ExportListingChoices(choice, m_ctx.GetClock());
  exportStamp = choices.exportStamp;
  startBound = choices.startBound;
  endBound = choices.endBound;
  if (const std::string refusal = FormatRefusal(choice.kind, choice.format); !refusal.empty()) {
    m_host.Inform(caption, refusal + ".");
    log.Exit();
    return;
  }
  Listing listing;
  // A format list without a chosen entry has no writer: nothing is made.
  if (ChosenFormat()) {
    locationFilter = FilterIdOfEntry(choices.locationEntry);
    equipSetFilter = FilterIdOfEntry(choices.equipSetEntry);
    bandFilter = FilterIdOfEntry(choices.bandEntry);
    listing = MakeListing(m_ctx, choice.kind, choice.format, choices);
  }
  locationFilter = equipSetFilter = bandFilter = 0;
  if (listing.content.empty())
    m_host.Inform(caption, kNothingFound);
  else
    Save(listing);
  log.Exit();
}

void DataCenterScreen::Save(const Listing& listing) {
  std::string filter;
  // A CSV listing and a sheet share ".csv": the filter names the chosen format.
  for (size_t i = 0; i < kFormats.size(); ++i)
    if (ListingExtension(kFormats[i]) == listing.extension &&
        (!ChosenFormat() || *ChosenFormat() == kFormats[i]))
      filter = std::string(kFormatNames[i]) + " (*" + listing.extension + ")";
  const std::optional<std::string> chosen =
      m_host.ChooseSaveFile(kSaveCaption, ProposalFor(listing), filter);
  if (!chosen || chosen->empty()) return;
  m_lastChosen = InWorkingDir(*chosen).string();
  const std::filesystem::path file(m_lastChosen);
  if (!MayReplaceFile(m_host, file)) return;
  std::string error;
  if (WriteListingFile(file, listing, &error)) {
    // What the file could not hold is told once it is written, so the operator can mend it.
    std::string written = "The listing was written to " + m_lastChosen + ".";
    for (const std::string& note : listing.notes) written += "\n" + note;
    if (!listing.notes.empty()) m_host.Inform(caption, written);
    return;
  }
  m_ctx.Log().Warning("Data Center: " + m_lastChosen + " could not be written: " + error);
  m_host.Inform(caption, "The listing could not be written to " + m_lastChosen + " (" + error +
                             "); nothing else was changed.");
}

std::string DataCenterScreen::ProposalFor(const Listing& listing) const {
  // Before the first file is chosen, the proposal lies in the folder the program runs in.
  const std::string previous =
      m_lastChosen.empty() ? (m_ctx.WorkingDir() / "").string() : m_lastChosen;
  return ProposedFileName(previous, listing.baseName, listing.extension,
                          [](const std::string& path) { return Exists(path); });
}

std::filesystem::path DataCenterScreen::InWorkingDir(const std::string& path) const {
  const std::filesystem::path p(path);
  return p.is_relative() ? m_ctx.WorkingDir() / p : p;
}

void DataCenterScreen::Back() {
  m_ctx.Log().Debug("Back");
  closeRequested = true;
}

void DataCenterScreen::MaintainData() {
  m_ctx.Log().Debug("Delete Subsets");
  if (prepareMaintenance) prepareMaintenance();
  m_host.ShowModal(ScreenId::kMaintainDataset);
  // Emptied stores must not stay in the filter lists.
  Activate();
}

void DataCenterScreen::Import() {
  m_ctx.Log().Debug("Import");
  if (!prepareImport) return;
  prepareImport();
  m_host.ShowModal(ScreenId::kImportCenter);
  // Imported records belong in the filter lists at once.
  Activate();
}

void DataCenterScreen::SearchReplace() {
  m_ctx.Log().Debug("Search / Replace");
  if (!prepareSearchReplace) return;
  prepareSearchReplace();
  m_host.ShowModal(ScreenId::kSearchReplace);
  // Replacing can leave records unused; the lists show the stores as they are now.
  Activate();
}

std::array<CheckState*, 8> DataCenterScreen::Radios() {
  return {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4,
          &RadioButton5, &RadioButton6, &RadioButton7, &RadioButton8};
}

std::array<const CheckState*, 8> DataCenterScreen::Radios() const {
  return {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4,
          &RadioButton5, &RadioButton6, &RadioButton7, &RadioButton8};
}

}  // namespace dk
