// The Log Entry Details logic on a real store, with a scripted host playing the operator in the
// message boxes and a recording Station Details loader.

#include "editing/log_entry_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "fake_host.h"
#include "reference/equip_set_details_screen.h"
#include "reference/equip_sets_manager_screen.h"
#include "reference/equipment_details_screen.h"
#include "reference/location_details_screen.h"
#include "reference/locations_manager_screen.h"
#include "storage/record_layout.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Records what a cross-post hands over to the Station Details screen.
class RecordingStationEditor : public StationEditor {
 public:
  void LoadStation(const StationRec& rec, bool isNew) override {
    loaded.push_back(rec);
    loadedAsNew.push_back(isNew);
  }
  std::vector<StationRec> loaded;
  std::vector<bool> loadedAsNew;
};

class LogEntryScreenTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    MakeScreen();
  }
  void MakeScreen() {
    locationDetails = std::make_unique<LocationDetailsScreen>(*ctx, host);
    locations = std::make_unique<LocationsManagerScreen>(*ctx, host, *locationDetails);
    equipmentDetails = std::make_unique<EquipmentDetailsScreen>(*ctx, host);
    setDetails = std::make_unique<EquipSetDetailsScreen>(*ctx, host, *equipmentDetails);
    sets = std::make_unique<EquipSetsManagerScreen>(*ctx, host, *setDetails);
    screen = std::make_unique<LogEntryScreen>(*ctx, host, *locations, *sets, stationEditor);
  }
  // A new entry as the Log Manager prepares it.
  void LoadNew(const std::string& stamp = "2026-12-01@21:30") {
    LogEntryRec rec;
    rec.dateTime = stamp;
    screen->Load(rec);
  }
  void LoadStored(int32_t logId) { screen->Load(Stored<LogEntryRec>(logId)); }
  // Frequency and callsign typed as the operator does (Quick Find runs on every change).
  void Enter(const std::string& frequency, int unit, const std::string& callSign) {
    screen->fFreq.text = frequency;
    screen->OnFrequencyExit();
    screen->cbFT.Select(unit);
    screen->OnFrequencyUnitExit();
    screen->fCallSign.text.clear();
    for (char c : callSign) {
      screen->fCallSign.text += c;
      screen->OnCallSignChanged();
    }
    screen->OnCallSignExit();
  }
  void TypeCallSign(const std::string& text) {
    screen->fCallSign.text = text;
    screen->OnCallSignChanged();
  }
  int32_t AddStationWith(int64_t hz, const std::string& call, const std::string& city,
                         const std::string& province, int unit = 2) {
    StationRec s = MakeStation(hz, call);
    s.frequencyType = static_cast<uint8_t>(unit);
    s.frequency = static_cast<double>(hz) / static_cast<double>(FrequencyMultiplier(unit));
    s.city = city;
    s.provState = province;
    EXPECT_GT(db().Save(Instance::kMain, s), 0);
    return s.stationId;
  }
  // Selects the box item whose text is given.
  static void Choose(ComboState& box, const std::string& text) {
    for (size_t i = 0; i < box.items.size(); ++i)
      if (box.items[i] == text) return box.Select(static_cast<int>(i));
    ADD_FAILURE() << "no item " << text;
  }
  std::vector<ReceptionReportRec> Reports() {
    std::vector<ReceptionReportRec> all;
    for (int32_t n = 1; n <= db().Reports().SlotsUsed(); ++n)
      if (db().Reports().At(n).receptionId != 0) all.push_back(db().Reports().At(n));
    return all;
  }

  FakeHost host;
  RecordingStationEditor stationEditor;
  std::unique_ptr<LocationDetailsScreen> locationDetails;
  std::unique_ptr<LocationsManagerScreen> locations;
  std::unique_ptr<EquipmentDetailsScreen> equipmentDetails;
  std::unique_ptr<EquipSetDetailsScreen> setDetails;
  std::unique_ptr<EquipSetsManagerScreen> sets;
  std::unique_ptr<LogEntryScreen> screen;
};

// ---- showing ----------------------------------------------------------------------------------

