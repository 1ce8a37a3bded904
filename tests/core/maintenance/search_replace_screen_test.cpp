// The Search/Replace screen: the boxes it fills, and what each row's Submit rewrites and saves
// (and what it leaves unsaved) in the stations, equipment sets, reception reports and log entries;
// a disk that refuses a write part-way stops it, and the operator is told how far it got.

#include "maintenance/search_replace_screen.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

#include "fake_host.h"
#include "faulty_disk.h"
#include "storage/store_check.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A text that the tests do not save themselves, so finding it in a data file means that the whole
// record was written after the poke.
constexpr const char* kPoked = "(poked)";

// The tests drive the screen as an operator would, through its boxes and Submit, and then read the
// records back from the stores. To see whether an untouched record was written needlessly, they
// mark it in memory with Poke and look for the mark in the file with Saved.
class SearchReplaceTest : public StoreFixture {
 protected:
  // The base class must run first, because the screen is given the context that it sets up. For
  // the same reason a test that restarts the stores needs a new screen before it uses one again.
  void SetUp() override {
    StoreFixture::SetUp();
    screen = std::make_unique<SearchReplaceScreen>(*ctx, host);
  }

  // The operator picks the entry that reads text (after Activate).
  static void Choose(ComboState& box, const std::string& text) {
    // The first entry with this text is taken, so records that a test chooses by name need
    // different names.
    for (size_t i = 0; i < box.items.size(); ++i)
      if (box.items[i] == text) return box.Select(static_cast<int>(i));
    // This marks the test as failed but does not stop it: the box keeps its former choice and the
    // caller goes on.
    ADD_FAILURE() << "no entry \"" << text << "\"";
  }
  // One complete replacement as the operator makes it. Choose both entries only after Activate,
  // which refills the boxes and clears their choices; the stores are checked after every Submit.
  void Replace(SearchReplaceScreen::Row row, const std::string& search,
               const std::string& replace) {
    screen->Activate();
    Choose(screen->SearchBox(row), search);
    Choose(screen->ReplaceBox(row), replace);
    screen->Submit(row);
    EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
  }

  // The locations and sets are passed as ready-made lists, usually built with List. The identifier
  // returned is the one that Save put into the record.
  int32_t AddStationWith(int64_t hz, const std::string& call, int32_t netId = 0,
                         const std::string& locations = "", const std::string& sets = "") {
    StationRec s = MakeStation(hz, call);
    s.netId = netId;
    // A station keeps the abbreviation of its network beside the identifier, not the full name;
    // the tests therefore expect "BETA" and not "Beta Radio".
    if (netId) s.network = Stored<NetworkRec>(netId).abbreviation;
    s.locations = locations;
    s.equipSets = sets;
    EXPECT_GT(db().Save(Instance::kMain, s), 0);
    return s.stationId;
  }
  // The set is taken by value because Save writes the new identifier into it; the caller's record
  // stays as it was.
  int32_t AddSetWith(EquipSetRec set) {
    EXPECT_GT(db().Save(Instance::kMain, set), 0);
    return set.equipSetId;
  }
  // Each identifier is made into a list of its own and then appended, so order and repeats
  // survive: List({l, m, l}) names l twice.
  static std::string List(std::initializer_list<int32_t> ids) {
    std::string list;
    for (int32_t id : ids) list += ListWithId("", id);
    return list;
  }

  // Changes a table entry without writing it, so that the file shows whether a Submit saved it.
  template <class Rec>
  void Poke(int32_t id, std::string Rec::*field) {
    // Needs a live record, since it looks up the slot by identifier. Choose a field that the
    // replacement itself does not write, such as the slogans of a station, or the mark would be
    // lost.
    db().Of<Rec>().At(db().Of<Rec>().Find(id)).*field = kPoked;
  }
  template <class Rec>
  bool Saved(int32_t id, std::string Rec::*field) {
    // The slot comes from the table but the record from the file, where the mark can be only if
    // the record was saved after Poke.
    const int rn = db().Of<Rec>().Find(id);
    return db().Of<Rec>().File(Instance::kMain).ReadRecord(rn).*field == kPoked;
  }

