// The Reception Report Details logic opened from Station Details on a real store, with a scripted
// host playing the operator on the report screen each time Station Details shows it.

#include "editing/reception_report_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

#include "catalogue/station_query.h"
#include "editing/station_details_screen.h"
#include "fake_host.h"
#include "reference/equip_set_details_screen.h"
#include "reference/equipment_details_screen.h"
#include "reference/location_details_screen.h"
#include "reference/network_details_screen.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Screen = ReceptionReportScreen;

// Today on the fixture's clock.
constexpr const char* kToday = "2026-12-15";

class ReceptionReportTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    query = std::make_unique<StationQuery>(*ctx);
    networkDetails = std::make_unique<NetworkDetailsScreen>(*ctx, host);
    networks = std::make_unique<NetworksManagerScreen>(*ctx, host, *networkDetails);
    locationDetails = std::make_unique<LocationDetailsScreen>(*ctx, host);
    locations = std::make_unique<LocationsManagerScreen>(*ctx, host, *locationDetails);
    equipmentDetails = std::make_unique<EquipmentDetailsScreen>(*ctx, host);
    setDetails = std::make_unique<EquipSetDetailsScreen>(*ctx, host, *equipmentDetails);
    sets = std::make_unique<EquipSetsManagerScreen>(*ctx, host, *setDetails);
    report = std::make_unique<Screen>(*ctx, host, *locations, *sets);
    station = std::make_unique<StationDetailsScreen>(*ctx, host, *query, *networks);
    station->SetReportScreen(*report);
    // Each showing of the report screen plays the next scripted turn; without one, Back.
    host.onShow[ScreenId::kReceptionReportDetails] = [this] {
      ASSERT_FALSE(report->closeRequested);
      if (turns.empty()) {
        report->Back();
        return;
      }
      auto turn = std::move(turns.front());
      turns.pop_front();
      turn(*report);
      EXPECT_TRUE(report->closeRequested) << "the report screen was left open";
    };
  }

  int32_t AddLocationAt(const std::string& name, const std::string& latitude,
                        const std::string& longitude) {
    LocationRec r;
    r.name = name;
    r.latitude = latitude;
    r.longitude = longitude;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.locId;
  }
  // CFRB on 1010 kHz in Toronto at 46 N 75 W, with the dates reports own.
  int32_t AddPlacedStation(int64_t hz, const std::string& lastReceived = "",
                           const std::string& firstHeard = "") {
    StationRec s = MakeStation(hz, "CFRB");
    s.city = "Toronto";
    s.latitude = "046N0000.0000";
    s.longitude = "075W0000.0000";
    s.lastReceived = lastReceived;
    s.firstHeard = firstHeard;
    EXPECT_GT(db().Save(Instance::kMain, s), 0);
    return s.stationId;
  }
  void EditStation(int32_t id) { station->LoadStation(Stored<StationRec>(id), false); }
  // The report of grid row 1 on Station Details, opened with Edit.
  void EditFirstReport() {
    station->StringGrid1.selectedRow = 1;
    station->EditReport();
  }
  // What the operator does in a box: chooses the item with this text.
  static void Choose(ComboState& box, const std::string& text) {
    for (size_t i = 0; i < box.items.size(); ++i)
      if (box.items[i] == text) box.Select(static_cast<int>(i));
    ASSERT_EQ(box.text, text);
  }
  static void TypeDate(Screen& s, const std::string& date) {
    s.fDate.text = date;
    s.OnDateExit();
  }
  int32_t LogEntries() { return db().LogEntries().RecordCount(); }
  void SetProperty(const std::string& line) { ctx->Properties().ParseLines({line}, ctx->Log()); }

  FakeHost host;
  std::deque<std::function<void(Screen&)>> turns;
  std::unique_ptr<StationQuery> query;
  std::unique_ptr<NetworkDetailsScreen> networkDetails;
  std::unique_ptr<NetworksManagerScreen> networks;
  std::unique_ptr<LocationDetailsScreen> locationDetails;
  std::unique_ptr<LocationsManagerScreen> locations;
  std::unique_ptr<EquipmentDetailsScreen> equipmentDetails;
  std::unique_ptr<EquipSetDetailsScreen> setDetails;
  std::unique_ptr<EquipSetsManagerScreen> sets;
  std::unique_ptr<Screen> report;
  std::unique_ptr<StationDetailsScreen> station;
};

