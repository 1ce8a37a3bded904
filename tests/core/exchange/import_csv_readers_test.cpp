/*
 * Checks the CSV import readers from two sides. Records written by the listing writer must come
 * back equal, field by field, from full and condensed listings and in both identifier modes;
 * hand-written lines cover the older layouts, loose spacing and values that cannot be converted. A
 * reader passes finished records one at a time to a commit callback, whose return value tells it
 * whether to go on, and its result says whether and where it stopped. The helpers at the top
 * supply that callback, and the tests compare what it collected with the result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/csv_listing.h"
#include "exchange/import_readers.h"
#include "listing_test_records.h"

namespace dk {
namespace {

using test::Operator;

// A plain function pointer, so that ReadAll and Counting can work out the record type from the
// reader passed to them, as in ReadAll(&ImportNetsCSV, text). The bool is the unique mode.
template <class Rec>
using Reader = ImportReadResult (*)(std::string_view, bool, const ImportCommit<Rec>&);

// Every record a reader commits, in order.
template <class Rec>
struct Read {
  ImportReadResult result;
  std::vector<Rec> records;
};

// Copies each record as it is committed, so the records read before a failure can be checked as
// well. Returning true asks the reader to go on to the next one.
template <class Rec>
Read<Rec> ReadAll(Reader<Rec> reader, std::string_view content, bool unique = true) {
  Read<Rec> read;
  read.result = reader(content, unique, [&](Rec& rec) {
    read.records.push_back(rec);
    return true;
  });
  return read;
}

// What the reader should give back for a listed record: the identifier also in oldId, and in the
// record's own identifier only in unique mode.
template <class Rec>
Rec Expected(Rec rec, int32_t Rec::*id, bool unique) {
  // The identifier must be copied before it is cleared. A network listed as 4 is expected with
  // netId 4 and oldId 4 in unique mode, and with netId 0 and oldId 4 otherwise.
  rec.oldId = rec.*id;
  if (!unique) rec.*id = 0;
  return rec;
}

// Writes the records with the CSV listing writer, full and condensed, reads the listing back in
// both modes and compares every field.
template <class Rec>
void ExpectRoundTrip(const std::vector<Rec>& records, Reader<Rec> reader, int32_t Rec::*id) {
  Selected<Rec> selected;
  for (const Rec& rec : records) selected.records.push_back(&rec);
  selected.total = static_cast<int32_t>(records.size());
  // The records are read four times: full and condensed, each with and without unique mode. The
  // same expected records serve both layouts, so condensing must not lose a field.
  for (bool condensed : {false, true}) {
    ListingChoices choices;
    choices.condensed = condensed;
    const std::string listing = CsvListing(selected, choices, Operator());
    for (bool unique : {true, false}) {
      SCOPED_TRACE(listing);
      const Read<Rec> read = ReadAll(reader, listing, unique);
      // A fatal check, like the size check after it, because the loop below indexes the records
      // that were read.
      ASSERT_TRUE(read.result.ok) << read.result.line << " " << read.result.message;
      ASSERT_EQ(read.records.size(), records.size());
      for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(read.records[i], Expected(records[i], id, unique)) << "record " << i;
      }
    }
  }
}

// The reader works out these three fields from a value and its unit, so the expected record needs
// them as well. For 1010 kHz the frequency in base units is 1010000 Hz. Without this step the
// round trip would compare against whatever the test record holds in them.
StationRec Computed(StationRec s) {
  s.frequencyHz = ToBaseUnits(s.frequency, s.frequencyType);
  s.daytimePowerMw = ToBaseUnits(s.daytimePower, s.daytimePowerType);
  s.nighttimePowerMw = ToBaseUnits(s.nighttimePower, s.nighttimePowerType);
  return s;
}

TEST(ImportCsvReadersTest, StationsReadBackFromTheListing) {
  std::vector<StationRec> stations = {Computed(test::FullStation()), Computed(test::BareStation())};
  // Fills the text fields with what the format itself uses: commas, apostrophes at the start,
  // middle and end, "#" with a number, and outer spaces. These must come back as data and not be
  // taken for separators or trimmed.
  StationRec hits = test::FullStation();
  hits.stationId = 40;
  hits.name = "Hits (#1) FM, 'Live'";
  hits.network = "Radio Net (#7)";
  hits.callSign = "C,',F";
  hits.slogans = "' leading and trailing '";
  hits.schedule = "  spaced  ";
  hits.firstHeard = "2023-01-02@03:04";
  hits.defunctDate = "2024-12-31@23:59";
  // Three identifiers, one byte each, at the edges of the range. The zero byte must not end the
  // list, and 255 must not turn negative on the way through a signed char.
  hits.locations = std::string{0, 1, static_cast<char>(255)};
  // Every frequency and power unit.
  const double frequencies[] = {0, 1.005, 6.07, 99.5, 1010, 0.25};
  // The code serves as unit and as index into the frequencies. Night power counts down while day
  // power counts up, so both meet all six units and differ within a record: code 1 gives day unit
  // 1 and night unit 4. A reader that swapped the two would fail.
  for (int code = 0; code <= 5; ++code) {
    hits.stationId = 40 + code;
    hits.frequency = frequencies[code];
    hits.frequencyType = static_cast<uint8_t>(code);
    hits.daytimePowerType = static_cast<uint8_t>(code);
    hits.nighttimePowerType = static_cast<uint8_t>(5 - code);
    hits.active = code % 2 == 0;
    stations.push_back(Computed(hits));
  }
  ExpectRoundTrip(stations, &ImportStnCSV, &StationRec::stationId);
}

// The reports include a negative distance, one record left at its defaults and one whose date is
// explicitly empty. The log entries run through the six frequency units and end with an untouched
// record, whose identifier 0 must also read back.
TEST(ImportCsvReadersTest, ReportsAndLogEntriesReadBackFromTheListing) {
  ReceptionReportRec heard;
  heard.receptionId = 7;
  heard.locId = 3;
  heard.location = "Smith's Farm, 'North'";
  heard.equipSetId = 2;
  heard.equipSet = "Portable \"A\"";
  heard.stationId = 12;
  heard.station = "1010-CFRB";
  heard.date = "2024-03-12@23:59";
  heard.signalQuality = "SINPO 45444, fading";
  heard.activityReport = "ID at :00 ','";
  heard.distance = -1200;
  heard.posted = true;
  ReceptionReportRec blank;
  blank.receptionId = 6;
  ReceptionReportRec undated;
  undated.receptionId = 8;
  undated.date = "";
  ExpectRoundTrip(std::vector<ReceptionReportRec>{heard, blank, undated}, &ImportRRCSV,
                  &ReceptionReportRec::receptionId);

  std::vector<LogEntryRec> entries;
  LogEntryRec e;
  e.dateTime = "2024-03-10@00:00";
  e.callSign = "R. Mi Amigo";
  e.city = "Washington, DC";
  e.observations = "He said \"hi\", 'bye'";
  e.locId = 4;
  e.location = "Bob's";
  e.equipSetId = 1;
  e.equipSet = "Kiwi";
  e.flag = "*";
  const double frequencies[] = {0, 530, 6.07, 99.5, 1.005, 0.25};
  for (int code = 0; code <= 5; ++code) {
    e.logId = 9 + code;
    e.freq = frequencies[code];
    e.freqType = static_cast<uint8_t>(code);
    e.posted = code == 3;
    entries.push_back(e);
  }
  entries.push_back(LogEntryRec{});
  ExpectRoundTrip(entries, &ImportLECSV, &LogEntryRec::logId);
}

// Most kinds pair a filled record with a default one, so empty texts and zero identifiers pass
// through the same columns as real values.
TEST(ImportCsvReadersTest, ReferenceKindsReadBackFromTheListing) {
  LocationRec farm;
  farm.locId = 5;
  farm.name = "Smith's Farm, (#2)";
  farm.latitude = "043N4150.0000";
  farm.longitude = "079W2326.0000";
  farm.address1 = "RR 2, \"Box\" 4";
  farm.city = "Washington, DC";
  farm.country = "USA'";
  ExpectRoundTrip(std::vector<LocationRec>{farm, LocationRec{}}, &ImportLocsCSV,
                  &LocationRec::locId);

  NetworkRec net;
  net.netId = 4;
  net.name = "Radio One, 'the' \"best\"";
  net.abbreviation = "R'1";
  ExpectRoundTrip(std::vector<NetworkRec>{net, NetworkRec{}}, &ImportNetsCSV, &NetworkRec::netId);

  EquipmentRec radio;
  radio.equipId = 11;
  radio.name = "Tecsun, PL-880";
  radio.make = "Tecsun's";
  radio.model = "PL-880 \"v2\"";
  radio.equipType = 1;
  EquipmentRec loop;  // no type chosen yet
  loop.equipId = 12;
  loop.name = "Loop";
  ExpectRoundTrip(std::vector<EquipmentRec>{radio, loop}, &ImportEquipCSV, &EquipmentRec::equipId);

  // The eight component links have different identifiers, 11 to 17 and 19, so a column read into
  // the wrong field shows up in the comparison.
  EquipSetRec portable;
  portable.equipSetId = 2;
  portable.name = "Portable, small";
  portable.receiver = "Tecsun PL-880";
  portable.receiverId = 11;
  portable.antenna = "Loop";
  portable.antennaId = 12;
  portable.preamp = "' x '";
  portable.preampId = 13;
  portable.recorder = "Zoom";
  portable.recorderId = 14;
  portable.headphones = "Sony";
  portable.headphonesId = 15;
  portable.rfAmp = "Amp";
  portable.rfAmpId = 16;
  portable.filter = "Notch, 9 kHz";
  portable.filterId = 17;
  portable.other = "Bob's tuner";
  portable.otherId = 19;
  ExpectRoundTrip(std::vector<EquipSetRec>{portable, EquipSetRec{}}, &ImportESCSV,
                  &EquipSetRec::equipSetId);
}

TEST(ImportCsvReadersTest, StationLinesInTheListingsOrderAndInTheOlderOrder) {
  // The listing puts the active flag fourth and names the units; the older layout puts it second,
  // gives unit codes, leaves some texts unquoted and may leave the network link empty.
  const std::string listed =
      "# stationId,active,frequency\r\n"
      "12,1010,kHz,No,'CFRB','O&apo;Brien &quo;Classic&quo;','Newstalk, 1010','Talk',4,'R1',"
      "50,kW,2.5,W,'2 St Clair Ave','','Toronto','ON','M4V 1L5','Canada','416','','24h',"
      "043N4150.0000,079W2326.0000,#3#7,#1,nodate,2024-03-05@21:30,nodate\r\n";
  const std::string older =
      "12,Yes,1010,2,CFRB,'O&apo;Brien','Newstalk, 1010','Talk',,R1,50,3,2.5,2,'2 St Clair Ave',"
      "'',Toronto,ON,M4V 1L5,Canada,416,,'24h',043N4150.0000,079W2326.0000,,,nodate,"
      "2024-03-05@21:30,2025-01-01@00:00\n";
  // The first line is read in unique mode and keeps identifier 12. The second is read without it,
  // so its stationId is 0 and 12 appears only in oldId.
  const Read<StationRec> a = ReadAll(&ImportStnCSV, listed);
  const Read<StationRec> b = ReadAll(&ImportStnCSV, older, false);
  ASSERT_TRUE(a.result.ok && b.result.ok);
  ASSERT_EQ(a.records.size(), 1u);
  ASSERT_EQ(b.records.size(), 1u);
  const StationRec& s = a.records[0];
  EXPECT_FALSE(s.active);
  EXPECT_EQ(s.frequencyHz, 1010000);
  EXPECT_EQ(s.name, "O'Brien \"Classic\"");
  EXPECT_EQ(s.slogans, "Newstalk, 1010");
  // Powers are held in milliwatts: 2.5 W gives 2500. The older line writes the same unit as code 2
  // and must give the same number, while its 50 with code 3 gives 50000000, as 50 kW does.
  EXPECT_EQ(s.nighttimePowerMw, 2500);
  // "#3#7" becomes two bytes with the values 3 and 7, not the digits. "nodate" becomes an empty
  // date, as the next check shows.
  EXPECT_EQ(s.locations, std::string({3, 7}));
  EXPECT_EQ(s.firstHeard, "");
  const StationRec& t = b.records[0];
  EXPECT_EQ(t.stationId, 0);
  EXPECT_EQ(t.oldId, 12);
  EXPECT_TRUE(t.active);
  EXPECT_EQ(t.frequencyType, 2);
  EXPECT_EQ(t.callSign, "CFRB");
  // The older line has nothing between the commas where the network identifier belongs. That reads
  // as 0, no link, and the network's name is kept.
  EXPECT_EQ(t.netId, 0);
  EXPECT_EQ(t.network, "R1");
  EXPECT_EQ(t.daytimePowerMw, 50000000);
  EXPECT_EQ(t.nighttimePowerMw, 2500);
  EXPECT_EQ(t.postalZip, "M4V 1L5");
  EXPECT_EQ(t.schedule, "24h");
  EXPECT_EQ(t.defunctDate, "2025-01-01@00:00");
}

TEST(ImportCsvReadersTest, HandWrittenLinesOfTheOtherKinds) {
  // Blank lines, comments, LF and CR LF line ends and spaces around lines and values.
  const Read<NetworkRec> nets = ReadAll(
      &ImportNetsCSV,
      "\n# NetId,'Name'\r\n   4,'Radio One','R1'  \r\n\n  5 , 'X' , 'Y' \n6,'Bob's Net','B's'");
  // The three networks stand between a comment and blank lines, and the last line has no line end.
  // Spaces outside the apostrophes are dropped, so the second name is "X".
  ASSERT_TRUE(nets.result.ok);
  ASSERT_EQ(nets.records.size(), 3u);
  EXPECT_EQ(nets.records[0].name, "Radio One");
  EXPECT_EQ(nets.records[0].abbreviation, "R1");
  EXPECT_EQ(nets.records[1].netId, 5);
  EXPECT_EQ(nets.records[1].name, "X");
  EXPECT_EQ(nets.records[1].abbreviation, "Y");
  // An apostrophe written as it stands (not as "&apo;") inside a value does not end it.
  EXPECT_EQ(nets.records[2].name, "Bob's Net");
  EXPECT_EQ(nets.records[2].abbreviation, "B's");

  // The older location layout: only the addresses quoted; the country takes the rest.
  const Read<LocationRec> locs = ReadAll(
      &ImportLocsCSV, "5,Farm,043N4150.0000,079W2326.0000,'RR 2','',Paris,,75001,Congo, Rep.");
  // The empty value between Paris and 75001 still counts as a column. The comma in "Congo, Rep."
  // is kept because no column follows the country.
  ASSERT_EQ(locs.records.size(), 1u);
  EXPECT_EQ(locs.records[0].name, "Farm");
  EXPECT_EQ(locs.records[0].address1, "RR 2");
  EXPECT_EQ(locs.records[0].city, "Paris");
  EXPECT_EQ(locs.records[0].country, "Congo, Rep.");

  // The older equipment layouts carry an operator value after the name.
  const Read<EquipmentRec> items = ReadAll(&ImportEquipCSV, "11,Tecsun,1,'Tecsun','PL-880',3");
  ASSERT_EQ(items.records.size(), 1u);
  EXPECT_EQ(items.records[0].make, "Tecsun");
  EXPECT_EQ(items.records[0].model, "PL-880");
  EXPECT_EQ(items.records[0].equipType, 3);
  // Again the 1 after the name is skipped. After the receiver and antenna come five pairs of empty
  // name and 0 for parts not chosen, which must be counted off for "Other" and 19 to land in the
  // last pair.
  const Read<EquipSetRec> sets =
      ReadAll(&ImportESCSV, "2,Portable,1,Rx,11,Ant,12,,0,,0,,0,,0,,0,Other,19");
  ASSERT_EQ(sets.records.size(), 1u);
  EXPECT_EQ(sets.records[0].receiver, "Rx");
  EXPECT_EQ(sets.records[0].antennaId, 12);
  EXPECT_EQ(sets.records[0].other, "Other");
  EXPECT_EQ(sets.records[0].otherId, 19);

  // A comma inside the report date, which the listing writes without apostrophes, stays in it,
  // and such a date is then refused whole, as the report screen refuses it.
  const Read<ReceptionReportRec> reports =
      ReadAll(&ImportRRCSV, "7,3,'Farm',2,'Kiwi',12,'1010-CFRB',12 March, 2024,'q','a',5,Yes");
  EXPECT_TRUE(reports.records.empty());
  EXPECT_FALSE(reports.result.ok);
  EXPECT_EQ(reports.result.field, "date");
  EXPECT_EQ(reports.result.text, "12 March, 2024");
  // The same line with a date in the expected form. It reads in full, so the refusal above is due
  // to the date alone.
  const Read<ReceptionReportRec> stamped =
      ReadAll(&ImportRRCSV, "7,3,'Farm',2,'Kiwi',12,'1010-CFRB',2024-03-12@21:30,'q','a',5,Yes");
  ASSERT_EQ(stamped.records.size(), 1u);
  EXPECT_EQ(stamped.records[0].date, "2024-03-12@21:30");
  EXPECT_EQ(stamped.records[0].signalQuality, "q");
  EXPECT_TRUE(stamped.records[0].posted);

  // Units given as codes as well as names.
  const Read<LogEntryRec> logs =
      ReadAll(&ImportLECSV, "9,2024-03-10@00:00,6.07,3,'A','B','C',0,'',1,'Kiwi','*',Yes");
  ASSERT_EQ(logs.records.size(), 1u);
  EXPECT_EQ(logs.records[0].freqType, 3);
  EXPECT_TRUE(logs.records[0].posted);
}

// A reader run in unique mode that counts the records it commits.
using CountingReader = std::function<ImportReadResult(std::string_view, int&)>;

// Hides the record type behind one function type, so that readers of different kinds can stand in
// one table. The count belongs to the caller and is only borrowed while the reader runs.
template <class Rec>
CountingReader Counting(Reader<Rec> reader) {
  return [reader](std::string_view content, int& committed) {
    return reader(content, true, [&committed](Rec&) {
      ++committed;
      return true;
    });
  };
}

TEST(ImportCsvReadersTest, AValueThatCannotBeConvertedStopsAtItsLine) {
  // One character more than a value may have. The result is expected to quote only the first 60
  // characters of it.
  const std::string longName(256, 'x');
  const std::string good = "1,'A','B'\r\n";
  const struct {
    const char* what;
    CountingReader read;
    std::string content;
    int committed;  // records before the bad line stay committed
    int line;
    std::string text;
    std::string message;
  } cases[] = {
      {"identifier not a number", Counting(&ImportNetsCSV), good + "x1,'C','D'\r\n", 1, 2, "x1",
       "no record identifier"},
      {"identifier missing", Counting(&ImportNetsCSV), good + ",'C','D'\r\n", 1, 2, "",
       "no record identifier"},
      {"value past 255 characters", Counting(&ImportNetsCSV), good + "2,'" + longName + "','D'\r\n",
       1, 2, longName.substr(0, 60), "longer than 255 characters"},
      {"frequency", Counting(&ImportStnCSV), "3,10x,kHz,Yes", 0, 1, "10x", "not a number"},
      {"frequency unit", Counting(&ImportStnCSV), "3,10,kc,Yes", 0, 1, "kc", "not a unit"},
      {"power unit code", Counting(&ImportStnCSV), "3,10,kHz,Yes,'','','','',0,'',5,256", 0, 1,
       "256", "not a unit"},
      {"equipment type", Counting(&ImportEquipCSV), "11,'a','b','c',300", 0, 1, "300",
       "not an equipment type"},
      {"equipment set link", Counting(&ImportESCSV), "2,'Set','Rx',1.5", 0, 1, "1.5",
       "not a whole number"},
      {"report distance", Counting(&ImportRRCSV), "7,3,'F',2,'K',12,'S',d,'q','a',far,Yes", 0, 1,
       "far", "not a whole number"},
      {"truncated log entry", Counting(&ImportLECSV), "#\r\n\r\n9,2024-03-10@00:00", 0, 3, "",
       "not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int committed = 0;
    const ImportReadResult result = c.read(c.content, committed);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(committed, c.committed);
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.message, c.message);
  }
}

// A cut can fall inside a value and still leave a line that reads, so success is not checked for
// the prefixes. What must hold is that no more than the two listed records come out and that a
// failure names a line.
TEST(ImportCsvReadersTest, TruncatedListingsAndGarbageNeverCrash) {
  StationRec hits = test::FullStation();
  hits.name = "Hits (#1) FM";
  const StationRec bare = test::BareStation();
  const std::string listing =
      CsvListing(test::Select({&hits, &bare}, 2), ListingChoices{}, Operator());
  // The range includes 0 and the full size, so the empty text and the whole listing are tried as
  // well. Each prefix is a view without a terminator at its end, so the reader has to go by the
  // length.
  for (size_t n = 0; n <= listing.size(); ++n) {
    // Every prefix either reads or stops with a line; none reads more records than listed.
    const Read<StationRec> read = ReadAll(&ImportStnCSV, std::string_view(listing).substr(0, n));
    EXPECT_LE(read.records.size(), 2u);
    if (!read.result.ok) {
      EXPECT_GT(read.result.line, 0);
    }
  }
  const char raw[] = "\x00\xff,,'''\x01\r\r\n'\n,'\n1,'\n2,''',\n";
  // The text starts with a NUL, so its length must come from the array, less the terminator the
  // compiler adds. Built from the pointer alone the string would be empty.
  const std::string garbage(raw, sizeof raw - 1);
  EXPECT_FALSE(ReadAll(&ImportLocsCSV, garbage).result.ok);
  // An apostrophe left open on the first line must not run on into the next, so four lines give
  // four records. The last is only an identifier, which is enough for a record with empty texts.
  const Read<NetworkRec> nets = ReadAll(&ImportNetsCSV, "1,'\n2,''',\n3,'a,b',\n4");
  EXPECT_TRUE(nets.result.ok);
  ASSERT_EQ(nets.records.size(), 4u);
  EXPECT_EQ(nets.records[2].name, "a,b");
}

// Returning false ends the reading after the first record, and that is no error. The third line
// could not be read as a location, so an ok result also shows that it was not reached.
TEST(ImportCsvReadersTest, AStopRequestEndsTheReadingAndAFileWithoutRecordsIsFine) {
  int committed = 0;
  const ImportReadResult stopped =
      ImportLocsCSV("1,'A'\r\n2,'B'\r\nnot even a record\r\n", true, [&](LocationRec&) {
        ++committed;
        return false;
      });
  EXPECT_TRUE(stopped.ok);
  EXPECT_EQ(committed, 1);

  // For a reader, text with no records is a success with nothing committed. Refusing such a file
  // is left to the import command, which reports that no locations were found.
  for (std::string_view empty : {"", "\r\n", "# Networks listing\r\n\r\n   # indented\r\n"}) {
    const Read<NetworkRec> read = ReadAll(&ImportNetsCSV, empty);
    EXPECT_TRUE(read.result.ok);
    EXPECT_TRUE(read.records.empty());
  }
}

}  // namespace
}  // namespace dk
