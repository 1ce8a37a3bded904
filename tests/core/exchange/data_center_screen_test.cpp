// The Data Center screen's logic: its filter lists, typed text in them, the kind choice, Reset,
// and Submit from the listing to the file on disk.

#include "exchange/data_center_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exchange/listing_driver.h"
#include "fake_host.h"
#include "store_fixture.h"

namespace dk {
namespace {

// A host whose save dialog remembers what it proposed and, unless told otherwise, accepts it.
class SaveDialogHost : public test::FakeHost {
 public:
  // Notes the proposal before it answers, so cancelled dialogs are counted too. With no answer
  // queued it accepts the proposed path. Otherwise the base class answers from fileAnswers, where
  // a test puts a path or, for Cancel, nullopt.
  std::optional<std::string> ChooseSaveFile(const std::string& caption,
                                            const std::string& proposedPath,
                                            const std::string& filter) override {
    proposals.push_back(proposedPath);
    filters.push_back(filter);
    if (fileAnswers.empty()) return proposedPath;
    return FakeHost::ChooseSaveFile(caption, proposedPath, filter);
  }
  std::vector<std::string> proposals;
  std::vector<std::string> filters;
};

// Gives each test its own store and folder, an operator called Ann Lee, whose name begins the
// proposed file names, and a screen connected to the fake host.
class DataCenterScreenTest : public test::StoreFixture {
 protected:
  // The base class comes first, as it provides the context, the operator and the folder used here.
  // The folder is read last, after the screen has been made, so that files from either step are
  // not taken for new ones.
  void SetUp() override {
    StoreFixture::SetUp();
    op().firstName = "Ann";
    op().lastName = "Lee";
    screen = std::make_unique<DataCenterScreen>(*ctx, host);
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
      atStart.insert(e.path().filename().string());
  }
  // The screen was built on the context, so it has to go before the base class takes its part
  // down.
  void TearDown() override {
    screen.reset();
    StoreFixture::TearDown();
  }
  // Takes the edges in hertz and fills both forms a band record keeps: the value with its unit,
  // where 530000 becomes 530 with type 2 for kHz, and the plain hertz. The identifier returned is
  // read from the record after saving.
  int32_t AddBand(const std::string& name, int64_t lowHz, int64_t highHz) {
    RadioBandRec b;
    b.name = name;
    b.lowFreqVal = static_cast<double>(lowHz) / 1000;
    b.lowFreqType = 2;
    b.lowFreqHz = lowHz;
    b.highFreqVal = static_cast<double>(highHz) / 1000;
    b.highFreqType = 2;
    b.highFreqHz = highHz;
    EXPECT_GT(db().Save(Instance::kMain, b), 0);
    return b.bandId;
  }
  // Puts a box in the state typing leaves it in: text, but no chosen item. The tests then call the
  // box's exit handler, which tries to match the text to an entry.
  static void Type(ComboState& box, const std::string& text) {
    box.itemIndex = -1;
    box.text = text;
  }
  std::filesystem::path Here(const std::string& name) const { return dir.Path() / name; }
  // The files of the working directory besides those start-up made.
  std::vector<std::string> NewFiles() const {
    // Looks only at regular files directly in the folder and compares them by name, so subfolders
    // are not counted, nor is a start-up file that has been rewritten.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
      const std::string name = e.path().filename().string();
      if (e.is_regular_file() && !atStart.count(name)) names.push_back(name);
    }
    return names;
  }
  std::string Log() const { return DebugLog(); }

