// The Settings, Custom Colours and Custom Country Colour logic on a real started Context, with a
// scripted host playing the operator in the message boxes, the colour dialog and the screens
// shown modally.

#include "settings_screens_fixture.h"

namespace dk::test {
namespace {

// Puts data into the operator record, the database or the colour table, calls screen methods as a
// button would, and checks the screen's fields, the dialogs the host recorded, the written files
// and the debug log. On the Settings screen Activate loads the fields and Save stores them. On the
// Custom Colours screen Show comes first, then edits work on the shared colour table until Save,
// Back or Close settles what remains. Yes/no answers have to be queued on the host before the call
// that asks, because a question with no queued answer counts as no.
TEST_F(SettingsScreensTest, ShowFillsTheFieldsFromTheOperatorSettingsAndTheStoreCounts) {
  op().firstName = "Ann";
  op().lastName = "Lee";
  op().address1 = "1 Main St";
  op().address2 = "Apt 2";
  op().city = "Moncton";
  op().provState = "NB";
  op().postalZip = "E1A 1A1";
  op().country = "Canada";
  op().autoPostRR = true;
  AddLocation("Home");
  AddLocation("Cottage");
  AddSet("Portable");
  // Three networks against two locations and one equipment set, so a line fed from another table's
  // count would show a wrong number.
  for (const char* abbreviation : {"A", "B", "C"}) AddNetwork(abbreviation, abbreviation);
  AddBand("MW");
  settings->Activate();
  const SettingsScreen& s = *settings;
  EXPECT_THAT(
      (Row{s.fFirstName.text, s.fLastName.text, s.fAddress1.text, s.fAddress2.text, s.fCity.text,
           s.fProvState.text, s.fPostalZip.text, s.fCountry.text}),
      ElementsAre("Ann", "Lee", "1 Main St", "Apt 2", "Moncton", "NB", "E1A 1A1", "Canada"));
  // These are the longest texts the edit boxes accept. They bind only typing: text put in from
  // code can be longer and is cut when saved, as the next save test shows with a first name of 35
  // letters.
  EXPECT_THAT(
      (std::vector<int>{s.fFirstName.maxLength, s.fLastName.maxLength, s.fAddress1.maxLength,
                        s.fAddress2.maxLength, s.fCity.maxLength, s.fProvState.maxLength,
                        s.fPostalZip.maxLength, s.fCountry.maxLength}),
      ElementsAre(30, 30, 40, 40, 30, 10, 10, 20));
  EXPECT_TRUE(s.fAPRR.checked);
  EXPECT_EQ(s.Label11.caption, "You currently have 2 Locations defined.");
  EXPECT_EQ(s.Label12.caption, "You currently have 1 Equipment Sets defined.");
  EXPECT_EQ(s.Label13.caption, "You currently have 3 Networks defined.");
  EXPECT_EQ(s.Label19.caption, "You currently have 1 Frequency Bands defined.");
  EXPECT_EQ(s.Label20.caption, "Dialkeeper v1.00 Beta 7 (2022-04-10)");
  EXPECT_EQ(s.caption, "Settings");
  EXPECT_EQ(s.lTitle.caption, "Operator Settings");
  EXPECT_FALSE(s.Button6.visible);
  EXPECT_FALSE(s.Button6.enabled);
  // Called directly, and the line in the debug log is the only effect checked.
  settings->DeleteDataset();
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Delete Dataset"));
}

// Date and time are judged apart. A date that does not exist gives no value at all, so 2023-02-29
// is refused because 2023 has no leap day, while an unreadable or impossible hour costs only the
// time: 2022-04-10@25:00 becomes 2022-04-10 at midnight.
TEST_F(SettingsScreensTest, AStoredDateTextBecomesThePickerValue) {
  struct Case {
    const char* text;
    std::optional<LocalDateTime> value;
  } cases[] = {
      {"2022-04-10@14:30", LocalDateTime{2022, 4, 10, 14, 30}},
      {"2022-04-10", LocalDateTime{2022, 4, 10}},  // a date alone is midnight
      {"2022-04-10@1x:30", LocalDateTime{2022, 4, 10}},
      {"2022-04-10@25:00", LocalDateTime{2022, 4, 10}},
      {"2024-02-29@00:01", LocalDateTime{2024, 2, 29, 0, 1}},
      {"2023-02-29", std::nullopt},
      {"2022-13-01", std::nullopt},
      {"0000-00-00@00:00", std::nullopt},  // the cleared stamp
      {"22-04-10", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<LocalDateTime> value = PickerValueOfDateText(c.text);
    EXPECT_EQ(value.has_value(), c.value.has_value()) << c.text;
    // Both sides must hold a value before they are dereferenced; a mismatch has already been
    // reported by the check above, and the loop goes on to the next case.
    if (value && c.value) {
      EXPECT_EQ(*value, *c.value) << c.text;
    }
  }
  // The way back drops the time and pads the year to four digits, so year 987 at 23:59 is written
  // as 0987-01-02.
  EXPECT_EQ(DateTextOfPickerValue({987, 1, 2, 23, 59}), "0987-01-02");
}

TEST_F(SettingsScreensTest, SaveStoresEachDateAloneAndTheNextShowPutsMidnightInThePicker) {
  op().firstLogDate = "2020-01-01@08:00";
  // The test sets no screen field for this text, so it survives only if Save starts from the
  // existing record instead of a blank one.
  op().spareText = "carried";
  settings->Activate();
  settings->fFirstName.text = std::string(35, 'F');  // more than the record holds
  settings->fCity.text = "Lima";
  settings->fAPRR.checked = true;
  // The time of day is set on purpose: 14:30 must appear neither in the record nor in the file.
  settings->fFLD.value = {2022, 4, 10, 14, 30};
  settings->fLRD.value = {2023, 12, 31, 23, 59};
  settings->Save();
  EXPECT_EQ(op().firstName, std::string(30, 'F'));
  EXPECT_EQ(op().city, "Lima");
  EXPECT_TRUE(op().autoPostRR);
  EXPECT_EQ(op().firstLogDate, "2022-04-10");
  EXPECT_EQ(op().latestRRDate, "2023-12-31");
  EXPECT_EQ(op().spareText, "carried");
  ASSERT_EQ(host.informations.size(), 1u);
  EXPECT_EQ(host.informations[0].caption, "Settings");
  EXPECT_EQ(host.informations[0].text, "Your settings have been saved.");
  // Save reports success but leaves the screen open; closing is a separate step.
  EXPECT_FALSE(settings->closeRequested);
  const std::string file = Bytes("Operator.txt");
  // 32 characters are the 30 letters that were kept plus the line end, which proves both the cut
  // and that the first name is the first line of the file.
  EXPECT_EQ(file.substr(0, 32), std::string(30, 'F') + "\r\n");
  EXPECT_THAT(file, HasSubstr("\r\nLima\r\n"));
  EXPECT_THAT(file, HasSubstr("\r\nTrue\r\n"));
  // The line ends on both sides show that no time follows the date.
  EXPECT_THAT(file, HasSubstr("\r\n2022-04-10\r\n"));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Save"));

  // A different date goes into the picker first, so the value found after Activate can only have
  // come from the stored text and not from what was left in the field.
  settings->fFLD.value = {1999, 9, 9, 9, 9};
  settings->Activate();
  EXPECT_EQ(settings->fFLD.value, (LocalDateTime{2022, 4, 10, 0, 0}));
}

TEST_F(SettingsScreensTest, AnEmptyOrUnreadableDateLeavesThePickerAndSaveStoresItsDateAnyway) {
  // Before any date was stored the pickers show the day the screen was made, at midnight.
  settings->Activate();
  // The expected day is a constant, so this relies on the fixture's clock standing at 2026-12-15
  // when SetUp makes the screen.
  EXPECT_EQ(settings->fFRD.value, (LocalDateTime{2026, 12, 15, 0, 0}));
  settings->fFRD.value = {2021, 1, 2, 13, 0};
  // Two ways to have no usable date: the first report date was never stored, and this one holds
  // text that is not a date. Neither may overwrite its picker, and the unreadable one is also
  // noted in the log.
  op().latestLogDate = "0000-00-00@00:00";
  settings->fLLD.value = {2021, 3, 4, 5, 6};
  settings->Activate();
  EXPECT_EQ(settings->fFRD.value, (LocalDateTime{2021, 1, 2, 13, 0}));
  EXPECT_EQ(settings->fLLD.value, (LocalDateTime{2021, 3, 4, 5, 6}));
  EXPECT_THAT(DebugLog(), HasSubstr("Latest Log Date \"0000-00-00@00:00\" is not a date"));
  // Save takes the date of each picker whether or not the operator touched it. The first log date
  // was never set, so it becomes the day the screen was made.
  settings->Save();
  EXPECT_EQ(op().firstRRDate, "2021-01-02");
  EXPECT_EQ(op().latestLogDate, "2021-03-04");
  EXPECT_EQ(op().firstLogDate, "2026-12-15");
}

// "R" drops edits at once; Back asks before dropping them, and closes at once without edits.
TEST_F(SettingsScreensTest, ResetDropsEditsAndBackAsksBeforeDroppingThem) {
  op().lastName = "Lee";
  settings->Activate();
  settings->fLastName.text = "Changed";
  settings->fAPRR.checked = true;
  settings->Reset();
  EXPECT_EQ(settings->fLastName.text, "Lee");
  EXPECT_FALSE(settings->fAPRR.checked);
  // Reset has put the stored values back, so there is no difference left to ask about.
  settings->Back();
  EXPECT_TRUE(settings->closeRequested);
  EXPECT_THAT(host.questions, IsEmpty());

  // A picker's time of day is not stored, so moving only the time is no edit.
  settings->Activate();
  // Moves the time from midnight to 14:00 on the same day; the comparison has to be made on the
  // date alone, as that is what Save would store.
  settings->fFLD.value.hour = 14;
  settings->Back();
  EXPECT_TRUE(settings->closeRequested);
  EXPECT_THAT(host.questions, IsEmpty());

  // With either answer the typed text stays in the field and the stored name stays Lee; only the
  // request to close follows the answer. It is still true from the step before, so the round
  // answered no also shows that it does not stay set.
  for (const bool answer : {false, true}) {
    settings->Activate();
    settings->fLastName.text = "Changed again";
    host.questions.clear();
    host.yesNoAnswers.push_back(answer);
    settings->Back();
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].caption, "Abandon Changes?");
    EXPECT_EQ(host.questions[0].text, "Abandon changes?");
    EXPECT_EQ(settings->closeRequested, answer);
    EXPECT_EQ(settings->fLastName.text, "Changed again");
    EXPECT_EQ(op().lastName, "Lee");
  }

