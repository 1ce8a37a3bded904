// ADIF listings as other programs read them: a small log with Latin-1 texts, stations with and
// without positions and frequencies in every unit, exported and read by a separate parser (a few
// lines of Python, not our reader) that holds every field to its declared byte count and to
// ASCII; and imported back into an empty folder with the same calls, frequencies and moments.

#include "exchange/adif_listing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "exchange/data_center_screen.h"
#include "exchange/export_command.h"
#include "exchange/import_command.h"
#include "exchange/listing_driver.h"
#include "foundation/value_forms.h"
#include "python_script.h"
#include "store_fixture.h"

namespace dk {
namespace {

using Fields = std::map<std::string, std::string>;

// The header's fields and each record's, as Python's own parse of the file finds them. The
// script fails on a byte above 127, on a field whose declared length is not its byte count (our
// writer puts a space after every field of a record and a line end after each header field), on an
// empty field and on fields after the last <EOR>.
struct PythonRead {
  // Stays false unless the script ended well, so a test asserts it before looking at header or
  // records.
  bool ok = false;
  // What the script run printed when it failed, shown as the message of the failed assertion.
  std::string error;
  Fields header;
  // In the order of the file. The tests rely on it and pick records by index.
  std::vector<Fields> records;
};

// Prints the header on the first line and then one line per record, each field as NAME=value with
// the name in upper case, joined by the byte 0x1F. Parsing starts at the first line end, so the
// free text before it is skipped. A tag without a number as its length raises an exception, which
// ends the script with an error just as sys.exit with a message does. A record without fields
// still prints an empty line and so still counts.
constexpr const char* kAdifParser = R"(import sys
data = open(sys.argv[1], 'rb').read()
for i, b in enumerate(data):
    if b > 127:
        sys.exit('byte %d is not ASCII' % i)
text = data.decode('ascii')
if text.startswith('<'):
    sys.exit('no header')
def fields(start, end_tag):
    out, pos = [], start
    while True:
        lt = text.find('<', pos)
        if lt < 0:
            if out:
                sys.exit('fields after the last ' + end_tag)
            return None, pos
        gt = text.index('>', lt)
        tag = text[lt + 1:gt].split(':')
        pos = gt + 1
        if tag[0].upper() == end_tag:
            return out, pos
        n = int(tag[1])
        value = text[pos:pos + n]
        pos += n
        if n == 0 or text[pos] not in ' \r':
            sys.exit('%s: declared length %d is not its byte count' % (tag[0], n))
        out.append(tag[0].upper() + '=' + value)
header, pos = fields(text.index('\n'), 'EOH')
print('\x1f'.join(header))
while True:
    record, pos = fields(pos, 'EOR')
    if record is None:
        break
    print('\x1f'.join(record))
)";

// Asks the shell to run an empty script and throws its error output away. The tests assert the
// result, so a missing interpreter fails them with a hint instead of skipping them.
bool HavePython() { return std::system("python3 -c 'import sys' 2>/dev/null") == 0; }

// Takes apart one line printed by kAdifParser. It cuts at the first "=", so a value may hold more
// of them. A name that occurs twice keeps its last value, and an empty line gives an empty map.
Fields FieldsOf(const std::string& line) {
  Fields fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\x1f');) {
    const size_t eq = field.find('=');
    fields[field.substr(0, eq)] = field.substr(eq + 1);
  }
  return fields;
}

// Relies on the script's line order: the first line is the header even when it is empty, and each
// line after it is one record.
PythonRead ReadWithPython(const std::filesystem::path& file) {
  const test::ScriptRun run = test::RunPythonOn(kAdifParser, file);
  PythonRead read;
  if (!run.ok) {
    read.error = run.output;
    return read;
  }
  std::istringstream lines(run.output);
  std::string line;
  std::getline(lines, line);
  read.header = FieldsOf(line);
  while (std::getline(lines, line)) read.records.push_back(FieldsOf(line));
  read.ok = true;
  return read;
}

// What a hearing must come back as: call, hertz, stamp, city, observations, flag, posted.
using Hearing =
    std::tuple<std::string, int64_t, std::string, std::string, std::string, std::string, bool>;

