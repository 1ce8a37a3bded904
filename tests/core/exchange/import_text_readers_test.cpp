/*
 * Checks that the text listing readers take back what the listing writer puts out, and how they
 * handle label variants, links, cut lines and malformed input. The round-trip tests turn records
 * into a Selected with Of, write them with TextListing, read the text through ReadAll and compare
 * both the records and a second writing. Hand-written listings cover labels, defaults and errors.
 * The readers share one signature and hand finished records to a commit callback, whose return
 * value tells them whether to go on. Counting hides the record type behind that callback, so that
 * one table can hold readers of different kinds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "exchange/import_readers.h"
#include "exchange/import_text_fields.h"
#include "exchange/text_listing.h"

namespace dk {
namespace {

// Rec can be deduced from a reader's address, as in Counting(&ImportStnText), because the alias
// stands for a plain function pointer. The bool chooses unique mode, in which the identifier read
// also becomes the record's own id.
template <class Rec>
using Reader = ImportReadResult (*)(std::string_view, bool, const ImportCommit<Rec>&);

// Every record the reader commits, in order, and its result.
template <class Rec>
struct ReadOut {
  ImportReadResult result;
  std::vector<Rec> records;
};

template <class Rec>
ReadOut<Rec> ReadAll(Reader<Rec> reader, std::string_view content, bool unique = true) {
  ReadOut<Rec> out;
  out.result = reader(content, unique, [&out](Rec& rec) {
    out.records.push_back(rec);
    return true;
  });
  return out;
}

template <class Rec>
Selected<Rec> Of(const std::vector<Rec>& records) {
  Selected<Rec> selected;
  // Only pointers are kept, so the vector must stay alive and unchanged in size while the Selected
  // is in use.
  for (const Rec& r : records) selected.records.push_back(&r);
  selected.total = static_cast<int32_t>(records.size()) + 3;
  return selected;
}

OperatorRec Ann() {
  OperatorRec op;
  op.firstName = "Ann";
  op.lastName = "Baker";
  return op;
}

// Written full and condensed by the text listing writer, every record reads back field for field
// and the listing written again from what was read is the same text.
template <class Rec>
void ExpectRoundTrip(Reader<Rec> reader, const std::vector<Rec>& records, int32_t Rec::*id,
                     const std::function<void(Rec&)>& stored = nullptr) {
  for (const bool condensed : {false, true}) {
    SCOPED_TRACE(condensed ? "condensed" : "full");
    ListingChoices choices;
    choices.condensed = condensed;
    choices.locationEntry = "Home (#2)";
    choices.startBound = "2024-01-01@00:00";
    const std::string text = TextListing(Of(records), choices, Ann());
    const ReadOut<Rec> read = ReadAll(reader, text);
    ASSERT_TRUE(read.result.ok) << read.result.line << ": " << read.result.text;
    ASSERT_EQ(read.records.size(), records.size()) << text;
    for (size_t i = 0; i < records.size(); ++i) {
      SCOPED_TRACE(i);
      Rec expected = records[i];
      // The readers run in unique mode here and keep the listed identifier in oldId as well as in
      // the record's own id; the source records have only the latter.
      expected.oldId = expected.*id;
      if (stored) stored(expected);
      EXPECT_TRUE(read.records[i] == expected) << text;
    }
    EXPECT_EQ(TextListing(Of(read.records), choices, Ann()), text);
  }
}

// Repeats for the expected record what the reader derives: 1010 with unit code 2 becomes 1010000
// Hz. Power goes to milliwatts in the same way, so 50 kW is 50000000.
void WithBaseUnits(StationRec& s) {
  s.frequencyHz = ToBaseUnits(s.frequency, s.frequencyType);
  s.daytimePowerMw = ToBaseUnits(s.daytimePower, s.daytimePowerType);
  s.nighttimePowerMw = ToBaseUnits(s.nighttimePower, s.nighttimePowerType);
}

std::vector<StationRec> AwkwardStations() {
  StationRec s;
  s.stationId = 12;
  s.frequency = 1010;
  s.frequencyType = 2;
  s.callSign = "C'FRB";
  // The marks =, # and (#1) in these texts are ones the listing uses itself, so the values must
  // come back without being split or taken for a link.
  s.name = "O'Brien \"Classic\" Hits (#1) FM";
  s.slogans = "Newstalk, 1010 = (#2)";
  s.format = "#1 News";
  s.netId = 4;
  // This name ends like a link while netId is 4; the reader has to take the id from the link
  // written after it and leave (#7) in the name.
  s.network = "Net (#7)";
  s.daytimePower = 50;
  s.daytimePowerType = 3;
  s.nighttimePower = 0.5;
  s.nighttimePowerType = 2;
  s.address1 = "2 St. Clair, Suite \"1\"";
  s.city = "Toronto";
  s.provState = "ON";
  s.telephone = "416-555";
  s.latitude = "043N3900.0000";
  s.longitude = "079W2300.0000";
  // Each byte is one id. The 0 in the middle must not end the list, and 255 must not come back as
  // a negative number. Braces build the string from its bytes, so std::string{1} below is one byte
  // of value 1 and not a length.
  s.locations = std::string{3, 7, 0, static_cast<char>(255)};
  s.equipSets = std::string{1};
  s.lastReceived = "2024-03-06@22:00";
  std::vector<StationRec> stations = {s};
  // Every unit of both kinds; the last one has nothing but its fixed fields.
  for (uint8_t code = 0; code <= 5; ++code) {
    StationRec u;
    u.stationId = 20 + code;
    u.active = code % 2 == 0;
    // A frequency needs a unit; without one only the cleared frequency reads back.
    u.frequency = code == 0 ? 0 : 1.005;
    u.frequencyType = code;
    u.callSign = "U" + std::to_string(code);
    u.daytimePower = 2.5;
    u.daytimePowerType = code;
    // The night units run backwards, 4 against 1 and 3 against 2, so a reader that mixed up the
    // two powers would be caught. At code 5 the unit comes to 0 and the power is cleared with it.
    u.nighttimePower = code == 5 ? 0 : 7;
    u.nighttimePowerType = code == 5 ? 0 : 5 - code;
    stations.push_back(u);
  }
  return stations;
}

TEST(ImportTextReadersTest, EveryKindReadsBackWhatTheWriterWrote) {
  // StationRec is spelled out because WithBaseUnits is a plain function: with Rec left to
  // deduction, the compiler could not match it to the std::function parameter. The other calls
  // leave that argument out.
  ExpectRoundTrip<StationRec>(&ImportStnText, AwkwardStations(), &StationRec::stationId,
                              WithBaseUnits);

  std::vector<ReceptionReportRec> reports(2);
  reports[0].receptionId = 8;
  reports[0].posted = true;
  reports[0].date = "2024-03-12@23:59";
  reports[0].stationId = 3;
  reports[0].station = "0000000001010000-C'FRB";
  reports[0].signalQuality = "S'9 \"+\"";
  reports[0].activityReport = "Talk, \"Leafs\" (#1)";
  reports[0].distance = -120;
  reports[0].locId = 2;
  reports[0].location = "Smith's (#2) \"Farm\"";
  reports[0].equipSetId = 1;
  reports[0].equipSet = "Set = A";
  // The ids fall from 8 to 7, so the comparison by position also shows that records keep the order
  // of the listing. The fields left unset here must read back as their defaults.
  reports[1].receptionId = 7;
  reports[1].date = "2024-03-10@00:00";
  reports[1].stationId = 99;
  ExpectRoundTrip(&ImportRRText, reports, &ReceptionReportRec::receptionId);

  std::vector<LogEntryRec> entries(2);
  entries[0].logId = 31;
  entries[0].dateTime = "2024-03-05@21:30";
  entries[0].freq = 1.005;
  entries[0].freqType = 3;
  entries[0].callSign = "W'LW";
  entries[0].city = "Cincinnati, OH";
  entries[0].observations = "Fading \"in\" & out";
  entries[0].locId = 2;
  entries[0].location = "Home (#2)";
  entries[0].equipSetId = 3;
  entries[0].equipSet = "Portable 'kit'";
  entries[0].flag = "X";
  entries[1].logId = 32;
  entries[1].freq = 6070;
  entries[1].freqType = 2;
  ExpectRoundTrip(&ImportLEText, entries, &LogEntryRec::logId);

  std::vector<LocationRec> locations(2);
  locations[0].locId = 3;
  locations[0].name = "Smith's \"Farm\"";
  locations[0].latitude = "043N3900.0000";
  locations[0].longitude = "000W0000.0000";
  locations[0].address1 = "RR 2, Box 'A'";
  locations[0].city = "Guelph";
  locations[0].provState = "ON";
  locations[0].postalZip = "N1H 6H9";
  locations[0].country = "Canada";
  locations[1].locId = 4;
  locations[1].name = "Cabin (#9)";
  ExpectRoundTrip(&ImportLocsText, locations, &LocationRec::locId);

  std::vector<NetworkRec> networks(2);
  networks[0].netId = 4;
  networks[0].name = "O'Neil \"Net\"";
  networks[0].abbreviation = "R1";
  networks[1].netId = 9;
  networks[1].name = "Radio Net (#7)";
  ExpectRoundTrip(&ImportNetsText, networks, &NetworkRec::netId);

  std::vector<EquipmentRec> items(2);
  items[0].equipId = 4;
  items[0].name = "Tecsun \"PL\" 880";
  items[0].model = "PL-880 = best";
  items[0].equipType = 1;
  items[1].equipId = 5;
  items[1].name = "Sony's (#1)";
  items[1].make = "Sony";
  ExpectRoundTrip(&ImportEquipText, items, &EquipmentRec::equipId);

  std::vector<EquipSetRec> sets(2);
  sets[0].equipSetId = 2;
  sets[0].name = "Portable 'kit' = #1";
  sets[0].receiverId = 4;
  // (#2) sits inside the name and the id is 4, so only the last link of the value may be taken for
  // the receiver's id.
  sets[0].receiver = "Tecsun (#2) X";
  sets[0].filterId = 6;
  sets[0].filter = "Notch";
  sets[0].otherId = 9;
  sets[0].other = "O\"ther";
  sets[1].equipSetId = 3;
  sets[1].name = "Bare";
  ExpectRoundTrip(&ImportESText, sets, &EquipSetRec::equipSetId);
}

TEST(ImportTextReadersTest, IdentifierGoesToOwnIdOnlyInUniqueMode) {
  const std::string text =
      "# Networks listing for Operator Ann Baker\r\n"
      "\r\n"
      "  Network ID = 12\r\n"
      "    Name         = CBC\r\n";
  for (const bool unique : {true, false}) {
    const ReadOut<NetworkRec> read = ReadAll(&ImportNetsText, text, unique);
    ASSERT_EQ(read.records.size(), 1u);
    // Outside unique mode netId stays 0 and the listed number survives only in oldId, so nothing
    // may rely on the record's own id there.
    EXPECT_EQ(read.records[0].oldId, 12);
    EXPECT_EQ(read.records[0].netId, unique ? 12 : 0);
  }
}

TEST(ImportTextReadersTest, StationBlocksLinksUnitsAndDates) {
  // Two blocks without an empty line between them, LF line ends, units by name and by code, a
  // comment line inside a block, and a station name holding "(#".
  const std::string text =
      "#Stations listing for Operator Ann Baker\n"
      "#  Found 1 matching stations:\n"
      "  StationId = 12\n"
      "    Frequency       = 1010\n"
      "    Frequency Type  = 2\n"
      "    Station Name    = Hits (#1) FM\n"
      "# a note\n"
      "    Network         = Radio Net (#7)\n"
      "    Daytime Power   = 50\n"
      "    Daytime Power Type = kW\n"
      "    Locations List  = #3#7\n"
      "    First Heard     = nodate\n"
      "    Last Received   = 2024-03-06@22:00\n"
      "  StationId = 13\n"
      "    Active          = No\n"
      "    Frequency Type  = MHz\n"
      "    Frequency       = 99.5";
  const ReadOut<StationRec> read = ReadAll(&ImportStnText, text);
  ASSERT_TRUE(read.result.ok);
  ASSERT_EQ(read.records.size(), 2u);
  const StationRec& a = read.records[0];
  EXPECT_EQ(a.stationId, 12);
  EXPECT_EQ(a.frequencyType, 2);
  EXPECT_EQ(a.frequencyHz, 1010000);
  EXPECT_EQ(a.name, "Hits (#1) FM");
  EXPECT_EQ(a.network, "Radio Net");
  EXPECT_EQ(a.netId, 7);
  EXPECT_EQ(a.daytimePowerMw, 50000000);
  // #3#7 gives the bytes 3 and 7. The outer parentheses keep the macro from splitting its
  // arguments at the comma inside the braces.
  EXPECT_EQ(a.locations, (std::string{3, 7}));
  EXPECT_EQ(a.firstHeard, "");
  EXPECT_EQ(a.lastReceived, "2024-03-06@22:00");
  EXPECT_TRUE(a.active);
  EXPECT_EQ(a.latitude, kUnsetLatitude);
  const StationRec& b = read.records[1];
  EXPECT_EQ(b.stationId, 13);
  EXPECT_FALSE(b.active);
  // Here the unit came before the frequency, in the first block after it, so the base value must
  // not depend on the order of the two lines. The last line has no line end and still counts.
  EXPECT_EQ(b.frequencyHz, 99500000);
}

TEST(ImportTextReadersTest, ReportAndLogEntryTakeWriterAndOlderLabels) {
  const std::string reports =
      "  Reception Report ID = 8\r\n"
      "    Posted          = Yes\r\n"
      "    SignalQuality   = SINPO 44444\r\n"
      "    Activity Report = News\r\n"
      "    Location        = Home (#2)\r\n"
      "\r\n"
      "  Reception Report ID = 9\r\n"
      "    Posted          = true\r\n"
      "    Signal Quality  = Fair\r\n"
      "    Whatever        = ends the record\r\n"
      "    Distance        = 77\r\n"
      "\r\n"
      "  Reception Report ID = 10\r\n"
      "    Posted          = No\r\n";
  const ReadOut<ReceptionReportRec> rr = ReadAll(&ImportRRText, reports);
  ASSERT_TRUE(rr.result.ok);
  ASSERT_EQ(rr.records.size(), 3u);
  EXPECT_TRUE(rr.records[0].posted);
  EXPECT_EQ(rr.records[0].signalQuality, "SINPO 44444");
  EXPECT_EQ(rr.records[0].activityReport, "News");
  // A report's location carries its id as a link, which is split off; the first log entry below
  // has a separate id line, and its Location is kept whole.
  EXPECT_EQ(rr.records[0].location, "Home");
  EXPECT_EQ(rr.records[0].locId, 2);
  EXPECT_EQ(rr.records[0].date, kZeroStamp);
  EXPECT_TRUE(rr.records[1].posted);
  EXPECT_EQ(rr.records[1].signalQuality, "Fair");
  // The unknown label ends the record without an error: what came before it is kept and committed,
  // the 77 is skipped, and reading resumes at the next Reception Report ID.
  EXPECT_EQ(rr.records[1].distance, 0);  // after the unknown label
  EXPECT_FALSE(rr.records[2].posted);

  const std::string entries =
      "  Log Entry #31\r\n"
      "    LocId            = 2\r\n"
      "    Location         = Home (#2)\r\n"
      "    Posted           = Yes\r\n"
      "\r\n"
      "  Log Entry #32\r\n"
      "    Location ID      = 5\r\n"
      "    Equipment Set ID = 6\r\n";
  const ReadOut<LogEntryRec> le = ReadAll(&ImportLEText, entries);
  ASSERT_TRUE(le.result.ok);
  ASSERT_EQ(le.records.size(), 2u);
  EXPECT_EQ(le.records[0].locId, 2);
  EXPECT_EQ(le.records[0].location, "Home (#2)");  // no link is written beside it
  EXPECT_TRUE(le.records[0].posted);
  EXPECT_EQ(le.records[1].locId, 5);
  EXPECT_EQ(le.records[1].equipSetId, 6);
}

TEST(ImportTextReadersTest, EquipmentSetSlotsWithAndWithoutTheSpaceInTheLabel) {
  const std::string text =
      "  Equipment Set Id = 2\r\n"
      "    Name            = Portable\r\n"
      "    ReceiverName    = Tecsun (#2) X (#4)\r\n"
      "    Headphones Name = Koss (#8)\r\n"
      "\r\n"
      "Equipment Set = 3\r\n"
      "Receiver Name = Sony (#5)\r\n"
      "Other Name    = Wire\r\n";
  const ReadOut<EquipSetRec> read = ReadAll(&ImportESText, text);
  ASSERT_TRUE(read.result.ok);
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[0].receiver, "Tecsun (#2) X");
  EXPECT_EQ(read.records[0].receiverId, 4);
  EXPECT_EQ(read.records[0].headphones, "Koss");
  EXPECT_EQ(read.records[0].headphonesId, 8);
  EXPECT_EQ(read.records[1].receiver, "Sony");
  EXPECT_EQ(read.records[1].receiverId, 5);
  EXPECT_EQ(read.records[1].other, "Wire");
  // A slot value without a link keeps its name and leaves the id at 0. A link that is present but
  // holds no number, as in Notch (#), is an error instead.
  EXPECT_EQ(read.records[1].otherId, 0);
}

TEST(ImportTextReadersTest, LineTheWriterCutIsReadAsTheTwoLinesItHeld) {
  // The writer cuts an optional line at 255 characters and loses its line end there.
  std::vector<StationRec> stations(2);
  stations[0].stationId = 5;
  stations[0].callSign = "A";
  stations[0].slogans = std::string(250, 'x');
  stations[0].format = "News";
  stations[0].equipSets = std::string(100, static_cast<char>(200));
  stations[1].stationId = 6;
  stations[1].callSign = "B";
  ListingChoices choices;
  choices.condensed = true;
  const std::string text = TextListing(Of(stations), choices, Ann());
  // The label part takes 22 characters, so 255 - 22 = 233 of the 250 x's fit, and the next label
  // follows on the same line.
  ASSERT_NE(text.find(std::string(233, 'x') + "    Format          = News\r\n"), std::string::npos);
  ASSERT_NE(text.find("#200#  StationId = 6\r\n"), std::string::npos);
  const ReadOut<StationRec> read = ReadAll(&ImportStnText, text);
  ASSERT_TRUE(read.result.ok);
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[0].slogans, std::string(233, 'x'));
  EXPECT_EQ(read.records[0].format, "News");
  // The 233 characters left after the label hold 58 groups of #200, which take 232, and one lone
  // #, which gives no id.
  EXPECT_EQ(read.records[0].equipSets.size(), 58u);  // what fitted into the line
  EXPECT_EQ(read.records[1].stationId, 6);
  EXPECT_EQ(read.records[1].callSign, "B");
}

// A reader run that counts the records it commits.
using CountingRun = std::function<ImportReadResult(std::string_view, int&)>;

template <class Rec>
CountingRun Counting(Reader<Rec> reader) {
  // The reader pointer is copied into the closure, which outlives this call. Unique mode is off,
  // as only the number of records matters, and count is a reference so that the caller still has
  // the number committed when the run fails.
  return [reader](std::string_view content, int& count) {
    return reader(content, false, [&count](Rec&) {
      ++count;
      return true;
    });
  };
}

TEST(ImportTextReadersTest, ValueOrLineThatCannotBeReadStopsAtItsLine) {
  // Numbers can fail by size as well as by form: 256 is past the largest unit code and 99999999999
  // does not fit a 32-bit id. kW is a unit, but of power, so a frequency refuses it.
  const struct {
    const char* name;
    CountingRun run;
    std::string content;
    int line;
    // The offending value, or the line without its indent when no value could be picked out of it.
    std::string text;
    std::string_view message;
    int committed;
  } cases[] = {
      {"station id not a number", Counting(&ImportStnText), "  StationId = 1\n  StationId = 1x\n",
       2, "1x", kNotInteger, 1},
      {"station id missing", Counting(&ImportStnText), "#\nStationId =\n", 2,
       "StationId =", kMissingIdentifier, 0},
      {"frequency", Counting(&ImportStnText), "StationId = 1\nFrequency = 10,5\n", 2, "10,5",
       kNotReal, 0},
      {"frequency unit", Counting(&ImportStnText), "StationId = 1\nFrequency Type = furlong\n", 2,
       "furlong", kNotUnit, 0},
      {"power unit past 255", Counting(&ImportStnText),
       "StationId = 1\nNighttime Power Type = 256\n", 2, "256", kNotUnit, 0},
      {"network link", Counting(&ImportStnText), "StationId = 1\nNetwork = CBC (#x)\n", 2, "x",
       kNotInteger, 0},
      {"location without #", Counting(&ImportLocsText), "  Location 3\r\n", 1, "Location 3",
       kMissingIdentifier, 0},
      {"equipment type", Counting(&ImportEquipText),
       "Equipment ID = 1\n\nEquipment ID = 2\nEquipment Type = 300\n", 4, "300", kNotEquipType, 1},
      {"distance", Counting(&ImportRRText), "Reception Report ID = 1\n    Distance        = far\n",
       2, "far", kNotInteger, 0},
      {"log entry id", Counting(&ImportLEText), "Log Entry #\n", 1, "Log Entry #",
       kMissingIdentifier, 0},
      {"log entry frequency unit", Counting(&ImportLEText),
       "Log Entry #4\n    Frequency Type   = kW\n", 2, "kW", kNotUnit, 0},
      {"set slot link", Counting(&ImportESText),
       "Equipment Set Id = 1\n    Filter Name     = Notch (#)\n", 2, "", kNotInteger, 0},
      {"network id", Counting(&ImportNetsText), "Network ID = 99999999999\n", 1, "99999999999",
       kNotInteger, 0},
      // A field line that lost its "=": read at its columns it gave an empty or shifted value.
      {"station call sign", Counting(&ImportStnText),
       "  StationId = 1\n    Callsign        = A\n\n  StationId = 2\n    Callsign  CLPS-1\n", 5,
       "Callsign  CLPS-1", text_import::kNotFieldLine, 1},
      {"station, label and value in their columns", Counting(&ImportStnText),
       "  StationId = 1\n    Callsign          CLPS-1\n", 2, "Callsign          CLPS-1",
       text_import::kNotFieldLine, 0},
      {"location name", Counting(&ImportLocsText), "  Location #1\n    Name                 Hut\n",
       2, "Name                 Hut", text_import::kNotFieldLine, 0},
      {"network", Counting(&ImportNetsText), "Network ID = 1\n    Name           BBC\n", 2,
       "Name           BBC", text_import::kNotFieldLine, 0},
      {"equipment", Counting(&ImportEquipText), "Equipment ID = 1\n    Make             Sony\n", 2,
       "Make             Sony", text_import::kNotFieldLine, 0},
      {"equipment set slot", Counting(&ImportESText),
       "Equipment Set Id = 1\n    Antenna Name      Loop (#3)\n", 2, "Antenna Name      Loop (#3)",
       text_import::kNotFieldLine, 0},
      {"report", Counting(&ImportRRText), "Reception Report ID = 1\n    Signal Quality    Fair\n",
       2, "Signal Quality    Fair", text_import::kNotFieldLine, 0},
      {"log entry after a good one", Counting(&ImportLEText),
       "Log Entry #1\n    Callsign         = A\n\nLog Entry #2\n\n# note\nLog Entry #3\n"
       "    Observations       Faint\n",
       8, "Observations       Faint", text_import::kNotFieldLine, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int committed = 0;
    const ImportReadResult result = c.run(c.content, committed);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(committed, c.committed);
  }
}

TEST(ImportTextReadersTest, StopRequestCommitsNoFurtherRecord) {
  const std::string text =
      "  Location #1\n    Name               = A\n\n"
      "  Location #2\n    Name               = B\n\n"
      "  Location #x\n";  // never reached
  int calls = 0;
  const ImportReadResult result = ImportLocsText(text, true, [&calls](LocationRec&) {
    ++calls;
    return false;
  });
  // Stopping on request is no error. The malformed #x would have turned ok to false, so this also
  // shows that the reader did not go on to parse it.
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(calls, 1);
}

TEST(ImportTextReadersTest, AnyInputEndsSafely) {
  const std::vector<CountingRun> readers = {Counting(&ImportLocsText),  Counting(&ImportNetsText),
                                            Counting(&ImportEquipText), Counting(&ImportESText),
                                            Counting(&ImportStnText),   Counting(&ImportRRText),
                                            Counting(&ImportLEText)};
  std::vector<StationRec> stations = AwkwardStations();
  const std::string listing = TextListing(Of(stations), ListingChoices{}, Ann());
  // The seed is fixed and the generator's sequence is set by the C++ standard, so an input that
  // breaks a reader comes back on the next run.
  std::mt19937 random(8);
  std::string garbage(4000, '\0');
  for (char& c : garbage) c = static_cast<char>(random() % 256);
  std::string words;
  for (int i = 0; i < 600; ++i) {
    // Pieces of real listing syntax in random order can form headings and links opened but never
    // closed, which random bytes would hardly hit.
    static const char* const kPieces[] = {
        "StationId",     "=", "(#", ")", "#", "\n", " ", "Location", "Log Entry #",
        "Equipment Set", "7"};
    words += kPieces[random() % std::size(kPieces)];
  }
  for (const CountingRun& run : readers) {
    int count = 0;
    EXPECT_TRUE(run("", count).ok);
    EXPECT_TRUE(run("\r\n\n# only a header\r\n", count).ok);
    EXPECT_EQ(count, 0);
    // From here on the results are not checked: the runs may fail or commit records, and have only
    // to return.
    run(garbage, count);
    run(words, count);
    run("StationId = 1\n" + std::string(100000, 'x'), count);
    for (size_t cut = 0; cut < listing.size(); cut += 7) run(listing.substr(0, cut), count);
  }
}

}  // namespace
}  // namespace dk
