/*
 * Checks the XML listings character by character: hand-built records go to XmlListing as a
 * selection, with choices and an operator, and the returned string, or a stretch of it, is
 * compared with the text expected. The choices steer two things: the filter comments above the
 * root of station, reception and log listings, and whether a listing is full or condensed. A full
 * listing writes an empty text such as address2 as a self-closed element; a condensed one drops
 * optional values that are not set. Lines end in CR LF, and long optional texts are cut to a
 * 255-character line.
 */
#include "exchange/xml_listing.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "listing_test_records.h"

namespace dk {
namespace {

using test::BareStation;
using test::FullStation;
using test::Select;

const OperatorRec kOperator = test::Operator();

// Sets nothing but the flag, so the three filter lines stay at their "All ..." form; despite the
// name, passing false asks for the full listing.
ListingChoices Condensed(bool condensed) {
  ListingChoices choices;
  choices.condensed = condensed;
  return choices;
}

TEST(XmlListingTest, FullStationListingHasTheFilterLinesBeforeTheRoot) {
  const StationRec full = FullStation();
  const StationRec bare = BareStation();
  ListingChoices choices;
  // The entry is only quoted in the filter comment. It selects nothing: the first station below
  // belongs to set #1 and the second to none, yet both are listed, since the caller has already
  // made the selection.
  choices.equipSetEntry = "Portable (#2)";
  // The records come out in the order given, 12 before 3. The bare station shows how unset values
  // look in a full listing: texts become self-closed elements, numbers are 0 with the unit (None),
  // and dates read nodate. Latitude and longitude are the exception, missing altogether from the
  // bare station. The 10 given to Select, larger than the two records passed, appears nowhere in
  // the text.
  EXPECT_EQ(XmlListing(Select({&full, &bare}, 10), choices, kOperator),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
            "<!-- for All Locations -->\r\n"
            "<!-- for Equipment Set: Portable (#2) -->\r\n"
            "<!-- for All Radio Bands -->\r\n"
            "<stations>\r\n"
            "    <station>\r\n"
            "        <stationId>12</stationId>\r\n"
            "        <frequency>1010</frequency>\r\n"
            "        <frequencyType>kHz</frequencyType>\r\n"
            "        <active>Yes</active>\r\n"
            "        <callSign>CFRB</callSign>\r\n"
            "        <name>O&apos;Brien &quot;Classic&quot;</name>\r\n"
            "        <slogans>Newstalk, 1010</slogans>\r\n"
            "        <format>Talk</format>\r\n"
            "        <netId>4</netId>\r\n"
            "        <network>R1</network>\r\n"
            "        <daytimePower>50</daytimePower>\r\n"
            "        <daytimePowerType>kW</daytimePowerType>\r\n"
            "        <nighttimePower>2.5</nighttimePower>\r\n"
            "        <nighttimePowerType>kW</nighttimePowerType>\r\n"
            "        <address1>2 St Clair Ave</address1>\r\n"
            "        <address2/>\r\n"
            "        <city>Toronto</city>\r\n"
            "        <provState>ON</provState>\r\n"
            "        <postalZip>M4V 1L5</postalZip>\r\n"
            "        <country>Canada</country>\r\n"
            "        <telephone>416-555-1010</telephone>\r\n"
            "        <fax/>\r\n"
            "        <schedule>24h</schedule>\r\n"
            "        <latitude>043N4150.0000</latitude>\r\n"
            "        <longitude>079W2326.0000</longitude>\r\n"
            "        <locations>#3#7</locations>\r\n"
            "        <equipSets>#1</equipSets>\r\n"
            "        <firstHeard>nodate</firstHeard>\r\n"
            "        <lastReceived>2024-03-05@21:30</lastReceived>\r\n"
            "        <defunctDate>nodate</defunctDate>\r\n"
            "    </station>\r\n"
            "    <station>\r\n"
            "        <stationId>3</stationId>\r\n"
            "        <frequency>99.5</frequency>\r\n"
            "        <frequencyType>MHz</frequencyType>\r\n"
            "        <active>No</active>\r\n"
            "        <callSign/>\r\n"
            "        <name/>\r\n"
            "        <slogans/>\r\n"
            "        <format/>\r\n"
            "        <netId>0</netId>\r\n"
            "        <network/>\r\n"
            "        <daytimePower>0</daytimePower>\r\n"
            "        <daytimePowerType>(None)</daytimePowerType>\r\n"
            "        <nighttimePower>0</nighttimePower>\r\n"
            "        <nighttimePowerType>(None)</nighttimePowerType>\r\n"
            "        <address1/>\r\n"
            "        <address2/>\r\n"
            "        <city/>\r\n"
            "        <provState/>\r\n"
            "        <postalZip/>\r\n"
            "        <country/>\r\n"
            "        <telephone/>\r\n"
            "        <fax/>\r\n"
            "        <schedule/>\r\n"
            "        <locations/>\r\n"
            "        <equipSets/>\r\n"
            "        <firstHeard>nodate</firstHeard>\r\n"
            "        <lastReceived>nodate</lastReceived>\r\n"
            "        <defunctDate>nodate</defunctDate>\r\n"
            "    </station>\r\n"
            "</stations>\r\n");
}

// The id, the frequency, its unit, active and callSign are the fixed values: the bare station
// keeps exactly these five, with an empty call sign still written as a self-closed element. The
// others go when empty, and so do a netId of 0, a power of 0 along with its (None) unit, and a
// nodate. The full station loses address2, fax, firstHeard and defunctDate that way.
TEST(XmlListingTest, CondensedStationsKeepOnlyTheFixedAndTheSetValues) {
  const StationRec full = FullStation();
  const StationRec bare = BareStation();
  EXPECT_EQ(XmlListing(Select({&full, &bare}, 2), Condensed(true), kOperator),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
            "<!-- for All Locations -->\r\n"
            "<!-- for All Equipment Sets -->\r\n"
            "<!-- for All Radio Bands -->\r\n"
            "<stations>\r\n"
            "    <station>\r\n"
            "        <stationId>12</stationId>\r\n"
            "        <frequency>1010</frequency>\r\n"
            "        <frequencyType>kHz</frequencyType>\r\n"
            "        <active>Yes</active>\r\n"
            "        <callSign>CFRB</callSign>\r\n"
            "        <name>O&apos;Brien &quot;Classic&quot;</name>\r\n"
            "        <slogans>Newstalk, 1010</slogans>\r\n"
            "        <format>Talk</format>\r\n"
            "        <netId>4</netId>\r\n"
            "        <network>R1</network>\r\n"
            "        <daytimePower>50</daytimePower>\r\n"
            "        <daytimePowerType>kW</daytimePowerType>\r\n"
            "        <nighttimePower>2.5</nighttimePower>\r\n"
            "        <nighttimePowerType>kW</nighttimePowerType>\r\n"
            "        <address1>2 St Clair Ave</address1>\r\n"
            "        <city>Toronto</city>\r\n"
            "        <provState>ON</provState>\r\n"
            "        <postalZip>M4V 1L5</postalZip>\r\n"
            "        <country>Canada</country>\r\n"
            "        <telephone>416-555-1010</telephone>\r\n"
            "        <schedule>24h</schedule>\r\n"
            "        <latitude>043N4150.0000</latitude>\r\n"
            "        <longitude>079W2326.0000</longitude>\r\n"
            "        <locations>#3#7</locations>\r\n"
            "        <equipSets>#1</equipSets>\r\n"
            "        <lastReceived>2024-03-05@21:30</lastReceived>\r\n"
            "    </station>\r\n"
            "    <station>\r\n"
            "        <stationId>3</stationId>\r\n"
            "        <frequency>99.5</frequency>\r\n"
            "        <frequencyType>MHz</frequencyType>\r\n"
            "        <active>No</active>\r\n"
            "        <callSign/>\r\n"
            "    </station>\r\n"
            "</stations>\r\n");
}

// A value is cut by its written length: an "&" takes five characters once escaped. With room for
// 226, 223 x's plus an entity would need 228, so the value ends at 223, and the x behind the "&"
// is dropped as well although it would fit. In the last case 221 plus 5 is exactly 226, so the
// entity stays and only the final x goes.
TEST(XmlListingTest, LongOptionalValueIsCutBeforeItsEntitiesAndKeepsItsClosingTag) {
  StationRec s = FullStation();
  s.callSign = std::string(250, 'c');  // a fixed line is written whole
  const struct {
    std::string slogans;
    std::string line;  // the whole line as written, within the 255
  } cases[] = {
      // 8 spaces, "<slogans>", 226 characters, "</slogans>" and the line end make the 255.
      {std::string(250, 'x'), "        <slogans>" + std::string(226, 'x') + "</slogans>\r\n"},
      // An "&" that would end past the limit is left out whole, not cut inside its entity.
      {std::string(223, 'x') + "&x",
       "        <slogans>" + std::string(223, 'x') + "</slogans>\r\n"},
      {std::string(221, 'x') + "&x",
       "        <slogans>" + std::string(221, 'x') + "&amp;</slogans>\r\n"},
  };
  for (const auto& c : cases) {
    s.slogans = c.slogans;
    const std::string content = XmlListing(Select({&s}, 1), Condensed(false), kOperator);
    // The call sign's line comes to 8 + 10 + 250 + 11 + 2 = 281 characters, past the 255, and is
    // still whole because no cut is made to a fixed value.
    EXPECT_NE(content.find("        <callSign>" + std::string(250, 'c') + "</callSign>\r\n"),
              std::string::npos);
    // Anchoring the line between the name's end and the format line proves that nothing of the cut
    // text spills over and that the next element starts on its own line.
    EXPECT_NE(content.find("</name>\r\n" + c.line + "        <format>Talk</format>\r\n"),
              std::string::npos)
        << content;
    EXPECT_LE(c.line.size(), 255u);
  }
}

TEST(XmlListingTest, NothingMatchingGivesTheFilterCommentsAndAnEmptyRoot) {
  ListingChoices choices;
  choices.locationEntry = "Home (#3)";
  choices.startBound = "2024-03-09@23:59";  // date bounds have no line in an XML listing
  const std::string filters =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
      "<!-- for Location: Home (#3) -->\r\n"
      "<!-- for All Equipment Sets -->\r\n"
      "<!-- for All Radio Bands -->\r\n";
  // No record matches, but the second member tells of a store that is not empty, so the head and
  // the root are still written. The counts 4, 1 and 7 give the same shape: just zero or non-zero
  // matters here.
  EXPECT_EQ(XmlListing(Selected<StationRec>{{}, 4}, choices, kOperator),
            filters + "<stations>\r\n</stations>\r\n");
  EXPECT_EQ(XmlListing(Selected<ReceptionReportRec>{{}, 1}, choices, kOperator),
            filters + "<receptionReports>\r\n</receptionReports>\r\n");
  EXPECT_EQ(XmlListing(Selected<LogEntryRec>{{}, 7}, choices, kOperator),
            filters + "<log>\r\n</log>\r\n");
  // An empty store gives nothing at all.
  EXPECT_EQ(XmlListing(Selected<StationRec>{}, choices, kOperator), "");
  // The rule covers the other seven kinds as well, and the location chosen above does not bring
  // the head back.
  EXPECT_EQ(XmlListing(Selected<ReceptionReportRec>{}, choices, kOperator), "");
  EXPECT_EQ(XmlListing(Selected<LogEntryRec>{}, choices, kOperator), "");
  EXPECT_EQ(XmlListing(Selected<LocationRec>{}, choices, kOperator), "");
  EXPECT_EQ(XmlListing(Selected<EquipSetRec>{}, choices, kOperator), "");
  EXPECT_EQ(XmlListing(Selected<EquipmentRec>{}, choices, kOperator), "");
  EXPECT_EQ(XmlListing(Selected<NetworkRec>{}, choices, kOperator), "");
  EXPECT_EQ(XmlListing(Selected<RadioBandRec>{}, choices, kOperator), "");
}

TEST(XmlListingTest, ReceptionReports) {
  ReceptionReportRec heard;
  heard.receptionId = 7;
  heard.locId = 3;
  heard.location = "Smith's Farm";
  heard.equipSetId = 2;
  heard.equipSet = "Portable";
  heard.stationId = 12;
  heard.station = "1010-CFRB";
  heard.date = "2024-03-12@23:59";
  heard.signalQuality = "SINPO 45444";
  heard.activityReport = "a<b> & c";  // markup characters are written as entities
  heard.distance = 1200;
  heard.posted = true;
  // Copied once heard is complete, so what is not changed below, the location and equipment set
  // names included, is the same in both reports.
  ReceptionReportRec sparse = heard;
  sparse.receptionId = 6;
  // Without a link the name goes too: sparse still holds "Smith's Farm" from the copy, but with
  // locId 0 the condensed listing writes neither locId nor location.
  sparse.locId = 0;
  sparse.signalQuality = "";
  // A text of spaces only counts as empty when condensing, so no activityReport line is written.
  sparse.activityReport = "  ";
  sparse.distance = 0;
  // False is a value, not an absence: posted is a fixed line and reads No.
  sparse.posted = false;
  EXPECT_EQ(XmlListing(Select({&heard, &sparse}, 2), Condensed(true), kOperator),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
            "<!-- for All Locations -->\r\n"
            "<!-- for All Equipment Sets -->\r\n"
            "<!-- for All Radio Bands -->\r\n"
            "<receptionReports>\r\n"
            "    <receptionReport>\r\n"
            "        <receptionId>7</receptionId>\r\n"
            "        <stationId>12</stationId>\r\n"
            "        <station>1010-CFRB</station>\r\n"
            "        <posted>Yes</posted>\r\n"
            "        <date>2024-03-12@23:59</date>\r\n"
            "        <locId>3</locId>\r\n"
            "        <location>Smith&apos;s Farm</location>\r\n"
            "        <equipSetId>2</equipSetId>\r\n"
            "        <equipSet>Portable</equipSet>\r\n"
            "        <signalQuality>SINPO 45444</signalQuality>\r\n"
            "        <activityReport>a&lt;b&gt; &amp; c</activityReport>\r\n"
            "        <distance>1200</distance>\r\n"
            "    </receptionReport>\r\n"
            "    <receptionReport>\r\n"
            "        <receptionId>6</receptionId>\r\n"
            "        <stationId>12</stationId>\r\n"
            "        <station>1010-CFRB</station>\r\n"
            "        <posted>No</posted>\r\n"
            "        <date>2024-03-12@23:59</date>\r\n"
            "        <equipSetId>2</equipSetId>\r\n"
            "        <equipSet>Portable</equipSet>\r\n"
            "    </receptionReport>\r\n"
            "</receptionReports>\r\n");
}

TEST(XmlListingTest, LogEntriesWriteTheUnitUnderFreqType) {
  LogEntryRec e;
  e.logId = 9;
  e.dateTime = "2024-03-10@00:00";
  e.freq = 6.07;
  // Type 3 is written as MHz; the radio band further down uses 2, which is written as kHz. The
  // element is FreqType with a capital F, and a reader of the XML must match it in that case,
  // since XML names are case-sensitive.
  e.freqType = 3;
  e.city = "Washington, DC";
  // Blank, not empty: the condensed listing drops it, whereas the full one writes the two spaces
  // unchanged instead of trimming them or closing the element at once.
  e.observations = "  ";
  e.equipSetId = 1;
  e.equipSet = "Kiwi";
  e.flag = "*";
  const std::string fixed =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
      "<!-- for All Locations -->\r\n"
      "<!-- for All Equipment Sets -->\r\n"
      "<!-- for All Radio Bands -->\r\n"
      "<log>\r\n"
      "    <logEntry>\r\n"
      "        <logId>9</logId>\r\n"
      "        <dateTime>2024-03-10@00:00</dateTime>\r\n"
      "        <freq>6.07</freq>\r\n"
      "        <FreqType>MHz</FreqType>\r\n"
      "        <posted>No</posted>\r\n";
  // Unlike a station's, a log entry's call sign is left out of a condensed listing when empty.
  EXPECT_EQ(XmlListing(Select({&e}, 1), Condensed(true), kOperator),
            fixed +
                "        <city>Washington, DC</city>\r\n"
                "        <equipSetId>1</equipSetId>\r\n"
                "        <equipSet>Kiwi</equipSet>\r\n"
                "        <flag>*</flag>\r\n"
                "    </logEntry>\r\n"
                "</log>\r\n");
  // The full listing writes the missing location as locId 0 with an empty name, where the
  // condensed one above has neither line.
  EXPECT_EQ(XmlListing(Select({&e}, 1), Condensed(false), kOperator),
            fixed +
                "        <callSign/>\r\n"
                "        <city>Washington, DC</city>\r\n"
                "        <observations>  </observations>\r\n"
                "        <locId>0</locId>\r\n"
                "        <location/>\r\n"
                "        <equipSetId>1</equipSetId>\r\n"
                "        <equipSet>Kiwi</equipSet>\r\n"
                "        <flag>*</flag>\r\n"
                "    </logEntry>\r\n"
                "</log>\r\n");
}

TEST(XmlListingTest, NetworkListingOfOneNetworkIsADeclarationAndSevenLines) {
  NetworkRec net;
  net.netId = 2;
  // Outer spaces are trimmed from a network's name and abbreviation, so "Radio One " and " R1"
  // come out without them. A network listing carries no filter comments, though the same choices
  // give three of them in a station listing.
  net.name = "Radio One ";
  net.abbreviation = " R1";
  EXPECT_EQ(XmlListing(Select({&net}, 1), Condensed(true), kOperator),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
            "<networks>\r\n"
            "    <network>\r\n"
            "        <netId>2</netId>\r\n"
            "        <name>Radio One</name>\r\n"
            "        <abbreviation>R1</abbreviation>\r\n"
            "    </network>\r\n"
            "</networks>\r\n");
}

TEST(XmlListingTest, OtherReferenceKinds) {
  LocationRec farm;
  farm.locId = 5;
  farm.name = "Smith's Farm";
  farm.latitude = "000N0000.0000";  // written: a location's coordinates are always listed
  farm.longitude = "000W0000.0000";
  farm.address1 = "RR 2";
  farm.city = "Washington, DC";
  farm.country = "USA";
  EquipSetRec portable;
  portable.equipSetId = 2;
  portable.name = "Portable";
  // A slot is a name with its link; the slots left unset here drop out of the condensed listing as
  // pairs, so other follows directly on receiverId.
  portable.receiver = "Tecsun PL-880";
  portable.receiverId = 11;
  portable.other = "Bob's tuner";
  portable.otherId = 19;
  EquipmentRec radio;
  // The equipment type is left alone here, and the record is then listed with an equipType of 255,
  // even in the condensed form.
  radio.equipId = 11;
  radio.name = " Tecsun PL-880 ";
  // Only spaces, so it is dropped, while name and model lose just their outer spaces and are kept.
  radio.make = "  ";
  radio.model = " PL-880 ";
  RadioBandRec mw;
  mw.bandId = 1;
  mw.name = "MW";
  // Only the low edge is set. Condensed, the high value 0 goes together with its unit; in full the
  // pair reads 0 and (None).
  mw.lowFreqVal = 530;
  mw.lowFreqType = 2;
  const struct {
    std::string got;
    const char* want;
  } cases[] = {
      {XmlListing(Select({&farm}, 1), Condensed(true), kOperator),
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
       "<locations>\r\n"
       "    <location>\r\n"
       "        <locId>5</locId>\r\n"
       "        <name>Smith&apos;s Farm</name>\r\n"
       "        <latitude>000N0000.0000</latitude>\r\n"
       "        <longitude>000W0000.0000</longitude>\r\n"
       "        <address1>RR 2</address1>\r\n"
       "        <city>Washington, DC</city>\r\n"
       "        <country>USA</country>\r\n"
       "    </location>\r\n"
       "</locations>\r\n"},
      {XmlListing(Select({&portable}, 1), Condensed(true), kOperator),
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
       "<equipSets>\r\n"
       "    <equipSet>\r\n"
       "        <equipSetId>2</equipSetId>\r\n"
       "        <name>Portable</name>\r\n"
       "        <receiver>Tecsun PL-880</receiver>\r\n"
       "        <receiverId>11</receiverId>\r\n"
       "        <other>Bob&apos;s tuner</other>\r\n"
       "        <otherId>19</otherId>\r\n"
       "    </equipSet>\r\n"
       "</equipSets>\r\n"},
      {XmlListing(Select({&radio}, 1), Condensed(true), kOperator),
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
       "<equipmentRecs>\r\n"
       "    <equipment>\r\n"
       "        <equipId>11</equipId>\r\n"
       "        <name>Tecsun PL-880</name>\r\n"
       "        <model>PL-880</model>\r\n"
       "        <equipType>255</equipType>\r\n"
       "    </equipment>\r\n"
       "</equipmentRecs>\r\n"},
      {XmlListing(Select({&mw}, 1), Condensed(true), kOperator),
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
       "<radioBands>\r\n"
       "    <radioBand>\r\n"
       "        <bandId>1</bandId>\r\n"
       "        <name>MW</name>\r\n"
       "        <lowFreqVal>530</lowFreqVal>\r\n"
       "        <lowFreqType>kHz</lowFreqType>\r\n"
       "    </radioBand>\r\n"
       "</radioBands>\r\n"},
      {XmlListing(Select({&mw}, 1), Condensed(false), kOperator),
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
       "<radioBands>\r\n"
       "    <radioBand>\r\n"
       "        <bandId>1</bandId>\r\n"
       "        <name>MW</name>\r\n"
       "        <comments/>\r\n"
       "        <lowFreqVal>530</lowFreqVal>\r\n"
       "        <lowFreqType>kHz</lowFreqType>\r\n"
       "        <highFreqVal>0</highFreqVal>\r\n"
       "        <highFreqType>(None)</highFreqType>\r\n"
       "    </radioBand>\r\n"
       "</radioBands>\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(XmlListingTest, EquipmentSetSlotUnitsAreWrittenAndCutTogether) {
  EquipSetRec set;
  set.equipSetId = 2;
  set.name = "Portable";
  // On its own this line would take 8 + 10 + 200 + 11 + 2 = 231 characters and pass uncut. It is
  // cut because the name's line and the link's line share one limit of 255.
  set.receiver = std::string(200, 'r');
  set.receiverId = 11;
  const std::string content = XmlListing(Select({&set}, 1), Condensed(false), kOperator);
  // The link's line takes 37 characters; the name's line gets the other 218, so the name is
  // cut to 218 - 8 - 21 - 2 = 187 characters and both lines stay whole.
  EXPECT_NE(content.find("        <receiver>" + std::string(187, 'r') + "</receiver>\r\n" +
                         "        <receiverId>11</receiverId>\r\n" + "        <antenna/>\r\n" +
                         "        <antennaId>0</antennaId>\r\n"),
            std::string::npos)
      << content;
  // The last slot is unset and still written in full, as an empty name and link 0, with the set's
  // closing tag right behind.
  EXPECT_NE(content.find("        <other/>\r\n        <otherId>0</otherId>\r\n    </equipSet>"),
            std::string::npos);
}

}  // namespace
}  // namespace dk