TEST_F(LogEntryScreenTest, ShowFillsTheFieldsAndBoxesFromTheEntry) {
  const int32_t home = AddLocation("Home");
  const int32_t shack = AddLocation("Shack (North)", 7);
  const int32_t set = AddSet("Portable");
  op().defaultLocId = static_cast<uint16_t>(home);
  LogEntryRec rec;
  rec.dateTime = "2026-11-30@23:05";
  rec.locId = shack;
  rec.freq = 9.58;
  rec.freqType = 3;
  rec.callSign = "RA";
  rec.flag = "DX";
  screen->Load(rec);

  EXPECT_EQ(screen->caption, "Log Entry Details");
  EXPECT_EQ(screen->fDate.text, "2026-11-30");
  EXPECT_EQ(screen->fTime.text, "23:05");
  EXPECT_EQ(screen->fFreq.text, "9.58");
  EXPECT_EQ(screen->cbFT.text, "MHz");
  EXPECT_EQ(screen->fFlag.text, "DX");
  EXPECT_THAT(screen->ComboBox1.items, ElementsAre("(None)", "Home (1)", "Shack (North) (7)"));
  EXPECT_EQ(screen->ComboBox1.text, "Shack (North) (7)");
  // No set in the entry: the default set (the first one stored).
  ASSERT_EQ(op().defaultEquipSetId, set);
  EXPECT_THAT(screen->ComboBox2.items,
              ElementsAre("(None)", "Portable (" + std::to_string(set) + ")"));
  EXPECT_EQ(screen->ComboBox2.itemIndex, 1);
  EXPECT_THAT(screen->ComboBox3.items, ElementsAre("(None)"));
  EXPECT_EQ(screen->lSFound.caption, "Candidate(s) Found");
  EXPECT_TRUE(screen->Button7.enabled);
  EXPECT_TRUE(screen->focusDate);
  EXPECT_FALSE(screen->Changed());
  EXPECT_EQ(screen->lDate.caption, "2026-12-15");
  EXPECT_EQ(screen->lTime.caption, "10:00");

  // A location that is gone falls back to the default.
  rec.locId = 99;
  screen->Load(rec);
  EXPECT_EQ(screen->ComboBox1.text, "Home (1)");
  EXPECT_EQ(screen->fFreq.maxLength, 10);
  EXPECT_EQ(screen->fCity.maxLength, 30);
}

// ---- Quick Find -------------------------------------------------------------------------------

TEST_F(LogEntryScreenTest, QuickFindListsStationsOnExactlyTheFrequencyStartingWithTheLetters) {
  AddStation(1010000, "WXYZ");
  AddStation(1010000, "WABC");
  AddStation(1010500, "WXBB");  // 1010.5 kHz
  AddStation(1010000, "wxcc");  // case counts
  const int32_t gone = AddStation(1010000, "WXDD");
  AddStation(1020000, "WXEE");
  AddStation(1010000, "WXAA");
  ASSERT_EQ(db().Delete<StationRec>(gone), 0);
  LoadNew();
  screen->fFreq.text = "1010";
  screen->OnFrequencyExit();  // picks kHz

  TypeCallSign("W");
  EXPECT_THAT(screen->ComboBox3.items, ElementsAre("(None)"));
  EXPECT_THAT(screen->Candidates(), IsEmpty());
  EXPECT_EQ(screen->lSFound.caption, "");

  TypeCallSign("WX");
  EXPECT_THAT(screen->ComboBox3.items, ElementsAre("(None)", "1010 kHz-WXYZ", "1010 kHz-WXAA"));
  EXPECT_EQ(screen->ComboBox3.itemIndex, 0);
  EXPECT_EQ(screen->ComboBox3.text, "(None)");
  ASSERT_EQ(screen->Candidates().size(), 2u);
  EXPECT_EQ(screen->Candidates()[1].callSign, "WXAA");
  EXPECT_EQ(screen->lSFound.caption, "Candidates Found");

  TypeCallSign("WXY");
  EXPECT_THAT(screen->ComboBox3.items, ElementsAre("(None)", "1010 kHz-WXYZ"));
  EXPECT_EQ(screen->lSFound.caption, "Candidate Found");

  // The same hertz written in another unit.
  screen->fFreq.text = "1.01";
  screen->cbFT.Select(3);
  TypeCallSign("WX");
  EXPECT_EQ(screen->Candidates().size(), 2u);

  TypeCallSign("WXQ");
  EXPECT_THAT(screen->ComboBox3.items, ElementsAre("(None)"));
  EXPECT_EQ(screen->lSFound.caption, "");
}