  // After a Save the saved values are no change.
  settings->Activate();
  settings->fLastName.text = "Leigh";
  settings->Save();
  // The host keeps its questions until they are cleared, and the loop above left one behind.
  host.questions.clear();
  settings->Back();
  EXPECT_TRUE(settings->closeRequested);
  EXPECT_THAT(host.questions, IsEmpty());
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Reset"));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Back"));
}

// ---- Settings: the doors to the managers
// ---------------------------------------------------------

TEST_F(SettingsScreensTest, EachManagerIsPreparedShownAndThenOnlyItsCountLineIsRefreshed) {
  const int32_t home = AddLocation("Home");
  using Line = LabelState SettingsScreen::*;
  // The order here is shared with addOne and with the line number in each case: locations,
  // equipment sets, networks, bands. A new manager has to take the same place in all three.
  const Line lines[] = {&SettingsScreen::Label11, &SettingsScreen::Label12,
                        &SettingsScreen::Label13, &SettingsScreen::Label19};
  // Records made behind the screen's back, one of each kind but the case's own.
  const std::function<void()> addOne[] = {[&] { AddLocation("L"); }, [&] { AddSet("S"); },
                                          [&] { AddNetwork("N", "N"); }, [&] { AddBand("B"); }};
  struct Case {
    void (SettingsScreen::*action)();
    ScreenId screen;
    const char* debugLine;
    int line;           // index into lines
    const char* after;  // its text once the manager has closed
  } cases[] = {
      // Deleting a location in the manager lowers the line as soon as the manager closes.
      {&SettingsScreen::LocationsManager, ScreenId::kLocationsManager, "Locations Manager", 0,
       "You currently have 0 Locations defined."},
      {&SettingsScreen::EquipSetsManager, ScreenId::kEquipSetsManager, "Equipment Sets Manager", 1,
       "You currently have 2 Equipment Sets defined."},
      {&SettingsScreen::NetworksManager, ScreenId::kNetworksManager, "Networks Manager", 2,
       "You currently have 3 Networks defined."},
      {&SettingsScreen::BandsManager, ScreenId::kBandsManager, "Frequency Bands", 3,
       "You currently have 4 Frequency Bands defined."},
  };
  std::vector<std::string> events;
  // Wraps what the operator does in a manager so that its showing is noted first. The work is
  // captured by copy because the parameter is gone by the time the host runs the returned
  // function.
  const auto shown = [&](std::function<void()> operatorWork) {
    return [&events, operatorWork] {
      events.push_back("shown");
      operatorWork();
    };
  };
  host.onShow[ScreenId::kLocationsManager] =
      shown([&] { ASSERT_EQ(db().Delete<LocationRec>(home), 0); });
  host.onShow[ScreenId::kEquipSetsManager] = shown(addOne[1]);
  host.onShow[ScreenId::kNetworksManager] = shown(addOne[2]);
  host.onShow[ScreenId::kBandsManager] = shown(addOne[3]);
  std::vector<ScreenId> prepared;
  // Writes to the same list as the shown managers, which is how the order of preparing and showing
  // can be checked.
  settings->prepareScreen = [&](ScreenId id) {
    events.push_back("prepared");
    prepared.push_back(id);
  };
  // The store is kept between cases, so the counts build up. Networks get one record in each of
  // the first two cases and a third inside their own manager, giving 3; bands get three and then
  // their own, giving 4. Changing the order of the cases changes the expected texts.
  for (const auto& c : cases) {
    settings->Activate();
    std::vector<std::string> before;
    // Read before the extra records are added. These captions are out of date afterwards, and
    // finding them unchanged proves that the other three lines were not refreshed.
    for (Line line : lines) before.push_back((settings.get()->*line).caption);
    for (int i = 0; i < 4; ++i)
      if (i != c.line) addOne[i]();
    events.clear();
    prepared.clear();
    host.shown.clear();
    (settings.get()->*c.action)();
    EXPECT_THAT(prepared, ElementsAre(c.screen)) << c.debugLine;
    EXPECT_THAT(host.shown, ElementsAre(c.screen)) << c.debugLine;
    EXPECT_THAT(events, ElementsAre("prepared", "shown")) << c.debugLine;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ((settings.get()->*lines[i]).caption, i == c.line ? c.after : before[i])
          << c.debugLine << ", line " << i;
    EXPECT_THAT(DebugLog(), HasSubstr(std::string("DEBUG: ") + c.debugLine + "\r\n"));
  }
}

