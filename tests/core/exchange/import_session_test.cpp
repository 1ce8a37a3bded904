// The staging session of an import: unique mode, identifiers outside it, relinking with its
// broken-link counts, the quota stop, Finalize and Discard.

#include "exchange/import_session.h"

#include <gtest/gtest.h>

#include "exchange/xml_listing.h"
#include "fake_host.h"
#include "store_fixture.h"

namespace dk {
namespace {

using test::FakeHost;

class ImportSessionTest : public test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    session = std::make_unique<ImportSession>(*ctx, host);
    session->Begin();
  }
  void TearDown() override {
    session.reset();
    StoreFixture::TearDown();
  }
  static LocationRec Location(int32_t oldId, const std::string& name, bool unique) {
    LocationRec r;
    r.oldId = oldId;
    r.locId = unique ? oldId : 0;
    r.name = name;
    return r;
  }
  bool StagingFilesLeft() const {
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "Data"))
      if (e.path().filename().string().front() == 'a') return true;
    return false;
  }

  FakeHost host;
  std::unique_ptr<ImportSession> session;
};

TEST_F(ImportSessionTest, UniqueModeSkipsIdentifiersStoredOrAlreadyStaged) {
  AddLocation("Home", 12);
  session->OpenStaging(ImportCategory::kLocations);
  int32_t count = 0;
  LocationRec stored = Location(12, "Elsewhere", true);
  LocationRec fresh = Location(13, "Cabin", true);
  LocationRec again = Location(13, "Cabin again", true);
  EXPECT_TRUE(session->CommitLocation(stored, true, count));
  EXPECT_TRUE(session->CommitLocation(fresh, true, count));
  EXPECT_TRUE(session->CommitLocation(again, true, count));
  EXPECT_EQ(count, 1);
  session->Finalize();
  EXPECT_EQ(Stored<LocationRec>(12).name, "Home");
  const LocationRec cabin = Stored<LocationRec>(13);
  EXPECT_EQ(cabin.name, "Cabin");
  EXPECT_EQ(cabin.oldId, 0);
  EXPECT_EQ(op().locationCount, 2);
  EXPECT_FALSE(StagingFilesLeft());
}

// Outside unique mode a staged record gets an identifier that the main store never gave, so
// links made to it stay valid after Done and no stored record is replaced.
TEST_F(ImportSessionTest, IdentifiersOutsideUniqueModeFollowTheMainStoresHighest) {
  AddLocation("One");
  AddLocation("Two");
  const int32_t gone = AddLocation("Three");
  ASSERT_EQ(db().Delete<LocationRec>(gone), 0);
  session->OpenStaging(ImportCategory::kLocations);
  session->OpenStaging(ImportCategory::kLogEntries);
  int32_t count = 0;
  LocationRec first = Location(1, "Imported", false);
  LocationRec second = Location(2, "Also imported", false);
  ASSERT_TRUE(session->CommitLocation(first, false, count));
  ASSERT_TRUE(session->CommitLocation(second, false, count));
  EXPECT_EQ(first.locId, 4);
  EXPECT_EQ(second.locId, 5);
  LogEntryRec entry;
  entry.oldId = 7;
  entry.locId = 1;
  entry.location = "Also imported";
  int32_t entries = 0;
  ASSERT_TRUE(session->CommitLE(entry, false, entries));
  EXPECT_EQ(entry.locId, 5);
  // A location stored meanwhile takes identifier 4: Done gives the imported one another.
  EXPECT_EQ(AddLocation("Typed meanwhile"), 4);
  session->Finalize();
  EXPECT_EQ(Stored<LocationRec>(1).name, "One");
  EXPECT_EQ(Stored<LocationRec>(4).name, "Typed meanwhile");
  EXPECT_EQ(Stored<LocationRec>(5).name, "Also imported");
  EXPECT_EQ(Stored<LocationRec>(6).name, "Imported");
  EXPECT_EQ(db().Locations().RecordCount(), 5);
  const LogEntryRec logged = Stored<LogEntryRec>(1);
  EXPECT_EQ(logged.locId, 5);
  EXPECT_EQ(logged.location, "Also imported");
}