TEST_F(LogEntryScreenTest, QuickFindWithoutAReadableFrequencyOrStationsFindsNothing) {
  AddStation(1010000, "WXYZ");
  AddStation(0, "WXNO");  // a station without frequency must not match a missing one
  LoadNew();
  struct Case {
    const char* frequency;
  } cases[] = {{""}, {"abc"}, {"10x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    screen->fFreq.text = c.frequency;
    screen->cbFT.Select(2);
    TypeCallSign("WX");
    EXPECT_THAT(screen->ComboBox3.items, ElementsAre("(None)"));
    EXPECT_EQ(screen->ComboBox3.itemIndex, 0);
    EXPECT_EQ(screen->lSFound.caption, "");
  }
}

TEST_F(LogEntryScreenTest, ChoosingACandidateFillsTheFieldsAndSetsTheChangedFlag) {
  AddStationWith(1010000, "CFRB", "Toronto", "ON");
  AddStationWith(1010000, "CFRX", "Toronto", "");
  AddStationWith(6070000, "CFRX", "Toronto", "", 3);  // 6.07 MHz
  LoadNew();
  screen->fFreq.text = "1010";
  screen->OnFrequencyExit();
  TypeCallSign("CF");  // still in the field: nothing changed yet
  ASSERT_EQ(screen->Candidates().size(), 2u);
  EXPECT_FALSE(screen->Changed());

  screen->ComboBox3.Select(1);
  screen->OnCandidateSelected();
  EXPECT_EQ(screen->fCallSign.text, "CFRB");
  EXPECT_EQ(screen->fCity.text, "Toronto, ON");
  EXPECT_TRUE(screen->Changed());

  screen->ComboBox3.Select(2);
  screen->OnCandidateSelected();
  EXPECT_EQ(screen->fCallSign.text, "CFRX");
  EXPECT_EQ(screen->fCity.text, "Toronto");

  Enter("6.07", 3, "CF");
  screen->ComboBox3.Select(1);
  screen->OnCandidateSelected();
  EXPECT_EQ(screen->fFreq.text, "6.07");
  EXPECT_EQ(screen->cbFT.text, "MHz");

  // "(None)" chooses nothing.
  screen->Reset();
  screen->ComboBox3.Select(0);
  screen->OnCandidateSelected();
  EXPECT_FALSE(screen->Changed());
  EXPECT_EQ(screen->fCallSign.text, "");
}

// ---- the changed flag and Back ----------------------------------------------------------------

TEST_F(LogEntryScreenTest, OnlyTheTextFieldsSetTheChangedFlagThatBackAsksAbout) {
  struct Case {
    const char* name;
    EditState LogEntryScreen::*field;
    void (LogEntryScreen::*exit)();
  } cases[] = {
      {"callsign", &LogEntryScreen::fCallSign, &LogEntryScreen::OnCallSignExit},
      {"city", &LogEntryScreen::fCity, &LogEntryScreen::OnCityExit},
      {"observations", &LogEntryScreen::fObservations, &LogEntryScreen::OnObservationsExit},
      {"flag", &LogEntryScreen::fFlag, &LogEntryScreen::OnFlagExit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.questions.clear();
    LoadNew();
    // Leaving the field unchanged is no change.
    ((*screen).*c.exit)();
    EXPECT_FALSE(screen->Changed());
    ((*screen).*c.field).text = "ABC";
    ((*screen).*c.exit)();
    EXPECT_TRUE(screen->Changed());
    screen->Back();
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].caption, "Save?");
    EXPECT_EQ(host.questions[0].text, "Save the changes made to this record?");
    EXPECT_TRUE(screen->closeRequested);
  }
  EXPECT_EQ(db().LogEntries().RecordCount(), 0);  // every answer was no
}

TEST_F(LogEntryScreenTest, BackAfterChangingOnlyTheDateAsksNothingAndSavesNothing) {
  const int32_t id = AddLogEntry("2026-12-01@21:30");
  LoadStored(id);
  screen->fDate.text = "2026-12-02";
  screen->OnDateExit();
  screen->fTime.text = "0815";
  screen->OnTimeExit();
  screen->Back();
  EXPECT_THAT(host.questions, IsEmpty());
  EXPECT_TRUE(screen->closeRequested);
  EXPECT_EQ(Stored<LogEntryRec>(id).dateTime, "2026-12-01@21:30");
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Back"));
}

TEST_F(LogEntryScreenTest, BackAnsweredYesSavesTheEntry) {
  const int32_t id = AddLogEntry("2026-12-01@21:30");
  LoadStored(id);
  screen->fTime.text = "815";
  screen->OnTimeExit();
  screen->fObservations.text = "Fading";
  screen->OnObservationsExit();
  host.yesNoAnswers = {true};
  screen->Back();
  EXPECT_TRUE(screen->closeRequested);
  const LogEntryRec stored = Stored<LogEntryRec>(id);
  EXPECT_EQ(stored.observations, "Fading");
  EXPECT_EQ(stored.dateTime, "2026-12-01@08:15");
  EXPECT_EQ(db().LogEntries().RecordCount(), 1);
}