TEST_F(ReceptionReportTest, AddPreparesAReportForNowFromTheDefaultsAndSaveStoresIt) {
  const int32_t home = AddLocationAt("Home", "045N0000.0000", "075W0000.0000");  // the default
  AddLocationAt("Attic", "", "");
  const int32_t sony = AddSet("Sony");
  const int32_t id = AddPlacedStation(1010000);
  EditStation(id);
  EXPECT_TRUE(station->Button4.enabled);
  EXPECT_TRUE(station->Button5.enabled);

  turns.push_back([&](Screen& s) {
    EXPECT_EQ(s.fDate.text, kToday);
    EXPECT_EQ(s.fTime.text, "10:00");
    EXPECT_THAT(s.ComboBox3.items, ElementsAre("(None)", "Attic", "Home"));
    EXPECT_EQ(s.ComboBox3.text, "Home");
    EXPECT_EQ(s.ComboBox4.text, "Sony");
    EXPECT_EQ(s.fDistance.text, "111");  // one degree of latitude
    EXPECT_TRUE(s.Button2.enabled);
    EXPECT_TRUE(s.Button3.enabled);
    s.fSignalQuality.text = "Fair";
    s.fActivityReport.text = "Leafs hockey";
    s.Save();
  });
  station->AddReport();

  ASSERT_EQ(db().Reports().RecordCount(), 1);
  const ReceptionReportRec& saved = db().Reports().At(1);
  EXPECT_EQ(saved.date, std::string(kToday) + "@10:00");
  EXPECT_EQ(saved.stationId, id);
  EXPECT_EQ(saved.station, "1010000-CFRB");
  EXPECT_EQ(saved.locId, home);
  EXPECT_EQ(saved.location, "Home");
  EXPECT_EQ(saved.equipSetId, sony);
  EXPECT_EQ(saved.equipSet, "Sony");
  EXPECT_EQ(saved.distance, 111);
  EXPECT_EQ(saved.signalQuality, "Fair");
  EXPECT_EQ(saved.activityReport, "Leafs hockey");
  EXPECT_FALSE(saved.posted);
  EXPECT_EQ(LogEntries(), 0);  // auto-post is off
  const StationRec after = Stored<StationRec>(id);
  EXPECT_EQ(after.locations, std::string(1, static_cast<char>(home)));
  EXPECT_EQ(after.equipSets, std::string(1, static_cast<char>(sony)));
  EXPECT_EQ(station->StringGrid1.rows.size(), 1u);
  EXPECT_EQ(station->StringGrid1.rows[0][1], "Home");
  EXPECT_EQ(host.shown, std::vector<ScreenId>{ScreenId::kReceptionReportDetails});
  const std::string log = DebugLog();
  EXPECT_THAT(log, HasSubstr("Entering procedure TRRD.Button2Click()"));
  EXPECT_THAT(log, HasSubstr("DEBUG: Save"));
  EXPECT_THAT(log, HasSubstr("Exiting procedure TRRD.Button2Click()"));
}

TEST_F(ReceptionReportTest, ASaveMovesTheStationsLastReceivedAndFirstHeardDates) {
  struct Case {
    const char* what;
    const char* lastReceived;
    const char* firstHeard;
    const char* reportDate;
    const char* expectLast;
    const char* expectFirst;
  };
  const Case cases[] = {
      {"newer report", "2024-03-01", "2020-01-01", "2024-03-05", "2024-03-05", "2020-01-01"},
      {"older report", "2024-03-09", "2020-01-01", "2024-03-05", "2024-03-09", "2020-01-01"},
      {"blank on-air date", "", "", "2024-03-05", "2024-03-05", "2024-03-05"},
      {"older than on-air", "2024-03-09", "2024-04-01", "2024-03-05", "2024-03-09", "2024-03-05"},
      {"on-air text without -", "2024-03-09", "1922", "2024-03-05", "2024-03-09", "2024-03-05"},
      {"on-air stamp kept", "2024-03-09", "2024-03-05@08:00", "2024-03-05", "2024-03-09",
       "2024-03-05@08:00"},
  };
  int64_t hz = 540000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t id = AddPlacedStation(hz += 10000, c.lastReceived, c.firstHeard);
    EditStation(id);
    turns.push_back([&](Screen& s) {
      TypeDate(s, c.reportDate);
      s.Save();
    });
    station->AddReport();
    const StationRec after = Stored<StationRec>(id);
    EXPECT_EQ(after.lastReceived, c.expectLast);
    EXPECT_EQ(after.firstHeard, c.expectFirst);
    // Station Details shows the dates the store now holds.
    EXPECT_EQ(station->fLastHeard.text, c.expectLast);
    EXPECT_EQ(station->Buffer().lastReceived, c.expectLast);
    EXPECT_EQ(station->fOnAirDate.text, c.expectFirst);
  }
}