TEST_F(ImportSessionTest, EquipmentSetSlotsRelinkByNameAndTypeRange) {
  const int32_t storedReceiver = AddEquipment("Stored RX");
  db().Equipment().At(db().Equipment().Find(storedReceiver)).equipType = 8;
  session->OpenStaging(ImportCategory::kEquipment);
  session->OpenStaging(ImportCategory::kEquipSets);
  int32_t items = 0;
  EquipmentRec tape;
  tape.oldId = 30;
  tape.name = "Tape deck";
  tape.equipType = 10;
  EquipmentRec loop;
  loop.oldId = 31;
  loop.name = "Loop";
  loop.equipType = 0;
  ASSERT_TRUE(session->CommitEquip(tape, false, items));
  ASSERT_TRUE(session->CommitEquip(loop, false, items));
  EquipSetRec set;
  set.oldId = 5;
  set.name = "Portable";
  set.receiverId = 77;
  set.receiver = "Tape deck";  // a recorder named in the receiver slot keeps its link as read
  set.antennaId = 31;
  set.antenna = "Loop";
  set.preampId = 9;
  set.preamp = "Gone";
  set.otherId = 4;  // a link without text is left alone
  int32_t sets = 0;
  ASSERT_TRUE(session->CommitES(set, false, sets));
  EXPECT_EQ(set.receiverId, 77);
  EXPECT_EQ(set.receiver, "Tape deck");
  EXPECT_EQ(set.antennaId, loop.equipId);
  EXPECT_EQ(set.preampId, 0);
  EXPECT_EQ(set.preamp, "");
  EXPECT_EQ(set.otherId, 4);
  EXPECT_EQ(session->BrokenLinks(ImportCategory::kEquipSets), 1);

  EquipSetRec viaStore;
  viaStore.oldId = 6;
  viaStore.name = "Desk";
  viaStore.receiverId = 1;
  viaStore.receiver = "Stored RX";
  ASSERT_TRUE(session->CommitES(viaStore, false, sets));
  EXPECT_EQ(viaStore.receiverId, storedReceiver);
}

TEST_F(ImportSessionTest, StationsTakeTheirNetworkByAbbreviation) {
  const int32_t stored = AddNetwork("Stored Net", "SN");
  session->OpenStaging(ImportCategory::kNetworks);
  session->OpenStaging(ImportCategory::kStations);
  int32_t nets = 0;
  NetworkRec net;
  net.oldId = 7;
  net.name = "Radio Net (#7)";
  net.abbreviation = "RN";
  ASSERT_TRUE(session->CommitNetwork(net, false, nets));
  const struct {
    std::string network;
    int32_t netId;
    int32_t wantId;
    std::string wantNetwork;
  } cases[] = {
      {"RN", 7, net.netId, "RN"}, {"SN", 99, stored, "SN"},
      {"XX", 3, 0, "(None)"},  // broken: the stores' "no link"
      {"RN", 0, 0, "RN"},      // no link to re-establish
      {"", 0, 0, "(None)"},    // a condensed listing leaves an unlinked copy out
      {"(None)", 0, 0, "(None)"},
  };
  int32_t stations = 0;
  int64_t hz = 530000;
  for (const auto& c : cases) {
    StationRec s = MakeStation(hz += 10000, "CALL");
    s.oldId = 1;
    s.network = c.network;
    s.netId = c.netId;
    s.locations = "\x03";
    s.equipSets = "\x04";
    ASSERT_TRUE(session->CommitStn(s, false, stations));
    EXPECT_EQ(s.netId, c.wantId) << c.network;
    EXPECT_EQ(s.network, c.wantNetwork);
    EXPECT_EQ(s.locations, "");
    EXPECT_EQ(s.equipSets, "");
  }
  EXPECT_EQ(session->BrokenLinks(ImportCategory::kStations), 1);
}