  FakeHost host;
  std::unique_ptr<SearchReplaceScreen> screen;
};

using Row = SearchReplaceScreen::Row;

// The boxes start with leftovers on purpose: an old location list, an earlier choice and a set
// close flag. Activate has to clear the choice and the flag but leave the location list alone.
TEST_F(SearchReplaceTest, ShowFillsTheBoxesOfKindsWithRecordsWithLiveRecordsInSlotOrder) {
  AddNetwork("Zeta Radio", "ZR");
  const int32_t gone = AddNetwork("Gone Radio", "GR");
  AddNetwork("Alpha Radio", "AR");
  ASSERT_EQ(db().Delete<NetworkRec>(gone), 0);
  screen->ComboBox7 = ComboState{{"(None)", "Old Place"}, 1, "Old Place"};
  screen->ComboBox1.Select(2);
  screen->closeRequested = true;

  screen->Activate();

  // Zeta stands before Alpha because the entries follow the slots and not the alphabet. The blank
  // slot between them gets no entry.
  for (const ComboState* box : {&screen->ComboBox1, &screen->ComboBox2}) {
    EXPECT_THAT(box->items, ElementsAre("(None)", "Zeta Radio", "Alpha Radio"));
    EXPECT_EQ(box->itemIndex, -1);
    EXPECT_EQ(box->text, "");
  }
  // No location is stored: the location boxes keep what they held.
  EXPECT_THAT(screen->ComboBox7.items, ElementsAre("(None)", "Old Place"));
  EXPECT_EQ(screen->ComboBox7.itemIndex, 1);
  // A box that was empty and has no records to show stays empty; it does not even get "(None)".
  EXPECT_THAT(screen->ComboBox3.items, IsEmpty());
  EXPECT_FALSE(screen->closeRequested);
  EXPECT_TRUE(host.questions.empty());
}

// The stations cover each case: two linked to the searched network, one to another network, one to
// none, and a deleted one that was linked to it.
TEST_F(SearchReplaceTest, NetworkReplacedByAnotherOnlyInItsStations) {
  const int32_t a = AddNetwork("Alpha Radio", "ALPHA");
  const int32_t gone = AddNetwork("Gone Radio", "GONE");
  const int32_t b = AddNetwork("Beta Radio", "BETA");
  const int32_t c = AddNetwork("Gamma Radio", "GAMMA");
  ASSERT_EQ(db().Delete<NetworkRec>(gone), 0);
  const int32_t s1 = AddStationWith(1010000, "WINS", a);
  const int32_t s2 = AddStationWith(880000, "WCBS", a);
  const int32_t s3 = AddStationWith(770000, "WABC", c);
  const int32_t s4 = AddStationWith(660000, "WFAN");
  const int32_t deleted = AddStationWith(710000, "WOR", a);
  // The slot is looked up before the deletion, while the identifier still leads to it.
  const int32_t deletedSlot = db().Stations().Find(deleted);
  ASSERT_EQ(db().Delete<StationRec>(deleted), 0);
  // WINS is the control: its mark must reach the file, which shows that the method works. The
  // marks on the other two must not.
  Poke(s1, &StationRec::slogans);
  Poke(s3, &StationRec::slogans);
  Poke(s4, &StationRec::slogans);

  // Beta is entry 2: the deleted network has no entry.
  Replace(Row::kNetworks, "Alpha Radio", "Beta Radio");

  for (int32_t id : {s1, s2}) {
    EXPECT_EQ(Stored<StationRec>(id).netId, b);
    EXPECT_EQ(Stored<StationRec>(id).network, "BETA");
  }
  EXPECT_TRUE(Saved(s1, &StationRec::slogans));
  EXPECT_FALSE(Saved(s3, &StationRec::slogans));
  EXPECT_FALSE(Saved(s4, &StationRec::slogans));
  EXPECT_EQ(Stored<StationRec>(s3).netId, c);
  // The deleted station is neither written back nor stored again.
  EXPECT_EQ(db().Stations().RecordCount(), 4);
  EXPECT_EQ(db().Stations().SlotsUsed(), 5);
  // Read directly from the file: a deleted slot has identifier 0 but still holds its old network
  // link. Going by the link alone would therefore match it, so the identifier has to be checked
  // too.
  const StationRec slot = db().Stations().File(Instance::kMain).ReadRecord(deletedSlot);
  EXPECT_EQ(slot.stationId, 0);
  EXPECT_EQ(slot.netId, a);

  // After the restart the record comes from the files, so the new abbreviation was stored and not
  // merely kept in memory.
  Restart();
  EXPECT_EQ(Stored<StationRec>(s1).network, "BETA");
}