TEST_F(ReceptionReportTest, SaveAndNewOpensTheNextReportForNowWithTheSameBoxes) {
  AddLocationAt("Home", "045N0000.0000", "075W0000.0000");  // the default
  const int32_t cottage = AddLocationAt("Cottage", "044N0000.0000", "075W0000.0000");
  AddSet("Sony");
  const int32_t grundig = AddSet("Grundig");
  const int32_t id = AddPlacedStation(1010000);
  EditStation(id);
  turns.push_back([&](Screen& s) {
    Choose(s.ComboBox3, "Cottage");
    s.OnLocationSelected();
    EXPECT_EQ(s.fDistance.text, "222");
    Choose(s.ComboBox4, "Grundig");
    TypeDate(s, "2024-03-05");
    s.fTime.text = "21:30";
    s.SaveAndNew();
    EXPECT_TRUE(s.AnotherReport());
  });
  turns.push_back([&](Screen& s) {
    EXPECT_FALSE(s.AnotherReport());
    EXPECT_EQ(s.fDate.text, kToday);
    EXPECT_EQ(s.fTime.text, "10:00");
    EXPECT_EQ(s.ComboBox3.text, "Cottage");
    EXPECT_EQ(s.ComboBox4.text, "Grundig");
    // The report will be saved from the cottage, so the distance is the cottage's.
    EXPECT_EQ(s.fDistance.text, "222");
    s.Save();
  });
  station->AddReport();

  EXPECT_EQ(host.shown.size(), 2u);
  ASSERT_EQ(db().Reports().RecordCount(), 2);
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(db().Reports().At(n).locId, cottage);
    EXPECT_EQ(db().Reports().At(n).equipSetId, grundig);
    EXPECT_EQ(db().Reports().At(n).distance, 222);
  }
  EXPECT_EQ(db().Reports().At(1).date, "2024-03-05@21:30");
  // The cottage was added to the station once.
  const StationRec after = Stored<StationRec>(id);
  EXPECT_EQ(ListIds(after.locations), std::vector<int32_t>{cottage});
  EXPECT_EQ(ListIds(after.equipSets), std::vector<int32_t>{grundig});
  EXPECT_EQ(station->StringGrid1.rows.size(), 2u);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Save and New"));
}

TEST_F(ReceptionReportTest, ReportsThatLeaveTheLastReceivedDateAloneStillKeepEachOthersAdditions) {
  const int32_t home = AddLocationAt("Home", "", "");
  const int32_t cottage = AddLocationAt("Cottage", "", "");
  const int32_t id = AddPlacedStation(1010000, "2025-06-01", "2020-01-01");
  EditStation(id);
  for (const char* place : {"Home", "Cottage"}) {
    turns.push_back([place](Screen& s) {
      Choose(s.ComboBox3, place);
      TypeDate(s, "2024-01-01");
      s.Save();
    });
    station->AddReport();
  }
  EXPECT_EQ(ListIds(Stored<StationRec>(id).locations), (std::vector<int32_t>{home, cottage}));

  // A later Save of the station keeps them, and the dates the reports did not change.
  station->fCity.text = "North York";
  station->Save();
  const StationRec after = Stored<StationRec>(id);
  EXPECT_EQ(after.city, "North York");
  EXPECT_EQ(ListIds(after.locations), (std::vector<int32_t>{home, cottage}));
  EXPECT_EQ(after.lastReceived, "2025-06-01");
}