TEST_F(LogEntryScreenTest, BackAnsweredYesWithARefusedValueStoresNothingAndStaysOpen) {
  const int32_t id = AddLogEntry("2026-12-01@21:30");
  LoadStored(id);
  screen->fObservations.text = "Fading";
  screen->OnObservationsExit();
  screen->fDate.text = "2026-02-30";
  screen->OnDateExit();
  host.yesNoAnswers = {true};
  screen->Back();
  EXPECT_FALSE(screen->closeRequested);
  EXPECT_EQ(Stored<LogEntryRec>(id).dateTime, "2026-12-01@21:30");
  EXPECT_EQ(Stored<LogEntryRec>(id).observations, "");
  EXPECT_EQ(screen->fObservations.text, "Fading");  // nothing typed is lost
}

// The defaults are for entries being made; a stored entry without a place keeps none.
TEST_F(LogEntryScreenTest, AStoredEntryWithoutAPlaceDoesNotTakeTheDefaults) {
  const int32_t home = AddLocation("Home");
  const int32_t set = AddSet("Portable");
  op().defaultLocId = static_cast<uint16_t>(home);
  op().defaultEquipSetId = static_cast<uint16_t>(set);
  const int32_t id = AddLogEntry("2026-12-01@21:30");
  LoadStored(id);
  EXPECT_EQ(screen->ComboBox1.itemIndex, 0);
  EXPECT_EQ(screen->ComboBox2.itemIndex, 0);
  screen->fObservations.text = "Fading";
  screen->OnObservationsExit();
  screen->Save();
  EXPECT_EQ(Stored<LogEntryRec>(id).locId, 0);
  EXPECT_EQ(Stored<LogEntryRec>(id).equipSetId, 0);
  LoadNew();
  EXPECT_EQ(screen->ComboBox1.text, "Home (" + std::to_string(home) + ")");
  EXPECT_EQ(screen->ComboBox2.itemIndex, 1);
}

// ---- saving -----------------------------------------------------------------------------------

TEST_F(LogEntryScreenTest, SaveWritesTheFormAndTakesTheIdentifierFromTheLastParentheses) {
  AddLocation("Home");
  const int32_t shack = AddLocation("Shack (North)", 7);
  const int32_t set = AddSet("Portable");
  LoadNew();
  Choose(screen->ComboBox1, "Shack (North) (7)");
  Choose(screen->ComboBox2, "Portable (" + std::to_string(set) + ")");
  Enter("1010", 2, "CFRB");
  screen->fCity.text = "Toronto";
  screen->fObservations.text = "Talk show";
  screen->fFlag.text = "ID";
  screen->Save();

  EXPECT_TRUE(screen->closeRequested);
  ASSERT_EQ(db().LogEntries().RecordCount(), 1);
  const LogEntryRec stored = db().LogEntries().At(1);
  EXPECT_EQ(stored.locId, shack);
  EXPECT_EQ(stored.location, "Shack (North)");
  EXPECT_EQ(stored.equipSetId, set);
  EXPECT_EQ(stored.equipSet, "Portable");
  EXPECT_EQ(stored.dateTime, "2026-12-01@21:30");
  EXPECT_EQ(stored.freq, 1010.0);
  EXPECT_EQ(stored.freqType, 2);
  EXPECT_EQ(stored.callSign, "CFRB");
  EXPECT_EQ(stored.city, "Toronto");
  EXPECT_EQ(stored.observations, "Talk show");
  EXPECT_EQ(stored.flag, "ID");
  EXPECT_FALSE(stored.posted);
  EXPECT_EQ(screen->Buffer(), stored);
  EXPECT_EQ(screen->Snapshot(), stored);
  EXPECT_FALSE(screen->Changed());
}

TEST_F(LogEntryScreenTest, APlaceDeletedWhileTheScreenIsOpenIsSavedAsNone) {
  const int32_t home = AddLocation("Home");
  const int32_t set = AddSet("Portable");
  LoadNew();
  Choose(screen->ComboBox1, "Home (" + std::to_string(home) + ")");
  Choose(screen->ComboBox2, "Portable (" + std::to_string(set) + ")");
  ASSERT_EQ(db().Delete<LocationRec>(home), 0);
  ASSERT_EQ(db().Delete<EquipSetRec>(set), 0);
  screen->Save();
  const LogEntryRec stored = db().LogEntries().At(1);
  EXPECT_EQ(stored.locId, 0);
  EXPECT_EQ(stored.location, "(None)");
  EXPECT_EQ(stored.equipSetId, 0);
  EXPECT_EQ(stored.equipSet, "(None)");
}

