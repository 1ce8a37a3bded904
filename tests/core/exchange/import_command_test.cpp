// The import command: usage, a file it cannot read or convert (nothing merged), a file imported
// as Import and Done would, and files that are no whole listing of the kind imported: cut off
// anywhere, of another kind, UTF-16, CR-only line ends, no records, not a regular file, too
// large. Each is refused with a message naming the file and the line, and nothing of it is
// stored; the listings that are whole, up to the stores' limits, import whole.

#include "exchange/import_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "exchange/csv_listing.h"
#include "exchange/import_file.h"
#include "exchange/text_listing.h"
#include "exchange/xml_listing.h"
#include "listing_test_records.h"
#include "store_fixture.h"

namespace dk {
namespace {

// The selection holds pointers into the vector, so the vector must outlive it; passing a temporary
// is fine only within the full expression that builds the listing. The total equals the number of
// records, so nothing looks filtered out of the listing.
template <class Rec>
Selected<Rec> All(const std::vector<Rec>& records) {
  Selected<Rec> selected;
  for (const Rec& rec : records) selected.records.push_back(&rec);
  selected.total = static_cast<int32_t>(records.size());
  return selected;
}

// Writes the records with the program's own listing writers, so the cut and damaged files below
// start from real output. XML breaks out of the switch to the final return. A sheet or ADIF
// request records a test failure and then also reaches that return, because the function must
// still give back a string.
template <class Rec>
std::string Listed(ListingFormat format, const std::vector<Rec>& records, bool condensed = false) {
  ListingChoices choices;
  choices.condensed = condensed;
  switch (format) {
    case ListingFormat::kText: return TextListing(All(records), choices, test::Operator());
    case ListingFormat::kCsv: return CsvListing(All(records), choices, test::Operator());
    case ListingFormat::kXml: break;
    case ListingFormat::kSheet:
    case ListingFormat::kAdif: ADD_FAILURE() << "these cases list no sheets or ADIF"; break;
  }
  return XmlListing(All(records), choices, test::Operator());
}

// Identifiers run from 1 to n, and the names carry the same number, so a case can find one record
// in the written listing: Places(3) ends with "Place 3", which the cut cases search for.
std::vector<LocationRec> Places(int n) {
  std::vector<LocationRec> places(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    places[static_cast<size_t>(i)].locId = i + 1;
    places[static_cast<size_t>(i)].name = "Place " + std::to_string(i + 1);
  }
  return places;
}

// Three entries that differ only in identifier and day: logId 1 has 2024-03-01@21:30 and logId 3
// has 2024-03-03@21:30. The day is built from "0" and one digit, so this form works for up to nine
// entries.
std::vector<LogEntryRec> Entries() {
  std::vector<LogEntryRec> entries(3);
  for (int i = 0; i < 3; ++i) {
    LogEntryRec& e = entries[static_cast<size_t>(i)];
    e.logId = i + 1;
    e.dateTime = "2024-03-0" + std::to_string(i + 1) + "@21:30";
    e.freq = 1010;
    e.freqType = 2;
    e.callSign = "CFRB";
    e.city = "Toronto";
    e.observations = "Talk";
  }
  return entries;
}

// The 1-based line holding the character at pos.
int LineAt(std::string_view content, size_t pos) {
  return 1 + static_cast<int>(std::count(content.begin(), content.begin() + pos, '\n'));
}
// Counts line feeds only. For text that ends with a line end this is the number of its last line,
// which is how the cut cases use it.
int Lines(std::string_view content) {
  return static_cast<int>(std::count(content.begin(), content.end(), '\n'));
}

// Each byte followed by a zero byte: the text as UTF-16 (little-endian) writes it.
std::string Utf16(std::string_view text) {
  std::string wide;
  // The braces make a string of two characters, c and NUL. With parentheses the same arguments
  // would mean c copies of NUL.
  for (char c : text) wide += std::string{c, '\0'};
  return wide;
}

class ImportCommandTest : public test::StoreFixture {
 protected:
  // Empties both streams first, so a test that runs the command several times compares the output
  // of the latest run alone. The tests expect status 0 for a complete import, 1 for one that
  // failed or was stopped, and 2 for bad usage.
  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return RunImportCommand(*ctx, args, out, err);
  }
  // Gives the name back so that a case can write and import a file in one expression. The messages
  // are expected to show the name just as it was passed.
  std::string File(const std::string& name, const std::string& content) {
    test::WriteBytes(dir.Path() / name, content);
    return name;  // relative to the working folder
  }
  // A file in Data whose name starts with a lowercase "a" counts as left over from staging. The
  // check therefore holds only while no permanent file there starts with that letter;
  // "Networks.DB", for example, does not.
  bool StagingFilesLeft() const {
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "Data"))
      if (e.path().filename().string().front() == 'a') return true;
    return false;
  }
  std::ostringstream out, err;
};

