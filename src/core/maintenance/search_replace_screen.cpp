#include "maintenance/search_replace_screen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/value_forms.h"
#include "session/backups.h"
#include "storage/record_keys.h"

namespace dk {

namespace {

using S = SearchReplaceScreen;

struct RowMembers {
  S::Row row;
  ComboState S::*search;
  ComboState S::*replace;
  ButtonState S::*button;
};
constexpr std::array<RowMembers, 4> kMembers = {{
    {S::Row::kNetworks, &S::ComboBox1, &S::ComboBox2, &S::Button1},
    {S::Row::kEquipment, &S::ComboBox3, &S::ComboBox4, &S::Button2},
    {S::Row::kEquipSets, &S::ComboBox5, &S::ComboBox6, &S::Button3},
    {S::Row::kLocations, &S::ComboBox7, &S::ComboBox8, &S::Button4},
}};

const RowMembers& MembersOf(S::Row row) {
  for (const auto& members : kMembers)
    if (members.row == row) return members;
  return kMembers.front();
}

// The eight slots of an equipment set: the link to an item and the copy of its name.
using SlotLink = std::pair<int32_t EquipSetRec::*, std::string EquipSetRec::*>;
constexpr std::array<SlotLink, 8> kSetSlots = {{
    {&EquipSetRec::receiverId, &EquipSetRec::receiver},
    {&EquipSetRec::antennaId, &EquipSetRec::antenna},
    {&EquipSetRec::preampId, &EquipSetRec::preamp},
    {&EquipSetRec::recorderId, &EquipSetRec::recorder},
    {&EquipSetRec::headphonesId, &EquipSetRec::headphones},
    {&EquipSetRec::rfAmpId, &EquipSetRec::rfAmp},
    {&EquipSetRec::filterId, &EquipSetRec::filter},
    {&EquipSetRec::otherId, &EquipSetRec::other},
}};

// The character that stands for id in a station list.
char ListChar(int32_t id) { return ListWithId({}, id).front(); }

// What the operator is told when the store refused a record part-way through a Submit.
std::string RefusalText(const Database& db, int saved, int total) {
  const std::string lead = db.LastFailure().empty() ? "A record could not be saved after "
                                                    : "The disk refused a write after ";
  return lead + std::to_string(saved) + " of " + std::to_string(total) +
         " records were replaced: " + db.FailureOr("its store refused it.") +
         " The records replaced so far are kept; the rest are unchanged.";
}

// A list that already names the replacement keeps that one mention; "(None)" names nothing, so
// the searched identifier just leaves the list.
std::string ListReplaced(const std::string& list, int32_t searchId, int32_t replaceId) {
  if (replaceId == 0 || ListHasId(list, replaceId)) return ListWithoutId(list, searchId);
  std::string out = list;
  std::replace(out.begin(), out.end(), ListChar(searchId), ListChar(replaceId));
  return out;
}

}  // namespace

const std::array<S::RowNames, 4>& SearchReplaceScreen::Rows() {
  static const std::array<RowNames, 4> rows = {{
      {Row::kNetworks, "Networks:", "lNetworks", "ComboBox1", "ComboBox2", "Button1"},
      {Row::kEquipment, "Equipment:", "lEquipment", "ComboBox3", "ComboBox4", "Button2"},
      {Row::kEquipSets, "Equipment Sets:", "lEquipSets", "ComboBox5", "ComboBox6", "Button3"},
      {Row::kLocations, "Locations:", "lLocations", "ComboBox7", "ComboBox8", "Button4"},
  }};
  return rows;
}

SearchReplaceScreen::SearchReplaceScreen(Context& ctx, Host& host) : m_ctx(ctx), m_host(host) {}

ComboState& SearchReplaceScreen::SearchBox(Row row) { return this->*MembersOf(row).search; }
ComboState& SearchReplaceScreen::ReplaceBox(Row row) { return this->*MembersOf(row).replace; }
ButtonState& SearchReplaceScreen::SubmitButton(Row row) { return this->*MembersOf(row).button; }

template <class Rec>
void SearchReplaceScreen::Fill(ComboState& search, ComboState& replace, std::string Rec::*shown) {
  EntityStore<Rec>& store = m_ctx.Stores().Of<Rec>();
  if (store.RecordCount() == 0) return;
  std::vector<std::string> items{std::string(kNoneText)};
  for (int32_t n = 1; n <= store.SlotsUsed(); ++n)
    if (StoreKind<Rec>::Id(store.At(n)) != 0) items.push_back(store.At(n).*shown);
  for (ComboState* box : {&search, &replace}) {
    box->items = items;
    box->itemIndex = -1;
    box->text.clear();
  }
}

// Entry k stands for the k-th live record in slot order. An entry past the live records (a box
// kept from an earlier showing after its kind was emptied) counts as "(None)".
template <class Rec>
SearchReplaceScreen::Side SearchReplaceScreen::Resolve(const ComboState& box,
                                                       std::string Rec::*text) {
  Side side{0, std::string(kNoneText)};
  if (box.itemIndex < 1) return side;
  EntityStore<Rec>& store = m_ctx.Stores().Of<Rec>();
  int k = 0;
  for (int32_t n = 1; n <= store.SlotsUsed(); ++n) {
    const Rec& r = store.At(n);
    if (StoreKind<Rec>::Id(r) != 0 && ++k == box.itemIndex) return {StoreKind<Rec>::Id(r), r.*text};
  }
  return side;
}

void SearchReplaceScreen::Activate() {
  closeRequested = false;
  Fill<NetworkRec>(ComboBox1, ComboBox2, &NetworkRec::name);
  Fill<EquipmentRec>(ComboBox3, ComboBox4, &EquipmentRec::name);
  Fill<EquipSetRec>(ComboBox5, ComboBox6, &EquipSetRec::name);
  Fill<LocationRec>(ComboBox7, ComboBox8, &LocationRec::name);
}

// Saving cuts every copied text to the capacity of the field that receives it.
template <class Rec, class Change>
void SearchReplaceScreen::ForEachLive(Change change) {
  Database& db = m_ctx.Stores();
  EntityStore<Rec>& store = db.Of<Rec>();
  for (int32_t n = 1; n <= store.SlotsUsed() && !m_walk.refused; ++n) {
    if (StoreKind<Rec>::Id(store.At(n)) == 0) continue;
    Rec copy = store.At(n);
    if (!change(copy)) continue;
    if (!m_walk.saving)
      ++m_walk.total;
    else if (db.Save(Instance::kMain, copy) < 0)
      m_walk.refused = true;
    else
      ++m_walk.saved;
  }
}

template <class Rec>
void SearchReplaceScreen::Relink(int32_t Rec::*link, std::string Rec::*copy, const Side& search,
                                 const Side& replace) {
  ForEachLive<Rec>([&](Rec& r) {
    if (r.*link != search.id) return false;
    r.*link = replace.id;
    r.*copy = replace.text;
    return true;
  });
}

// "(None)" on the replace side takes the searched identifier out of the lists too, so that no
// station keeps naming a location or set that its reports no longer name.
void SearchReplaceScreen::ReplaceInLists(std::string StationRec::*list, int32_t searchId,
                                         int32_t replaceId) {
  // No list names "(None)": the character of code 0 belongs to identifier 256 and its like.
  if (searchId == 0) return;
  // Identifiers 256 apart share one character: such a list already reads as the replacement.
  if (replaceId != 0 && ListChar(searchId) == ListChar(replaceId)) return;
  ForEachLive<StationRec>([&](StationRec& s) {
    if (!ListHasId(s.*list, searchId)) return false;
    s.*list = ListReplaced(s.*list, searchId, replaceId);
    return true;
  });
}

void SearchReplaceScreen::SubmitNetworks() {
  const Side search = Resolve(ComboBox1, &NetworkRec::abbreviation);
  const Side replace = Resolve(ComboBox2, &NetworkRec::abbreviation);
  Database& db = m_ctx.Stores();
  if (search.id == replace.id || db.Stations().RecordCount() == 0) return;
  ForEachLive<StationRec>([&](StationRec& s) {
    if (s.netId != search.id) return false;
    s.netId = replace.id;
    s.network = replace.text;
    return true;
  });
}

// With "(None)" searched, every empty slot of every set takes the replacement item.
void SearchReplaceScreen::SubmitEquipment() {
  const Side search = Resolve(ComboBox3, &EquipmentRec::name);
  const Side replace = Resolve(ComboBox4, &EquipmentRec::name);
  Database& db = m_ctx.Stores();
  if (search.id == replace.id || db.EquipSets().RecordCount() == 0) return;
  ForEachLive<EquipSetRec>([&](EquipSetRec& set) {
    bool any = false;
    for (const auto& [linkField, textField] : kSetSlots) {
      if (set.*linkField != search.id) continue;
      set.*linkField = replace.id;
      set.*textField = replace.text;
      any = true;
    }
    return any;
  });
}

void SearchReplaceScreen::SubmitEquipSets() {
  const Side search = Resolve(ComboBox5, &EquipSetRec::name);
  const Side replace = Resolve(ComboBox6, &EquipSetRec::name);
  if (search.id == replace.id || m_ctx.Stores().EquipSets().RecordCount() == 0) return;
  Relink(&ReceptionReportRec::equipSetId, &ReceptionReportRec::equipSet, search, replace);
  Relink(&LogEntryRec::equipSetId, &LogEntryRec::equipSet, search, replace);
  ReplaceInLists(&StationRec::equipSets, search.id, replace.id);
}

// A report's distance stays as it was measured from the location it was heard at.
void SearchReplaceScreen::SubmitLocations() {
  const Side search = Resolve(ComboBox7, &LocationRec::name);
  const Side replace = Resolve(ComboBox8, &LocationRec::name);
  if (search.id == replace.id || m_ctx.Stores().Locations().RecordCount() == 0) return;
  Relink(&ReceptionReportRec::locId, &ReceptionReportRec::location, search, replace);
  Relink(&LogEntryRec::locId, &LogEntryRec::location, search, replace);
  ReplaceInLists(&StationRec::locations, search.id, replace.id);
}

void SearchReplaceScreen::WalkRow(Row row) {
  switch (row) {
    case Row::kNetworks: return SubmitNetworks();
    case Row::kEquipment: return SubmitEquipment();
    case Row::kEquipSets: return SubmitEquipSets();
    case Row::kLocations: return SubmitLocations();
  }
}

// A refused save stops the saving there: what was replaced stays (each record whole), the rest
// stays as it was, and the dirty marker the failed write kept has the next start rebuild the
// indexes from what is on disk.
void SearchReplaceScreen::Submit(Row row) {
  const BackupOutcome backup = MakeBackup(m_ctx, "search and replace");
  if (!backup.ok) m_host.Inform(kCaption, backup.message);
  m_walk = {};
  WalkRow(row);
  m_walk.saving = true;
  WalkRow(row);
  if (m_walk.refused)
    m_host.Inform(kCaption, RefusalText(m_ctx.Stores(), m_walk.saved, m_walk.total));
}

void SearchReplaceScreen::Back() { closeRequested = true; }

}  // namespace dk