// The preparation hook is left unset here. Calling an empty std::function throws, so the screen
// has to test it before use.
TEST_F(SettingsScreensTest, AManagerIsShownWithoutPreparationWhenNobodyAskedForIt) {
  settings->Activate();
  settings->NetworksManager();
  EXPECT_THAT(host.shown, ElementsAre(ScreenId::kNetworksManager));
}

// ---- Custom Colours: the refresh and the backup copy
// ---------------------------------------------

TEST_F(SettingsScreensTest, PeruAddedByTheRefreshStaysInMemoryAfterBackWithoutSave) {
  // File and table start out equal, so the unchanged file at the end shows that the refresh wrote
  // nothing to disk.
  WriteBytes(Data("ColourDefs.txt"), "Canada=0000FF\r\n");
  ASSERT_EQ(ctx->Colours().Load(ctx->DataDir(), ctx->Log()), kColourOk);
  AddStationIn(1000000, "Peru");
  AddStationIn(1010000, "Peru");
  AddStationIn(1020000, " Canada");  // found under its trimmed name: nothing to add
  AddStationIn(1030000, "");
  AddStationIn(1040000, " \t ");
  AddStationIn(1050000, "Chile");
  // The sixth station is the one in Chile. Once it is deleted its country must not be picked up
  // from the record.
  ASSERT_EQ(db().Delete<StationRec>(db().Stations().At(6).stationId), 0);
  bool refreshedBeforeShowing = false;
  // Runs while the screen is being shown, the one moment that can tell whether the refresh came
  // first: two rows, Canada and Peru.
  host.onShow[ScreenId::kCustomColours] = [&] {
    refreshedBeforeShowing = colours->StringGrid1.rows.size() == 2;
    colours->Back();
  };
  settings->CustomColours();
  EXPECT_TRUE(refreshedBeforeShowing);
  EXPECT_THAT(host.shown, ElementsAre(ScreenId::kCustomColours));
  EXPECT_FALSE(colours->RefreshRequested());
  EXPECT_TRUE(colours->closeRequested);
  EXPECT_THAT(host.questions, IsEmpty());  // the refresh alone is no change
  // Two stations in Peru give one definition, which starts with the colour 000000.
  EXPECT_EQ(ctx->Colours().Entries(), (Defs{{"Canada", "0000FF"}, {"Peru", "000000"}}));
  EXPECT_EQ(Bytes("ColourDefs.txt"), "Canada=0000FF\r\n");
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Custom Colours"));

  // Showing again without a refresh request adds nothing back.
  ASSERT_TRUE(ctx->Colours().Remove(1));
  // Both Peru stations are still stored, so another scan would bring the country back. Show scans
  // only when a refresh was requested, and that request has been used up.
  colours->Show();
  EXPECT_EQ(colours->lNoCountries.caption, "1 countries defined.");
  EXPECT_THAT(colours->StringGrid1.rows,
              ElementsAre(Row{"Canada", "0000FF", "BlahBlahBlah...", "BlahBlahBlah..."}));
}

