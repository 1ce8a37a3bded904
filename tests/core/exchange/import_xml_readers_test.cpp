/*
 * Drives the XML import readers over in-memory listings and checks the records they commit and the
 * line, text and message they report on failure. The central check is a round trip: XmlListing
 * writes records, a reader hands them back through its commit callback, and a second listing must
 * match the first byte for byte. Other tests feed hand-built text with older element names, bad
 * values, broken markup or cut lines. Records committed before a failure stay committed, so the
 * failure tables put a good record first and expect exactly that one. Expected line numbers count
 * from 1 at the start of the content, so a line added to a shared header shifts them.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_readers.h"
#include "exchange/xml_listing.h"
#include "foundation/value_forms.h"
#include "listing_test_records.h"

namespace dk {
namespace {

// The record type appears in the commit parameter, so a call such as ReadAll(ImportNetsXML, ...)
// deduces Rec from the function itself and need not name it.
template <class Rec>
using Reader = ImportReadResult (*)(std::string_view, bool, const ImportCommit<Rec>&);

// Pairs the reader's verdict with the records committed up to that point, because a failed read
// can still have delivered some.
template <class Rec>
struct Read {
  ImportReadResult result;
  std::vector<Rec> records;
};

// Everything a reader commits; the commit asks to stop after stopAfter records (0: never).
template <class Rec>
Read<Rec> ReadAll(Reader<Rec> reader, std::string_view content, bool unique = true,
                  size_t stopAfter = 0) {
  Read<Rec> read;
  // The record is stored before the answer is given, so the one that triggers the stop is kept:
  // with stopAfter 2 the second call returns false and two records remain. The lambda writes into
  // the local read by reference, which works because the reader is done with it before ReadAll
  // returns.
  read.result = reader(content, unique, [&](Rec& rec) {
    read.records.push_back(rec);
    return stopAfter == 0 || read.records.size() < stopAfter;
  });
  return read;
}

// Ends the last line with "\r\n" too, so text appended to the result starts on a new line; the
// tests with line tables count on that.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) out += std::string(line) + "\r\n";
  return out;
}

// Selected holds pointers into the caller's vector, so the records must stay in place until
// XmlListing has returned its string.
template <class Rec>
std::string Listing(const std::vector<Rec>& records, bool condensed) {
  Selected<Rec> selected;
  for (const Rec& rec : records) selected.records.push_back(&rec);
  selected.total = static_cast<int32_t>(records.size());
  ListingChoices choices;
  choices.condensed = condensed;
  choices.locationEntry = "Hill (#3) <station/> Camp";  // a filter line is no record
  return XmlListing(selected, choices, test::Operator());
}

// Written full and condensed, the records read back field for field (their identifiers in oldId
// too), and written again give the same bytes.
template <class Rec>
void ExpectRoundTrip(Reader<Rec> reader, std::vector<Rec> originals, int32_t Rec::*id) {
  // The readers run in unique mode here, where the identifier lands in both the record's own field
  // and oldId. The originals, taken by value, get the same oldId so that the whole-record
  // comparison can succeed.
  for (Rec& rec : originals) rec.oldId = rec.*id;
  for (const bool condensed : {false, true}) {
    SCOPED_TRACE(condensed ? "condensed" : "full");
    const std::string content = Listing(originals, condensed);
    const Read<Rec> read = ReadAll(reader, content);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next record kind.
    // The size check below must come before the loop, which indexes read.records by the originals'
    // positions.
    ASSERT_TRUE(read.result.ok) << read.result.line << ": " << read.result.text;
    ASSERT_EQ(read.records.size(), originals.size());
    for (size_t i = 0; i < originals.size(); ++i) EXPECT_TRUE(read.records[i] == originals[i]) << i;
    // Catches differences that the record comparison cannot show, such as a change in how a value
    // is formatted.
    EXPECT_EQ(Listing(read.records, condensed), content);
  }
}

// Frequencies as an operator types them, one for each unit.
constexpr double kValues[] = {0, 1.005, 6.07, 99.5, 1010, 1.5e6};

// Fills the fields derived from a value and its unit. The listing carries the value and unit, and
// the reader works out the base amount again, so an original left without it would not match the
// record read back.
StationRec WithBaseUnits(StationRec s) {
  s.frequencyHz = ToBaseUnits(s.frequency, s.frequencyType);
  s.daytimePowerMw = ToBaseUnits(s.daytimePower, s.daytimePowerType);
  s.nighttimePowerMw = ToBaseUnits(s.nighttimePower, s.nighttimePowerType);
  return s;
}

TEST(ImportXmlReadersTest, StationsRoundTripWithAwkwardTextsAndEveryUnit) {
  std::vector<StationRec> stations = {WithBaseUnits(test::FullStation()),
                                      WithBaseUnits(test::BareStation())};
  // Each unit code from 0 to 5 is also the index of its value in kValues, so the array needs an
  // entry for every code.
  for (uint8_t unit = 0; unit <= 5; ++unit) {
    StationRec s = test::FullStation();
    s.stationId = 40 + unit;
    s.frequency = kValues[unit];
    s.frequencyType = unit;
    s.daytimePower = 0.25;
    s.daytimePowerType = unit;
    s.nighttimePower = 7;
    // Runs the codes backwards (0 pairs with 5, 1 with 4), so the night unit always differs from
    // the day unit and a mix-up of the two shows.
    s.nighttimePowerType = static_cast<uint8_t>(5 - unit);
    s.name = "Hits (#1) FM";
    s.network = "Radio Net (#7)";
    s.callSign = "K'AB \"&\" <C>";
    s.slogans = "a<b> & c, 'd'";
    s.firstHeard = "2024-01-02@03:04";
    s.defunctDate = "2025-12-31@23:59";
    // The braces pick the initializer-list constructor, giving four bytes: 0, 9, 12 and 255. Built
    // from a plain character pointer, the string would end at the leading zero byte.
    s.locations = std::string{0, 9, 12, '\xff'};
    stations.push_back(WithBaseUnits(s));
  }
  ExpectRoundTrip(ImportStnXML, stations, &StationRec::stationId);
}

TEST(ImportXmlReadersTest, ReferenceKindsRoundTrip) {
  LocationRec farm;
  farm.locId = 5;
  farm.name = "O'Brien's \"Farm\", North";
  farm.latitude = "045N1230.0000";
  farm.longitude = "075W4200.0000";
  farm.address1 = "RR 2 <rear>";
  farm.city = "Washington, DC";
  farm.country = "USA";
  // Only the identifier is set, so the default values of the other fields have to survive the trip
  // as well.
  LocationRec empty;
  empty.locId = 9;
  ExpectRoundTrip(ImportLocsXML, std::vector<LocationRec>{farm, empty}, &LocationRec::locId);

  NetworkRec net{7, "Radio Net (#7)", "R'7 \"x\""};
  NetworkRec bare{12, "", "EMPTY"};
  ExpectRoundTrip(ImportNetsXML, std::vector<NetworkRec>{net, bare}, &NetworkRec::netId);

  EquipmentRec rx{3, "R-75 \"Pro\"", "Icom", "IC-R75 & <co>", 8};
  EquipmentRec loop{5, "O'Loop, 1 m", "", "", 0};
  // 255 is also what an item without a type reads as, while the item above uses 0; the two must
  // stay distinct.
  EquipmentRec spare{11, "Spare", "", "", 255};
  ExpectRoundTrip(ImportEquipXML, std::vector<EquipmentRec>{rx, loop, spare},
                  &EquipmentRec::equipId);

  // Filled by position, so it depends on the field order of EquipSetRec. The eight slot
  // identifiers run from 1 to 8 and the eight slot names differ, so two swapped slots cannot
  // compare equal.
  EquipSetRec full{2,     "Desk, \"main\"", 1,     2,     3,        4,     5,     6,          7, 8,
                   "R'x", "Ant (#2)",       "Pre", "Rec", "Phones", "Amp", "Fil", "O\"ther\""};
  EquipSetRec some;
  some.equipSetId = 4;
  some.name = "Portable";
  some.rfAmp = "Booster";
  some.rfAmpId = 17;
  ExpectRoundTrip(ImportESXML, std::vector<EquipSetRec>{full, some}, &EquipSetRec::equipSetId);
}

TEST(ImportXmlReadersTest, ReportsAndLogEntriesRoundTrip) {
  ReceptionReportRec heard;
  heard.receptionId = 7;
  heard.locId = 3;
  heard.location = "Smith's Farm";
  heard.equipSetId = 2;
  heard.equipSet = "Desk, \"main\"";
  heard.stationId = 12;
  heard.station = "1010-CFRB";
  heard.date = "2024-03-12@23:59";
  heard.signalQuality = "SINPO 45444";
  heard.activityReport = "a<b> & c, O'Neil";
  // A negative distance must keep its sign.
  heard.distance = -1200;
  heard.posted = true;
  ReceptionReportRec sparse;
  sparse.receptionId = 8;
  sparse.stationId = 12;
  sparse.station = "1010-CFRB";
  sparse.date = "";
  ExpectRoundTrip(ImportRRXML, std::vector<ReceptionReportRec>{heard, sparse},
                  &ReceptionReportRec::receptionId);

  std::vector<LogEntryRec> entries;
  for (uint8_t unit = 0; unit <= 5; ++unit) {
    LogEntryRec e;
    e.logId = 20 + unit;
    // A stamp that is present but empty has to come back empty. That differs from an element left
    // out of the listing, which reads as kZeroStamp.
    e.dateTime = unit == 0 ? "" : "2024-03-10@00:00";
    e.freq = kValues[unit];
    e.freqType = unit;
    e.callSign = unit % 2 ? "O'K \"1\"" : "";
    e.city = "Washington, DC";
    e.observations = "a<b> & c";
    // Unit 0 gives an entry with location identifier 0 and no location name; the other units give
    // both.
    e.locId = unit;
    e.location = unit ? "Hill (#3) Camp" : "";
    e.equipSetId = 2;
    e.equipSet = "Kiwi";
    e.flag = "*";
    e.posted = unit % 2 == 0;
    entries.push_back(e);
  }
  ExpectRoundTrip(ImportLEXML, entries, &LogEntryRec::logId);
}

// Hand-written text stands in for older listings, since XmlListing is not used to produce these
// names: firstReceived fills firstHeard, and the capitalised Antenna and RfAmp fill the same slots
// as the current names.
TEST(ImportXmlReadersTest, ReadsTheOlderElementNamesAndUnitCodes) {
  const std::string stations = Lines({
      "<stations>",
      "<station><stationId>5</stationId><active>Yes</active>",
      "<frequency>9.58</frequency><frequencyType>3</frequencyType>",
      "<daytimePower>100</daytimePower><daytimePowerType>3</daytimePowerType>",
      "<firstReceived>2001-02-03@04:05</firstReceived></station>",
      "</stations>",
  });
  const Read<StationRec> stn = ReadAll(ImportStnXML, stations);
  ASSERT_TRUE(stn.result.ok);
  ASSERT_EQ(stn.records.size(), 1u);
  // Code 3 multiplies by a million for both kinds of value: 9.58 becomes 9580000 and a power of
  // 100 becomes 100000000.
  EXPECT_EQ(stn.records[0].frequencyHz, 9580000);
  EXPECT_EQ(stn.records[0].daytimePowerMw, 100000000);
  EXPECT_EQ(stn.records[0].firstHeard, "2001-02-03@04:05");
  // The listing has no latitude element, so the field keeps its unset value.
  EXPECT_EQ(stn.records[0].latitude, kUnsetLatitude);

  const Read<EquipSetRec> set = ReadAll(
      ImportESXML,
      "<equipSets><equipSet><equipSetId>2</equipSetId><name>A</name><Antenna>Loop</Antenna>"
      "<AntennaId>5</AntennaId><RfAmp>Amp</RfAmp><RfAmpId>6</RfAmpId></equipSet></equipSets>");
  ASSERT_EQ(set.records.size(), 1u);
  EXPECT_EQ(set.records[0].antenna, "Loop");
  EXPECT_EQ(set.records[0].antennaId, 5);
  EXPECT_EQ(set.records[0].rfAmpId, 6);

  const Read<LogEntryRec> log =
      ReadAll(ImportLEXML,
              "<log>\n  <logEntry>\n  <logId>4</logId>\n  <freqType>2</freqType>\n"
              "  </logEntry>\n</log>\n");
  ASSERT_EQ(log.records.size(), 1u);
  // The unit is read even though the entry has no frequency. This text also uses bare "\n" line
  // ends, which the reader must accept like "\r\n".
  EXPECT_EQ(log.records[0].freqType, 2);
  EXPECT_EQ(log.records[0].dateTime, kZeroStamp);  // left out: the cleared value

  // An equipment item without its type keeps the cleared type 255.
  const Read<EquipmentRec> item = ReadAll(
      ImportEquipXML, "<equipmentRecs><equipment><equipId>3</equipId></equipment></equipmentRecs>");
  ASSERT_EQ(item.records.size(), 1u);
  EXPECT_EQ(item.records[0].equipType, 255);
}

// With unique mode off, netId stays at 0 and only oldId tells which record of the file this was.
// The second identifier is written " 9", so leading space before a number is tolerated.
TEST(ImportXmlReadersTest, OutsideUniqueModeTheIdentifierGoesToOldIdOnly) {
  const Read<NetworkRec> read =
      ReadAll(ImportNetsXML,
              "<networks><network><netId>7</netId><name>N</name></network>"
              "<network><netId> 9</netId></network></networks>",
              false);
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[0].netId, 0);
  EXPECT_EQ(read.records[0].oldId, 7);
  EXPECT_EQ(read.records[1].oldId, 9);
}

TEST(ImportXmlReadersTest, ValueThatCannotBeConvertedStopsAtItsLine) {
  const std::string head = Lines({
      "# for All Locations",
      "# for All Equipment Sets",
      "# for All Radio Bands",
      "<stations>",
      "    <station>",
      "        <stationId>1</stationId>",
      "        <active>Yes</active>",
      "    </station>",
      "",
      "    <station>",
  });
  const struct {
    std::string_view lines, text, message;
    int line;
  } cases[] = {
      {"<stationId>2</stationId>\r\n<frequency>ten</frequency>", "ten", kNotReal, 12},
      {"<stationId>2</stationId>\r\n<frequencyType>kc</frequencyType>", "kc", kNotUnit, 12},
      {"<stationId>2</stationId>\r\n\r\n<nighttimePowerType>256</nighttimePowerType>", "256",
       kNotUnit, 13},
      {"<stationId>2</stationId><netId>4.5</netId>", "4.5", kNotInteger, 11},
      {"<stationId>x2</stationId>", "x2", kNotInteger, 11},
      {"<stationId/>", "<stationId/>", kMissingIdentifier, 10},
      {"<name>no identifier</name>", "<name>no identifier</name>", kMissingIdentifier, 10},
  };
  for (const auto& c : cases) {
    // A good third record follows the bad one, so the expected count of one also shows that
    // reading does not resume after a failure.
    const std::string content = head + std::string(c.lines) +
                                "\r\n    </station>\r\n<station><stationId>3</stationId>" +
                                "</station>\r\n</stations>\r\n";
    const Read<StationRec> read = ReadAll(ImportStnXML, content);
    EXPECT_FALSE(read.result.ok) << c.lines;
    EXPECT_EQ(read.result.line, c.line) << c.lines;
    EXPECT_EQ(read.result.text, c.text) << c.lines;
    EXPECT_EQ(read.result.message, c.message) << c.lines;
    ASSERT_EQ(read.records.size(), 1u) << c.lines;  // the record before it stays committed
    EXPECT_EQ(read.records[0].oldId, 1);
  }
  const Read<EquipmentRec> item = ReadAll(
      ImportEquipXML, "<e>\n<equipment><equipId>1</equipId><equipType>300</equipType></equipment>");
  EXPECT_EQ(item.result.message, kNotEquipType);
  EXPECT_EQ(item.result.line, 2);
}

TEST(ImportXmlReadersTest, OverLongValuesAreCutWholeAndReadBack) {
  StationRec cut = WithBaseUnits(test::FullStation());
  // The "&" is the 250th character, beyond the cut, so the expected value has no trace of it or of
  // a partial entity.
  cut.slogans = std::string(249, 'x') + "&";
  cut.defunctDate = std::string(250, 'd');  // the record's last value line
  const StationRec next = WithBaseUnits(test::BareStation());
  const Read<StationRec> stations =
      ReadAll(ImportStnXML, Listing(std::vector<StationRec>{cut, next}, false));
  ASSERT_TRUE(stations.result.ok);
  ASSERT_EQ(stations.records.size(), 2u);
  // The line holds 255 characters in all: 8 of indent, 9 for <slogans>, 10 for its end tag and 2
  // for the line end leave 226 for the value. For defunctDate the same sum is 255 - 8 - 13 - 14 -
  // 2 = 218.
  EXPECT_EQ(stations.records[0].slogans, std::string(226, 'x'));
  EXPECT_EQ(stations.records[0].format, "Talk");
  EXPECT_EQ(stations.records[0].defunctDate, std::string(218, 'd'));
  // The cut line was the last one before the end of the first record, so finding the second record
  // shows that the end tag and line end survived the cut.
  EXPECT_EQ(stations.records[1].oldId, 3);

  // A slot's name is cut to leave room for its whole link.
  EquipSetRec set;
  set.equipSetId = 2;
  set.receiver = std::string(200, 'r');
  set.receiverId = 11;
  set.other = "Tuner";
  set.otherId = 19;
  const Read<EquipSetRec> sets =
      ReadAll(ImportESXML, Listing(std::vector<EquipSetRec>{set, set}, false));
  ASSERT_EQ(sets.records.size(), 2u);
  // From here on set is the expected result. The listing was already written from the
  // 200-character name, so changing the record now does not affect what was read.
  set.oldId = 2;
  set.receiver = std::string(187, 'r');
  EXPECT_TRUE(sets.records[0] == set);
  EXPECT_TRUE(sets.records[1] == set);
}

TEST(ImportXmlReadersTest, OlderListingsCutInsideTheirMarkupKeepTheStartAndTheFollowingRecords) {
  // Older listings cut an optional line at 255 characters wherever it fell, losing its closing
  // tag and line end, so the next line follows on the same line of the file.
  const std::string slogans = "        <slogans>" + std::string(238, 'x');
  // Cut inside its end tag: 8 + 10 + 229 + 8 characters.
  const std::string receiver = "        <receiver>" + std::string(229, 'r') + "</receiv" +
                               "        <receiverId>11</receiverId>\r\n";
  // The slogans line is 8 + 9 + 238 = 255 characters with neither end tag nor line end, so
  // <format> follows directly. The reader must end the value there and still find the format and
  // the next record.
  const std::string content =
      "# for All Locations\r\n# for All Equipment Sets\r\n# for All Radio Bands\r\n"
      "<stations>\r\n    <station>\r\n        <stationId>12</stationId>\r\n" +
      slogans + "        <format>Talk</format>\r\n    </station>\r\n" +
      "    <station>\r\n        <stationId>3</stationId>\r\n    </station>\r\n</stations>\r\n";
  const Read<StationRec> stations = ReadAll(ImportStnXML, content);
  ASSERT_TRUE(stations.result.ok);
  ASSERT_EQ(stations.records.size(), 2u);
  EXPECT_EQ(stations.records[0].slogans, std::string(238, 'x'));
  EXPECT_EQ(stations.records[0].format, "Talk");
  EXPECT_EQ(stations.records[1].oldId, 3);

  // Also covers the older entity &quo;, which is read as a double quote alongside the standard
  // &apos;.
  const Read<EquipSetRec> sets = ReadAll(
      ImportESXML, "<equipSets>\r\n    <equipSet>\r\n        <equipSetId>2</equipSetId>\r\n" +
                       receiver + "        <other>Bob&apo;s &quo;Tuner&quo;</other>\r\n" +
                       "        <otherId>19</otherId>\r\n    </equipSet>\r\n</equipSets>\r\n");
  ASSERT_EQ(sets.records.size(), 1u);
  // The partial "</receiv" is dropped as a remnant of the end tag and does not become part of the
  // name.
  EXPECT_EQ(sets.records[0].receiver, std::string(229, 'r'));
  EXPECT_EQ(sets.records[0].receiverId, 11);
  EXPECT_EQ(sets.records[0].other, "Bob's \"Tuner\"");
  EXPECT_EQ(sets.records[0].otherId, 19);
}

TEST(ImportXmlReadersTest, MalformedMarkupInsideARecordStopsAtItsLine) {
  // A good record, then the case's lines inside a second one, then a good third record.
  const std::string head = Lines({
      "<stations>",
      "    <station>",
      "        <stationId>1</stationId>",
      "    </station>",
      "    <station>",
      "        <stationId>2</stationId>",
  });
  // The third record is sound, so a reader that skipped the broken one and carried on would commit
  // two records and fail the count.
  const std::string tail =
      Lines({"    </station>", "    <station>", "        <stationId>3</stationId>",
             "    </station>", "</stations>"});
  const struct {
    std::vector<std::string> lines;
    int line;
    std::string_view message;
  } cases[] = {
      {{"        <callSign>CFRB", "        <city>Toronto</city>"},
       7,
       "the <callSign> element that starts here is never closed"},
      {{"        <city>Toronto</city>", "        <callSign>CFRB"},
       8,
       "the <callSign> element that starts here is never closed"},
      {{"        <callSign>CFRB</name>"}, 7, "the <callSign> element is closed by </name>"},
      {{"        <callSign>CFRB", "</city>"},
       8,
       "the <callSign> element (opened on line 7) is closed by </city>"},
      {{"        <callSign><b>X</callSign>"},
       7,
       "the value of <callSign> holds markup (<b>); a value is text only"},
      {{"        <name>A <!-- B --> C</name>"},
       7,
       "the value of <name> holds markup (<!-- B -->); a value is text only"},
      {{"        </callSign>"}, 7, "</callSign> closes no element that is open here"},
      {{"        CFRB"}, 7, "the text \"CFRB\" stands outside the elements of the record"},
      {{"        <callSign CFRB</callSign>"}, 7, "the tag <callSign CFRB is never closed by \">\""},
      // A long line that no listing cut: its end tag is missing all the same.
      {{"        <slogans>" + std::string(300, 'x'), "        <format>Talk</format>"},
       7,
       "the <slogans> element that starts here is never closed"},
  };
  for (const auto& c : cases) {
    // Built apart from head and tail so that the trace shows just the lines of the failing case.
    std::string lines;
    for (const std::string& line : c.lines) lines += line + "\r\n";
    SCOPED_TRACE(lines);
    const Read<StationRec> read = ReadAll(ImportStnXML, head + lines + tail);
    EXPECT_FALSE(read.result.ok);
    EXPECT_EQ(read.result.line, c.line);
    EXPECT_EQ(read.result.message, c.message);
    ASSERT_EQ(read.records.size(), 1u);  // the second record and those after it are not read
    EXPECT_EQ(read.records[0].oldId, 1);
  }
}

TEST(ImportXmlReadersTest, StandardEntitiesDeclarationAndCommentsAreRead) {
  // The comment ahead of the root holds a complete network with identifier 99. Only number 7 may
  // be committed, so records inside comments must not be picked up.
  const Read<NetworkRec> read =
      ReadAll(ImportNetsXML,
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
              "<!-- for Location: <network><netId>99</netId></network> -->\r\n"
              "<networks>\r\n    <network>\r\n        <netId>7</netId>\r\n"
              "        <name>AT&amp;T &lt;Radio&gt; R&amp;B &apos;n&apos; &quot;Soul&quot; "
              "&amp;apo;</name>\r\n"
              "        <abbreviation>A&B</abbreviation>\r\n"
              "    </network>\r\n</networks>\r\n");
  ASSERT_TRUE(read.result.ok);
  ASSERT_EQ(read.records.size(), 1u);
  EXPECT_EQ(read.records[0].oldId, 7);
  // Entities are decoded once: "&amp;apo;" gives "&apo;", and the "&" just produced does not start
  // another entity.
  EXPECT_EQ(read.records[0].name, "AT&T <Radio> R&B 'n' \"Soul\" &apo;");
  EXPECT_EQ(read.records[0].abbreviation, "A&B");  // an older listing's raw "&" stays
}

TEST(ImportXmlReadersTest, CommitAsksToStop) {
  std::vector<NetworkRec> nets = {{1, "A", "a"}, {2, "B", "b"}, {3, "C", "c"}};
  // Stopping at the caller's wish is no failure, so ok stays true. The second record, whose commit
  // returned false, has been delivered; the third never is.
  const Read<NetworkRec> read = ReadAll(ImportNetsXML, Listing(nets, false), true, 2);
  EXPECT_TRUE(read.result.ok);
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[1].netId, 2);
}

TEST(ImportXmlReadersTest, FilesWithoutRecordsStageNothing) {
  // None of these is an error. The last one differs from a record that has content but no
  // identifier, which fails with kMissingIdentifier.
  const std::string_view contents[] = {
      "",
      "# for All Locations\r\n# for All Equipment Sets\r\n# for All Radio Bands\r\n",
      "<stations>\r\n</stations>\r\n",
      "<stations><station></station></stations>",
  };
  // Both checks are needed, as an empty result alone would also fit a read that failed on its
  // first record.
  for (std::string_view content : contents) {
    const Read<StationRec> read = ReadAll(ImportStnXML, content);
    EXPECT_TRUE(read.result.ok) << content;
    EXPECT_TRUE(read.records.empty()) << content;
  }
  // An empty record element holds no record; the records after it are read.
  const Read<StationRec> after = ReadAll(
      ImportStnXML, "<stations><station/><station><stationId>1</stationId></station></stations>");
  EXPECT_TRUE(after.result.ok);
  ASSERT_EQ(after.records.size(), 1u);
  EXPECT_EQ(after.records[0].oldId, 1);
}

TEST(ImportXmlReadersTest, TruncatedOrGarbledFilesStopSafely) {
  // The walk ends at text between two records, and at an element that is no record.
  const Read<LocationRec> between = ReadAll(ImportLocsXML,
                                            "<locations><location><locId>1</locId></location> x "
                                            "<location><locId>2</locId></location></locations>");
  EXPECT_EQ(between.records.size(), 1u);

  StationRec s = WithBaseUnits(test::FullStation());
  const std::string full = Listing(std::vector<StationRec>{s, s}, false);
  // Tries every prefix from the empty text to the whole listing, so the cut falls once at each
  // byte, inside tags, values and line ends. Either verdict is acceptable, but a failure must name
  // a real line, and no more than the two written records may appear.
  for (size_t size = 0; size <= full.size(); ++size) {
    const Read<StationRec> read = ReadAll(ImportStnXML, std::string_view(full).substr(0, size));
    EXPECT_LE(read.records.size(), 2u);
    if (!read.result.ok) {
      EXPECT_GE(read.result.line, 1);
    }
  }
  // The first entry needs its explicit length because it contains zero bytes: 1 + 1 + 9 + 1 + 11 +
  // 1 + 12 + 10 = 46. Without it the view would end at the first byte and be empty. The last entry
  // holds a number too large for a double.
  const std::string_view garbage[] = {
      std::string_view("\0\xff<station>\0<stationId>1</stationId></station>", 46),
      "<station><<<>>></station><station",
      "<station></station/>><station>/</station>",
      ">>>>></station><station/",
      "<logEntry><logId>1</logId><freq>1e999</freq></logEntry>",
  };
  // The results are ignored on purpose: the check is that both readers return at all, including on
  // the other kind's records.
  for (std::string_view content : garbage) {
    ReadAll(ImportStnXML, content);
    ReadAll(ImportLEXML, content);
  }
}

TEST(ImportXmlReadersTest, LargestLogReadsInOnePass) {
  // 32767 entries make about 19 MB: a reader that searched the whole text for every value
  // would not finish.
  LogEntryRec e;
  e.dateTime = "2024-03-10@00:00";
  e.freq = 6070;
  e.freqType = 2;
  e.callSign = "WXYZ";
  e.city = "Washington, DC";
  e.observations = std::string(200, 'o');
  e.location = "Home";
  e.equipSet = "Kiwi";
  std::vector<LogEntryRec> entries(32767, e);
  // Identifiers run from 1 upwards in file order, which the commit below relies on.
  for (size_t i = 0; i < entries.size(); ++i) entries[i].logId = static_cast<int32_t>(i + 1);
  const std::string content = Listing(entries, false);
  size_t count = 0;
  // Counts without storing, so no second set of 32767 records is built. The count is raised first,
  // so the n-th record must carry oldId n; unique mode is off, which is why oldId is the field
  // compared.
  const ImportReadResult result = ImportLEXML(content, false, [&](LogEntryRec& rec) {
    ++count;
    return rec.oldId == static_cast<int32_t>(count);
  });
  EXPECT_TRUE(result.ok);
  // A record out of order makes the commit return false, which leaves ok true, so it is the short
  // count that reveals it.
  EXPECT_EQ(count, entries.size());
}

}  // namespace
}  // namespace dk