  // Declared before the screen, so it is destroyed after it; the screen is handed a reference to
  // this host.
  SaveDialogHost host;
  std::unique_ptr<DataCenterScreen> screen;
  // Names found in the folder at the end of SetUp, which NewFiles leaves out.
  std::set<std::string> atStart;
};

// The records are added out of name order, so a list in the order of their identifiers would fail.
// Each entry is the name followed by its identifier, as in "Attic (#3)" for identifier 3.
TEST_F(DataCenterScreenTest, ListsFollowTheirIndexesAfterAll) {
  const int32_t myHome = AddLocation("My Home");
  const int32_t homestead = AddLocation("Homestead");
  const int32_t attic = AddLocation("Attic");
  const int32_t portable = AddSet("Portable");
  const int32_t bench = AddSet("Bench");
  const int32_t mw = AddBand("MW", 530000, 1700000);
  const int32_t lw = AddBand("LW", 150000, 285000);
  screen->Activate();
  EXPECT_EQ(screen->ComboBox1.items,
            (std::vector<std::string>{"(All)", "Attic (#" + std::to_string(attic) + ")",
                                      "Homestead (#" + std::to_string(homestead) + ")",
                                      "My Home (#" + std::to_string(myHome) + ")"}));
  EXPECT_EQ(screen->ComboBox2.items,
            (std::vector<std::string>{"(All)", "Bench (#" + std::to_string(bench) + ")",
                                      "Portable (#" + std::to_string(portable) + ")"}));
  // Bands by their low edge, not by name or identifier.
  EXPECT_EQ(screen->ComboBox4.items,
            (std::vector<std::string>{"(All)", "LW (#" + std::to_string(lw) + ")",
                                      "MW (#" + std::to_string(mw) + ")"}));
  EXPECT_EQ(screen->ComboBox3.items,
            (std::vector<std::string>{"Text file", "CSV file", "XML file", "Spreadsheet CSV",
                                      "ADIF file"}));

  // Every showing starts again from "(All)" and the records of now.
  screen->ComboBox1.Select(2);
  // Removes the very location chosen on the line before. The next Activate must drop both the
  // entry and the choice, leaving "(All)", Attic and My Home.
  ASSERT_EQ(db().Delete<LocationRec>(homestead), 0);
  screen->Activate();
  EXPECT_EQ(screen->ComboBox1.items.size(), 3u);
  EXPECT_EQ(screen->ComboBox1.itemIndex, 0);
  EXPECT_EQ(screen->ComboBox1.text, "(All)");
}

// Leaving the box turns typed text into an entry. Blank text and the words for everything, "a"
// among them, choose "(All)" before names are searched, so "a" does not find Cabin. Other text is
// looked for anywhere in an entry, and text found nowhere falls back to "(All)". The box then
// shows the bare name, without the identifier.
TEST_F(DataCenterScreenTest, TypedLocationText) {
  AddLocation("My Home");
  AddLocation("Homestead");
  AddLocation("Cabin");
  screen->Activate();  // (All), Cabin, Homestead, My Home
  const struct {
    const char* typed;
    int item;
    const char* shown;
  } cases[] =
      {
          {"all", 0, "(All)"},      {"(all)", 0, "(All)"}, {"a", 0, "(All)"},
          {"   ", 0, "(All)"},      {"", 0, "(All)"},      {"none", 0, "(All)"},
          {"Home", 2, "Homestead"},  // the first in name order holding the text
          {"y H", 3, "My Home"},    {"home", 0, "(All)"},  // case counts
          {"abin", 1, "Cabin"},
      };
  for (const auto& c : cases) {
    Type(screen->ComboBox1, c.typed);
    screen->OnComboBox1Exit();
    EXPECT_EQ(screen->ComboBox1.itemIndex, c.item) << c.typed;
    EXPECT_EQ(screen->ComboBox1.text, c.shown) << c.typed;
  }
  // A chosen entry is left alone.
  screen->ComboBox1.Select(3);
  screen->OnComboBox1Exit();
  EXPECT_EQ(screen->ComboBox1.text, screen->ComboBox1.items[3]);
}

// The lists hold only "(All)" here. Text that matches nothing then stays as typed with no item
// chosen, whereas a list with records falls back to "(All)".
TEST_F(DataCenterScreenTest, TypedTextWithoutRecordsChangesNothing) {
  screen->Activate();
  Type(screen->ComboBox1, "Home");
  screen->OnComboBox1Exit();
  EXPECT_EQ(screen->ComboBox1.itemIndex, -1);
  EXPECT_EQ(screen->ComboBox1.text, "Home");
  Type(screen->ComboBox2, "Portable");
  screen->OnComboBox2Exit();
  EXPECT_EQ(screen->ComboBox2.itemIndex, -1);
  // The words for "everything" still choose "(All)".
  Type(screen->ComboBox1, "ALL");
  screen->OnComboBox1Exit();
  EXPECT_EQ(screen->ComboBox1.itemIndex, 0);
}

// Here only the chosen item changes and the typed text stays in the box, unlike the location box,
// which replaces it. Both Bench and Portable hold an "e", and Bench wins by coming first.
TEST_F(DataCenterScreenTest, TypedEquipmentSetTextKeepsTheText) {
  AddSet("Portable");
  AddSet("Bench");
  screen->Activate();  // (All), Bench, Portable
  const struct {
    const char* typed;
    int item;
  } cases[] = {{"none", 0}, {"(None)", 0}, {"A", 0},    {"  ", 0}, {"all", 0},  // no set holds it
               {"ort", 2},  {"e", 1},      {"Bench", 1}};
  for (const auto& c : cases) {
    Type(screen->ComboBox2, c.typed);
    screen->OnComboBox2Exit();
    EXPECT_EQ(screen->ComboBox2.itemIndex, c.item) << c.typed;
    EXPECT_EQ(screen->ComboBox2.text, c.typed);
  }
}

// These two boxes take the first entry holding the text in the same case, else the first entry of
// the list, and then show that entry in full. "CSV" therefore gives "CSV file" and not
// "Spreadsheet CSV", while "mw" misses "MW" and gives "(All)". The identifier is part of the
// entry, so a band can be found by its number as well.
TEST_F(DataCenterScreenTest, TypedFormatAndBandTextPicksTheFirstEntryHoldingIt) {
  const int32_t mw = AddBand("MW", 530000, 1700000);
  AddBand("SW 49m", 5900000, 6200000);
  screen->Activate();
  const struct {
    // Pointers to members let one loop drive both boxes, each with its own exit handler.
    ComboState DataCenterScreen::*box;
    void (DataCenterScreen::*exit)();
    std::string typed;
    int item;
  } cases[] = {
      {&DataCenterScreen::ComboBox3, &DataCenterScreen::OnComboBox3Exit, "CSV", 1},
      {&DataCenterScreen::ComboBox3, &DataCenterScreen::OnComboBox3Exit, "ML", 2},
      {&DataCenterScreen::ComboBox3, &DataCenterScreen::OnComboBox3Exit, "file", 0},
      {&DataCenterScreen::ComboBox3, &DataCenterScreen::OnComboBox3Exit, "  ", 0},
      {&DataCenterScreen::ComboBox3, &DataCenterScreen::OnComboBox3Exit, "Excel", 0},
      {&DataCenterScreen::ComboBox4, &DataCenterScreen::OnComboBox4Exit, "49", 2},
      {&DataCenterScreen::ComboBox4, &DataCenterScreen::OnComboBox4Exit, "All", 0},
      {&DataCenterScreen::ComboBox4, &DataCenterScreen::OnComboBox4Exit, "#" + std::to_string(mw),
       1},
      {&DataCenterScreen::ComboBox4, &DataCenterScreen::OnComboBox4Exit, "mw", 0},
  };
  for (const auto& c : cases) {
    // The screen is dereferenced first because unique_ptr has no ->* operator.
    ComboState& box = (*screen).*c.box;
    Type(box, c.typed);
    ((*screen).*c.exit)();
    EXPECT_EQ(box.itemIndex, c.item) << c.typed;
    EXPECT_EQ(box.text, box.items[static_cast<size_t>(c.item)]) << c.typed;
  }
}

// Dates apply to reception reports and log entries, and the location, set and band filters to
// those two and to stations. All kinds are chosen in turn on one screen, so a choice must also
// switch off what the one before it enabled: going from log entries to locations disables
// everything checked here.
TEST_F(DataCenterScreenTest, KindChoiceEnablesDatesAndFilters) {
  const struct {
    ListingKind kind;
    bool dates;
    bool filters;
  } cases[] = {
      {ListingKind::kStations, false, true},       {ListingKind::kReceptionReports, true, true},
      {ListingKind::kLogEntries, true, true},      {ListingKind::kLocations, false, false},
      {ListingKind::kEquipmentSets, false, false}, {ListingKind::kEquipment, false, false},
      {ListingKind::kNetworks, false, false},      {ListingKind::kRadioBands, false, false}};
  for (const auto& c : cases) {
    screen->SelectKind(c.kind);
    EXPECT_EQ(screen->ChosenKind(), c.kind);
    EXPECT_EQ(screen->DateTimePicker1.enabled, c.dates);
    EXPECT_EQ(screen->DateTimePicker2.enabled, c.dates);
    // The format box is not among these, as a format is chosen for every kind.
    for (const ComboState* box : {&screen->ComboBox1, &screen->ComboBox2, &screen->ComboBox4})
      EXPECT_EQ(box->enabled, c.filters);
  }
}

// A new screen must already be in the state that Reset gives, and neither showing nor resetting it
// may log the initializing line again. The second half changes every choice and then checks which
// of them Reset leaves alone.
TEST_F(DataCenterScreenTest, StartsResetAndResetKeepsBandAndDates) {
  EXPECT_TRUE(screen->RadioButton1.checked);
  EXPECT_FALSE(screen->DateTimePicker1.enabled);
  EXPECT_FALSE(screen->DateTimePicker1.date.has_value());
  EXPECT_EQ(screen->ChosenFormat(), ListingFormat::kText);
  EXPECT_FALSE(screen->Button3.visible || screen->Button3.enabled);
  EXPECT_FALSE(screen->Button6.visible || screen->Button6.enabled);
  screen->Activate();
  screen->Reset();
  const std::string log = Log();
  const size_t init = log.find("DEBUG: Data Center module initializing...");
  ASSERT_NE(init, std::string::npos);
  // Ten characters on is past the start of the message found above, which follows the seven of
  // "DEBUG: ", so the search cannot find that same line again.
  EXPECT_EQ(log.find("Data Center module initializing...", init + 10), std::string::npos);

  AddLocation("Home");
  AddSet("Portable");
  AddBand("MW", 530000, 1700000);
  screen->Activate();
  screen->SelectKind(ListingKind::kLogEntries);
  screen->ComboBox1.Select(1);
  screen->ComboBox2.Select(1);
  screen->ComboBox3.Select(2);
  screen->ComboBox4.Select(1);
  screen->CheckBox1.checked = true;
  // Reset goes back to stations, which disables the date boxes, yet this date must still be there
  // afterwards.
  screen->DateTimePicker1.date = CalendarDate{2024, 3, 10};
  screen->Reset();
  EXPECT_EQ(screen->ChosenKind(), ListingKind::kStations);
  EXPECT_TRUE(screen->RadioButton1.checked);
  EXPECT_FALSE(screen->RadioButton3.checked);
  EXPECT_FALSE(screen->DateTimePicker1.enabled);
  // After Reset the box shows "(All)" with no item chosen, not with item 0. Choice() below shows
  // that this counts as no location filter too.
  EXPECT_EQ(screen->ComboBox1.itemIndex, -1);
  EXPECT_EQ(screen->ComboBox2.itemIndex, -1);
  EXPECT_EQ(screen->ComboBox1.text, "(All)");
  EXPECT_EQ(screen->ChosenFormat(), ListingFormat::kText);
  EXPECT_FALSE(screen->CheckBox1.checked);
  EXPECT_EQ(screen->ComboBox4.itemIndex, 1);
  EXPECT_EQ(screen->DateTimePicker1.date, (CalendarDate{2024, 3, 10}));
  EXPECT_TRUE(screen->Choice().locationEntry.empty());
  EXPECT_FALSE(screen->Choice().bandEntry.empty());
}

// The days chosen, the 10th to the 12th, become bounds just outside them: 2024-03-09@23:59 and
// 2024-03-13@00:00, with stamps strictly between them listed. The report at midnight on the 10th
// is therefore in, and the one at midnight on the 13th is out.
TEST_F(DataCenterScreenTest, SubmitWritesTheListingAndALineEnd) {
  const int32_t home = AddLocation("Home");
  const int32_t station = AddStation(1010000, "CFRB");
  AddReport(station, "2024-03-10@00:00", home);
  AddReport(station, "2024-03-13@00:00", home);
  // This one is within the dates but is given no location, while the filter asks for Home.
  AddReport(station, "2024-03-11@12:00");
  screen->Activate();
  screen->SelectKind(ListingKind::kReceptionReports);
  screen->ComboBox1.Select(1);
  screen->ComboBox3.Select(2);
  screen->CheckBox1.checked = true;
  screen->DateTimePicker1.date = CalendarDate{2024, 3, 10};
  screen->DateTimePicker2.date = CalendarDate{2024, 3, 12};
  screen->Submit();

  // The name is built from the operator, the kind, both bounds, a word each for condensing and
  // filtering, and the time of the export. Parts that do not apply are left out, as the plain
  // location names in the next test show.
  const std::string name =
      "AnnLee-ReceptionReports-From_2024-03-09@23:59-To_2024-03-13@00:00-Condensed-Filtered-"
      "20261215_100000.xml";
  ASSERT_EQ(host.proposals.size(), 1u);
  EXPECT_EQ(host.proposals[0], Here(name).string());
  EXPECT_EQ(host.filters[0], "XML file (*.xml)");
  EXPECT_EQ(screen->LastChosenFile(), Here(name).string());
  EXPECT_TRUE(host.questions.empty());
  EXPECT_TRUE(host.informations.empty());

  // The same choices written out by hand, so that the file can be compared with a listing made
  // without the screen. The stamp must be the one in the file name.
  ListingChoices choices;
  choices.condensed = true;
  choices.locationEntry = "Home (#" + std::to_string(home) + ")";
  choices.startBound = "2024-03-09@23:59";
  choices.endBound = "2024-03-13@00:00";
  choices.exportStamp = "20261215_100000";
  const std::string content =
      MakeListing(*ctx, ListingKind::kReceptionReports, ListingFormat::kXml, choices).content;
  ASSERT_FALSE(content.empty());
  EXPECT_NE(content.find("2024-03-10@00:00"), std::string::npos);
  // The "<" limits the search to a value followed directly by a tag, so the end bound written
  // elsewhere in the listing would not count as the excluded report.
  EXPECT_EQ(content.find("2024-03-13@00:00<"), std::string::npos);
  // The screen adds one line end of its own after the listing.
  EXPECT_EQ(test::ReadBytes(Here(name)), content + "\r\n");

  // The stamp and the bounds keep their values after Submit, while the three filters are back at
  // 0, ready for the next listing.
  EXPECT_EQ(screen->exportStamp, "20261215_100000");
  EXPECT_EQ(screen->startBound, "2024-03-09@23:59");
  EXPECT_EQ(screen->endBound, "2024-03-13@00:00");
  EXPECT_EQ(screen->locationFilter, 0);
  EXPECT_EQ(screen->equipSetFilter, 0);
  EXPECT_EQ(screen->bandFilter, 0);
  const std::string log = Log();
  const size_t entering = log.find("ANNOUNCE: Entering procedure Submit()");
  ASSERT_NE(entering, std::string::npos);
  EXPECT_NE(log.find("ANNOUNCE: Exiting procedure Submit()", entering), std::string::npos);
}

// The stamp is the same for every Submit here. The second proposal finds the first file already
// there and puts "(1)" before the extension, so no question about overwriting is needed.
TEST_F(DataCenterScreenTest, SecondSubmitInTheSameSecondIsNumberedInTheChosenFolder) {
  AddLocation("Home");
  screen->SelectKind(ListingKind::kLocations);
  screen->Submit();
  screen->Submit();
  ASSERT_EQ(host.proposals.size(), 2u);
  EXPECT_EQ(host.proposals[0], Here("AnnLee-Locations-20261215_100000.txt").string());
  EXPECT_EQ(host.proposals[1], Here("AnnLee-Locations-20261215_100000(1).txt").string());
  EXPECT_TRUE(host.questions.empty());

  // A file saved elsewhere makes that folder the next proposal's.
  const std::filesystem::path elsewhere = dir.Path() / "listings" / "mine.txt";
  // The folder has to be made first: the screen does not create one that is missing, as a later
  // test shows.
  std::filesystem::create_directories(elsewhere.parent_path());
  // Answers only the next dialog. The Submit after that finds the queue empty and accepts its
  // proposal.
  host.fileAnswers.push_back(elsewhere.string());
  screen->Submit();
  screen->ComboBox3.Select(1);
  screen->Submit();
  // The fourth proposal has no number, since the file saved in this folder has another name.
  EXPECT_EQ(host.proposals[3],
            (dir.Path() / "listings" / "AnnLee-Locations-20261215_100000.csv").string());
}

// Three ways through the save step: Cancel ends it without a question, No leaves the existing file
// as it was, and Yes replaces its content.
TEST_F(DataCenterScreenTest, CancelAndNoWriteNothing) {
  AddLocation("Home");
  screen->SelectKind(ListingKind::kLocations);
  host.fileAnswers.push_back(std::nullopt);
  screen->Submit();
  EXPECT_TRUE(NewFiles().empty());
  EXPECT_TRUE(host.questions.empty());

  const std::filesystem::path file = Here("kept.txt");
  test::WriteBytes(file, "old");
  host.fileAnswers.push_back(file.string());
  screen->Submit();  // the question's default is No
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].caption, "File exists");
  EXPECT_EQ(host.questions[0].text,
            "The filename you have selected already exists. Overwrite the file?");
  EXPECT_EQ(test::ReadBytes(file), "old");

  host.fileAnswers.push_back(file.string());
  host.choiceAnswers.push_back(0);  // Yes
  screen->Submit();
  const std::string written = test::ReadBytes(file);
  EXPECT_NE(written, "old");
  EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
}

