// The Import Center: the file name tests and their messages, the question before the larger
// categories, unique mode, conversion errors, Done and Back.

#include "exchange/import_center_screen.h"

#include <gtest/gtest.h>

#include "exchange/listing_driver.h"
#include "fake_host.h"
#include "store_fixture.h"

namespace dk {
namespace {

using test::FakeHost;

// Drives the Import Center through a fake host whose answers are queued beforehand, with files the
// tests write into a temporary folder. A path goes into a category's row, Import checks the name
// and content and stages the records, and then Done moves them into the stores or Back drops them.
// The tests follow this through the row's record count, the enabled controls, the last message and
// the staging files in the data folder. LocationsXml writes four lines per location after one
// opening line, which the test of error positions relies on.
std::string LocationsXml(const std::vector<std::pair<std::string, std::string>>& idAndName) {
  std::string xml = "<locations>\r\n";
  for (const auto& [id, name] : idAndName)
    xml += "  <location>\r\n    <locId>" + id + "</locId>\r\n    <name>" + name +
           "</name>\r\n  </location>\r\n";
  return xml + "</locations>\r\n";
}

class ImportCenterScreenTest : public test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // Needs the context that the base class has just set up; each test begins with a freshly
    // activated screen.
    screen = std::make_unique<ImportCenterScreen>(*ctx, host, wait);
    screen->Activate();
  }
  void TearDown() override {
    // The screen was built on the context, so it goes before the base class takes that down.
    screen.reset();
    StoreFixture::TearDown();
  }
  // Returns the full path, ready to be put into a row.
  std::string File(const std::string& name, const std::string& content) {
    const auto path = dir.Path() / name;
    test::WriteBytes(path, content);
    return path.string();
  }
  void ImportLocations(const std::string& path) {
    // As Browse leaves the row.
    screen->RowOf(ImportCategory::kLocations).fileName.text = path;
    // Staging a file turns this off. Setting it here lets a test import a second time without
    // going through Browse.
    screen->RowOf(ImportCategory::kLocations).import.enabled = true;
    screen->Import(ImportCategory::kLocations);
  }
  // Empty when no message was shown. Messages pile up in the host, so a test that expects silence
  // after an earlier message clears the list first.
  std::string LastMessage() const {
    return host.informations.empty() ? "" : host.informations.back().text;
  }
  // Recognises staging files by a lower-case "a" at the start of their names; the stores beside
  // them, such as Locations.DB, begin with a capital.
  bool StagingFilesLeft() const {
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "Data"))
      if (e.path().filename().string().front() == 'a') return true;
    return false;
  }

  FakeHost host;
  WaitScreen wait;
  std::unique_ptr<ImportCenterScreen> screen;
};

TEST_F(ImportCenterScreenTest, FileNamesAreTestedBeforeAnythingIsRead) {
  // The content is good for every case, so a refusal can come from the name or the missing file
  // alone.
  const std::string content = LocationsXml({{"3", "Cabin"}});
  const struct {
    std::string name;  // empty: a file that does not exist
    std::string message;
  } cases[] = {
      {"", "The file cannot be located."},
      {"Locations", "The filetype cannot be determined."},
      {"AB-Stations.xml", "Not a locations file."},
      {"AB-LOCATIONS.xml", "Not a locations file."},  // the word's case counts
      {"AB-Locations.doc", "Not an allowable filetype."},
      {"AB-Locations.XML", "Not an allowable filetype."},
  };
  for (const auto& c : cases) {
    host.informations.clear();
    // The missing file has an acceptable name, which leaves its absence as the one reason to
    // refuse it.
    ImportLocations(c.name.empty() ? (dir.Path() / "missing-Locations.xml").string()
                                   : File(c.name, content));
    EXPECT_EQ(LastMessage(), c.message) << c.name;
    EXPECT_EQ(screen->RowOf(ImportCategory::kLocations).records.text, "0");
    // Unique mode can still be changed, because nothing has been staged under it.
    EXPECT_TRUE(screen->cbUnique.enabled) << c.name;
  }
  EXPECT_FALSE(screen->Session().IsStaged(ImportCategory::kLocations));
  EXPECT_FALSE(StagingFilesLeft());

  host.informations.clear();
  // A backslash is an ordinary character in a file name here, so this is one file in the test
  // folder whose name looks like a whole Windows path. The name test has to find the kind in it
  // all the same.
  ImportLocations(File("C:\\lists\\AB-Locations-20240302_140509.xml", content));
  EXPECT_TRUE(host.informations.empty()) << LastMessage();
  EXPECT_EQ(screen->RowOf(ImportCategory::kLocations).records.text, "1");
  // Staging switches three controls together: Button8 comes on, unique mode is locked, and the
  // row's own import goes off.
  EXPECT_TRUE(screen->Button8.enabled);
  EXPECT_FALSE(screen->cbUnique.enabled);
  EXPECT_FALSE(screen->RowOf(ImportCategory::kLocations).import.enabled);
}