TEST_F(ImportSessionTest, ReportsBeforeTheirStationsAreSkippedAsBroken) {
  const int32_t home = AddLocation("Home");
  const int32_t stored = AddStation(1010000, "CFRB");
  session->OpenStaging(ImportCategory::kReceptionReports);
  int32_t count = 0;
  const struct {
    std::string station;
    bool staged;
  } cases[] = {
      {"0000000001010000-CFRB", true},
      {"1010000-CFRB", true},            // any number form of the frequency in Hz
      {"0000000000880000-WXYZ", false},  // neither staged nor stored: broken
      {"no dash", false},                // skipped without counting
      {"abc-CFRB", false},               // not a frequency: broken
  };
  for (const auto& c : cases) {
    ReceptionReportRec r;
    r.oldId = 40;
    r.station = c.station;
    r.location = "Home";
    r.locId = 99;
    const int32_t before = count;
    ASSERT_TRUE(session->CommitRR(r, false, count));
    EXPECT_EQ(count - before, c.staged ? 1 : 0) << c.station;
    if (c.staged) {
      EXPECT_EQ(r.stationId, stored);
      EXPECT_EQ(r.station, "0000000001010000-CFRB");
      EXPECT_EQ(r.locId, home);
    }
  }
  EXPECT_EQ(session->BrokenLinks(ImportCategory::kReceptionReports), 2);
  session->Finalize();
  const StationRec station = Stored<StationRec>(stored);
  EXPECT_EQ(station.locations, std::string(1, static_cast<char>(home)));
  EXPECT_EQ(db().Reports().RecordCount(), 2);
}

// A cross-posted report's label carries the frequency in the station's own unit ("1010.5-CFRB"),
// which no catalogue key matches: the station is the one the file's identifier names, when the
// call signs agree.
TEST_F(ImportSessionTest, CrossPostedReportsFindTheirStationByIdentifierAndCallSign) {
  const int32_t stored = AddStation(880000, "WXYZ");
  session->OpenStaging(ImportCategory::kStations);
  session->OpenStaging(ImportCategory::kReceptionReports);
  int32_t stations = 0;
  StationRec cfrb = MakeStation(1010500, "CFRB");
  cfrb.frequency = 1010.5;
  cfrb.oldId = 44;
  ASSERT_TRUE(session->CommitStn(cfrb, false, stations));
  const struct {
    std::string label;
    int32_t fileId;
    bool unique;
    int32_t want;
  } cases[] = {
      {"1010.5-CFRB", 44, false, cfrb.stationId},
      {"1010.5-CFRX", 44, false, 0},  // another call sign: not this station
      {"1010.5-CFRB", 45, false, 0},  // no station of that identifier
      {"880-WXYZ", stored, true, stored},
      {"880-WXYZ", stored, false, 0},  // outside unique mode file identifiers name no stored one
  };
  int32_t oldId = 90;
  for (const auto& c : cases) {
    ReceptionReportRec r;
    r.oldId = ++oldId;
    r.station = c.label;
    r.stationId = c.fileId;
    int32_t count = 0;
    ASSERT_TRUE(session->CommitRR(r, c.unique, count));
    EXPECT_EQ(count, c.want ? 1 : 0) << c.label << " " << c.fileId;
    if (c.want) {
      EXPECT_EQ(r.stationId, c.want);
      EXPECT_EQ(r.station, c.label);
    }
  }
}