TEST_F(LogEntryScreenTest, AStandingMessageDisablesTheSaveButtonsAndSaveDoesNothing) {
  LoadNew();
  screen->fDate.text = "2026-13-01";
  screen->OnDateExit();
  EXPECT_FALSE(screen->Button2.enabled);
  EXPECT_FALSE(screen->Button3.enabled);
  EXPECT_FALSE(screen->Button7.enabled);
  EXPECT_EQ(screen->Memo1.text, "Please enter a valid date from 1900-01-01 to 2099-12-31");
  screen->Save();
  screen->SaveXPost();
  EXPECT_FALSE(screen->closeRequested);
  EXPECT_EQ(db().LogEntries().RecordCount(), 0);
  screen->fDate.text = "261201";
  screen->OnDateExit();
  EXPECT_EQ(screen->fDate.text, "2026-12-01");
  EXPECT_TRUE(screen->Button2.enabled);
  EXPECT_TRUE(screen->Button7.enabled);
}

TEST_F(LogEntryScreenTest, SaveAndNewStartsANewEntryDatedNowWithTheDefaults) {
  const int32_t home = AddLocation("Home");
  const int32_t set = AddSet("Portable");
  op().defaultLocId = static_cast<uint16_t>(home);
  op().defaultEquipSetId = static_cast<uint16_t>(set);
  LoadNew();
  Choose(screen->ComboBox1, "(None)");
  Enter("1010", 2, "CFRB");
  screen->SaveAndNew();

  EXPECT_FALSE(screen->closeRequested);
  ASSERT_EQ(db().LogEntries().RecordCount(), 1);
  EXPECT_EQ(db().LogEntries().At(1).callSign, "CFRB");
  EXPECT_EQ(db().LogEntries().At(1).locId, 0);
  const LogEntryRec& next = screen->Buffer();
  EXPECT_EQ(next.logId, 0);
  EXPECT_EQ(next.dateTime, "2026-12-15@10:00");
  EXPECT_EQ(next.locId, home);
  EXPECT_EQ(next.equipSetId, set);
  EXPECT_EQ(screen->Snapshot(), next);
  EXPECT_EQ(screen->fDate.text, "2026-12-15");
  EXPECT_EQ(screen->fTime.text, "10:00");
  EXPECT_EQ(screen->fCallSign.text, "");
  EXPECT_EQ(screen->fFreq.text, "0");
  EXPECT_EQ(screen->ComboBox1.text, "Home (" + std::to_string(home) + ")");
  EXPECT_EQ(screen->ComboBox2.text, "Portable (" + std::to_string(set) + ")");

  // The next one is a second entry, not the first one again.
  Enter("9.58", 3, "RA");
  screen->Save();
  EXPECT_EQ(db().LogEntries().RecordCount(), 2);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Save and New"));
}

TEST_F(LogEntryScreenTest, SaveAndNewAtTheLogEntryQuotaClosesWithoutSaving) {
  AddLogEntry("2026-12-01@21:30");
  ctx->Properties().ParseLines({"maximumLogEntries=1"}, ctx->Log());
  LoadNew();
  Enter("1010", 2, "CFRB");
  screen->SaveAndNew();
  EXPECT_THAT(host.quotaNotices, ElementsAre("Log Entry records at maximum (1)."));
  EXPECT_TRUE(screen->closeRequested);
  EXPECT_EQ(db().LogEntries().RecordCount(), 1);
  EXPECT_EQ(db().LogEntries().At(1).callSign, "");
}

// The entry that takes the last room is saved, and the notice comes at once instead of a fresh
// entry that Save would refuse after it was typed.
TEST_F(LogEntryScreenTest, SaveAndNewThatTakesTheLastRoomSavesAndShowsTheNotice) {
  AddLogEntry("2026-12-01@21:30");
  ctx->Properties().ParseLines({"maximumLogEntries=2"}, ctx->Log());
  LoadNew();
  Enter("1010", 2, "CFRB");
  screen->SaveAndNew();
  EXPECT_THAT(host.quotaNotices, ElementsAre("Log Entry records at maximum (2)."));
  EXPECT_TRUE(screen->closeRequested);
  ASSERT_EQ(db().LogEntries().RecordCount(), 2);
  EXPECT_EQ(db().LogEntries().At(2).callSign, "CFRB");
}