TEST_F(ImportCommandTest, BadUsageSaysWhatWasWrong) {
  // The cases go from too few arguments to too many. In the last one the third argument starts
  // with dashes and must be reported as an unknown option, not as a second file.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{}, "import needs a kind and a file"},
      {{"locations"}, "import needs a kind and a file"},
      {{"radio-bands", "x.txt"}, "unknown import kind radio-bands"},
      {{"locations", "a.txt", "b.txt"}, "import takes one kind and one file, not b.txt"},
      {{"locations", "a.txt", "--condensed"}, "unknown import option --condensed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_EQ(err.str(), "dialkeeper: " + c.says + "\n");
  }
}

// Home is stored beforehand so that the snapshot has content which a wrong merge could change. The
// first name is never written to the folder, and the second file exists but has an extension that
// the import does not take.
TEST_F(ImportCommandTest, UnreadableOrUnconvertibleFilesMergeNothing) {
  AddLocation("Home");
  const auto before = Snapshot();
  EXPECT_EQ(Run({"locations", "missing.xml"}), 1);
  EXPECT_NE(err.str().find("The file cannot be located."), std::string::npos);
  EXPECT_EQ(Run({"locations", File("l.doc", "")}), 1);
  EXPECT_NE(err.str().find("Not an allowable filetype"), std::string::npos);

  const std::string bad = File("bad.xml",
                               "<locations>\n<location><locId>3</locId><name>A</name></location>\n"
                               "<location><locId>4q</locId><name>B</name></location>\n"
                               "</locations>\n");
  EXPECT_EQ(Run({"locations", bad}), 1);
  EXPECT_EQ(err.str(),
            "dialkeeper: bad.xml:3: \"4q\" is not a whole number; nothing was imported\n");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(StagingFilesLeft());
}

