// The Reception Report Details logic opened from Station Details on a real store, with a scripted
// host playing the operator on the report screen each time Station Details shows it.

#include "reception_report_screen_fixture.h"

namespace dk::test {
namespace {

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

}  // namespace
}  // namespace dk::test
