// What a change to one kind carries into the records of other kinds.

#include <gmock/gmock.h>

#include "storage/store_check.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

// Builds a small web of linked records in which each change has followers that must change and
// others that must not: report1 and entry1 use home and the portable set, report2 uses cabin with
// the same set, and report3 belongs to the other station, at home without a set.
class CascadesTest : public StoreFixture {
 protected:
  void SetUp() override {
    // The base class starts the store, so it has to run before any record is added.
    StoreFixture::SetUp();
    home = AddLocation("Home");
    cabin = AddLocation("Cabin");
    radio = AddEquipment("R-390A");
    portable = AddSet("Portable", radio, "R-390A");
    station = AddStation(1010000, "CFRB");
    other = AddStation(540000, "CBK");
    report1 = AddReport(station, "2024-03-05@21:30", home, portable);
    report2 = AddReport(station, "2024-03-06@21:30", cabin, portable);
    report3 = AddReport(other, "2024-03-07@21:30", home, 0);
    entry1 = AddLogEntry("2024-03-05@21:31", home, portable);
    entry2 = AddLogEntry("2024-03-05@21:32", cabin, 0);
    // The station is read back after the reports were added, so this save does not overwrite the
    // stored record with an older copy. Its lists are then filled by hand to give the delete tests
    // something to remove.
    StationRec s = Stored<StationRec>(station);
    s.locations = ListWithId(ListWithId(s.locations, home), cabin);
    s.equipSets = ListWithId(s.equipSets, portable);
    db().Save(Instance::kMain, s);
  }
  // Runs the consistency check over the whole store, which catches a copied name or link that a
  // test does not look at itself.
  void ExpectSound() {
    const StoreCheckReport check = CheckStores(db());
    EXPECT_TRUE(check.problems.empty()) << ::testing::PrintToString(check.problems);
  }

  // An identifier of 0 means no link, as in report3, which has no equipment set.
  int32_t home = 0, cabin = 0, radio = 0, portable = 0, station = 0, other = 0;
  int32_t report1 = 0, report2 = 0, report3 = 0, entry1 = 0, entry2 = 0;
};

TEST_F(CascadesTest, ARenamedLocationIsCopiedIntoReportsAndLogEntries) {
  LocationRec loc = Stored<LocationRec>(home);
  loc.name = "Home QTH with a name longer than thirty chars";
  ASSERT_EQ(db().Save(Instance::kMain, loc), 0);
  // The copy is cut to 30 characters, so "than" loses its last two letters.
  EXPECT_EQ(Stored<ReceptionReportRec>(report1).location, "Home QTH with a name longer th");
  EXPECT_EQ(Stored<ReceptionReportRec>(report3).location, "Home QTH with a name longer th");
  EXPECT_EQ(Stored<ReceptionReportRec>(report2).location, "Cabin");
  EXPECT_EQ(Stored<LogEntryRec>(entry1).location, "Home QTH with a name longer th");
  ExpectSound();
  // The copies reached the files too.
  Restart();
  EXPECT_EQ(Stored<LogEntryRec>(entry1).location, "Home QTH with a name longer th");
}

TEST_F(CascadesTest, ADeletedLocationIsUnlinkedAndLeavesTheStationLists) {
  const std::string before = Stored<StationRec>(station).locations;
  // A station's list is a string with one byte per identifier, here home followed by cabin.
  ASSERT_EQ(before, (std::string{static_cast<char>(home), static_cast<char>(cabin)}));
  ASSERT_EQ(db().Delete<LocationRec>(home), 0);
  // Deleting a location keeps the reports that used it: their link becomes 0 and their copied name
  // "(None)".
  const ReceptionReportRec r = Stored<ReceptionReportRec>(report1);
  EXPECT_EQ(r.locId, 0);
  EXPECT_EQ(r.location, "(None)");
  EXPECT_EQ(Stored<LogEntryRec>(entry1).location, "(None)");
  EXPECT_EQ(Stored<ReceptionReportRec>(report2).location, "Cabin");
  // Only the byte of the deleted location goes, and cabin keeps its place in the list until it is
  // deleted as well.
  EXPECT_EQ(Stored<StationRec>(station).locations, std::string(1, static_cast<char>(cabin)));
  ASSERT_EQ(db().Delete<LocationRec>(cabin), 0);
  EXPECT_EQ(Stored<StationRec>(station).locations, "");
  ExpectSound();
}

TEST_F(CascadesTest, EquipmentSetRenameAndDeleteReachReportsEntriesAndStations) {
  EquipSetRec set = Stored<EquipSetRec>(portable);
  set.name = "Field kit";
  ASSERT_EQ(db().Save(Instance::kMain, set), 0);
  // report2 was made at the cabin, so this shows that the set's name is followed whatever the
  // location is.
  EXPECT_EQ(Stored<ReceptionReportRec>(report2).equipSet, "Field kit");
  EXPECT_EQ(Stored<LogEntryRec>(entry1).equipSet, "Field kit");
  ExpectSound();
  ASSERT_EQ(db().Delete<EquipSetRec>(portable), 0);
  EXPECT_EQ(Stored<ReceptionReportRec>(report1).equipSetId, 0);
  EXPECT_EQ(Stored<ReceptionReportRec>(report1).equipSet, "(None)");
  EXPECT_EQ(Stored<LogEntryRec>(entry1).equipSet, "(None)");
  EXPECT_EQ(Stored<StationRec>(station).equipSets, "");
  ExpectSound();
}