// Listings exported without an operator name are named after their kind alone
// ("Locations-20240302_140509.xml"); the Import Center takes them like any other.
TEST_F(ImportCenterScreenTest, AListingNamedWithoutAnOperatorIsAccepted) {
  OperatorRec nobody;
  ListingChoices choices;
  choices.exportStamp = "20240302_140509";
  // Takes the name from the export's own function instead of spelling it out, which ties what one
  // side writes to what the other accepts.
  const std::string name =
      ListingBaseName(ListingKind::kLocations, ListingFormat::kXml, choices, nobody) + ".xml";
  ASSERT_EQ(name, "Locations-20240302_140509.xml");
  ImportLocations(File(name, LocationsXml({{"3", "Cabin"}})));
  EXPECT_TRUE(host.informations.empty()) << LastMessage();
  EXPECT_EQ(screen->RowOf(ImportCategory::kLocations).records.text, "1");
}

// Other loggers name their ADIF files as they like; the Log Entries line takes any of them and
// the other lines none.
TEST_F(ImportCenterScreenTest, AdifFilesOfAnyNameImportOnTheLogEntriesLine) {
  // In ADIF the number in a tag is the length of its value, as in <CALL:4> for W1AW, so a changed
  // value needs a changed tag.
  const std::string path =
      File("contest.adi", "<CALL:4>W1AW<FREQ:3>7.2<QSO_DATE:8>20240305<TIME_ON:4>2130<EOR>");
  screen->RowOf(ImportCategory::kStations).fileName.text = path;
  screen->Import(ImportCategory::kStations);
  EXPECT_EQ(LastMessage(), ImportCenterScreen::kAdifForLogEntries);
  EXPECT_FALSE(screen->Session().IsStaged(ImportCategory::kStations));

  // A stored entry does not make unique mode skip the file's: ADIF has no identifiers of ours.
  AddLogEntry("2024-01-01@00:00");
  screen->cbUnique.checked = true;
  host.informations.clear();
  screen->RowOf(ImportCategory::kLogEntries).fileName.text = path;
  // Log entries are one of the categories that ask before reading; this is the yes.
  host.yesNoAnswers.push_back(true);
  screen->Import(ImportCategory::kLogEntries);
  EXPECT_TRUE(host.informations.empty()) << LastMessage();
  EXPECT_EQ(screen->RowOf(ImportCategory::kLogEntries).records.text, "1");
  screen->Done();
  // The entry added above and the file's one. The count must hold before the second record is read
  // below.
  ASSERT_EQ(db().LogEntries().RecordCount(), 2);
  EXPECT_EQ(db().LogEntries().At(2).callSign, "W1AW");
}

TEST_F(ImportCenterScreenTest, BrowseFillsTheRowAndEnablesItsImport) {
  ImportCenterScreen::Row& row = screen->RowOf(ImportCategory::kEquipSets);
  EXPECT_FALSE(row.import.enabled);
  // No file name stands for a cancelled dialog, which must leave the row as it was.
  host.fileAnswers.push_back(std::nullopt);
  screen->Browse(ImportCategory::kEquipSets);
  EXPECT_FALSE(row.import.enabled);
  // The test creates no such file: Browse fills the row from the answer, and the file itself is
  // tested on import.
  host.fileAnswers.push_back("/lists/AB-EquipmentSets-1.csv");
  screen->Browse(ImportCategory::kEquipSets);
  EXPECT_EQ(row.fileName.text, "/lists/AB-EquipmentSets-1.csv");
  EXPECT_TRUE(row.import.enabled);
}

TEST_F(ImportCenterScreenTest, LargerCategoriesAskBeforeReading) {
  const std::string path = File("AB-Stations.xml", "<stations></stations>");
  screen->RowOf(ImportCategory::kStations).fileName.text = path;
  host.yesNoAnswers.push_back(false);
  screen->Import(ImportCategory::kStations);
  // Stops the test if nothing was asked, since the lines below read the first question.
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].caption, "Proceed?");
  EXPECT_EQ(host.questions[0].text, "This may take a few moments. Proceed?");
  // After a no, the screen is as before: nothing staged and unique mode still open to change.
  EXPECT_TRUE(screen->cbUnique.enabled);
  EXPECT_FALSE(screen->Session().IsStaged(ImportCategory::kStations));
}

TEST_F(ImportCenterScreenTest, UniqueModeSkipsStoredAndRepeatedIdentifiers) {
  AddLocation("Home", 12);
  // Identifier 12 is already stored and 13 is new, so one record of the two is staged.
  const std::string path =
      File("AB-Locations.xml", LocationsXml({{"12", "Other home"}, {"13", "Cabin"}}));
  screen->cbUnique.checked = true;
  ImportLocations(path);
  EXPECT_EQ(screen->RowOf(ImportCategory::kLocations).records.text, "1");
  // The same file again in the same visit stages nothing.
  ImportLocations(path);
  EXPECT_EQ(screen->RowOf(ImportCategory::kLocations).records.text, "0");
  screen->Done();
  // The stored record keeps its name; "Other home" from the file was skipped and did not overwrite
  // it.
  EXPECT_EQ(Stored<LocationRec>(12).name, "Home");
  EXPECT_EQ(Stored<LocationRec>(13).name, "Cabin");
  EXPECT_EQ(db().Locations().RecordCount(), 2);
}