TEST_F(ReceptionReportTest, AStationSaveAfterAReportDoesNotUndoWhatTheReportSet) {
  const int32_t home = AddLocationAt("Home", "", "");
  const int32_t id = AddPlacedStation(1010000, "2024-03-01", "");
  EditStation(id);
  turns.push_back([](Screen& s) {
    TypeDate(s, "2024-03-05");
    s.Save();
  });
  station->AddReport();
  EXPECT_EQ(station->fOnAirDate.text, "2024-03-05");
  EXPECT_EQ(station->fLastHeard.text, "2024-03-05");

  station->fCity.text = "North York";
  station->Save();
  StationRec after = Stored<StationRec>(id);
  EXPECT_EQ(after.city, "North York");
  EXPECT_EQ(after.locations, std::string(1, static_cast<char>(home)));
  EXPECT_EQ(after.firstHeard, "2024-03-05");
  EXPECT_EQ(after.lastReceived, "2024-03-05");

  // An On-Air Date the operator typed before adding a report still wins on Save.
  station->fOnAirDate.text = "1922-01-01";
  turns.push_back([](Screen& s) {
    TypeDate(s, "2024-02-01");
    s.Save();
  });
  station->AddReport();
  EXPECT_EQ(station->fOnAirDate.text, "1922-01-01");
  station->Save();
  after = Stored<StationRec>(id);
  EXPECT_EQ(after.firstHeard, "1922-01-01");
  EXPECT_EQ(after.lastReceived, "2024-03-05");
}

TEST_F(ReceptionReportTest, AutoPostWritesALogEntryOnEverySaveUntilTheLogQuota) {
  const int32_t home = AddLocationAt("Home", "045N0000.0000", "075W0000.0000");
  const int32_t sony = AddSet("Sony");
  const int32_t id = AddPlacedStation(1010000);
  op().autoPostRR = true;
  EditStation(id);
  const std::string activity = "Leafs hockey, then the news at the top of the hour with traffic";
  turns.push_back([&](Screen& s) {
    TypeDate(s, "2024-03-05");
    s.fTime.text = "21:30";
    s.fActivityReport.text = activity;
    s.Save();
  });
  station->AddReport();
  ASSERT_EQ(LogEntries(), 1);
  const LogEntryRec entry = db().LogEntries().At(1);
  EXPECT_EQ(entry.dateTime, "2024-03-05@21:30");
  EXPECT_EQ(entry.locId, home);
  EXPECT_EQ(entry.location, "Home");
  EXPECT_EQ(entry.equipSetId, sony);
  EXPECT_EQ(entry.equipSet, "Sony");
  EXPECT_EQ(entry.callSign, "CFRB");
  EXPECT_EQ(entry.freq, 1010.0);
  EXPECT_EQ(entry.freqType, 2);
  EXPECT_EQ(entry.city, "Toronto");
  EXPECT_EQ(entry.observations, activity.substr(0, 40));
  EXPECT_TRUE(entry.posted);
  EXPECT_EQ(entry.flag, "");

  // Saving the report again from Edit posts again and updates the report in place.
  turns.push_back([](Screen& s) {
    s.fSignalQuality.text = "Poor";
    s.Save();
  });
  EditFirstReport();
  EXPECT_EQ(LogEntries(), 2);
  EXPECT_EQ(db().Reports().RecordCount(), 1);
  EXPECT_EQ(db().Reports().At(1).signalQuality, "Poor");
  EXPECT_EQ(db().Reports().At(1).date, "2024-03-05@21:30");

  // At the log quota the report is still saved, without a log entry.
  SetProperty("maximumLogEntries=2");
  turns.push_back([](Screen& s) {
    s.fSignalQuality.text = "Good";
    s.Save();
  });
  EditFirstReport();
  EXPECT_EQ(LogEntries(), 2);
  EXPECT_EQ(db().Reports().At(1).signalQuality, "Good");
  EXPECT_THAT(host.quotaNotices,
              ElementsAre("Cannot cross-posted; Log Entry records at maximum (2)."));
}