class AdifListingTest : public test::StoreFixture {
 protected:
  // The base class goes first because Generate() saves through db(). A fatal assertion in
  // Generate() leaves only that function, but googletest then does not run the test body.
  void SetUp() override {
    StoreFixture::SetUp();
    Generate();
  }

  // Locations, sets and stations are saved before the reports and log entries that refer to them
  // by identifier. The tests check exact counts, order and values, so a record added here changes
  // what several of them expect.
  void Generate() {
    LocationRec montreal;
    // The literal is split because a hex escape takes in every hex digit that follows: "\xE9al"
    // would be read as \xE9a and then "l". Before a letter that is no hex digit, as in
    // "C\xF3rdoba", no split is needed.
    montreal.name =
        "Montr\xE9"
        "al";
    montreal.city =
        "Montr\xE9"
        "al";
    // Degrees, hemisphere, then minutes and seconds: 45 degrees 30 minutes north, 73 degrees 34
    // minutes west. Counted from 180 west and 90 south that is 106.43 and 135.5 degrees, which
    // gives the locator FN35fm expected in MY_GRIDSQUARE.
    montreal.latitude = "045N3000.0000";
    montreal.longitude = "073W3400.0000";
    ASSERT_GT(db().Save(Instance::kMain, montreal), 0);
    home = montreal.locId;
    nowhere = AddLocation("Nowhere");  // no position, no city
    const int32_t rx = AddEquipment("R-75");
    const int32_t loop = AddEquipment("Loop");
    EquipSetRec desk;
    desk.name = "Desk";
    desk.receiverId = rx;
    // The two angle quotes have no ASCII form in the export and come out as "?", while the
    // accented letters of the antenna below lose their accents: "R-75 ?Pro?" and "Loop a cote".
    desk.receiver =
        "R-75 \xAB"
        "Pro\xBB";
    desk.antennaId = loop;
    desk.antenna = "Loop \xE0 c\xF4t\xE9";
    ASSERT_GT(db().Save(Instance::kMain, desk), 0);
    set = desk.equipSetId;
    // A set with a name and neither receiver nor antenna: its records must lack MY_RIG and
    // MY_ANTENNA instead of carrying empty fields.
    bare = AddSet("Bare");

    // The helper takes the frequency in hertz, here 1.01 MHz. The log entry of 1010 kHz with the
    // call CFRB below matches this station and takes country, state and locator from it.
    StationRec cfrb = MakeStationAt(1'010'000, "CFRB", "043N3900.0000", "079W2300.0000");
    cfrb.city = "Toronto";
    cfrb.provState = "ON";
    cfrb.country = "Canada";
    Store(cfrb);
    StationRec rne = MakeStation(9'690'000, "RNE");
    // The same frequency as the 9'690'000 Hz above, now kept in megahertz. The unit codes used
    // here are 1 for Hz, 2 for kHz, 3 for MHz and 4 for GHz, and each must come out as megahertz
    // in FREQ.
    rne.frequency = 9.69;
    rne.frequencyType = 3;
    rne.city = "C\xF3rdoba";
    rne.provState =
        "Andaluc\xED"
        "a";
    rne.country =
        "Espa\xF1"
        "a";
    Store(rne);
    // The position reads 41 degrees 42 minutes 53.19 seconds north and 72 degrees 43 minutes
    // 38.136 seconds west, which lies in the locator square FN31pr.
    StationRec w1aw = MakeStationAt(7'047'500, "W1AW", "041N4253.1900", "072W4338.1360");
    w1aw.frequency = 7.0475;
    w1aw.frequencyType = 3;
    Store(w1aw);
    StationRec bbc = MakeStation(198'000, "BBC R4");
    bbc.frequency = 198000;
    bbc.frequencyType = 1;
    Store(bbc);

    // The stored distance of 505 differs from the 504 that the two positions give. The report must
    // export 505 and the log entry of the same station 504, so a mix-up of the stored and the
    // computed value shows.
    Report(cfrb.stationId, "2024-03-05@21:30", home, set, "SINPO 45444",
           "Nouvelles en fran\xE7"
           "ais",
           505, true);
    // The location has no position or city and there is no set, so this record has none of the MY_
    // fields.
    Report(rne.stationId, "2024-03-06@01:15", nowhere, 0, "", "", 0, false);
    Report(w1aw.stationId, "2024-03-07@12:00", home, bare, "S9", "", 0, false);
    Report(bbc.stationId, "2024-03-08@06:45", home, set, "", "Shipping forecast", 0, false);

    // One minute after the report of the same station, so the two stay distinct. The line break in
    // the observations must become two spaces, since CR and LF are each replaced by one.
    Entry("2024-03-05@21:31", 1010, 2, "CFRB", "Toronto", "Strong\r\nthen fading", "*", true, home,
          set);
    Entry("2024-03-06@02:00", 99.5, 3, "WXYZ-FM", "Z\xFCrich", "", "", false, nowhere, 0);
    Entry("2024-03-07@23:59", 14074.5, 2, "DL1ABC", "K\xF6ln",
          "FT8 \xB1"
          "3 dB",
          "!", false, home, bare);
    // Location and set 0 mean none, and no station matches, so this record shows the fewest fields
    // an entry exports. 137500 Hz becomes 0.1375 MHz.
    Entry("2024-03-08@00:00", 137500, 1, "LF1", "", "", "", true, 0, 0);
    // The newest entry, hence the first record of the listing. 10.368 GHz becomes 10368 MHz.
    Entry("2024-03-09@10:10", 10.368, 4, "GB3SC", "", "", "", false, home, set);
  }

  // Takes the record by reference because the callers read its stationId after the save. A result
  // above 0 stands for a new record.
  void Store(StationRec& s) { ASSERT_GT(db().Save(Instance::kMain, s), 0); }
  void Report(int32_t stationId, const std::string& date, int32_t locId, int32_t setId,
              const std::string& quality, const std::string& activity, int32_t distance,
              bool posted) {
    // The helper adds the report with its links only. The record is then read back, filled in and
    // saved again under the same identifier, which is why that save may return 0.
    const int32_t id = AddReport(stationId, date, locId, setId);
    ReceptionReportRec r = Stored<ReceptionReportRec>(id);
    r.signalQuality = quality;
    r.activityReport = activity;
    r.distance = distance;
    r.posted = posted;
    ASSERT_GE(db().Save(Instance::kMain, r), 0);  // 0: an update
  }
  // freq is counted in unit, not in hertz. The entry is added first and completed by a second
  // save, as in Report().
  void Entry(const std::string& stamp, double freq, uint8_t unit, const std::string& call,
             const std::string& city, const std::string& observations, const std::string& flag,
             bool posted, int32_t locId, int32_t setId) {
    const int32_t id = AddLogEntry(stamp, locId, setId);
    LogEntryRec e = Stored<LogEntryRec>(id);
    e.freq = freq;
    e.freqType = unit;
    e.callSign = call;
    e.city = city;
    e.observations = observations;
    e.flag = flag;
    e.posted = posted;
    ASSERT_GE(db().Save(Instance::kMain, e), 0);
  }

  // The listing of the kind written as the export command writes it; its path.
  std::filesystem::path Export(ListingKind kind, const std::string& name) {
    ListingChoices choices;
    // Taken from the context's clock, which stands still, so that CREATED_TIMESTAMP in the header
    // can be compared exactly.
    choices.exportStamp = ExportStamp(ctx->GetClock());
    const Listing listing = MakeListing(*ctx, kind, ListingFormat::kAdif, choices);
    // EXPECT and not ASSERT, because the fatal assertions of googletest return without a value and
    // compile only in functions that return void.
    EXPECT_EQ(listing.extension, ".adi");
    const std::filesystem::path file = dir.Path() / name;
    EXPECT_TRUE(WriteListingFile(file, listing));
    return file;
  }

  // The log entries of a store, as hearings, in no particular order.
  static std::multiset<Hearing> Hearings(Database& stores) {
    // A multiset, so that order does not matter but a hearing imported twice still makes the
    // comparison fail.
    std::multiset<Hearing> out;
    EntityStore<LogEntryRec>& entries = stores.LogEntries();
    // Slots count from 1 up to and including SlotsUsed(). A slot whose identifier is not above 0
    // holds no entry and is passed over.
    for (int32_t n = 1; n <= entries.SlotsUsed(); ++n) {
      const LogEntryRec& e = entries.At(n);
      if (e.logId <= 0) continue;
      // Compared as whole hertz, because the unit may change on the way: 1010 kHz is written as
      // 1.01 MHz. The type must be 64 bits wide, as 10.368 GHz is 10'368'000'000 Hz.
      out.emplace(e.callSign, ToBaseUnits(e.freq, e.freqType), e.dateTime, e.city, e.observations,
                  e.flag, e.posted);
    }
    return out;
  }

  // Imports file as log entries into a fresh data folder; its log entries as hearings.
  std::multiset<Hearing> ImportedIntoEmptyFolder(const std::filesystem::path& file) {
    // Declared before the context that uses the folder, so it is destroyed after it.
    test::TempDir other;
    Context fresh(other.Path(),
                  std::make_unique<FixedClock>(LocalDateTime{2026, 12, 15, 10, 0, 0, 0}));
    EXPECT_TRUE(Startup(fresh).ok);
    std::ostringstream out, err;
    EXPECT_EQ(RunImportCommand(fresh, {"log-entries", file.string()}, out, err), 0) << err.str();
    // The hearings are copied out before ShutDown(), as they are read from the stores of this
    // context.
    std::multiset<Hearing> hearings = Hearings(fresh.Stores());
    ShutDown(fresh);
    return hearings;
  }

  // Identifiers of the two locations and the two sets, filled by Generate(). In the calls of
  // Report() and Entry() a plain 0 stands for none.
  int32_t home = 0, nowhere = 0, set = 0, bare = 0;
};

TEST_F(AdifListingTest, HeaderAndLogEntriesAsAnotherParserReadsThem) {
  ASSERT_TRUE(HavePython()) << "python3 is not installed; scripts/install-deps.sh installs it";
  const PythonRead read = ReadWithPython(Export(ListingKind::kLogEntries, "log.adi"));
  ASSERT_TRUE(read.ok) << read.error;
  // Whole maps are compared here and for some records below, so an extra field fails the test just
  // as a missing one does.
  EXPECT_EQ(read.header, (Fields{{"ADIF_VER", "3.1.4"},
                                 {"PROGRAMID", "Dialkeeper"},
                                 {"PROGRAMVERSION", "1.00 Beta 7"},
                                 {"CREATED_TIMESTAMP", "20261215 100000"}}));
  ASSERT_EQ(read.records.size(), 5u);
  // Newest first, as the log is listed.
  EXPECT_EQ(read.records[0], (Fields{{"SWL", "Y"},
                                     {"CALL", "GB3SC"},
                                     {"FREQ", "10368"},
                                     {"BAND", "3cm"},
                                     {"QSO_DATE", "20240309"},
                                     {"TIME_ON", "1010"},
                                     {"MY_GRIDSQUARE", "FN35fm"},
                                     {"MY_CITY", "Montreal"},
                                     {"MY_RIG", "R-75 ?Pro?"},
                                     {"MY_ANTENNA", "Loop a cote"},
                                     {"APP_DIALKEEPER_POSTED", "N"}}));
  // No location, no set, no station in the catalogue: the hearing alone.
  EXPECT_EQ(read.records[1], (Fields{{"SWL", "Y"},
                                     {"CALL", "LF1"},
                                     {"FREQ", "0.1375"},
                                     {"BAND", "2190m"},
                                     {"QSO_DATE", "20240308"},
                                     {"TIME_ON", "0000"},
                                     {"APP_DIALKEEPER_POSTED", "Y"}}));
  // 14074.5 kHz divided by 1000, without trailing zeros. It lies between 14.0 and 14.35 MHz, hence
  // the 20m band.
  EXPECT_EQ(read.records[2].at("FREQ"), "14.0745");
  EXPECT_EQ(read.records[2].at("BAND"), "20m");
  EXPECT_EQ(read.records[2].at("QTH"), "Koln");
  // The plus-minus sign has no ASCII form and becomes one "?", so the length of the text stays the
  // same.
  EXPECT_EQ(read.records[2].at("COMMENT"), "FT8 ?3 dB");
  EXPECT_EQ(read.records[2].at("APP_DIALKEEPER_FLAG"), "!");
  EXPECT_EQ(read.records[2].count("MY_ANTENNA"), 0u);  // the bare set has no antenna
  EXPECT_EQ(read.records[3].at("FREQ"), "99.5");
  EXPECT_EQ(read.records[3].count("BAND"), 0u);  // FM broadcast lies in no amateur band
  EXPECT_EQ(read.records[3].at("QTH"), "Zurich");
  EXPECT_EQ(read.records[3].count("MY_CITY"), 0u);
  // The catalogue station of the same frequency and call gives country, state and locator,
  // and with the location's position the distance.
  EXPECT_EQ(read.records[4], (Fields{{"SWL", "Y"},
                                     {"CALL", "CFRB"},
                                     {"FREQ", "1.01"},
                                     {"QSO_DATE", "20240305"},
                                     {"TIME_ON", "2131"},
                                     {"COUNTRY", "Canada"},
                                     {"STATE", "ON"},
                                     {"QTH", "Toronto"},
                                     {"GRIDSQUARE", "FN03hp"},
                                     {"MY_GRIDSQUARE", "FN35fm"},
                                     {"MY_CITY", "Montreal"},
                                     {"MY_RIG", "R-75 ?Pro?"},
                                     {"MY_ANTENNA", "Loop a cote"},
                                     {"DISTANCE", "504"},
                                     {"COMMENT", "Strong  then fading"},
                                     {"APP_DIALKEEPER_POSTED", "Y"},
                                     {"APP_DIALKEEPER_FLAG", "*"}}));
}

TEST_F(AdifListingTest, ReceptionReportsAsAnotherParserReadsThem) {
  ASSERT_TRUE(HavePython()) << "python3 is not installed; scripts/install-deps.sh installs it";
  const PythonRead read = ReadWithPython(Export(ListingKind::kReceptionReports, "reports.adi"));
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.records.size(), 4u);
  EXPECT_EQ(read.records[0].at("CALL"), "BBC R4");
  EXPECT_EQ(read.records[0].at("FREQ"), "0.198");
  // 198 kHz is long-wave broadcasting and lies in no amateur band, so BAND is left out.
  EXPECT_EQ(read.records[0].count("BAND"), 0u);
  EXPECT_EQ(read.records[0].at("COMMENT"), "Shipping forecast");
  EXPECT_EQ(read.records[1].at("BAND"), "40m");
  EXPECT_EQ(read.records[1].at("GRIDSQUARE"), "FN31pr");
  EXPECT_EQ(read.records[1].count("MY_RIG"), 0u);    // the bare set has no receiver
  EXPECT_EQ(read.records[1].count("DISTANCE"), 0u);  // the report keeps none
  // A station without position has no locator; a location without one neither.
  EXPECT_EQ(read.records[2], (Fields{{"SWL", "Y"},
                                     {"CALL", "RNE"},
                                     {"FREQ", "9.69"},
                                     {"QSO_DATE", "20240306"},
                                     {"TIME_ON", "0115"},
                                     {"COUNTRY", "Espana"},
                                     {"STATE", "Andalucia"},
                                     {"QTH", "Cordoba"},
                                     {"APP_DIALKEEPER_POSTED", "N"}}));
  // Signal quality and activity report share COMMENT, joined by "; ". With one of them empty, the
  // other stands alone without the separator, as in the first record.
  EXPECT_EQ(read.records[3].at("COMMENT"), "SINPO 45444; Nouvelles en francais");
  EXPECT_EQ(read.records[3].at("DISTANCE"), "505");
  EXPECT_EQ(read.records[3].at("GRIDSQUARE"), "FN03hp");
  EXPECT_EQ(read.records[3].at("APP_DIALKEEPER_POSTED"), "Y");
}