// Two stations on one frequency without call signs share a catalogue key; each report goes to
// the one its file identifier names, as long as that one carries the report's key.
TEST_F(ImportSessionTest, ReportsOfStationsSharingAKeyFollowTheFileIdentifier) {
  const int32_t storedTwin = AddStation(6005000, "");
  session->OpenStaging(ImportCategory::kStations);
  session->OpenStaging(ImportCategory::kReceptionReports);
  int32_t stations = 0;
  StationRec first = MakeStation(1010000, "");
  first.oldId = 5;
  StationRec second = MakeStation(1010000, "");
  second.oldId = 6;
  ASSERT_TRUE(session->CommitStn(first, false, stations));
  ASSERT_TRUE(session->CommitStn(second, false, stations));
  ASSERT_NE(first.stationId, second.stationId);
  const struct {
    const char* label;
    int32_t fileId;
    bool unique;
    int32_t want;
  } cases[] = {
      {"0000000001010000-", 6, false, second.stationId},
      {"0000000001010000-", 5, false, first.stationId},
      {"0000000001010000-", 77, false, first.stationId},  // names none: the first, as before
      {"0000000006005000-", 5, false, storedTwin},        // names one of another key
      {"0000000006005000-", storedTwin, true, storedTwin},
  };
  int32_t oldId = 100;
  for (const auto& c : cases) {
    ReceptionReportRec r;
    r.oldId = ++oldId;
    r.station = c.label;
    r.stationId = c.fileId;
    int32_t count = 0;
    ASSERT_TRUE(session->CommitRR(r, c.unique, count));
    EXPECT_EQ(r.stationId, c.want) << c.label << " " << c.fileId;
  }
}

TEST_F(ImportSessionTest, ReportsFindStationsStagedInTheVisitInEitherState) {
  session->OpenStaging(ImportCategory::kStations);
  session->OpenStaging(ImportCategory::kReceptionReports);
  session->OpenStaging(ImportCategory::kEquipSets);
  int32_t stations = 0, reports = 0, sets = 0;
  StationRec silent = MakeStation(1010000, "CFRB");
  silent.active = false;
  silent.oldId = 8;
  ASSERT_TRUE(session->CommitStn(silent, false, stations));
  EquipSetRec set;
  set.oldId = 2;
  set.name = "Desk";
  ASSERT_TRUE(session->CommitES(set, false, sets));
  ReceptionReportRec r;
  r.oldId = 1;
  r.station = "0000000001010000-CFRB";
  r.equipSet = "Desk";
  r.equipSetId = 2;
  ASSERT_TRUE(session->CommitRR(r, false, reports));
  EXPECT_EQ(r.stationId, silent.stationId);
  EXPECT_EQ(r.equipSetId, set.equipSetId);
  session->Finalize();
  const StationRec stored = Stored<StationRec>(silent.stationId);
  EXPECT_EQ(stored.equipSets, std::string(1, static_cast<char>(set.equipSetId)));
  EXPECT_EQ(Stored<ReceptionReportRec>(r.receptionId).stationId, silent.stationId);
}

// The record that reaches the quota is staged without a notice (a file that ends there imports
// whole); the next one is refused with the notice.
TEST_F(ImportSessionTest, TheQuotaStopsAtTheFirstRecordPastIt) {
  ctx->Quotas().maximumLocations = 3;
  AddLocation("One");
  session->OpenStaging(ImportCategory::kLocations);
  int32_t count = 0;
  LocationRec a = Location(10, "A", false), b = Location(11, "B", false);
  EXPECT_TRUE(session->CommitLocation(a, false, count));
  EXPECT_TRUE(session->CommitLocation(b, false, count));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(host.quotaNotices.empty());
  // A later file of the same visit stages nothing past the quota.
  LocationRec c = Location(12, "C", false);
  EXPECT_FALSE(session->CommitLocation(c, false, count));
  EXPECT_EQ(count, 2);
  ASSERT_EQ(host.quotaNotices.size(), 1u);
  EXPECT_EQ(host.quotaNotices[0], "Reached limit (3) of Location records");
  EXPECT_TRUE(session->Finalize().ok);
  EXPECT_EQ(db().Locations().RecordCount(), 3);
}

TEST_F(ImportSessionTest, InUniqueModeARecordStoredBeforeDoneIsSkippedNotStoredTwice) {
  session->OpenStaging(ImportCategory::kLocations);
  int32_t count = 0;
  LocationRec cabin = Location(13, "Cabin", true);
  ASSERT_TRUE(session->CommitLocation(cabin, true, count));
  EXPECT_EQ(AddLocation("Cabin", 13), 13);  // the same record, stored meanwhile
  const ImportDoneResult done = session->Finalize();
  EXPECT_TRUE(done.ok);
  EXPECT_EQ(done.imported[0], 0);
  EXPECT_EQ(done.skipped[0], 1);
  EXPECT_EQ(db().Locations().RecordCount(), 1);
}