TEST_F(ReceptionReportTest, TheReportQuotaStopsAddAndSaveAndNew) {
  const int32_t id = AddPlacedStation(1010000);
  AddReport(id, "2024-01-01@00:00");
  SetProperty("maximumReceptionReports=2");
  EditStation(id);

  // The second report fills the quota: Save and New saves it, but no third report opens.
  turns.push_back([](Screen& s) { s.SaveAndNew(); });
  station->AddReport();
  EXPECT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(db().Reports().RecordCount(), 2);
  EXPECT_THAT(host.quotaNotices, ElementsAre("Maximum number (2) of Reception Reports reached."));

  // At the quota Add opens nothing.
  station->AddReport();
  EXPECT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.quotaNotices.back(), "Reception Report records at maximum (2).");

  // And Save and New on an edited report refuses: nothing is saved, no next report.
  turns.push_back([](Screen& s) {
    s.fSignalQuality.text = "Poor";
    s.SaveAndNew();
    EXPECT_FALSE(s.closeRequested);
    EXPECT_FALSE(s.AnotherReport());
    s.Back();  // the typed "Poor" is dropped only after the question
  });
  host.yesNoAnswers.push_back(true);
  EditFirstReport();
  EXPECT_EQ(host.questions.back().text, "Abandon changes?");
  EXPECT_EQ(host.quotaNotices.back(), "Reception Report records at maximum (2).");
  EXPECT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(db().Reports().RecordCount(), 2);
  for (int n = 1; n <= 2; ++n) EXPECT_EQ(db().Reports().At(n).signalQuality, "");
}

TEST_F(ReceptionReportTest, TheDistanceFollowsAChosenLocationAndStaysWithNone) {
  AddLocationAt("Home", "045N0000.0000", "075W0000.0000");
  AddLocationAt("Cottage", "044N0000.0000", "075W0000.0000");
  const int32_t id = AddPlacedStation(1010000);
  ReceptionReportRec stored;
  stored.stationId = id;
  stored.date = "2024-03-05@21:30";
  stored.distance = 777;
  stored.location = "(None)";
  ASSERT_GT(db().Save(Instance::kMain, stored), 0);
  EditStation(id);

  // A report from no location keeps the distance it was opened with.
  turns.push_back([](Screen& s) {
    EXPECT_EQ(s.ComboBox3.text, "(None)");
    EXPECT_EQ(s.fDistance.text, "777");
    s.Save();
  });
  EditFirstReport();
  EXPECT_EQ(db().Reports().At(1).distance, 777);
  EXPECT_EQ(db().Reports().At(1).locId, 0);
  EXPECT_EQ(db().Reports().At(1).location, "(None)");

  turns.push_back([](Screen& s) {
    Choose(s.ComboBox3, "Home");
    s.OnLocationSelected();
    EXPECT_EQ(s.fDistance.text, "111");
    Choose(s.ComboBox3, "(None)");
    s.OnLocationSelected();
    EXPECT_EQ(s.fDistance.text, "111");
    // A typed part of a name picks the location and its distance.
    s.ComboBox3.itemIndex = -1;
    s.ComboBox3.text = "Cott";
    s.OnLocationExit();
    EXPECT_EQ(s.ComboBox3.text, "Cottage");
    EXPECT_EQ(s.fDistance.text, "222");
    // "R" shows the report as it was opened, choices included.
    s.Reset();
    EXPECT_EQ(s.ComboBox3.text, "(None)");
    EXPECT_EQ(s.fDistance.text, "777");
    Choose(s.ComboBox3, "Home");
    s.OnLocationSelected();
    s.Save();
  });
  EditFirstReport();
  EXPECT_EQ(db().Reports().At(1).location, "Home");
  EXPECT_EQ(db().Reports().At(1).distance, 111);
}