TEST_F(SearchReplaceTest, NetworkReplacedByNoneAndNoneReplacedByNetwork) {
  const int32_t a = AddNetwork("Alpha Radio", "ALPHA");
  const int32_t b = AddNetwork("Beta Radio", "BETA");
  const int32_t s1 = AddStationWith(1010000, "WINS", a);
  const int32_t s2 = AddStationWith(880000, "WCBS", b);
  const int32_t s3 = AddStationWith(770000, "WABC");

  // This also prepares the second replacement: WINS loses its network here and so becomes one of
  // the two stations that a search for "(None)" should find.
  Replace(Row::kNetworks, "Alpha Radio", "(None)");
  EXPECT_EQ(Stored<StationRec>(s1).netId, 0);
  // An empty link is stored as identifier 0 together with the text "(None)", not with a blank
  // text.
  EXPECT_EQ(Stored<StationRec>(s1).network, "(None)");

  // Now both stations without a network join Beta.
  Replace(Row::kNetworks, "(None)", "Beta Radio");
  for (int32_t id : {s1, s2, s3}) {
    EXPECT_EQ(Stored<StationRec>(id).netId, b);
    EXPECT_EQ(Stored<StationRec>(id).network, "BETA");
  }
}

// One set links the same receiver twice, as receiver and as other item. Stopping at the first
// match would leave the second link behind.
TEST_F(SearchReplaceTest, EquipmentItemReplacedInEverySlotThatLinksIt) {
  const int32_t x = AddEquipment("Drake R8");
  const int32_t y = AddEquipment("Loop antenna");
  EquipSetRec both;
  both.name = "Home set";
  both.receiverId = x;
  both.receiver = "Drake R8";
  both.otherId = x;
  both.other = "Drake R8";
  both.antennaId = y;
  both.antenna = "Loop antenna";
  const int32_t withX = AddSetWith(both);
  const int32_t withoutX = AddSet("Car set", y, "Loop antenna");
  Poke(withoutX, &EquipSetRec::filter);

  Replace(Row::kEquipment, "Drake R8", "(None)");

  const EquipSetRec set = Stored<EquipSetRec>(withX);
  EXPECT_EQ(set.receiverId, 0);
  EXPECT_EQ(set.receiver, "(None)");
  EXPECT_EQ(set.otherId, 0);
  EXPECT_EQ(set.other, "(None)");
  // The antenna is linked to a different item, so both its identifier and its name have to survive
  // the save.
  EXPECT_EQ(set.antennaId, y);
  EXPECT_EQ(set.antenna, "Loop antenna");
  EXPECT_FALSE(Saved(withoutX, &EquipSetRec::filter));
}

TEST_F(SearchReplaceTest, NoneSearchedFillsEveryEmptySlotWithTheItem) {
  const int32_t x = AddEquipment("Drake R8");
  const int32_t y = AddEquipment("Loop antenna");
  // Only the receiver is linked, which leaves seven of the eight links empty for the replacement
  // to fill.
  const int32_t id = AddSet("Home set", x, "Drake R8");

  Replace(Row::kEquipment, "(None)", "Loop antenna");

  const EquipSetRec set = Stored<EquipSetRec>(id);
  EXPECT_EQ(set.receiverId, x);
  EXPECT_EQ(set.receiver, "Drake R8");
  // Identifiers and names are checked separately, since each link keeps both and they have to
  // agree.
  for (int32_t link : {set.antennaId, set.preampId, set.recorderId, set.headphonesId, set.rfAmpId,
                       set.filterId, set.otherId})
    EXPECT_EQ(link, y);
  for (const std::string& text :
       {set.antenna, set.preamp, set.recorder, set.headphones, set.rfAmp, set.filter, set.other})
    EXPECT_EQ(text, "Loop antenna");
}