TEST_F(ImportCenterScreenTest, AConversionErrorNamesTheLineAndStagesNothingOfTheFile) {
  const std::string path =
      File("AB-Locations.xml", LocationsXml({{"3", "Cabin"}, {"x7", "Shack"}, {"9", "Camp"}}));
  ImportLocations(path);
  const std::string message = LastMessage();
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_NE(message.find("line 7"), std::string::npos) << message;
  EXPECT_NE(message.find("x7"), std::string::npos) << message;
  EXPECT_NE(message.find("Nothing of the file was staged."), std::string::npos) << message;
  EXPECT_EQ(screen->RowOf(ImportCategory::kLocations).records.text, "0");
  // Still enabled, so the same row can be tried again once the file has been corrected.
  EXPECT_TRUE(screen->RowOf(ImportCategory::kLocations).import.enabled);
  EXPECT_FALSE(screen->Button8.enabled);
  EXPECT_FALSE(screen->Session().IsStaged(ImportCategory::kLocations));
  EXPECT_FALSE(StagingFilesLeft());
}

TEST_F(ImportCenterScreenTest, DoneMovesTheStagedRecordsAndResetsTheirRows) {
  ImportLocations(File("AB-Locations.xml", LocationsXml({{"3", "Cabin"}, {"4", "Camp"}})));
  ASSERT_TRUE(screen->Button8.enabled);
  // A row that was filled but not imported has nothing for Done to store, so its text has to
  // survive.
  screen->RowOf(ImportCategory::kNetworks).fileName.text = "not imported yet";
  screen->Done();
  EXPECT_EQ(db().Locations().RecordCount(), 2);
  EXPECT_FALSE(StagingFilesLeft());
  EXPECT_EQ(screen->RowOf(ImportCategory::kLocations).fileName.text, "");
  EXPECT_EQ(screen->RowOf(ImportCategory::kLocations).records.text, "0");
  EXPECT_EQ(screen->RowOf(ImportCategory::kNetworks).fileName.text, "not imported yet");
  EXPECT_FALSE(screen->Button8.enabled);
  EXPECT_TRUE(screen->cbUnique.enabled);
}

TEST_F(ImportCenterScreenTest, DoneThatAStoreStopsSaysSoAndOffersTheFileAgain) {
  // Let go before the store file is replaced and the program restarted; a new screen is then built
  // on the context as it is after the restart.
  screen.reset();
  // The literal is split because "\x04" followed directly by "2" would be read as one longer
  // escape. The length 5 covers both pieces.
  test::WriteBytes(Data("Locations.DB"), std::string("\x04"
                                                     "2.00",
                                                     5) +
                                             std::string(12, '\0'));
  Restart();
  screen = std::make_unique<ImportCenterScreen>(*ctx, host, wait);
  screen->Activate();
  const std::string path = File("AB-Locations.xml", LocationsXml({{"3", "Cabin"}}));
  ImportLocations(path);
  // Staging succeeds in spite of the store; the trouble shows when Done tries to write to it.
  ASSERT_TRUE(screen->Button8.enabled) << LastMessage();
  screen->Done();
  EXPECT_NE(LastMessage().find("Done stopped while storing the locations."), std::string::npos)
      << LastMessage();
  EXPECT_NE(LastMessage().find("0 of 1 locations"), std::string::npos) << LastMessage();
  const ImportCenterScreen::Row& row = screen->RowOf(ImportCategory::kLocations);
  // The row keeps its path and its import is enabled again, so the user can repeat it without
  // browsing. The count returns to 0 because the staged records are gone.
  EXPECT_EQ(row.fileName.text, path);
  EXPECT_TRUE(row.import.enabled);
  EXPECT_EQ(row.records.text, "0");
  EXPECT_FALSE(screen->Button8.enabled);
  EXPECT_FALSE(StagingFilesLeft());
}

TEST_F(ImportCenterScreenTest, BackForgetsEveryStagedCategory) {
  AddLocation("Home");
  // Taken with Home already stored, so the comparison at the end shows that Back left existing
  // records alone too.
  const auto before = Snapshot();
  ImportLocations(File("AB-Locations.xml", LocationsXml({{"3", "Cabin"}})));
  screen->RowOf(ImportCategory::kLogEntries).fileName.text =
      File("AB-LogEntries.xml", "<logEntries><logEntry><logId>1</logId></logEntry></logEntries>");
  host.yesNoAnswers.push_back(true);
  // A second category is staged so that Back has more than one to clear.
  screen->Import(ImportCategory::kLogEntries);
  EXPECT_EQ(screen->RowOf(ImportCategory::kLogEntries).records.text, "1");
  screen->Back();
  EXPECT_TRUE(screen->closeRequested);
  EXPECT_FALSE(StagingFilesLeft());
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace dk