TEST_F(ReceptionReportTest, MessagesKeepTheReportFromBeingSavedAndBackSavesNothing) {
  AddLocationAt("Home", "", "");
  const int32_t id = AddPlacedStation(1010000);
  EditStation(id);
  turns.push_back([](Screen& s) {
    TypeDate(s, "2024-02-30");
    s.ComboBox3.itemIndex = -1;
    s.ComboBox3.text = "Office";
    s.OnLocationExit();
    EXPECT_EQ(s.Errors().Count(), 2);
    EXPECT_FALSE(s.Button2.enabled);
    EXPECT_FALSE(s.Button3.enabled);
    EXPECT_THAT(s.Memo1.text, HasSubstr("Please select a location from the list"));
    s.Save();
    s.SaveAndNew();
    EXPECT_FALSE(s.closeRequested);
    EXPECT_FALSE(s.AnotherReport());
    s.Back();
  });
  host.yesNoAnswers.push_back(true);
  station->AddReport();
  EXPECT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(db().Reports().RecordCount(), 0);
  EXPECT_EQ(Stored<StationRec>(id).lastReceived, "");

  // The next showing starts without the messages.
  turns.push_back([](Screen& s) {
    EXPECT_THAT(s.Errors().Messages(), IsEmpty());
    EXPECT_TRUE(s.Button2.enabled);
    s.Back();
  });
  station->AddReport();
}

TEST_F(ReceptionReportTest, AMissingDefaultIsAWarningAndTheReportStartsWithoutIt) {
  AddLocationAt("Home", "", "");
  AddSet("Sony");
  op().defaultLocId = 99;
  op().defaultEquipSetId = 98;
  const int32_t id = AddPlacedStation(1010000);
  EditStation(id);
  turns.push_back([](Screen& s) {
    EXPECT_EQ(s.ComboBox3.text, "(None)");
    EXPECT_EQ(s.ComboBox4.text, "(None)");
    s.Save();
  });
  station->AddReport();
  const std::string log = DebugLog();
  EXPECT_THAT(log, HasSubstr("WARNING: Could not seek default LocId!"));
  EXPECT_THAT(log, HasSubstr("WARNING: Could not seek default ES Id"));
  EXPECT_EQ(db().Reports().At(1).locId, 0);
  EXPECT_EQ(db().Reports().At(1).equipSetId, 0);
  EXPECT_EQ(Stored<StationRec>(id).locations, "");
}

TEST_F(ReceptionReportTest, AManagerRefillsItsBoxAndKeepsTheFieldsTyped) {
  AddLocationAt("Home", "", "");
  const int32_t id = AddPlacedStation(1010000);
  EditStation(id);
  int32_t attic = 0;
  host.onShow[ScreenId::kLocationsManager] = [&] {
    attic = AddLocationAt("Attic", "", "");
    op().defaultLocId = static_cast<uint16_t>(attic);
  };
  turns.push_back([](Screen& s) {
    s.fSignalQuality.text = "Fair";
    TypeDate(s, "2024-03-05");
    s.LocationsManager();
    EXPECT_THAT(s.ComboBox3.items, ElementsAre("(None)", "Attic", "Home"));
    // A report never stored shows the operator's default, now the attic.
    EXPECT_EQ(s.ComboBox3.text, "Attic");
    EXPECT_EQ(s.fSignalQuality.text, "Fair");
    EXPECT_EQ(s.fDate.text, "2024-03-05");
    s.Save();
  });
  station->AddReport();
  EXPECT_THAT(host.shown,
              ElementsAre(ScreenId::kReceptionReportDetails, ScreenId::kLocationsManager));
  EXPECT_EQ(db().Reports().At(1).locId, attic);
  EXPECT_EQ(db().Reports().At(1).signalQuality, "Fair");
  EXPECT_EQ(ListIds(Stored<StationRec>(id).locations), std::vector<int32_t>{attic});
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Locations Manager"));
}

TEST_F(ReceptionReportTest, WithoutAReportScreenOrForANewStationAddAndEditStayOff) {
  auto bare = std::make_unique<StationDetailsScreen>(*ctx, host, *query, *networks);
  bare->LoadStation(Stored<StationRec>(AddPlacedStation(1010000)), false);
  EXPECT_FALSE(bare->Button4.enabled);
  EXPECT_FALSE(bare->Button5.enabled);
  bare->AddReport();
  EXPECT_THAT(host.shown, IsEmpty());

  station->LoadStation(StationRec{}, true);
  EXPECT_FALSE(station->Button4.enabled);
  EXPECT_FALSE(station->Button5.enabled);
  station->AddReport();
  EXPECT_THAT(host.shown, IsEmpty());
}

}  // namespace
}  // namespace dk::test
