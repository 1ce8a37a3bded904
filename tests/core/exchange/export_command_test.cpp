// The export command: its arguments, where it writes, and that its file is the one the Data
// Center writes for the same choices.

#include "exchange/export_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/data_center_screen.h"
#include "fake_host.h"
#include "store_fixture.h"

namespace dk {
namespace {

// Runs the export command in process against a temporary store and checks three things: its
// status, its two output streams and the files left in the folder. Run passes the arguments with
// the fixture's context and returns what came back; AddRecords fills the store so that each filter
// keeps some records and drops others. SameBytesTest builds on this: it makes the same choices on
// the Data Center screen through a fake host and compares the two files byte by byte. Ids in the
// arguments come from the members AddRecords sets, so tests that filter call it first.
class ExportCommandTest : public test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // The two names joined give the "AnnLee-" prefix of default file names, which NoListingWritten
    // searches for, and the "Ann Lee" in a listing's heading.
    op().firstName = "Ann";
    op().lastName = "Lee";
  }
  struct Result {
    // As the tests expect it: 0 when the listing was written, 1 when nothing matched or the file
    // could not be written, 2 for arguments the command refuses.
    int status;
    std::string out;
    std::string err;
  };
  Result Run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunExportCommand(*ctx, args, out, err);
    return {status, out.str(), err.str()};
  }
  // Takes the limits in hertz and derives the displayed values from them: 530000 becomes 530 with
  // unit code 2, kHz. The id is read from the record after Save, since callers need it for --band.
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
  // Two locations, two sets, two bands, stations in both bands and reports and log entries
  // around 10-12 March 2024.
  void AddRecords() {
    home = AddLocation("Home");
    cabin = AddLocation("Cabin");
    portable = AddSet("Portable");
    bench = AddSet("Bench");
    mw = AddBand("MW", 530000, 1700000);
    sw = AddBand("SW 49m", 5900000, 6200000);
    StationRec cfrb = MakeStation(1010000, "CFRB");
    // The field is a string with one byte per location id, so this station belongs to Home alone.
    // RCI below gets no location or set here, which lets a filter tell the two stations apart.
    cfrb.locations = std::string(1, static_cast<char>(home));
    cfrb.equipSets = std::string(1, static_cast<char>(portable));
    ASSERT_GT(db().Save(Instance::kMain, cfrb), 0);
    const int32_t rci = AddStation(6005000, "RCI");
    // The first and last times lie one minute outside 10-12 March and the middle two are the first
    // and last minutes inside, so a date bound that is off by a minute changes the listing.
    for (const char* date :
         {"2024-03-09@23:59", "2024-03-10@00:00", "2024-03-12@23:59", "2024-03-13@00:00"}) {
      // Each date adds a CFRB report at Home with Portable, an RCI report at Cabin with Bench, and
      // a log entry at Home with Bench: eight reports and four log entries in all.
      AddReport(cfrb.stationId, date, home, portable);
      AddReport(rci, date, cabin, bench);
      AddLogEntry(date, home, bench);
    }
  }
  // Looks at the top level of the folder for names that begin with the operator's prefix. A file
  // named with -o, or one in a subfolder, goes unnoticed, so tests of those check their paths
  // themselves.
  bool NoListingWritten() const {
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
      if (e.path().filename().string().rfind("AnnLee-", 0) == 0) return false;
    return true;
  }

  // Ids of the stored records, zero until AddRecords has run.
  int32_t home = 0, cabin = 0, portable = 0, bench = 0, mw = 0, sw = 0;
};