// With --unique the network keeps its identifier from the file, so it can be fetched as 7
// afterwards.
TEST_F(ImportCommandTest, ImportsAndReportsCountsAndBrokenLinks) {
  const std::string nets = File("n.xml",
                                "<networks><network><netId>7</netId><name>Radio Net</name>"
                                "<abbreviation>RN</abbreviation></network></networks>");
  EXPECT_EQ(Run({"networks", nets, "--unique"}), 0) << err.str();
  EXPECT_EQ(out.str(), "Staged 1 record from n.xml\nImported 1 record into networks\n");
  EXPECT_EQ(Stored<NetworkRec>(7).abbreviation, "RN");

  // The first entry names location 3, which this folder does not have, and the second has no link
  // at all. That gives one broken link in the report, and both entries are still imported.
  const std::string entries = File("e.xml",
                                   "<logEntries><logEntry><logId>1</logId><location>Nowhere"
                                   "</location><locId>3</locId></logEntry><logEntry><logId>2"
                                   "</logId></logEntry></logEntries>");
  EXPECT_EQ(Run({"log-entries", entries}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "Staged 2 records from e.xml; 1 broken link\nImported 2 records into log-entries\n");
  EXPECT_EQ(db().LogEntries().RecordCount(), 2);
}

// Done that a store stops is a failure: nothing is reported imported that is not stored.
TEST_F(ImportCommandTest, ARefusedRecordAtDoneFailsAndSaysWhatWasStored) {
  // The literal is split after \x04 because the hex escape would otherwise take in the following
  // "2" as another digit. The explicit length 5 covers the byte 4 and the four characters of
  // "2.00"; 12 zero bytes follow, 17 bytes in all.
  test::WriteBytes(Data("Networks.DB"), std::string("\x04"
                                                    "2.00",
                                                    5) +
                                            std::string(12, '\0'));
  Restart();
  // Read after the restart, so the later comparison covers only what the import does to the file.
  const std::string before = Bytes("Networks.DB");
  const std::string nets = File("n.xml",
                                "<networks><network><netId>7</netId><name>Radio Net</name>"
                                "<abbreviation>RN</abbreviation></network></networks>");
  // Staging works without the store, so its line still appears on the output stream. The failure
  // comes only at Done, and the status must be 1 although the listing itself was good.
  EXPECT_EQ(Run({"networks", nets}), 1);
  EXPECT_EQ(out.str(), "Staged 1 record from n.xml\n");
  EXPECT_EQ(err.str(),
            "dialkeeper: Done stopped while storing the networks. The record file is of another "
            "version, so nothing of this kind can be changed. Stored before it stopped: 0 of 1 "
            "networks; nothing else was stored.\n");
  EXPECT_EQ(Bytes("Networks.DB"), before);
  EXPECT_FALSE(StagingFilesLeft());
}

// Each case damages a whole listing at a position found by searching its text, and the expected
// line number is worked out from that same text. A change in the listing layout therefore moves
// both together, as long as the searched words remain.
TEST_F(ImportCommandTest, FilesThatAreNoWholeListingOfTheKindStoreNothing) {
  AddLocation("Home");
  const auto before = Snapshot();
  const std::string places = Listed(ListingFormat::kText, Places(3));
  const std::string logText = Listed(ListingFormat::kText, Entries());
  const std::string logCsv = Listed(ListingFormat::kCsv, Entries());
  const std::string logXml = Listed(ListingFormat::kXml, Entries());
  // Two copies, so that one whole station comes before the one that is cut short.
  const std::string stations = Listed(
      ListingFormat::kText, std::vector<StationRec>{test::FullStation(), test::FullStation()});
  const std::string placesCsv = Listed(ListingFormat::kCsv, Places(3));
  // The searched text is one full line: 4 spaces, 11 characters of tag and 2 of line end, which
  // makes the 17 erased below. With the first closing tag gone, the second <logEntry> opens inside
  // the first, and the error is expected at the first.
  const size_t openLog = logXml.find("    </logEntry>\r\n");
  std::string unclosed = logXml;
  unclosed.erase(openLog, 17);
  std::string crOnly = placesCsv;
  for (size_t at = crOnly.find("\r\n"); at != std::string::npos; at = crOnly.find("\r\n", at))
    crOnly.erase(at + 1, 1);

  const auto cut = [](const std::string& text, size_t size) { return text.substr(0, size); };
  // Keeps "Pla" of the last name, so the file ends in the middle of a line.
  const size_t inName = places.rfind("Place 3") + 3;
  // Cuts exactly at the start of a line. The last line still in the file is the one before it,
  // hence the "- 1" in the expected number.
  const size_t afterName = places.rfind("    GPS Latitude");
  // Leaves two whole entries under a header that promises three. No line is damaged, so the
  // mismatch is reported at the header line holding "matching".
  const size_t lastEntry = logText.rfind("  Log Entry #");
  const size_t lastCall = stations.rfind("    Callsign");
  const size_t rootEnd = logXml.rfind("</log>");
  const size_t inRecord = logXml.rfind("<callSign>");
  // The last entry's line starts with its identifier 3 and then its date, so the file is cut
  // between two complete lines.
  const size_t lastCsvLine = logCsv.rfind("3,2024");
  const struct {
    const char* what;
    const char* kind;
    const char* file;
    std::string content;
    int line;  // 0: the file as a whole
    const char* says;
  } cases[] = {
      {"text cut inside a line", "locations", "cut1.txt", cut(places, inName),
       LineAt(places, inName), "the file ends inside this line"},
      {"text cut between the lines of a record", "locations", "cut2.txt", cut(places, afterName),
       LineAt(places, afterName) - 1, "the file ends inside a record"},
      {"text cut between records", "log-entries", "cut3.txt", cut(logText, lastEntry),
       LineAt(logText, logText.find("matching")),
       "the header counts 3 records but the file holds 2"},
      {"station text cut before its fixed lines", "stations", "cut4.txt", cut(stations, lastCall),
       LineAt(stations, stations.rfind("StationId")), "the last station ends before its Callsign"},
      {"XML cut before the root closes", "log-entries", "cut5.xml", cut(logXml, rootEnd),
       Lines(cut(logXml, rootEnd)), "the file ends before </log>"},
      {"XML cut inside a record", "log-entries", "cut6.xml", cut(logXml, inRecord),
       LineAt(logXml, logXml.rfind("<logEntry>")), "is never closed"},
      {"unclosed <logEntry>", "log-entries", "open.xml", unclosed,
       LineAt(unclosed, unclosed.find("<logEntry>")), "not closed before the next one"},
      {"CSV cut inside a line", "log-entries", "cut7.csv", cut(logCsv, logCsv.size() - 5),
       Lines(logCsv), "the file ends inside this line"},
      {"CSV cut between records", "log-entries", "cut8.csv", cut(logCsv, lastCsvLine),
       LineAt(logCsv, logCsv.find("matching")), "the header counts 3 records but the file holds 2"},
      {"log entries CSV named as locations", "locations", "kind1.csv", logCsv, 1,
       "the file is a listing of log entries, not of locations"},
      {"stations text named as log entries", "log-entries", "kind2.txt", stations, 1,
       "the file is a listing of stations, not of log entries"},
      {"log XML named as locations", "locations", "kind3.xml", logXml,
       LineAt(logXml, logXml.find("<log>")),
       "the file is a listing of log entries, not of locations"},
      {"UTF-16 with its byte order mark", "locations", "wide1.csv", "\xFF\xFE" + Utf16(placesCsv),
       1, "UTF-16"},
      {"UTF-16 without a byte order mark", "locations", "wide2.csv", Utf16(placesCsv), 1,
       "NUL bytes"},
      {"lines ended by CR alone", "locations", "mac.csv", crOnly, 1, "CR alone"},
      {"a header without records", "locations", "empty.csv",
       "# Locations listing for Operator Ann Lee\r\n#  Found 0 Locations total.\r\n", 0,
       "no locations were found in the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run({c.kind, File(c.file, c.content)}), 1);
    // Builds "kind1.csv:1: " for a problem on a line and "empty.csv: " for one with the file as a
    // whole.
    const std::string where =
        std::string(c.file) + (c.line > 0 ? ":" + std::to_string(c.line) : std::string()) + ": ";
    EXPECT_EQ(err.str().rfind("dialkeeper: " + where, 0), 0u) << err.str();
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("; nothing was imported\n"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    // The snapshot was taken once before the loop, so a record slipped in by an earlier case would
    // show up here too.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(StagingFilesLeft());
  }
}

TEST_F(ImportCommandTest, WholeListingsUpToTheStoresLimitsImportWhole) {
  // Exactly as many locations as the store holds: a whole import, no quota notice.
  EXPECT_EQ(Run({"locations", File("255.csv", Listed(ListingFormat::kCsv, Places(255)))}), 0)
      << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_NE(out.str().find("Imported 255 records into locations"), std::string::npos);
  EXPECT_EQ(db().Locations().RecordCount(), 255);

  // A station's location list is written whole however long ("#1#2...#200", past 255
  // characters); its CSV line reads back.
  StationRec busy = test::FullStation();
  // Adds one byte per identifier. Written out, these 200 alone take 9 x 2 + 90 x 3 + 101 x 4 = 692
  // characters.
  for (int id = 1; id <= 200; ++id) busy.locations += static_cast<char>(id);
  const std::string stationsCsv = Listed(ListingFormat::kCsv, std::vector<StationRec>{busy});
  // Makes sure that the writer did not shorten the list; otherwise the import below would prove
  // nothing about long values.
  ASSERT_NE(stationsCsv.find("#199#200"), std::string::npos);
  EXPECT_EQ(Run({"stations", File("busy.csv", stationsCsv)}), 0) << err.str();
  EXPECT_EQ(db().Stations().RecordCount(), 1);

  // A condensed text listing whose last line the writer cut at the line limit: the cut line
  // swallowed its line end, and the empty line closing the record ends it instead.
  std::vector<LogEntryRec> entries = Entries();
  entries.back().observations = std::string(250, 'o');
  const std::string cutAtLimit = Listed(ListingFormat::kText, entries, true);
  // Guards the premise: if the cut line still had its own line end, the text would finish with two
  // line ends in a row and not with "oo" before a single one.
  ASSERT_EQ(cutAtLimit.substr(cutAtLimit.size() - 4), "oo\r\n");
  EXPECT_EQ(Run({"log-entries", File("long.txt", cutAtLimit)}), 0) << err.str();
  EXPECT_EQ(db().LogEntries().RecordCount(), 3);
}

// One location more than the store holds. Unlike a refused file, an import stopped by the quota
// keeps what was stored before the stop, so the status is 1 and yet 255 records remain.
TEST_F(ImportCommandTest, TheQuotaMessageNamesTheLimitTheStoreCanHold) {
  // The quota allows more than the locations file holds: the store's own limit is the one met.
  ctx->Quotas().maximumLocations = 1000;
  EXPECT_EQ(Run({"locations", File("256.xml", Listed(ListingFormat::kXml, Places(256)))}), 1);
  EXPECT_EQ(err.str(),
            "dialkeeper: Reached limit (255) of Location records\n"
            "dialkeeper: the quota stopped the import; the records after the first 255 were not "
            "imported\n");
  EXPECT_EQ(db().Locations().RecordCount(), 255);
}

TEST_F(ImportCommandTest, OnlyRegularFilesAreReadAndNoneBeyondTheLimit) {
  ASSERT_EQ(mkfifo((dir.Path() / "pipe.xml").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.Path() / "zero.csv");
  std::filesystem::create_directory(dir.Path() / "folder.txt");
  // The three names have extensions that other cases import successfully, so it is the type of the
  // file that gets them refused. The link shows that its target is judged, not the link itself.
  for (const char* name : {"pipe.xml", "zero.csv", "folder.txt"}) {
    SCOPED_TRACE(name);
    // A FIFO opened for reading would wait for a writer forever; /dev/zero never ends.
    EXPECT_EQ(Run({"locations", name}), 1);
    EXPECT_EQ(err.str(), std::string("dialkeeper: ") + name +
                             ": not a regular file (a FIFO, a device or a folder); only a listing "
                             "file can be imported\n");
  }

  // The limit is inclusive: a file of exactly that many bytes is read whole, and one byte over is
  // refused without any content.
  const std::string content = Listed(ListingFormat::kCsv, Places(1));
  const auto path = dir.Path() / File("one.csv", content);
  const ImportFileContent whole = ReadImportFile(path, content.size());
  ASSERT_TRUE(whole.content);
  EXPECT_EQ(*whole.content, content);
  const ImportFileContent over = ReadImportFile(path, content.size() - 1);
  EXPECT_FALSE(over.content);
  EXPECT_EQ(over.problem, "the file is larger than " + std::to_string(content.size() - 1) +
                              " bytes, more than any listing holds; nothing was read");
  EXPECT_EQ(ReadImportFile(dir.Path() / "gone.csv").problem, "The file cannot be located.");
}

}  // namespace
}  // namespace dk