TEST_F(SearchReplaceTest, LocationReplacedInReportsLogEntriesAndStationLists) {
  const int32_t l = AddLocation("Lakeside");
  const int32_t m = AddLocation("Mountain top");
  const int32_t other = AddLocation("Office");
  // This list already names the replacement, so the searched location is dropped rather than
  // turned into a second m: {l, m} becomes {m}.
  const int32_t both = AddStationWith(1010000, "WINS", 0, List({l, m}));
  // Here m is missing, so each l becomes m where it stands and the repeat remains: {other, l, m +
  // 100, l} becomes {other, m, m + 100, m}.
  const int32_t onlyL = AddStationWith(880000, "WCBS", 0, List({other, l, m + 100, l}));
  const int32_t withoutL = AddStationWith(770000, "WABC", 0, List({other, m}));
  const int32_t r1 = AddReport(both, "2026-01-02 03:04:05", l);
  const int32_t r2 = AddReport(onlyL, "2026-01-03 03:04:05", other);
  // A deleted report that still holds the searched location in its slot, to show that blank slots
  // are passed over.
  const int32_t gone = AddReport(onlyL, "2026-01-04 03:04:05", l);
  const int32_t goneSlot = db().Reports().Find(gone);
  ASSERT_EQ(db().Delete<ReceptionReportRec>(gone), 0);
  const int32_t e1 = AddLogEntry("2026-01-02 03:04:05", l);
  ReceptionReportRec measured = Stored<ReceptionReportRec>(r1);
  // A distance saved by hand; it has to come through the change of location as it is.
  measured.distance = 1234;
  ASSERT_EQ(db().Save(Instance::kMain, measured), 0);
  Poke(withoutL, &StationRec::slogans);
  Poke(r2, &ReceptionReportRec::activityReport);

  Replace(Row::kLocations, "Lakeside", "Mountain top");

  EXPECT_EQ(Stored<StationRec>(both).locations, List({m}));
  EXPECT_EQ(Stored<StationRec>(onlyL).locations, List({other, m, m + 100, m}));
  EXPECT_FALSE(Saved(withoutL, &StationRec::slogans));
  const ReceptionReportRec report = Stored<ReceptionReportRec>(r1);
  EXPECT_EQ(report.locId, m);
  EXPECT_EQ(report.location, "Mountain top");
  EXPECT_EQ(report.distance, 1234);
  // The report made at the Office does not match, so its mark may not reach the file.
  EXPECT_FALSE(Saved(r2, &ReceptionReportRec::activityReport));
  EXPECT_EQ(Stored<LogEntryRec>(e1).locId, m);
  EXPECT_EQ(Stored<LogEntryRec>(e1).location, "Mountain top");
  EXPECT_EQ(db().Reports().RecordCount(), 2);
  EXPECT_EQ(db().Reports().SlotsUsed(), 3);
  // Three reports were added and one deleted. Its slot still names the old location, so the
  // replacement did not rewrite it.
  EXPECT_EQ(db().Reports().File(Instance::kMain).ReadRecord(goneSlot).locId, l);
}

