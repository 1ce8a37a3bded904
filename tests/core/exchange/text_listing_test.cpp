/*
 * Builds small records in memory, passes them to TextListing with an operator and a set of
 * choices, and compares the returned text with the literal listing. No store is opened: the helper
 * Of wraps a local vector and a separately given total into the selection the listing takes. The
 * same records are often listed twice, in full and condensed, with the shared part of the expected
 * text kept in one string, so the difference between the two forms stands out. Spacing, blank
 * lines and CRLF line ends count, because most checks compare whole strings.
 */
#include "exchange/text_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dk {
namespace {

// The operator named in the header line: first and last name are joined with a space, giving
// "Operator Ann Baker".
OperatorRec Ann() {
  OperatorRec op;
  op.firstName = "Ann";
  op.lastName = "Baker";
  return op;
}

// Wraps records as a selection in vector order. The total is passed in on its own, so a test can
// state that 4 records exist while only 1 is selected.
template <class Rec>
Selected<Rec> Of(const std::vector<Rec>& records, int32_t total) {
  Selected<Rec> selected;
  // The selection holds pointers to the vector's elements, so the loop variable must stay a
  // reference: with a copy, the stored addresses would dangle. The vector must also outlive the
  // selection and must not grow while it is in use.
  for (const Rec& r : records) selected.records.push_back(&r);
  selected.total = total;
  return selected;
}

// A station with every listed field filled except the defunct date, so that condensing it can drop
// one line only. Tests depend on that single gap; clearing another field here breaks the length
// check in the full-block test.
StationRec FullStation() {
  StationRec s;
  s.stationId = 12;
  s.frequency = 1010;
  s.frequencyType = 2;
  s.frequencyHz = 1010000;
  s.active = true;
  s.callSign = "CFRB";
  // Holds both quote characters on purpose: the listing writes an apostrophe as &apo; and a double
  // quote as &quo;.
  s.name = "O'Brien \"Classic\"";
  s.slogans = "Newstalk";
  s.format = "News";
  s.netId = 4;
  s.network = "CBC";
  s.daytimePower = 50;
  s.daytimePowerType = 3;
  s.nighttimePower = 0.5;
  s.nighttimePowerType = 3;
  s.address1 = "2 St. Clair";
  s.address2 = "Suite 1";
  s.city = "Toronto";
  s.provState = "ON";
  s.postalZip = "M4T 2T5";
  s.country = "Canada";
  s.telephone = "416-555";
  s.fax = "416-556";
  s.schedule = "24h";
  s.latitude = "043N3900.0000";
  s.longitude = "079W2300.0000";
  // The braces build a string from character codes, one byte per identifier: bytes 3 and 7, which
  // the listing prints as "#3#7". The text "37" would be a different value.
  s.locations = std::string{3, 7};
  s.equipSets = std::string{1};
  s.firstHeard = "2024-03-05@21:30";
  s.lastReceived = "2024-03-06@22:00";
  s.defunctDate = "";
  return s;
}

// A station with only its fixed fields and cleared coordinates.
StationRec SparseStation() {
  StationRec s;
  s.stationId = 5;
  // Only the typed frequency and its unit are set, not frequencyHz. The listing still shows 99.5
  // and MHz, so it works from these two fields.
  s.frequency = 99.5;
  s.frequencyType = 3;
  s.active = false;
  s.callSign = "CBC";
  return s;
}

// Fixes the order, labels and padding of a complete station block. Station headers have no space
// after the hash in the title and filter lines, unlike the other kinds, and no blank line closes
// the block.
TEST(TextListingTest, FullStationBlockWithFilterLines) {
  const std::vector<StationRec> stations = {FullStation()};
  ListingChoices choices;
  // Copied into the header as it stands. The two entries left unset give the lines "for All
  // Equipment Sets" and "for All Radio Bands".
  choices.locationEntry = "Home (#3)";
  const std::string expected =
      "#Stations listing for Operator Ann Baker\r\n"
      "\r\n"
      "#for Location: Home (#3)\r\n"
      "#for All Equipment Sets\r\n"
      "#for All Radio Bands\r\n"
      "#  Found 4 stations total.\r\n"
      "#  Found 1 matching stations:\r\n"
      "\r\n"
      "  StationId = 12\r\n"
      "    Frequency       = 1010\r\n"
      "    Frequency Type  = kHz\r\n"
      "    Active          = Yes\r\n"
      "    Callsign        = CFRB\r\n"
      "    Station Name    = O&apo;Brien &quo;Classic&quo;\r\n"
      "    Station Slogans = Newstalk\r\n"
      "    Format          = News\r\n"
      "    Network         = CBC (#4)\r\n"
      "    Daytime Power   = 50\r\n"
      "    Daytime Power Type = kW\r\n"
      "    Nighttime Power = 0.5\r\n"
      "    Nighttime Power Type = kW\r\n"
      "    Address 1       = 2 St. Clair\r\n"
      "    Address 2       = Suite 1\r\n"
      "    City            = Toronto\r\n"
      "    Prov/State      = ON\r\n"
      "    Postal/ZIP      = M4T 2T5\r\n"
      "    Country         = Canada\r\n"
      "    Telephone       = 416-555\r\n"
      "    Fax             = 416-556\r\n"
      "    Schedule        = 24h\r\n"
      "    GPS Latitude    = 043N3900.0000\r\n"
      "    GPS Longitude   = 079W2300.0000\r\n"
      "    Locations List  = #3#7\r\n"
      "    EquipSets List  = #1\r\n"
      "    First Heard     = 2024-03-05@21:30\r\n"
      "    Last Received   = 2024-03-06@22:00\r\n"
      "    Defunct Date    = nodate\r\n";
  // The total of 4 appears in the "stations total" line, while the matching count of 1 comes from
  // the number of records in the selection.
  EXPECT_EQ(TextListing(Of(stations, 4), choices, Ann()), expected);

  // Condensed, only the empty defunct date goes.
  choices.condensed = true;
  const std::string condensed = TextListing(Of(stations, 4), choices, Ann());
  EXPECT_EQ(condensed.find("Defunct Date"), std::string::npos);
  // The length check shows that nothing else went missing: the condensed text must be shorter by
  // exactly the 30 characters of the defunct date line, its CRLF included.
  EXPECT_EQ(condensed.size(),
            expected.size() - std::string("    Defunct Date    = nodate\r\n").size());
}

TEST(TextListingTest, SparseStationFullAndCondensed) {
  // The cleared coordinates are never listed for a station; in full the empty values stand.
  const std::vector<StationRec> stations = {SparseStation()};
  ListingChoices choices;
  // With the other two filters set and no location, this covers the header wording that the
  // full-station test leaves out.
  choices.equipSetEntry = "Portable (#2)";
  choices.bandEntry = "MW (#1)";
  // Ends at the call sign because these lines stand in both forms. "Active = No" is kept when
  // condensed, although it is a false value.
  const std::string header =
      "#Stations listing for Operator Ann Baker\r\n"
      "\r\n"
      "#for All Locations\r\n"
      "#for Equipment Set: Portable (#2)\r\n"
      "#for Radio Band: MW (#1)\r\n"
      "#  Found 1 stations total.\r\n"
      "#  Found 1 matching stations:\r\n"
      "\r\n"
      "  StationId = 5\r\n"
      "    Frequency       = 99.5\r\n"
      "    Frequency Type  = MHz\r\n"
      "    Active          = No\r\n"
      "    Callsign        = CBC\r\n";
  // In full, unset values still get their lines: a date reads "nodate", a power type "(None)", a
  // power 0. The network line has two spaces after the equals sign, since an empty name is
  // followed by " (#0)".
  EXPECT_EQ(TextListing(Of(stations, 1), choices, Ann()),
            header +
                "    Station Name    = \r\n"
                "    Station Slogans = \r\n"
                "    Format          = \r\n"
                "    Network         =  (#0)\r\n"
                "    Daytime Power   = 0\r\n"
                "    Daytime Power Type = (None)\r\n"
                "    Nighttime Power = 0\r\n"
                "    Nighttime Power Type = (None)\r\n"
                "    Address 1       = \r\n"
                "    Address 2       = \r\n"
                "    City            = \r\n"
                "    Prov/State      = \r\n"
                "    Postal/ZIP      = \r\n"
                "    Country         = \r\n"
                "    Telephone       = \r\n"
                "    Fax             = \r\n"
                "    Schedule        = \r\n"
                "    Locations List  = \r\n"
                "    EquipSets List  = \r\n"
                "    First Heard     = nodate\r\n"
                "    Last Received   = nodate\r\n"
                "    Defunct Date    = nodate\r\n");
  choices.condensed = true;
  // Condensing drops zero powers, "(None)" types and the network with identifier 0 along with the
  // empty texts, so the header and the fixed fields are the whole listing.
  EXPECT_EQ(TextListing(Of(stations, 1), choices, Ann()), header);
}

// The mark <@> stands for the number of records listed and is replaced across the finished text,
// record values included.
TEST(TextListingTest, CountMarksBecomeTheNumberListed) {
  std::vector<StationRec> stations = {SparseStation(), SparseStation(), SparseStation()};
  stations[1].name = "Top <@> hits";
  ListingChoices choices;
  choices.condensed = true;
  // Three records against a total of 10 keep the two numbers apart: a mix-up of total and listed
  // count would show in the header.
  const std::string text = TextListing(Of(stations, 10), choices, Ann());
  EXPECT_NE(text.find("#  Found 10 stations total.\r\n#  Found 3 matching stations:\r\n\r\n"),
            std::string::npos);
  // A mark standing in a value is replaced too.
  EXPECT_NE(text.find("    Station Name    = Top 3 hits\r\n"), std::string::npos);
  EXPECT_EQ(text.find("<@>"), std::string::npos);
}

// An overlong line is cut to 255 characters with its CRLF counted in the part that is lost, so the
// next line runs on directly behind it.
TEST(TextListingTest, LongOptionalLineIsCutAndLosesItsLineEnd) {
  std::vector<StationRec> stations = {SparseStation()};
  stations[0].slogans = std::string(250, 'x');
  // A field that follows the slogans is needed to show the lost line end: "Format" must start
  // right after the last x.
  stations[0].format = "News";
  ListingChoices choices;
  choices.condensed = true;
  const std::string text = TextListing(Of(stations, 1), choices, Ann());
  // "    Station Slogans = " is 22 characters: 233 of the 250 fit into 255.
  EXPECT_NE(text.find("    Callsign        = CBC\r\n    Station Slogans = " +
                      std::string(233, 'x') + "    Format          = News\r\n"),
            std::string::npos);
}

// An empty selection gives an empty string, without even a header. The first case has a total of
// 10, so it is the number selected that decides, not the total.
TEST(TextListingTest, NothingSelectedGivesNoContent) {
  const ListingChoices choices;
  EXPECT_EQ(TextListing(Of(std::vector<StationRec>{}, 10), choices, Ann()), "");
  EXPECT_EQ(TextListing(Of(std::vector<ReceptionReportRec>{}, 0), choices, Ann()), "");
  EXPECT_EQ(TextListing(Of(std::vector<LocationRec>{}, 0), choices, Ann()), "");
  EXPECT_EQ(TextListing(Of(std::vector<RadioBandRec>{}, 0), choices, Ann()), "");
}

// Covers the header lines for date bounds and, with one filled and one nearly empty report, which
// lines each form keeps.
TEST(TextListingTest, ReceptionReportsWithBoundsFullAndCondensed) {
  std::vector<ReceptionReportRec> reports(2);
  reports[0].receptionId = 8;
  reports[0].posted = true;
  reports[0].date = "2024-03-12@23:59";
  reports[0].stationId = 3;
  reports[0].station = "0000000001010000-CFRB";
  reports[0].signalQuality = "SINPO 44444";
  reports[0].activityReport = "Talk about \"Leafs\"";
  reports[0].distance = 120;
  reports[0].locId = 2;
  reports[0].location = "Home";
  reports[0].equipSetId = 1;
  reports[0].equipSet = "Portable";
  reports[1].receptionId = 7;
  reports[1].date = "2024-03-10@00:00";
  // Only the identifier is known, with no station label. The line "(#99)" survives condensing,
  // because a link with a nonzero identifier counts as a value even when its name is empty.
  reports[1].stationId = 99;
  ListingChoices choices;
  // The choices only word the header here; they do not select. The second report has no location,
  // yet it is listed under "for Location: Home (#2)".
  choices.locationEntry = "Home (#2)";
  choices.startBound = "2024-03-09@23:59";
  choices.endBound = "2024-03-13@00:00";
  const std::string first =
      "  Reception Report ID = 8\r\n"
      "    Posted          = Yes\r\n"
      "    Date            = 2024-03-12@23:59\r\n"
      "    Station         = 0000000001010000-CFRB (#3)\r\n"
      "    SignalQuality   = SINPO 44444\r\n"
      "    Activity Report = Talk about &quo;Leafs&quo;\r\n"
      "    Distance        = 120\r\n"
      "    Location        = Home (#2)\r\n"
      "    EquipSet        = Portable (#1)\r\n"
      "\r\n";
  // Stops after the station line, where the two forms part: the full listing goes on with empty
  // and zero fields, the condensed one goes straight to the closing blank line.
  const std::string second =
      "  Reception Report ID = 7\r\n"
      "    Posted          = No\r\n"
      "    Date            = 2024-03-10@00:00\r\n"
      "    Station         =  (#99)\r\n";
  EXPECT_EQ(TextListing(Of(reports, 5), choices, Ann()),
            "# Reception Reports listing for Operator Ann Baker\r\n"
            "\r\n"
            "# for Location: Home (#2)\r\n"
            "# for All Equipment Sets\r\n"
            "# for All Radio Bands\r\n"
            "# All Dates+Times must be greater than 2024-03-09@23:59\r\n"
            "# All Dates+Times must be less than 2024-03-13@00:00\r\n"
            "#  Found 5 Reception Reports total.\r\n"
            "#  Found 2 matching Reception Reports:\r\n"
            "\r\n" +
                first + second +
                "    SignalQuality   = \r\n"
                "    Activity Report = \r\n"
                "    Distance        = 0\r\n"
                "    Location        =  (#0)\r\n"
                "    EquipSet        =  (#0)\r\n"
                "\r\n");

  // Only an end bound, no filter, condensed.
  choices.condensed = true;
  // An empty entry means no filter, so the header goes back to "for All Locations".
  choices.locationEntry.clear();
  // A lone dash counts as no bound: the "greater than" line disappears, while the "less than" line
  // stays.
  choices.startBound = "-";
  EXPECT_EQ(TextListing(Of(reports, 5), choices, Ann()),
            "# Reception Reports listing for Operator Ann Baker\r\n"
            "\r\n"
            "# for All Locations\r\n"
            "# for All Equipment Sets\r\n"
            "# for All Radio Bands\r\n"
            "# All Dates+Times must be less than 2024-03-13@00:00\r\n"
            "#  Found 5 Reception Reports total.\r\n"
            "#  Found 2 matching Reception Reports:\r\n"
            "\r\n" +
                first + second + "\r\n");
}

// Log entries print a link as two lines, identifier and name, where reports join them as "Home
// (#2)". The posted flag is set below but has no line in either form.
TEST(TextListingTest, LogEntriesFullAndCondensed) {
  std::vector<LogEntryRec> entries(1);
  entries[0].logId = 31;
  entries[0].dateTime = "2024-03-05@21:30";
  // Three decimals must come through unrounded: the expected text is 1.005.
  entries[0].freq = 1.005;
  entries[0].freqType = 3;
  entries[0].callSign = "WLW";
  entries[0].observations = "Fading in and out";
  entries[0].locId = 2;
  entries[0].location = "Home";
  entries[0].posted = true;
  ListingChoices choices;
  choices.bandEntry = "MW (#1)";
  const std::string head =
      "# Log Entries listing for Operator Ann Baker\r\n"
      "\r\n"
      "# for All Locations\r\n"
      "# for All Equipment Sets\r\n"
      "# for Radio Band: MW (#1)\r\n"
      "#  Found 1 Log Entries total.\r\n"
      "#  Found 1 matching Log Entries:\r\n"
      "\r\n"
      "  Log Entry #31\r\n"
      "    Date and Time    = 2024-03-05@21:30\r\n"
      "    Frequency        = 1.005\r\n"
      "    Frequency Type   = MHz\r\n"
      "    Callsign         = WLW\r\n";
  EXPECT_EQ(TextListing(Of(entries, 1), choices, Ann()),
            head +
                "    City             = \r\n"
                "    Observations     = Fading in and out\r\n"
                "    LocId            = 2\r\n"
                "    Location         = Home\r\n"
                "    Equipment Set ID = 0\r\n"
                "    Equipment Set    = \r\n"
                "    Flag             = \r\n"
                "\r\n");
  choices.condensed = true;
  // Without an equipment set, both of its lines go, the zero identifier as well as the empty name.
  // The location keeps both, since its identifier is 2.
  EXPECT_EQ(TextListing(Of(entries, 1), choices, Ann()),
            head +
                "    Observations     = Fading in and out\r\n"
                "    LocId            = 2\r\n"
                "    Location         = Home\r\n"
                "\r\n");
}

// All-zero coordinates are printed for a location, whereas a station leaves out cleared ones.
// Anyone sharing code between the two kinds has to keep this difference.
TEST(TextListingTest, LocationKeepsClearedCoordinatesEvenCondensed) {
  std::vector<LocationRec> locations(1);
  locations[0].locId = 3;
  locations[0].name = "Smith's Farm";
  locations[0].latitude = "000N0000.0000";
  locations[0].longitude = "000W0000.0000";
  locations[0].city = "Guelph";
  ListingChoices choices;
  choices.condensed = true;
  choices.locationEntry = "Home (#2)";  // the reference listings have no filter lines
  // Only the total is given, with no matching count, and the first block follows it without a
  // blank line.
  EXPECT_EQ(TextListing(Of(locations, 2), choices, Ann()),
            "# Locations listing for Operator Ann Baker\r\n"
            "\r\n"
            "#  Found 2 Locations total.\r\n"
            "  Location #3\r\n"
            "    Name               = Smith&apo;s Farm\r\n"
            "    GPS Latitude       = 000N0000.0000\r\n"
            "    GPS Longitude      = 000W0000.0000\r\n"
            "    City               = Guelph\r\n"
            "\r\n");
}

// Equipment sets, equipment items, networks and radio bands in turn, each with its own header
// spacing and its own rule for empty fields. The choices are shared, so the bands are listed
// condensed first and in full last.
TEST(TextListingTest, ReferenceKinds) {
  ListingChoices choices;
  choices.condensed = true;
  std::vector<EquipSetRec> sets(1);
  sets[0].equipSetId = 2;
  sets[0].name = "Portable";
  sets[0].receiverId = 4;
  sets[0].receiver = "Tecsun PL-880";
  sets[0].filterId = 6;
  sets[0].filter = "Notch";
  // Links join name and identifier, as in "Tecsun PL-880 (#4)". The parts left unset are dropped,
  // and no blank line comes between the count and the first set.
  EXPECT_EQ(TextListing(Of(sets, 1), choices, Ann()),
            "# Equipment Sets listing for Operator Ann Baker\r\n"
            "\r\n"
            "#  Found 1 Equipment Sets total.\r\n"
            "  Equipment Set Id = 2\r\n"
            "    Name            = Portable\r\n"
            "    ReceiverName    = Tecsun PL-880 (#4)\r\n"
            "    Filter Name     = Notch (#6)\r\n"
            "\r\n");

  std::vector<EquipmentRec> items(1);
  items[0].equipId = 4;
  // Spaces at both ends are trimmed in the listing, but the quotes-free text inside is left alone.
  items[0].name = "  Tecsun PL-880 ";
  items[0].model = "PL-880";
  // Printed as the bare number 1, unlike frequency and power types, which are turned into unit
  // names.
  items[0].equipType = 1;
  EXPECT_EQ(TextListing(Of(items, 1), choices, Ann()),
            "# Equipment Items listing for Operator Ann Baker\r\n"
            "\r\n"
            "#  Found 1 Equipment Items total.\r\n"
            "\r\n"
            "  Equipment ID = 4\r\n"
            "    Name           = Tecsun PL-880\r\n"
            "    Model          = PL-880\r\n"
            "    Equipment Type = 1\r\n"
            "\r\n");

  std::vector<NetworkRec> networks(2);
  networks[0].netId = 4;
  networks[0].name = "Radio One";
  networks[0].abbreviation = "R1 ";
  networks[1].netId = 9;
  // Has no abbreviation, yet the expected text keeps an empty "Abbreviation" line although the
  // listing is condensed: networks do not drop it.
  networks[1].name = "O'Neil";
  EXPECT_EQ(TextListing(Of(networks, 2), choices, Ann()),
            "# Networks listing for Operator Ann Baker\r\n"
            "\r\n"
            "#  Found 2 Networks total.\r\n"
            "\r\n"
            "  Network ID = 4\r\n"
            "    Name         = Radio One\r\n"
            "    Abbreviation = R1\r\n"
            "\r\n"
            "  Network ID = 9\r\n"
            "    Name         = O&apo;Neil\r\n"
            "    Abbreviation = \r\n"
            "\r\n");

  std::vector<RadioBandRec> bands(1);
  bands[0].bandId = 1;
  bands[0].name = "MW";
  bands[0].comments = " AM ";
  // The surrounding spaces show that comments are trimmed as names are.
  bands[0].highFreqVal = 1710;
  bands[0].highFreqType = 2;
  // Shared by both forms. It ends before the frequency limits, the only lines that differ for this
  // band.
  const std::string bandHead =
      "# Radio Bands listing for Operator Ann Baker\r\n"
      "\r\n"
      "#  Found 1 Radio Bands total.\r\n"
      "\r\n"
      "    Radio Band ID  = 1\r\n"
      "    Name           = MW\r\n"
      "    Comments       = AM\r\n";
  // The low limit was left at 0 with no unit, so condensing drops both of its lines and keeps 1710
  // and kHz.
  EXPECT_EQ(TextListing(Of(bands, 1), choices, Ann()), bandHead +
                                                           "    High Freq Val  = 1710\r\n"
                                                           "    High Freq Type = kHz\r\n"
                                                           "\r\n");
  choices.condensed = false;
  // In full the unset low limit returns as 0 and "(None)", ahead of the high one.
  EXPECT_EQ(TextListing(Of(bands, 1), choices, Ann()), bandHead +
                                                           "    Low Freq Val   = 0\r\n"
                                                           "    Low Freq Type  = (None)\r\n"
                                                           "    High Freq Val  = 1710\r\n"
                                                           "    High Freq Type = kHz\r\n"
                                                           "\r\n");
}

}  // namespace
}  // namespace dk