TEST_F(LogEntryScreenTest, ResetReturnsToTheSnapshot) {
  const int32_t id = AddLogEntry("2026-12-01@21:30");
  LoadStored(id);
  screen->fCallSign.text = "CFRB";
  screen->OnCallSignExit();
  screen->Reset();
  EXPECT_EQ(screen->fCallSign.text, "");
  EXPECT_FALSE(screen->Changed());
  screen->Back();
  EXPECT_THAT(host.questions, IsEmpty());
}

TEST_F(LogEntryScreenTest, AManagerVisitKeepsWhatWasTypedAndRefillsTheBoxes) {
  LoadNew();
  screen->fCallSign.text = "CFRB";
  screen->OnCallSignExit();
  host.onShow[ScreenId::kLocationsManager] = [this] { AddLocation("Cottage"); };
  screen->LocationsManager();
  EXPECT_THAT(host.shown, ElementsAre(ScreenId::kLocationsManager));
  EXPECT_THAT(screen->ComboBox1.items, ElementsAre("(None)", "Cottage (1)"));
  EXPECT_EQ(screen->fCallSign.text, "CFRB");
  EXPECT_TRUE(screen->Changed());
  host.onShow[ScreenId::kEquipSetsManager] = [this] { AddSet("Portable"); };
  screen->EquipSetsManager();
  EXPECT_THAT(screen->ComboBox2.items, ElementsAre("(None)", "Portable (1)"));
  EXPECT_EQ(db().LogEntries().RecordCount(), 0);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Location Manager"));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Equipment Sets Manager"));
}

// ---- cross-post -------------------------------------------------------------------------------

TEST_F(LogEntryScreenTest, CrossPostToAStationOfTheCatalogueAddsAReportAndPostsTheEntry) {
  const int32_t home = AddLocation("Home");
  const int32_t set = AddSet("Portable");
  const int32_t station = AddStationWith(1010500, "CFRB", "Toronto", "ON");
  AddStationWith(1010500, "CFRBX", "", "");  // the callsign must be equal, not only start alike
  for (const char* observations : {"Talk show", "News"}) {
    LoadNew();
    Choose(screen->ComboBox1, "Home (" + std::to_string(home) + ")");
    Choose(screen->ComboBox2, "Portable (" + std::to_string(set) + ")");
    Enter("1010.5", 2, "CFRB");
    screen->fObservations.text = observations;
    screen->SaveXPost();
    EXPECT_TRUE(screen->closeRequested);
  }
  const std::vector<ReceptionReportRec> reports = Reports();
  ASSERT_EQ(reports.size(), 2u);
  const ReceptionReportRec& r = reports[0];
  EXPECT_EQ(r.stationId, station);
  EXPECT_EQ(r.station, "1010.5-CFRB");
  EXPECT_EQ(r.locId, home);
  EXPECT_EQ(r.location, "Home");
  EXPECT_EQ(r.equipSetId, set);
  EXPECT_EQ(r.equipSet, "Portable");
  EXPECT_EQ(r.date, "2026-12-01@21:30");
  EXPECT_EQ(r.activityReport, "Talk show");
  EXPECT_EQ(r.signalQuality, "");
  EXPECT_EQ(r.distance, 0);
  EXPECT_TRUE(r.posted);
  const StationRec s = Stored<StationRec>(station);
  EXPECT_EQ(s.locations, std::string(1, static_cast<char>(home)));
  EXPECT_EQ(s.equipSets, std::string(1, static_cast<char>(set)));
  EXPECT_EQ(db().Stations().RecordCount(), 2);
  EXPECT_THAT(host.shown, IsEmpty());
  EXPECT_THAT(stationEditor.loaded, IsEmpty());

  const LogEntryRec entry = db().LogEntries().At(1);
  EXPECT_TRUE(entry.posted);
  EXPECT_EQ(entry.callSign, "CFRB");
  LoadStored(entry.logId);
  EXPECT_FALSE(screen->Button7.enabled);
  EXPECT_TRUE(screen->Button2.enabled);
  // A posted entry is only closed.
  screen->SaveXPost();
  EXPECT_TRUE(screen->closeRequested);
  EXPECT_EQ(Reports().size(), 2u);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Cross-Post"));
}