// Our choice for "(None)" as the replacement: the stations' lists lose the searched location or
// set too (every occurrence), so that no list names what the reports no longer name.
TEST_F(SearchReplaceTest, ReplacedByNoneLeavesTheStationListsToo) {
  const int32_t l = AddLocation("Lakeside");
  const int32_t m = AddLocation("Mountain top");
  const int32_t s = AddSet("Home set");
  const int32_t t = AddSet("Car set");
  // The location is listed twice and both must go, giving {m}. The set stands last in its list, so
  // removal is tried at the end as well.
  const int32_t st1 = AddStationWith(1010000, "WINS", 0, List({l, m, l}), List({t, s}));
  const int32_t st2 = AddStationWith(880000, "WCBS", 0, List({m}), List({t}));
  const int32_t r1 = AddReport(st1, "2026-01-02 03:04:05", l, s);
  const int32_t e1 = AddLogEntry("2026-01-02 03:04:05", l, s);
  Poke(st2, &StationRec::slogans);

  // Two Submits change the same report, log entry and station one after the other. The second has
  // to keep what the first wrote, so both links are checked at the end.
  Replace(Row::kLocations, "Lakeside", "(None)");
  Replace(Row::kEquipSets, "Home set", "(None)");

  EXPECT_EQ(Stored<StationRec>(st1).locations, List({m}));
  EXPECT_EQ(Stored<StationRec>(st1).equipSets, List({t}));
  // The second station lists neither searched record, so neither of the two Submits may save it.
  EXPECT_FALSE(Saved(st2, &StationRec::slogans));
  const ReceptionReportRec report = Stored<ReceptionReportRec>(r1);
  EXPECT_EQ(report.locId, 0);
  EXPECT_EQ(report.location, "(None)");
  EXPECT_EQ(report.equipSetId, 0);
  EXPECT_EQ(report.equipSet, "(None)");
  const LogEntryRec entry = Stored<LogEntryRec>(e1);
  EXPECT_EQ(entry.locId, 0);
  EXPECT_EQ(entry.location, "(None)");
  EXPECT_EQ(entry.equipSetId, 0);
  EXPECT_EQ(entry.equipSet, "(None)");
}

TEST_F(SearchReplaceTest, EquipSetReplacedInReportsLogEntriesAndStationLists) {
  const int32_t s = AddSet("Home set");
  const int32_t t = AddSet("Car set");
  // Both cases of a list in one test: {s, t} drops s because t is already there, and {s} takes t
  // in its place. Both end as {t}.
  const int32_t holdsBoth = AddStationWith(1010000, "WINS", 0, "", List({s, t}));
  const int32_t holdsS = AddStationWith(880000, "WCBS", 0, "", List({s}));
  const int32_t r1 = AddReport(holdsS, "2026-01-02 03:04:05", 0, s);
  const int32_t e1 = AddLogEntry("2026-01-02 03:04:05", 0, s);
  const int32_t e2 = AddLogEntry("2026-01-03 03:04:05");

  Replace(Row::kEquipSets, "Home set", "Car set");

  EXPECT_EQ(Stored<StationRec>(holdsBoth).equipSets, List({t}));
  EXPECT_EQ(Stored<StationRec>(holdsS).equipSets, List({t}));
  EXPECT_EQ(Stored<ReceptionReportRec>(r1).equipSetId, t);
  EXPECT_EQ(Stored<ReceptionReportRec>(r1).equipSet, "Car set");
  EXPECT_EQ(Stored<LogEntryRec>(e1).equipSet, "Car set");
  // An entry without a set does not match a search for a named set, so it stays unlinked.
  EXPECT_EQ(Stored<LogEntryRec>(e2).equipSetId, 0);
}

// "(None)" searched: reports and entries without a location take the replacement; no station
// list names "(None)", so the lists stay as they are.
TEST_F(SearchReplaceTest, NoneSearchedLinksTheUnlinkedReportsButNoStationList) {
  const int32_t l = AddLocation("Lakeside");
  const int32_t m = AddLocation("Mountain top");
  // Its character has code 0, as if it stood for identifier 0.
  const int32_t far = AddLocation("Far field", 256);
  const int32_t st = AddStationWith(1010000, "WINS", 0, List({l, far}));
  const int32_t unlinked = AddReport(st, "2026-01-02 03:04:05");
  const int32_t linked = AddReport(st, "2026-01-03 03:04:05", l);
  const int32_t entry = AddLogEntry("2026-01-02 03:04:05");
  Poke(st, &StationRec::slogans);

  // A search for identifier 0 in the station lists would hit the character of Far field, since 256
  // modulo 256 is 0, and would wrongly replace it. The lists must be left out of this search.
  Replace(Row::kLocations, "(None)", "Mountain top");

  EXPECT_EQ(Stored<ReceptionReportRec>(unlinked).locId, m);
  EXPECT_EQ(Stored<ReceptionReportRec>(unlinked).location, "Mountain top");
  // A report that already has a location is not affected by a search for "(None)".
  EXPECT_EQ(Stored<ReceptionReportRec>(linked).locId, l);
  EXPECT_EQ(Stored<LogEntryRec>(entry).locId, m);
  // The list would also read the same if the station had been saved without change; the missing
  // mark shows that it was not saved at all.
  EXPECT_FALSE(Saved(st, &StationRec::slogans));
  EXPECT_EQ(Stored<StationRec>(st).locations, List({l, far}));
}