TEST_F(AdifListingTest, LogEntriesComeBackIntoAnEmptyFolder) {
  const std::multiset<Hearing> back =
      ImportedIntoEmptyFolder(Export(ListingKind::kLogEntries, "log.adi"));
  // The texts come back in their ASCII forms; everything else as stored.
  const std::multiset<Hearing> expected = {
      {"CFRB", 1'010'000, "2024-03-05@21:31", "Toronto", "Strong  then fading", "*", true},
      {"WXYZ-FM", 99'500'000, "2024-03-06@02:00", "Zurich", "", "", false},
      {"DL1ABC", 14'074'500, "2024-03-07@23:59", "Koln", "FT8 ?3 dB", "!", false},
      {"LF1", 137'500, "2024-03-08@00:00", "", "", "", true},
      {"GB3SC", 10'368'000'000, "2024-03-09@10:10", "", "", "", false},
  };
  // Call, frequency, stamp, city, observations, flag and posted mark must all agree. Locations and
  // sets are not part of a hearing, so their loss on import does not show here.
  EXPECT_EQ(back, expected);
}

TEST_F(AdifListingTest, ReportsComeBackAsLogEntriesOfTheirStations) {
  const std::multiset<Hearing> back =
      ImportedIntoEmptyFolder(Export(ListingKind::kReceptionReports, "reports.adi"));
  const std::multiset<Hearing> expected = {
      {"CFRB", 1'010'000, "2024-03-05@21:30", "Toronto", "SINPO 45444; Nouvelles en francais", "",
       true},
      {"RNE", 9'690'000, "2024-03-06@01:15", "Cordoba", "", "", false},
      {"W1AW", 7'047'500, "2024-03-07@12:00", "", "S9", "", false},
      {"BBC R4", 198'000, "2024-03-08@06:45", "", "Shipping forecast", "", false},
  };
  // The flag is empty throughout because a report exports none. The joined text of the first
  // report has 34 characters and so fits the 40 that the observations hold.
  EXPECT_EQ(back, expected);
}

// Hearings of stations without call sign, and stamps that hold no real date or time, all at a
// location of their own so that a filter lists them alone; each record is found by its COMMENT.
TEST_F(AdifListingTest, NoRecordIsAnonymousAndImpossibleDatesAreLeftOutAndNamed) {
  ASSERT_TRUE(HavePython()) << "python3 is not installed; scripts/install-deps.sh installs it";
  const int32_t camp = AddLocation("Camp");
  // Without a call sign the name must identify the station, and it is written in its ASCII form,
  // "Radio Sawa".
  StationRec sawa = MakeStation(1'431'000, "");
  sawa.name = "Radio S\xE2wa";
  Store(sawa);
  StationRec blank = MakeStation(6'070'000, "");  // neither call sign nor name
  Store(blank);
  StationRec called = MakeStation(7'205'000, "W9XYZ");
  Store(called);
  Report(sawa.stationId, "2024-04-01@20:00", camp, 0, "r1", "", 0, false);
  // 30 February is no day, but 21:31 is a time: only QSO_DATE is dropped. In the r4 report below
  // it is the other way round, as 24:30 is no time on a real day.
  Report(blank.stationId, "2024-02-30@21:31", camp, 0, "r2", "", 0, false);
  Report(called.stationId, "2024-03-01@24:30", camp, 0, "r4", "", 0, false);
  // A report whose station is gone keeps the station's label.
  const int32_t gone = AddReport(sawa.stationId, std::string(kZeroStamp), camp);
  ReceptionReportRec r3 = Stored<ReceptionReportRec>(gone);
  r3.stationId = 9999;
  // The label holds the frequency in hertz, padded to 16 digits, then a dash and the call sign,
  // here empty. With station 9999 absent, 0000000009580000 is the source of both FREQ 9.58 and the
  // name "9.58 MHz".
  r3.station = "0000000009580000-";
  r3.signalQuality = "r3";
  ASSERT_GE(db().Save(Instance::kMain, r3), 0);
  // 1431 kHz is the frequency of the station saved first, so an entry without a call sign takes
  // that station's name. The 9999 kHz of the next entry match no station, and its frequency serves
  // as the name.
  Entry("2024-04-02@05:00", 1431, 2, "", "", "e1", "", false, camp, 0);
  Entry(std::string(kZeroStamp), 9999, 2, "", "", "e2", "", false, camp, 0);
  Entry("2023-13-01@10:00", 14074, 2, "DL1ABC", "", "e3", "", false, camp, 0);

  // Each field of a case: its value, or "" where the record must not have it.
  const struct {
    // The text put into signalQuality or observations above, which the export writes as COMMENT.
    const char* key;
    std::vector<std::pair<std::string, std::string>> fields;
  } cases[] = {
      {"r1",
       {{"CALL", ""},
        {"NAME", "Radio Sawa"},
        {"APP_DIALKEEPER_STATION", "Radio Sawa"},
        {"QSO_DATE", "20240401"},
        {"TIME_ON", "2000"}}},
      {"r2",
       {{"CALL", ""},
        {"NAME", "6.07 MHz"},
        {"APP_DIALKEEPER_STATION", "6.07 MHz"},
        {"QSO_DATE", ""},
        {"TIME_ON", "2131"}}},
      {"r3",
       {{"CALL", ""}, {"NAME", "9.58 MHz"}, {"FREQ", "9.58"}, {"QSO_DATE", ""}, {"TIME_ON", ""}}},
      {"r4",
       {{"CALL", "W9XYZ"},
        {"NAME", ""},
        {"APP_DIALKEEPER_STATION", ""},
        {"QSO_DATE", "20240301"},
        {"TIME_ON", ""}}},
      {"e1",
       {{"CALL", ""},
        {"NAME", "Radio Sawa"},
        {"APP_DIALKEEPER_STATION", "Radio Sawa"},
        {"QSO_DATE", "20240402"}}},
      {"e2",
       {{"CALL", ""},
        {"NAME", "9.999 MHz"},
        {"APP_DIALKEEPER_STATION", "9.999 MHz"},
        {"QSO_DATE", ""},
        {"TIME_ON", ""}}},
      {"e3", {{"CALL", "DL1ABC"}, {"NAME", ""}, {"QSO_DATE", ""}, {"TIME_ON", "1000"}}},
  };
  ListingChoices choices;
  choices.exportStamp = ExportStamp(ctx->GetClock());
  // The filter takes the location as its name followed by "(#identifier)".
  choices.locationEntry = "Camp (#" + std::to_string(camp) + ")";
  std::map<std::string, Fields> byKey;
  std::vector<std::string> notes;
  // Reports come before log entries, and the expected notes below follow the same order.
  for (const ListingKind kind : {ListingKind::kReceptionReports, ListingKind::kLogEntries}) {
    const Listing listing = MakeListing(*ctx, kind, ListingFormat::kAdif, choices);
    const std::filesystem::path file = dir.Path() / "camp.adi";
    ASSERT_TRUE(WriteListingFile(file, listing));
    const PythonRead read = ReadWithPython(file);
    ASSERT_TRUE(read.ok) << read.error;
    // Two records with the same COMMENT would fall together here, and the size check after the
    // loop would then fail.
    for (const Fields& record : read.records) byKey[record.at("COMMENT")] = record;
    notes.insert(notes.end(), listing.notes.begin(), listing.notes.end());
  }
  ASSERT_EQ(byKey.size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // A key that was not exported gives an empty record, which the next check reports as a
    // failure.
    const Fields& record = byKey[c.key];
    EXPECT_TRUE(record.count("CALL") == 1 || record.count("NAME") == 1);
    for (const auto& [name, value] : c.fields) {
      if (value.empty())
        EXPECT_EQ(record.count(name), 0u) << name;
      else
        EXPECT_EQ(record.count(name) ? record.at(name) : "(none)", value) << name;
    }
  }
  // Counted and named for the operator, newest first as listed, and in the activity log.
  const auto id = [this](const char* key) {
    // Finds a record's identifier by its key, first among the reports and then among the log
    // entries. The keys start with "r" or "e", so none fits both kinds.
    for (int32_t n = 1; n <= db().Reports().SlotsUsed(); ++n)
      if (db().Reports().At(n).signalQuality == key)
        return std::to_string(db().Reports().At(n).receptionId);
    for (int32_t n = 1; n <= db().LogEntries().SlotsUsed(); ++n)
      if (db().LogEntries().At(n).observations == key)
        return std::to_string(db().LogEntries().At(n).logId);
    return std::string("?");
  };
  const std::string lead =
      " written without a date or time it could not hold (ADIF takes only real ones); mend them "
      "in the log and export again:";
  // r1 and e1 have real stamps and get no note. The others follow their stamps downwards, with the
  // cleared ones last: r4, r2, r3 and then e3, e2.
  const std::vector<std::string> expected = {
      "3 records were" + lead,
      "reception report " + id("r4") +
          " (W9XYZ): \"2024-03-01@24:30\" holds no time of day; TIME_ON left out",
      "reception report " + id("r2") +
          " (6.07 MHz): \"2024-02-30@21:31\" holds no day of the calendar; QSO_DATE left out",
      "reception report " + id("r3") +
          " (9.58 MHz): no date and time (cleared); QSO_DATE and TIME_ON left out",
      "2 records were" + lead,
      "log entry " + id("e3") +
          " (DL1ABC): \"2023-13-01@10:00\" holds no day of the calendar; QSO_DATE left out",
      "log entry " + id("e2") +
          " (9.999 MHz): no date and time (cleared); QSO_DATE and TIME_ON left out",
  };
  EXPECT_EQ(notes, expected);
  const std::string log = DebugLog();
  for (size_t i = 0; i < expected.size(); ++i) {
    // These positions hold the two count lines, which are not looked for in the log. They must
    // move along when a note is added to the list.
    if (i == 0 || i == 4) continue;  // the counts
    EXPECT_NE(log.find("WARNING: ADIF export: " + expected[i]), std::string::npos) << expected[i];
  }

  // The command prints them after the file's name.
  std::ostringstream out, err;
  const std::vector<std::string> args = {"log-entries",        "adif", "--location",
                                         std::to_string(camp), "-o",   "cmd.adi"};
  ASSERT_EQ(RunExportCommand(*ctx, args, out, err), 0) << err.str();
  // Only log entries are exported here, so just the second count and its two notes appear, each
  // after the bare file name. The first line is the full path: the relative name given with -o
  // lands in the data folder.
  EXPECT_EQ(out.str(), (dir.Path() / "cmd.adi").string() + "\ncmd.adi: " + expected[4] +
                           "\ncmd.adi: " + expected[5] + "\ncmd.adi: " + expected[6] + "\n");
}

TEST_F(AdifListingTest, FiltersApplyAndAnEmptyStoreListsNothing) {
  ListingChoices choices;
  // Set by hand, since this test looks at the records and not at the header's time.
  choices.exportStamp = "20261215_100000";
  choices.locationEntry = "Nowhere (#" + std::to_string(nowhere) + ")";
  const std::string content =
      MakeListing(*ctx, ListingKind::kLogEntries, ListingFormat::kAdif, choices).content;
  // The declared length 7 is the byte count of "WXYZ-FM", and the space after it separates the
  // fields without being counted.
  EXPECT_NE(content.find("<CALL:7>WXYZ-FM "), std::string::npos);
  // The first and the last end tag are at the same place. The next check makes sure that there is
  // one at all.
  EXPECT_EQ(content.find("<EOR>"), content.rfind("<EOR>"));  // one record
  EXPECT_EQ(content.substr(content.size() - 5), "<EOR>");    // the file's line end follows
  // Stations, networks ... have no ADIF listing.
  EXPECT_EQ(MakeListing(*ctx, ListingKind::kStations, ListingFormat::kAdif, choices).content, "");
  // Returns the reason why a kind cannot be listed in a format, or an empty text when it can.
  EXPECT_EQ(FormatRefusal(ListingKind::kStations, ListingFormat::kAdif),
            "ADIF files are for reception reports and log entries only");
  EXPECT_EQ(FormatRefusal(ListingKind::kLogEntries, ListingFormat::kAdif), "");
}

}  // namespace
}  // namespace dk