TEST_F(SettingsScreensTest, BackPutsTheBackupCopyBackUnlessTheOperatorSaves) {
  // The table sorts by name on insertion, which gives Canada, Chile, Peru. Grid rows count from 1,
  // so row 2 is Chile although it was defined last.
  Define({{"Canada", "0000FF"}, {"Peru", "00FF00"}, {"Chile", "FF0000"}});
  colours->Show();
  colours->StringGrid1.selectedRow = 2;  // Chile
  colours->DeleteDef();                  // answered no
  EXPECT_EQ(ctx->Colours().Count(), 3u);
  host.yesNoAnswers = {true};
  colours->DeleteDef();
  EXPECT_EQ(ctx->Colours().Entries(), (Defs{{"Canada", "0000FF"}, {"Peru", "00FF00"}}));
  EXPECT_TRUE(colours->Changed());
  EXPECT_EQ(host.questions[0].caption, "Delete?");
  EXPECT_EQ(host.questions[0].text,
            "Are you sure you wish to delete this custom country definition?");
  colours->Back();  // "save your changes?" answered no
  // Two delete questions, one refused and one accepted, and then the save question.
  ASSERT_EQ(host.questions.size(), 3u);
  EXPECT_EQ(host.questions[2].caption, "Save Changes?");
  EXPECT_EQ(host.questions[2].text, "Do you wish to save your changes?");
  EXPECT_EQ(ctx->Colours().Count(), 3u);
  EXPECT_FALSE(std::filesystem::exists(Data("ColourDefs.txt")));

  colours->Show();
  // The first answer is for the delete, the second for the save question on closing.
  host.yesNoAnswers = {true, true};
  colours->StringGrid1.selectedRow = 1;
  colours->DeleteDef();
  colours->Close();
  EXPECT_EQ(Bytes("ColourDefs.txt"), "Chile=FF0000\r\nPeru=00FF00\r\n");
  EXPECT_FALSE(colours->Changed());
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Close"));
}