TEST_F(ExportCommandTest, BadUsageIsOneLineAndWritesNothing) {
  // With records present, a listing would succeed if the arguments were taken, so status 2 can
  // come from the arguments alone and not from an empty search.
  AddRecords();
  // In order: missing or unknown kinds and formats, surplus words and options without a value,
  // filter ids that are not stored or not numbers, a repeated option, dates that are impossible,
  // misspelt or out of range, and options or formats the kind does not take.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"stations"},
      {"planets", "text"},
      {"stations", "pdf"},
      {"stations", "excel"},
      {"stations", "text", "csv"},
      {"stations", "text", "--verbose"},
      {"stations", "text", "--location"},
      {"stations", "text", "-o"},
      {"stations", "text", "--location", "99"},
      {"stations", "text", "--location", "one"},
      {"stations", "text", "--location", "-1"},
      {"stations", "text", "--band", std::to_string(home + 100)},
      {"stations", "text", "--equipment-set", "0"},
      {"stations", "text", "--location", "1", "--location", "1"},
      {"reception-reports", "text", "--from", "2024-02-30"},
      {"reception-reports", "text", "--from", "2024-3-10"},
      {"reception-reports", "text", "--from", "1899-12-31"},
      {"reception-reports", "text", "--from", "2050-01-01"},
      {"log-entries", "csv", "--to", "1752-09-30"},
      {"log-entries", "csv", "--to", "2024-03-12x"},
      {"stations", "text", "--from", "2024-03-10"},
      {"stations", "xml", "--to", "2024-03-10"},
      {"locations", "text", "--location", "1"},
      {"radio-bands", "csv", "--band", "1"},
      {"networks", "text", "--from", "2024-03-10"},
      {"stations", "adif"},
      {"equipment", "adif"},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    const Result r = Run(args);
    EXPECT_EQ(r.status, 2) << joined;
    EXPECT_EQ(r.err.rfind("dialkeeper: ", 0), 0u) << joined;
    // The first line break must be the last character, which makes the message exactly one line.
    // An empty message would also satisfy this, because both sides wrap to the same value; the
    // prefix check above catches that case.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << joined << r.err;
    EXPECT_TRUE(r.out.empty()) << joined;
  }
  EXPECT_TRUE(NoListingWritten());
  // The refusal also says which kinds ADIF is for.
  EXPECT_NE(Run({"stations", "adif"}).err.find("reception reports and log entries"),
            std::string::npos);
  // The edges of the pickers' ranges are taken; the last end day bounds nothing.
  EXPECT_EQ(Run({"reception-reports", "text", "--from", "1900-01-01"}).status, 0);
  EXPECT_EQ(Run({"reception-reports", "text", "--to", "9999-12-31"}).status, 0);
  // Both days are accepted as dates, but the end lies before the start and no entry can match.
  // That is a search without results, status 1, and not bad usage.
  EXPECT_EQ(Run({"log-entries", "text", "--from", "2049-12-31", "--to", "1752-10-01"}).status, 1);
}

TEST_F(ExportCommandTest, NothingToListIsAFailureWithoutAFile) {
  const Result empty = Run({"networks", "text"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.err, "dialkeeper: Nothing was returned from the search.\n");
  AddRecords();
  // The latest report is dated 13 March at 00:00, so a start on the 14th leaves none of the eight.
  // A filter that matches nothing must end like an empty store, with the same message.
  const Result none = Run({"reception-reports", "csv", "--from", "2024-03-14"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, empty.err);
  EXPECT_TRUE(NoListingWritten());
}

TEST_F(ExportCommandTest, ProposedNameInTheWorkingDirectoryNumberedPastExistingFiles) {
  AddLocation("Home");
  // Both runs carry the same time stamp, so the second proposal collides with the first file and
  // gets "(1)" before the extension instead of replacing it.
  const std::string plain =
      (dir.Path() / "AnnLee-Locations-Condensed-20261215_100000.txt").string();
  const std::string first =
      (dir.Path() / "AnnLee-Locations-Condensed-20261215_100000(1).txt").string();
  const Result a = Run({"locations", "text", "--condensed"});
  const Result b = Run({"locations", "text", "--condensed"});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, plain + "\n");
  EXPECT_EQ(b.out, first + "\n");
  EXPECT_EQ(test::ReadBytes(plain), test::ReadBytes(first));
  const std::string bytes = test::ReadBytes(plain);
  // Stops here on a short file, because size() - 4 below would wrap around and substr would throw.
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "\r\n\r\n");  // the content's last line and ours
}