// An empty listing ends Submit with a message, before any file is proposed. The first case has no
// networks at all, the second a station that the filter excludes.
TEST_F(DataCenterScreenTest, NothingToListAsksForNoFile) {
  screen->SelectKind(ListingKind::kNetworks);
  screen->Submit();
  // A CSV station listing with a band that holds no station has no lines.
  AddStation(1010000, "CFRB");
  // The station is at 1010 kHz, well outside this band of 150 to 285 kHz.
  const int32_t lw = AddBand("LW", 150000, 285000);
  // Without this the new band would not be in the list, and Select(1) below would have no entry to
  // choose.
  screen->Activate();
  screen->SelectKind(ListingKind::kStations);
  screen->ComboBox3.Select(1);
  screen->ComboBox4.Select(1);
  // Makes sure that the band filter is really set, so that the empty result below comes from it.
  ASSERT_EQ(screen->Choice().bandEntry, "LW (#" + std::to_string(lw) + ")");
  screen->Submit();
  ASSERT_EQ(host.informations.size(), 2u);
  for (const auto& info : host.informations) {
    EXPECT_EQ(info.caption, "Dialkeeper D.E.: Data Center");
    EXPECT_EQ(info.text, "Nothing was returned from the search.");
  }
  EXPECT_TRUE(host.proposals.empty());
  EXPECT_TRUE(NewFiles().empty());
  // The filter is cleared even when Submit ends early.
  EXPECT_EQ(screen->bandFilter, 0);
}