// Identifiers 256 apart share their list character: the list already names the replacement.
TEST_F(SearchReplaceTest, ALocationSharingTheCharacterOfTheReplacementKeepsTheList) {
  const int32_t l = AddLocation("Lakeside");
  // With l = 1 this would be identifier 257, and both have the list character with code 1.
  const int32_t far = AddLocation("Far field", l + 256);
  const int32_t st = AddStationWith(1010000, "WINS", 0, List({l}));
  const int32_t report = AddReport(st, "2026-01-02 03:04:05", l);

  Replace(Row::kLocations, "Lakeside", "Far field");

  // Both lists are the same string here. Dropping the searched character because the replacement
  // is already listed would empty the list, and the station would lose the location.
  EXPECT_EQ(Stored<StationRec>(st).locations, List({far}));
  // The report holds the full identifier and not one character, so here the two locations do
  // differ and the link changes.
  EXPECT_EQ(Stored<ReceptionReportRec>(report).locId, far);
}

// Each kind has at least one record, and there are linked and unlinked records, so every row would
// find matches for both "(None)" and a record if it did not stop early.
TEST_F(SearchReplaceTest, TheSameEntryOnBothSidesChangesNothing) {
  const int32_t a = AddNetwork("Alpha Radio", "ALPHA");
  const int32_t x = AddEquipment("Drake R8");
  const int32_t s = AddSet("Home set", x, "Drake R8");
  const int32_t l = AddLocation("Lakeside");
  const int32_t st = AddStationWith(1010000, "WINS", a, List({l}), List({s}));
  AddStationWith(880000, "WCBS");
  AddReport(st, "2026-01-02 03:04:05");
  AddReport(st, "2026-01-03 03:04:05", l, s);
  AddLogEntry("2026-01-02 03:04:05");
  const auto before = Snapshot();
  // No choice and "(None)" are the same entry; so is a record chosen on both sides.
  const struct {
    int search;
    int replace;
  } cases[] = {{-1, 0}, {0, -1}, {-1, -1}, {1, 1}};
  for (const auto& row : SearchReplaceScreen::Rows()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(row.caption) + " " + std::to_string(c.search));
      // Activate clears the choices of the round before, so each case starts from fresh boxes.
      screen->Activate();
      screen->SearchBox(row.row).Select(c.search);
      screen->ReplaceBox(row.row).Select(c.replace);
      screen->Submit(row.row);
      EXPECT_EQ(Snapshot(), before);
    }
  }
  EXPECT_TRUE(host.questions.empty());
  EXPECT_TRUE(host.informations.empty());
}