TEST_F(ExportCommandTest, OutputFileIsReplacedAndRelativeToTheWorkingDirectory) {
  AddLocation("Home");
  test::WriteBytes(dir.Path() / "out" / "places.csv", "old");
  const Result r = Run({"locations", "csv", "-o", "out/places.csv"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, (dir.Path() / "out" / "places.csv").string() + "\n");
  const std::string bytes = test::ReadBytes(dir.Path() / "out" / "places.csv");
  // The heading has to stand at position 0, which shows that the old content was replaced and not
  // appended to.
  EXPECT_EQ(bytes.rfind("# Locations listing for Operator Ann Lee\r\n", 0), 0u);

  // The arguments are in order here and the write itself fails, hence status 1 and not 2. The
  // missing folder is not created for the user.
  const Result missing = Run({"locations", "csv", "-o", "no such folder/x.csv"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("could not be written"), std::string::npos);
}

// -o never names a live store or a backup, however the path is spelt, nor anything that is not
// a regular file: the command refuses it as bad usage, naming the path and why, and writes
// nothing.
TEST_F(ExportCommandTest, OutputFilesOfTheProgramOrNotRegularFilesAreRefused) {
  // Gives the listing something to write, so that a refusal cannot be mistaken for an empty
  // search.
  AddLocation("Home");
  const std::filesystem::path backup = dir.Path() / "Backups" / "2026-12-15_090000";
  test::WriteBytes(backup / "Locations.DB", "a backup's records");
  // A second way into the data folder whose spelling does not contain "Data"; comparing path texts
  // would miss it.
  std::filesystem::create_directory_symlink(dir.Path() / "Data", dir.Path() / "linked");
  std::filesystem::create_directory(dir.Path() / "folder");
  // Opening a FIFO for writing blocks until a reader appears, so the command has to look at the
  // file's type before it opens it.
  ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0644), 0);
  // Taken after the setup and before the first run, so that a change found at the end was made by
  // the command.
  const auto before = Snapshot();
  const struct {
    std::string file;
    const char* why;
  } cases[] = {
      {"Data/Locations.DB", "inside the data folder"},
      {"./Data/../Data/Locations.DB", "inside the data folder"},
      {(dir.Path() / "Data" / "Stations.DB").string(), "inside the data folder"},
      {"linked/Locations.DB", "inside the data folder"},
      {"Data/listing.txt", "inside the data folder"},
      {"Backups/2026-12-15_090000/Locations.DB", "inside the backups"},
      {"pipe", "is a FIFO"},
      {"/dev/null", "is a device"},
      {"folder", "is a folder"},
  };
  for (const auto& c : cases) {
    const Result r = Run({"locations", "text", "-o", c.file});
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_THAT(r.err, ::testing::StartsWith("dialkeeper: -o ")) << c.file;
    // The path is quoted as the user typed it, not in its resolved form.
    EXPECT_THAT(r.err, ::testing::HasSubstr(c.file)) << c.file;
    EXPECT_THAT(r.err, ::testing::HasSubstr(c.why)) << c.file;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << c.file;
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Data" / "listing.txt"));
  EXPECT_EQ(test::ReadBytes(backup / "Locations.DB"), "a backup's records");
  // Still a FIFO: the refused path was not replaced by a regular file either.
  EXPECT_EQ(std::filesystem::status(dir.Path() / "pipe").type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "folder"));
  EXPECT_TRUE(NoListingWritten());
}