TEST_F(SettingsScreensTest, SaveWritesTheFileAndBecomesTheNewBackupCopy) {
  Define({{"Peru", "00FF00"}});
  colours->Show();
  colours->StringGrid1.selectedRow = 1;
  host.yesNoAnswers = {true};
  colours->DeleteDef();
  EXPECT_EQ(colours->lNoCountries.caption, "0 countries defined.");
  // An empty table still shows one row of filler text. It stands for no definition, so it has no
  // colour.
  EXPECT_THAT(colours->StringGrid1.rows, ElementsAre(Row{"(No", "Countries", "Defined)", ""}));
  EXPECT_EQ(colours->RowColour(1), std::nullopt);
  colours->Save();
  EXPECT_FALSE(colours->Changed());
  EXPECT_FALSE(colours->closeRequested);
  EXPECT_EQ(Bytes("ColourDefs.txt"), "");
  // With an empty table Edit and Delete have nothing to act on.
  colours->EditDef();
  colours->DeleteDef();
  EXPECT_THAT(host.shown, IsEmpty());
  // The one question is from the delete that emptied the table.
  EXPECT_EQ(host.questions.size(), 1u);
  // If Save had not replaced the backup copy, Back would put Peru back and the count would be 1.
  colours->Back();
  EXPECT_EQ(ctx->Colours().Count(), 0u);
}

// ---- Colours: digits, rows and the colour dialog
// --------------------------------------------------

}  // namespace
}  // namespace dk::test