TEST_F(LogEntryScreenTest, CrossPostWithoutAStationCreatesItAndShowsItOnStationDetails) {
  const int32_t home = AddLocation("Home");
  AddStation(1610000, "XYZ2");
  LoadNew("2026-12-01@21:30");
  Choose(screen->ComboBox1, "Home (" + std::to_string(home) + ")");
  Enter("1610.5", 2, "XYZ1");
  screen->fCity.text = "Toronto, Ontario Province";
  bool postedBeforeShown = false;
  host.onShow[ScreenId::kStationDetails] = [&] {
    postedBeforeShown = screen->Buffer().posted && !screen->closeRequested;
  };
  screen->SaveXPost();

  ASSERT_EQ(db().Stations().RecordCount(), 2);
  const StationRec s = db().Stations().At(2);
  EXPECT_EQ(s.frequency, 1610.5);
  EXPECT_EQ(s.frequencyType, 2);
  EXPECT_EQ(s.frequencyHz, 1610500);
  EXPECT_EQ(s.callSign, "XYZ1");
  EXPECT_EQ(s.city, "Toronto");
  EXPECT_EQ(s.provState, "Ontario Pr");     // trimmed, then cut to 10
  EXPECT_EQ(s.lastReceived, "2026-12-01");  // a date, as saved reports keep it
  EXPECT_EQ(s.locations, std::string(1, static_cast<char>(home)));
  EXPECT_EQ(s.equipSets, "");  // no set chosen: nothing to link
  EXPECT_TRUE(s.active);
  const std::vector<ReceptionReportRec> reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].station, "1610-XYZ1");
  EXPECT_EQ(reports[0].stationId, s.stationId);
  EXPECT_TRUE(db().LogEntries().At(1).posted);

  EXPECT_THAT(host.shown, ElementsAre(ScreenId::kStationDetails));
  EXPECT_TRUE(postedBeforeShown);
  ASSERT_EQ(stationEditor.loaded.size(), 1u);
  EXPECT_EQ(stationEditor.loaded[0], s);
  EXPECT_FALSE(stationEditor.loadedAsNew[0]);
  EXPECT_TRUE(screen->closeRequested);
}

TEST_F(LogEntryScreenTest, ANewStationTakesTheProvinceAfterACommaPastTheFirstCharacter) {
  struct Case {
    const char* entryCity;
    const char* city;
    const char* province;
  } cases[] = {
      {"Toronto, ON", "Toronto", "ON"},
      {"Matehuala , SLP ", "Matehuala", "SLP"},
      {"  Paris  ", "Paris", ""},
      {"A,B", "A", "B"},
      {",ON", ",ON", ""},
      {"Paris", "Paris", ""},
      {"Halifax,", "Halifax", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entryCity);
    LoadNew();
    Enter("1010", 2, "CALL" + std::to_string(++n));
    screen->fCity.text = c.entryCity;
    screen->SaveXPost();
    const StationRec& s = db().Stations().At(n);
    EXPECT_EQ(s.city, c.city);
    EXPECT_EQ(s.provState, c.province);
  }
}

// The callsign finds the station or names the new one: without it nothing is saved or posted,
// the window stays open with what was typed, and the operator is told why.
TEST_F(LogEntryScreenTest, ACrossPostWithoutCallsignSavesAndPostsNothing) {
  AddStation(1010000, "");
  for (const char* callSign : {"", "   "}) {
    SCOPED_TRACE(std::string("callsign \"") + callSign + "\"");
    host.informations.clear();
    LoadNew();
    Enter("1010", 2, "");
    screen->fCallSign.text = callSign;
    screen->fCity.text = "Toronto, ON";
    screen->fObservations.text = "Talk show";
    screen->SaveXPost();
    ASSERT_EQ(host.informations.size(), 1u);
    EXPECT_EQ(host.informations[0].text, LogEntryScreen::kNoCallSignMessage);
    EXPECT_FALSE(screen->closeRequested);
    EXPECT_EQ(screen->fCity.text, "Toronto, ON");
    EXPECT_EQ(screen->fObservations.text, "Talk show");
    EXPECT_EQ(db().LogEntries().RecordCount(), 0);
    EXPECT_EQ(db().Reports().RecordCount(), 0);
    EXPECT_EQ(db().Stations().RecordCount(), 1);
    EXPECT_THAT(host.shown, IsEmpty());
  }
}