// A store that cannot be changed (its record file is of another version) refuses the first record
// Done gives it: Done stops there, says how far it got, and stores nothing after it; the retry in
// unique mode skips what was stored.
TEST_F(ImportSessionTest, DoneStopsAtTheFirstRefusedRecordAndSaysHowFarItGot) {
  session.reset();
  test::WriteBytes(Data("Networks.DB"), std::string("\x04"
                                                    "2.00",
                                                    5) +
                                            std::string(12, '\0'));
  Restart();
  session = std::make_unique<ImportSession>(*ctx, host);
  session->Begin();
  const std::string networksFile = Bytes("Networks.DB");
  std::vector<LocationRec> places(3);
  for (int32_t i = 0; i < 3; ++i)
    places[static_cast<size_t>(i)] = Location(i + 1, "P" + std::to_string(i), true);
  const std::vector<NetworkRec> nets = {{1, "Radio Net", "RN"}, {2, "Other", "OT"}};
  const auto xml = [](const auto& records) {
    Selected<typename std::decay_t<decltype(records)>::value_type> selected;
    for (const auto& rec : records) selected.records.push_back(&rec);
    selected.total = static_cast<int32_t>(records.size());
    return XmlListing(selected, ListingChoices{}, OperatorRec{});
  };
  ASSERT_TRUE(
      session->Stage(ImportCategory::kLocations, ListingFormat::kXml, xml(places), true).read.ok);
  ASSERT_TRUE(
      session->Stage(ImportCategory::kNetworks, ListingFormat::kXml, xml(nets), true).read.ok);

  const ImportDoneResult done = session->Finalize();
  EXPECT_FALSE(done.ok);
  EXPECT_EQ(done.stoppedAt, ImportCategory::kNetworks);
  EXPECT_EQ(done.imported[0], 3);
  EXPECT_EQ(done.imported[1], 0);
  EXPECT_EQ(done.message,
            "Done stopped while storing the networks. The record file is of another version, so "
            "nothing of this kind can be changed. Stored before it stopped: 3 locations, 0 of 2 "
            "networks; nothing else was stored. Importing the same files again with Unique "
            "Records Only adds the rest: records already stored are skipped.");
  EXPECT_EQ(db().Locations().RecordCount(), 3);
  EXPECT_EQ(Bytes("Networks.DB"), networksFile);
  EXPECT_FALSE(session->AnyStaged());
  EXPECT_FALSE(StagingFilesLeft());

  session->Begin();
  const ImportFileResult again =
      session->Stage(ImportCategory::kLocations, ListingFormat::kXml, xml(places), true);
  EXPECT_TRUE(again.read.ok);
  EXPECT_EQ(again.staged, 0);
  EXPECT_EQ(again.skipped, 3);
  EXPECT_TRUE(session->Finalize().ok);
  EXPECT_EQ(db().Locations().RecordCount(), 3);
}

TEST_F(ImportSessionTest, DiscardLeavesNoStagingFileAndTheMainStoresAsTheyWere) {
  AddLocation("Home");
  AddStation(1010000, "CFRB");
  const auto before = Snapshot();
  session->OpenStaging(ImportCategory::kLocations);
  session->OpenStaging(ImportCategory::kNetworks);
  session->OpenStaging(ImportCategory::kStations);
  int32_t count = 0;
  LocationRec loc = Location(3, "Cabin", false);
  ASSERT_TRUE(session->CommitLocation(loc, false, count));
  NetworkRec net;
  net.name = "N";
  net.abbreviation = "N";
  ASSERT_TRUE(session->CommitNetwork(net, false, count));
  EXPECT_TRUE(std::filesystem::exists(Data("aNetworks.DB")));
  session->Discard();
  EXPECT_FALSE(StagingFilesLeft());
  EXPECT_FALSE(session->AnyStaged());
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace dk