// There is a location to list, so the first refusal is about the kind and not about an empty
// result. The format stays chosen, and changing the kind to log entries is enough to get a file.
TEST_F(DataCenterScreenTest, AdifListsHearingsAndRefusesOtherKinds) {
  AddLocation("Home");
  AddLogEntry("2024-03-10@21:30");
  screen->Activate();
  screen->SelectKind(ListingKind::kLocations);
  screen->ComboBox3.Select(4);
  screen->Submit();
  ASSERT_EQ(host.informations.size(), 1u);
  EXPECT_EQ(host.informations[0].text,
            "ADIF files are for reception reports and log entries only.");
  EXPECT_TRUE(host.proposals.empty());

  screen->SelectKind(ListingKind::kLogEntries);
  screen->Submit();
  ASSERT_EQ(host.proposals.size(), 1u);
  EXPECT_EQ(host.proposals[0], Here("AnnLee-LogEntries-20261215_100000.adi").string());
  EXPECT_EQ(host.filters[0], "ADIF file (*.adi)");
  const std::string written = test::ReadBytes(Here("AnnLee-LogEntries-20261215_100000.adi"));
  // The export stamp 20261215_100000 is written with a space for its underscore: 8 + 1 + 6 = 15
  // bytes, the length given.
  EXPECT_NE(written.find("<CREATED_TIMESTAMP:15>20261215 100000"), std::string::npos);
  // The entry's single stamp, 2024-03-10@21:30, is split into a date field and a time field
  // without separators.
  EXPECT_NE(written.find("<QSO_DATE:8>20240310 <TIME_ON:4>2130 "), std::string::npos);
}