// The operator's name is typed freely; the default name made from it is one plain file in the
// working folder.
TEST_F(ExportCommandTest, DefaultNameFromAnyOperatorNameStaysInTheWorkingFolder) {
  AddLocation("Home");
  std::filesystem::create_directory(dir.Path() / "outside");
  // A slash, a colon and a control character each become an underscore, and the two leading dots
  // become one together: "../outside/" with "pwn" gives "_", "_", "outside", "_", "pwn". With both
  // names empty the prefix and its hyphen are left out. The five results differ, so none is
  // numbered although the time stamp is the same.
  const struct {
    const char* firstName;
    const char* lastName;
    const char* file;
  } cases[] = {
      {"../outside/", "pwn", "__outside_pwn-Locations-20261215_100000.txt"},
      {"AC/", "DC", "AC_DC-Locations-20261215_100000.txt"},
      {"..", "", "_-Locations-20261215_100000.txt"},
      {"A:B", "\x01", "A_B_-Locations-20261215_100000.txt"},
      {"", "", "Locations-20261215_100000.txt"},
  };
  for (const auto& c : cases) {
    op().firstName = c.firstName;
    op().lastName = c.lastName;
    const Result r = Run({"locations", "text"});
    EXPECT_EQ(r.status, 0) << c.file << r.err;
    EXPECT_EQ(r.out, (dir.Path() / c.file).string() + "\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / c.file)) << c.file;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "outside"));
}

// The screen's file and the command's file for the same choices.
class SameBytesTest : public ExportCommandTest {
 protected:
  // One set of choices stated twice: args for the command, the other fields for the screen. The
  // two must be kept in agreement, or the comparison fails for no fault of the program.
  struct Case {
    ListingKind kind;
    // Used here: 0 text, 1 CSV, 2 XML, 4 ADIF.
    int format;  // the format list's entry
    std::vector<std::string> args;
    bool condensed = false;
    // Entry 0 is "(All)", so a case that leaves these alone sets no filter.
    int location = 0;  // filter list entries
    int equipSet = 0;
    int band = 0;
    std::optional<CalendarDate> from = std::nullopt;
    std::optional<CalendarDate> to = std::nullopt;
  };
  // Makes the choices on a new screen and returns the bytes of the file it writes. The host's
  // answers are queued before Submit, which asks for them while it runs.
  std::string ScreenBytes(const Case& c) {
    test::FakeHost host;
    DataCenterScreen screen(*ctx, host);
    screen.Activate();
    screen.SelectKind(c.kind);
    screen.ComboBox3.Select(c.format);
    screen.CheckBox1.checked = c.condensed;
    screen.ComboBox1.Select(c.location);
    screen.ComboBox2.Select(c.equipSet);
    screen.ComboBox4.Select(c.band);
    screen.DateTimePicker1.date = c.from;
    screen.DateTimePicker2.date = c.to;
    const std::filesystem::path file = dir.Path() / "screen" / "listing";
    std::filesystem::create_directories(file.parent_path());
    host.fileAnswers.push_back(file.string());
    host.choiceAnswers.push_back(0);
    screen.Submit();
    // A message here would mean that the screen reported something instead of just writing the
    // listing.
    EXPECT_TRUE(host.informations.empty());
    return test::ReadBytes(file);
  }
};

TEST_F(SameBytesTest, CommandWritesWhatTheDataCenterWrites) {
  AddRecords();
  // Lists: locations (All), Cabin, Home; sets (All), Bench, Portable; bands (All), MW, SW 49m.
  const std::string homeId = std::to_string(home), portableId = std::to_string(portable);
  const std::string benchId = std::to_string(bench), mwId = std::to_string(mw);
  const std::string swId = std::to_string(sw), cabinId = std::to_string(cabin);
  // List entries follow the names, not the order of adding: Home was added first but is entry 2
  // after Cabin, so homeId pairs with .location = 2 and cabinId with 1.
  const std::vector<Case> cases = {
      {.kind = ListingKind::kStations, .format = 0, .args = {"stations", "text"}},
      {.kind = ListingKind::kStations,
       .format = 2,
       .args = {"stations", "xml", "--condensed", "--location", homeId, "--equipment-set",
                portableId, "--band", mwId},
       .condensed = true,
       .location = 2,
       .equipSet = 2,
       .band = 1},
      {.kind = ListingKind::kReceptionReports,
       .format = 1,
       .args = {"reception-reports", "csv", "--band", swId, "--from", "2024-03-10", "--to",
                "2024-03-12"},
       .band = 2,
       .from = CalendarDate{2024, 3, 10},
       .to = CalendarDate{2024, 3, 12}},
      {.kind = ListingKind::kReceptionReports,
       .format = 2,
       .args = {"reception-reports", "xml", "--condensed", "--location", cabinId, "--from",
                "2024-03-10"},
       .condensed = true,
       .location = 1,
       .from = CalendarDate{2024, 3, 10}},
      {.kind = ListingKind::kLogEntries,
       .format = 0,
       .args = {"log-entries", "text", "--equipment-set", benchId, "--to", "2024-03-12",
                "--condensed"},
       .condensed = true,
       .equipSet = 1,
       .to = CalendarDate{2024, 3, 12}},
      {.kind = ListingKind::kLogEntries,
       .format = 2,
       .args = {"log-entries", "xml", "--condensed", "--location", homeId},
       .condensed = true,
       .location = 2},
      {.kind = ListingKind::kReceptionReports,
       .format = 4,
       .args = {"reception-reports", "adif", "--band", swId, "--from", "2024-03-10"},
       .band = 2,
       .from = CalendarDate{2024, 3, 10}},
      {.kind = ListingKind::kLogEntries,
       .format = 4,
       .args = {"log-entries", "adif", "--location", homeId, "--to", "2024-03-12"},
       .location = 2,
       .to = CalendarDate{2024, 3, 12}},
      {.kind = ListingKind::kRadioBands, .format = 1, .args = {"radio-bands", "csv"}},
      {.kind = ListingKind::kEquipmentSets,
       .format = 2,
       .args = {"equipment-sets", "xml", "--condensed"},
       .condensed = true},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    std::vector<std::string> args = c.args;
    // The same output name serves every case; each run replaces the file of the one before.
    args.insert(args.end(), {"-o", "command.out"});
    const Result r = Run(args);
    // Must stop the test, because after a failed run command.out could still hold the previous
    // case's listing.
    ASSERT_EQ(r.status, 0) << joined << r.err;
    const std::string command = test::ReadBytes(dir.Path() / "command.out");
    // Two empty files would compare equal below.
    EXPECT_FALSE(command.empty());
    EXPECT_EQ(ScreenBytes(c), command) << joined;
  }
}

TEST_F(SameBytesTest, DefaultNameIsTheDataCenterProposal) {
  AddRecords();
  // The name shows the minutes just outside the chosen days: a start on 10 March reads
  // 2024-03-09@23:59 and an end on 12 March reads 2024-03-13@00:00.
  const Result r = Run({"log-entries", "xml", "--condensed", "--location", std::to_string(home),
                        "--from", "2024-03-10", "--to", "2024-03-12"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The XML log listing names its filter before its condensing.
  EXPECT_EQ(r.out,
            (dir.Path() / "AnnLee-LogEntries-From_2024-03-09@23:59-To_2024-03-13@00:00-Filtered-"
                          "Condensed-20261215_100000.xml")
                    .string() +
                "\n");
  // The output is the path and a line break; without its last character it opens the file.
  const std::string bytes = test::ReadBytes(r.out.substr(0, r.out.size() - 1));
  EXPECT_NE(bytes.find("Home (#" + std::to_string(home) + ")"), std::string::npos);
}

}  // namespace
}  // namespace dk
