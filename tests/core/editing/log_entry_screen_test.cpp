// The Log Entry Details logic on a real store, with a scripted host playing the operator in the
// message boxes and a recording Station Details loader.

#include "log_entry_screen_fixture.h"

namespace dk::test {
namespace {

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

}  // namespace
}  // namespace dk::test