// The records a Submit changes are saved in order (reports, log entries, then the stations'
// lists); a write the disk refuses stops it there.
TEST_F(SearchReplaceTest, ARefusedWriteStopsTheReplacementAndTellsHowFarItGot) {
  // Each Submit has 8 records to change: 5 reports, 2 log entries and 1 station. The last number
  // of each Disk is the write that fails: 3 lets two reports through, and a failure at the station
  // comes after 7.
  const struct {
    const char* name;
    bool inStations;  // the refused write is a station's, else a report's
    Disk disk;
    int replaced;
    const char* failure;
  } cases[] = {
      {"first report cut short by a full disk",
       false,
       {Fault::kHalf, ENOSPC, false, 1},
       0,
       "The disk is full: nothing was stored."},
      {"third report refused with an I/O error",
       false,
       {Fault::kError, EIO, false, 3},
       2,
       "The disk reported an error (Input/output error): nothing was stored."},
      {"the station's list cut short",
       true,
       {Fault::kHalfThenError, ENOSPC, false, 1},
       7,
       "The disk is full: nothing was stored."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from empty stores, so that slots and counts are the same every time. The
    // screen has to be made again because the restart replaces the context.
    RestartEmpty();
    screen = std::make_unique<SearchReplaceScreen>(*ctx, host);
    const int32_t home = AddLocation("Home");
    const int32_t cottage = AddLocation("Cottage");
    const int32_t station = AddStationWith(1010000, "CFRB", 0, List({home}));
    for (int day = 1; day <= 5; ++day)
      AddReport(station, "2024-03-0" + std::to_string(day) + "@21:30", home);
    AddLogEntry("2024-03-05@21:31", home);
    AddLogEntry("2024-03-06@21:31", home);
    // Whether each record the Submit changes names the cottage, in the order it saves them.
    auto replaced = [&](bool fromDisk) {
      std::vector<bool> named;
      auto read = [&]<class Rec>(EntityStore<Rec>& store, int32_t n) {
        return fromDisk ? store.File(Instance::kMain).ReadRecord(n) : store.At(n);
      };
      for (int32_t n = 1; n <= db().Reports().SlotsUsed(); ++n)
        named.push_back(read(db().Reports(), n).locId == cottage);
      for (int32_t n = 1; n <= db().LogEntries().SlotsUsed(); ++n)
        named.push_back(read(db().LogEntries(), n).locId == cottage);
      // A station has a list and not a single link, so here the question is whether the list names
      // the cottage.
      named.push_back(ListHasId(read(db().Stations(), 1).locations, cottage));
      return named;
    };
    // The first records are changed and the rest are not: with 2 replaced, the flags are true,
    // true and then six times false.
    std::vector<bool> expected(8, false);
    std::fill_n(expected.begin(), c.replaced, true);
    host.informations.clear();

    // The fault is set only now, after the records of the test have been saved, so that its count
    // starts with the writes of the Submit. Only one store gets it; the other files keep working.
    if (c.inStations)
      db().Stations().File(Instance::kMain).SetDiskWrite(Faulty(c.disk));
    else
      db().Reports().File(Instance::kMain).SetDiskWrite(Faulty(c.disk));
    // The steps of Replace are written out, without its check of the stores, which here comes
    // after the restart.
    screen->Activate();
    Choose(screen->SearchBox(Row::kLocations), "Home");
    Choose(screen->ReplaceBox(Row::kLocations), "Cottage");
    screen->Submit(Row::kLocations);

    // An ASSERT, because the next lines read the first message and there must be one.
    ASSERT_EQ(host.informations.size(), 1u);
    EXPECT_EQ(host.informations[0].caption, "Search/Replace");
    EXPECT_EQ(host.informations[0].text,
              "The disk refused a write after " + std::to_string(c.replaced) +
                  " of 8 records were replaced: " + c.failure +
                  " The records replaced so far are kept; the rest are unchanged.");
    // File and memory have to agree. A record whose write was refused must not stay changed in the
    // table, or the screen would show a replacement that the disk does not have.
    EXPECT_EQ(replaced(true), expected);
    EXPECT_EQ(replaced(false), expected);

    // The stores now read their files again, including one where a write was cut short. They must
    // come up without problems and with the same records replaced.
    Restart();
    screen = std::make_unique<SearchReplaceScreen>(*ctx, host);
    EXPECT_THAT(CheckStores(db()).problems, IsEmpty());
    EXPECT_EQ(replaced(false), expected);
  }
}

// Activate leaves the flag down and Back raises it. The flag is the only effect of Back that is
// checked here.
TEST_F(SearchReplaceTest, BackRequestsClosing) {
  screen->Activate();
  EXPECT_FALSE(screen->closeRequested);
  screen->Back();
  EXPECT_TRUE(screen->closeRequested);
}

}  // namespace
}  // namespace dk::test