// A cross-post is a hearing like a saved report: a later date moves the station's Last Heard
// (kept as a date), an earlier one leaves it; blanks around the callsign still find the station.
TEST_F(LogEntryScreenTest, ACrossPostMovesTheStationsLastHeardLikeASavedReport) {
  const struct {
    const char* lastHeard;
    const char* stamp;
    const char* expected;
  } cases[] = {
      {"2026-11-01", "2026-12-01@21:30", "2026-12-01"},
      {"", "2026-12-01@21:30", "2026-12-01"},
      {"2026-12-24", "2026-12-01@21:30", "2026-12-24"},
      {"2026-12-01", "2026-12-01@21:30", "2026-12-01"},
  };
  const int32_t station = AddStationWith(1010000, "CFRB", "Toronto", "ON");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastHeard);
    StationRec s = Stored<StationRec>(station);
    s.lastReceived = c.lastHeard;
    ASSERT_EQ(db().Save(Instance::kMain, s), 0);
    LoadNew(c.stamp);
    Enter("1010", 2, " CFRB ");
    screen->SaveXPost();
    EXPECT_TRUE(db().LogEntries().At(db().LogEntries().SlotsUsed()).posted);
    EXPECT_EQ(Stored<StationRec>(station).lastReceived, c.expected);
  }
  EXPECT_EQ(db().Stations().RecordCount(), 1);  // every post found the station
  EXPECT_EQ(db().Reports().RecordCount(), 4);
}

TEST_F(LogEntryScreenTest, ReportQuotaRefusesTheCrossPostButKeepsTheEntry) {
  const int32_t home = AddLocation("Home");
  const int32_t station = AddStation(1010000, "CFRB");
  AddReport(station, "2026-11-01@20:00");
  LoadNew();
  ASSERT_TRUE(screen->Button7.enabled);  // the quota read at start allows it
  ctx->Properties().ParseLines({"maximumReceptionReports=1"}, ctx->Log());
  Choose(screen->ComboBox1, "Home (" + std::to_string(home) + ")");
  Enter("1010", 2, "CFRB");
  screen->SaveXPost();

  EXPECT_THAT(host.quotaNotices,
              ElementsAre("Cannot cross-posted; Reception Report records at maximum (1)."));
  EXPECT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Stored<StationRec>(station).locations, "");
  ASSERT_EQ(db().LogEntries().RecordCount(), 1);
  EXPECT_EQ(db().LogEntries().At(1).callSign, "CFRB");
  EXPECT_FALSE(db().LogEntries().At(1).posted);
  EXPECT_TRUE(screen->closeRequested);
}

TEST_F(LogEntryScreenTest, ShowDisablesCrossPostAtTheReportQuotaReadAtStart) {
  const int32_t station = AddStation(1010000, "CFRB");
  AddReport(station, "2026-11-01@20:00");
  ctx->Quotas().maximumReceptionReports = 1;
  LoadNew();
  EXPECT_FALSE(screen->Button7.enabled);
  EXPECT_TRUE(screen->Button2.enabled);
  // Correcting a field does not bring it back.
  screen->fDate.text = "x";
  screen->OnDateExit();
  screen->fDate.text = "2026-12-01";
  screen->OnDateExit();
  EXPECT_FALSE(screen->Button7.enabled);
}

TEST_F(LogEntryScreenTest, AFullStationTableRefusesACrossPostThatWouldCreateAStation) {
  struct Case {
    const char* why;
    int slots;
    int highest;
  } cases[] = {{"every slot used", 10000, 0}, {"no identifier left", 0, 32767}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ShutDown(*ctx);
    ctx.reset();
    WriteBytes(
        Data("Stations.DB"),
        RecordHeader(0, c.slots, c.highest) +
            std::string(static_cast<size_t>(c.slots) * RecordLayout<StationRec>::kSize, '\0'));
    Start();
    MakeScreen();
    host.quotaNotices.clear();
    host.shown.clear();
    const int32_t reportsBefore = db().Reports().RecordCount();
    const int32_t entriesBefore = db().LogEntries().RecordCount();
    ASSERT_EQ(db().Stations().SlotsUsed(), c.slots);
    LoadNew();
    Enter("1010", 2, "CFRB");
    screen->SaveXPost();

    EXPECT_THAT(host.quotaNotices,
                ElementsAre("Cannot cross-posted; Station records at maximum (10000)."));
    EXPECT_EQ(db().Stations().RecordCount(), 0);
    EXPECT_EQ(db().Reports().RecordCount(), reportsBefore);
    EXPECT_THAT(host.shown, IsEmpty());
    EXPECT_THAT(stationEditor.loaded, IsEmpty());
    ASSERT_EQ(db().LogEntries().RecordCount(), entriesBefore + 1);
    EXPECT_FALSE(screen->Buffer().posted);
    EXPECT_GT(screen->Buffer().logId, 0);
    EXPECT_FALSE(Stored<LogEntryRec>(screen->Buffer().logId).posted);
    EXPECT_TRUE(screen->closeRequested);
  }
}

}  // namespace
}  // namespace dk::test