TEST_F(DataCenterScreenTest, AFileThatCannotBeWrittenIsToldAndTheScreenStays) {
  AddLocation("Home");
  screen->SelectKind(ListingKind::kLocations);
  // The folder does not exist, so the file cannot be opened for writing.
  host.fileAnswers.push_back((dir.Path() / "no such folder" / "x.txt").string());
  screen->Submit();
  ASSERT_EQ(host.informations.size(), 1u);
  EXPECT_NE(host.informations[0].text.find("could not be written"), std::string::npos);
  EXPECT_FALSE(screen->closeRequested);
  EXPECT_NE(Log().find("WARNING: Data Center: "), std::string::npos);
}

// Follows the screen's buttons in one run: what is prepared before another screen opens, what is
// refreshed after it closes, and what each button logs.
TEST_F(DataCenterScreenTest, ButtonsLogAndMaintainDataPreparesFirst) {
  std::vector<std::string> steps;
  // Both this and the host's callback add to steps, which proves that preparing comes before
  // showing.
  screen->prepareMaintenance = [&] { steps.push_back("prepare"); };
  AddLocation("Home");
  screen->Activate();
  ASSERT_EQ(screen->ComboBox1.items.size(), 2u);
  // Runs when the host is asked to show the screen, and so stands for what the user does there.
  host.onShow[ScreenId::kMaintainDataset] = [&] {
    steps.push_back("shown");
    db().Empty<LocationRec>();  // what Maintain Dataset does to a store it deletes
  };
  screen->MaintainData();
  EXPECT_EQ(steps, (std::vector<std::string>{"prepare", "shown"}));
  // The emptied locations are gone from the list.
  EXPECT_EQ(screen->ComboBox1.items, (std::vector<std::string>{"(All)"}));
  screen->Import();
  screen->SearchReplace();  // no Search/Replace screen wired: the log line only
  EXPECT_EQ(host.shown, (std::vector<ScreenId>{ScreenId::kMaintainDataset}));
  screen->prepareSearchReplace = [&] { steps.push_back("prepare replace"); };
  screen->SearchReplace();
  EXPECT_EQ(host.shown,
            (std::vector<ScreenId>{ScreenId::kMaintainDataset, ScreenId::kSearchReplace}));
  EXPECT_EQ(steps.back(), "prepare replace");
  EXPECT_FALSE(screen->closeRequested);
  screen->Back();
  EXPECT_TRUE(screen->closeRequested);
  const std::string log = Log();
  // Each search starts where the one before found its line, so the lines must come in this order.
  // After a miss the later searches fail as well.
  size_t at = 0;
  for (const char* line : {"DEBUG: Delete Subsets", "DEBUG: Import", "DEBUG: Search / Replace",
                           "DEBUG: Search / Replace", "DEBUG: Back"}) {
    at = log.find(line, at);
    EXPECT_NE(at, std::string::npos) << line;
  }
  // Showing the screen again withdraws the earlier request to close, or it would count as closed
  // from the start.
  screen->Activate();
  EXPECT_FALSE(screen->closeRequested);
}

}  // namespace
}  // namespace dk