TEST_F(CascadesTest, EquipmentItemRenameAndDeleteRewriteSetSlots) {
  EquipmentRec item = Stored<EquipmentRec>(radio);
  item.name = "R-390A/URR";
  ASSERT_EQ(db().Save(Instance::kMain, item), 0);
  // The set keeps a copy of the item's name next to its identifier, so a rename has to rewrite the
  // set and a deletion has to clear both fields.
  EXPECT_EQ(Stored<EquipSetRec>(portable).receiver, "R-390A/URR");
  ExpectSound();
  ASSERT_EQ(db().Delete<EquipmentRec>(radio), 0);
  const EquipSetRec set = Stored<EquipSetRec>(portable);
  EXPECT_EQ(set.receiverId, 0);
  EXPECT_EQ(set.receiver, "(None)");
  ExpectSound();
}

TEST_F(CascadesTest, ANetworkAbbreviationChangeReachesItsStationsOnly) {
  const int32_t net = AddNetwork("Canadian Broadcasting", "CBC");
  StationRec s = Stored<StationRec>(other);
  s.netId = net;
  // A station copies the network's abbreviation, not its name, so the change of name below must
  // leave this text alone.
  s.network = "CBC";
  db().Save(Instance::kMain, s);
  NetworkRec n = Stored<NetworkRec>(net);
  n.name = "CBC Radio";
  ASSERT_EQ(db().Save(Instance::kMain, n), 0);
  EXPECT_EQ(Stored<StationRec>(other).network, "CBC");
  n.abbreviation = "CBC1";
  ASSERT_EQ(db().Save(Instance::kMain, n), 0);
  EXPECT_EQ(Stored<StationRec>(other).network, "CBC1");
  // This station has no network, so the new abbreviation must not reach it.
  EXPECT_EQ(Stored<StationRec>(station).network, "");
  ASSERT_EQ(db().Delete<NetworkRec>(net), 0);
  EXPECT_EQ(Stored<StationRec>(other).network, "CBC1");  // a deleted network leaves stations
}

TEST_F(CascadesTest, APlaceChangeLeavesReportsAndACallSignChangeRelabelsThem) {
  const auto labelsBefore = Bytes("ReceptionReport.DB");
  StationRec s = Stored<StationRec>(station);
  s.city = "Toronto";
  ASSERT_EQ(db().Save(Instance::kMain, s), 0);
  // A report's label holds the frequency and the call sign but no city, so the report file has to
  // stay the same byte for byte, while the sIdxP index does take up the new city.
  EXPECT_EQ(Bytes("ReceptionReport.DB"), labelsBefore);
  EXPECT_THAT(Bytes("sIdxP.idx"), ::testing::HasSubstr("Toronto"));
  s.callSign = "CFRB-AM";
  ASSERT_EQ(db().Save(Instance::kMain, s), 0);
  // The label is the frequency in hertz, padded with zeros to 16 digits, then a dash and the call
  // sign: 1010000 gives 0000000001010000-CFRB-AM.
  EXPECT_EQ(Stored<ReceptionReportRec>(report1).station, "0000000001010000-CFRB-AM");
  EXPECT_EQ(Stored<ReceptionReportRec>(report2).station, "0000000001010000-CFRB-AM");
  EXPECT_EQ(Stored<ReceptionReportRec>(report3).station, "0000000000540000-CBK");
  ExpectSound();
}

TEST_F(CascadesTest, ADeletedStationTakesItsReportsAlong) {
  ASSERT_EQ(op().receptionReportCount, 3);
  // Makes four reports, three of them for this station, so exactly one is left after the deletion.
  AddReport(station, "2024-03-08@21:30");
  ASSERT_EQ(db().Delete<StationRec>(station), 0);
  EXPECT_EQ(op().receptionReportCount, 1);
  EXPECT_EQ(db().Reports().RecordCount(), 1);
  // The surviving report stays in slot 3: its index entries still point there, although only one
  // record is left.
  EXPECT_EQ(Bytes("rIdxId.idx"), IndexHeader(1, 1, true) + IntEntry(3, report3));
  EXPECT_EQ(Bytes("rIdxD.idx"), IndexHeader(1, 3, false) + TextEntry(3, "2024-03-07@21:30"));
  ExpectSound();
}

// Station Details writes the hertz without leading zeros, a cross-post the frequency in its own
// unit (shortest, or its whole part for a station it created); the check takes every such label
// and still finds one that names another frequency.
TEST_F(CascadesTest, TheCheckTakesEveryLabelTheScreensWrite) {
  // 1010500 Hz is 1010.5 kHz, which makes the four accepted forms differ: padded hertz, plain
  // hertz, the exact kHz value and its whole part 1010.
  StationRec s = MakeStation(1010500, "CFRB");
  ASSERT_GT(db().Save(Instance::kMain, s), 0);
  const int32_t r = AddReport(s.stationId, "2024-03-09@21:30");
  for (const char* label : {"0000000001010500-CFRB", "1010500-CFRB", "1010.5-CFRB", "1010-CFRB"}) {
    ReceptionReportRec rec = Stored<ReceptionReportRec>(r);
    rec.station = label;
    ASSERT_EQ(db().Save(Instance::kMain, rec), 0);
    ExpectSound();
  }
  ReceptionReportRec wrong = Stored<ReceptionReportRec>(r);
  // The whole part is cut off, not rounded, so 1011 names another frequency and yields exactly one
  // problem.
  wrong.station = "1011-CFRB";
  ASSERT_EQ(db().Save(Instance::kMain, wrong), 0);
  EXPECT_EQ(CheckStores(db()).problems.size(), 1u);
}

}  // namespace
}  // namespace dk::test
