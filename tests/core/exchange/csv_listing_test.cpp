/*
 * Compares whole CSV listings, heading and line ends included, with the text expected for records
 * filled in by hand. Each test wraps its records with Select, which also takes the total held in
 * the store, and passes them to CsvListing with the choices and the operator. The choices only
 * word the heading here: records that would not meet the location or date named there are still
 * listed, because selecting happens before this call. Stations, reception reports and log entries
 * have filter lines and two counts in their headings, while the five reference kinds have the
 * total alone.
 */
#include "exchange/csv_listing.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "listing_test_records.h"

namespace dk {
namespace {

using test::BareStation;
using test::FullStation;
using test::Operator;
using test::Select;

// The station columns, split over two comment lines. Unlike the other kinds, stations have no
// blank line before or after them. Names in quotes mark the columns whose values are quoted too.
const char kStationFieldLines[] =
    "# stationId,active,frequency,frequencyType,'callSign','name','slogans','format',netId,"
    "'network',daytimePower,daytimePowerType,nighttimePower,nighttimePowerType,'address1',"
    "'address2','city'\r\n"
    "# 'provState','postalZip','country','telephone','fax','schedule',gpsLatitude,gpsLongitude,"
    "locations,eqipSets,firstHeard,lastReceived,defunctDate\r\n";

// One station has its fields filled and the other is left at its defaults, which shows how unset
// values print: '' for text, 0 for numbers and identifiers, (None) for a power unit, nodate for
// dates, and nothing at all between the commas for the location and set lists. Quotes inside a
// value become &apo; and &quo;, so a quote mark always ends the value, and a comma such as the one
// in 'Newstalk, 1010' can stay.
TEST(CsvListingTest, StationsListEveryValueWhetherCondensedOrNot) {
  const StationRec full = FullStation();
  const StationRec bare = BareStation();
  ListingChoices choices;
  // The entry is copied into the heading as it stands in the list. A filter left empty gives a
  // "for All" line instead.
  choices.locationEntry = "Home (#3)";
  const std::string expected =
      std::string(
          "#Stations listing for Operator Ann Lee\r\n"
          "# for Location: Home (#3)\r\n"
          "# for All Equipment Sets\r\n"
          "# for All Radio Bands\r\n"
          "#  Found 10 stations total.\r\n"
          "#  Found 2 matching stations:\r\n") +
      kStationFieldLines +
      "12,1010,kHz,Yes,'CFRB','O&apo;Brien &quo;Classic&quo;','Newstalk, 1010','Talk',4,'R1',"
      "50,kW,2.5,kW,'2 St Clair Ave','','Toronto','ON','M4V 1L5','Canada','416-555-1010','',"
      "'24h',043N4150.0000,079W2326.0000,#3#7,#1,nodate,2024-03-05@21:30,nodate\r\n"
      "3,99.5,MHz,No,'','','','',0,'',0,(None),0,(None),'','','','','','','','','',"
      "000N0000.0000,000W0000.0000,,,nodate,nodate,nodate\r\n";
  // The 10 is the store's total, given separately from the two records listed, so the heading can
  // say 10 in total and 2 matching.
  const auto selected = Select({&full, &bare}, 10);
  EXPECT_EQ(CsvListing(selected, choices, Operator()), expected);
  // Condensing has no effect on this format, so the same text is expected again.
  choices.condensed = true;
  EXPECT_EQ(CsvListing(selected, choices, Operator()), expected);
}

// Covers the heading with a set, a band and both bounds chosen, and a report holding nothing but
// its identifier.
TEST(CsvListingTest, ReceptionReportsWithBothBoundsAndTheCountInAValue) {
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
  heard.activityReport = "Best of <@> tonight";
  heard.distance = 1200;
  heard.posted = true;
  // An unset report date prints as 0000-00-00@00:00, not as the nodate of a station. That date
  // lies before the start bound below, yet the report is listed: the bounds are printed and not
  // applied here.
  ReceptionReportRec blank;
  blank.receptionId = 6;
  ListingChoices choices;
  choices.equipSetEntry = "Portable (#2)";
  choices.bandEntry = "MW (#1)";
  choices.startBound = "2024-03-09@23:59";
  choices.endBound = "2024-03-13@00:00";
  // Every count mark is replaced by the number listed, one written by the operator included.
  EXPECT_EQ(CsvListing(Select({&heard, &blank}, 5), choices, Operator()),
            "# Reception Reports listing for Operator Ann Lee\r\n"
            "# for All Locations\r\n"
            "# for Equipment Set: Portable (#2)\r\n"
            "# for Radio Band: MW (#1)\r\n"
            "# All Dates+Times must be greater than 2024-03-09@23:59\r\n"
            "# All Dates+Times must be less than 2024-03-13@00:00\r\n"
            "#  Found 5 Reception Reports total.\r\n"
            "#  Found 2 matching Reception Reports:\r\n"
            "\r\n"
            "#  ReceptionId,LocId,'Location',EquipSetId,'EquipSet',stationId,'station',date,"
            "'SignalQuality','ActivityReport',Distance,Posted\r\n"
            "\r\n"
            "7,3,'Smith&apo;s Farm',2,'Portable',12,'1010-CFRB',2024-03-12@23:59,'SINPO 45444',"
            "'Best of 2 tonight',1200,Yes\r\n"
            "6,0,'',0,'',0,'',0000-00-00@00:00,'','',0,No\r\n");
}

// With the end bound empty, the heading has the "greater than" line and no "less than" line.
TEST(CsvListingTest, LogEntriesWithOnlyAStartBound) {
  LogEntryRec e;
  e.logId = 9;
  e.dateTime = "2024-03-10@00:00";
  e.freq = 6.07;
  // Type 3 prints as MHz, and the value stays in that unit: 6.07, not 6070 kHz.
  e.freqType = 3;
  e.callSign = "R. Mi Amigo";
  e.city = "Washington, DC";
  e.observations = "He said \"hi\"";
  e.equipSetId = 1;
  e.equipSet = "Kiwi";
  e.flag = "*";
  ListingChoices choices;
  choices.startBound = "2024-03-09@23:59";
  EXPECT_EQ(CsvListing(Select({&e}, 1), choices, Operator()),
            "# Logs listing for Operator Ann Lee\r\n"
            "# for All Locations\r\n"
            "# for All Equipment Sets\r\n"
            "# for All Radio Bands\r\n"
            "# All Dates+Times must be greater than 2024-03-09@23:59\r\n"
            "#  Found 1 Log Entries total.\r\n"
            "#  Found 1 matching Log Entries:\r\n"
            "\r\n"
            "#  LogId,DateTime,FreqVal,FreqType,'Callsign','City','Observations',LocId,"
            "'Location',EquipSetId,'EquipSet','Flag',Posted\r\n"
            "\r\n"
            "9,2024-03-10@00:00,6.07,MHz,'R. Mi Amigo','Washington, DC','He said &quo;hi&quo;',"
            "0,'',1,'Kiwi','*',No\r\n");
}

// The five reference kinds know no filters, so their headings go straight from the operator to one
// count line, with neither "for All" lines nor a matching count.
TEST(CsvListingTest, ReferenceKinds) {
  LocationRec farm;
  farm.locId = 5;
  farm.name = "Smith's Farm";
  farm.latitude = "000N0000.0000";
  farm.longitude = "000W0000.0000";
  farm.address1 = "RR 2";
  farm.city = "Washington, DC";
  farm.country = "USA";
  EquipSetRec portable;
  portable.equipSetId = 2;
  portable.name = "Portable";
  // Each part of a set prints as a name followed by its identifier. The parts not filled in here
  // appear as '',0 so that the later columns keep their places.
  portable.receiver = "Tecsun PL-880";
  portable.receiverId = 11;
  portable.antenna = "Loop";
  portable.antennaId = 12;
  portable.other = "Bob's tuner";
  portable.otherId = 19;
  EquipmentRec radio;
  radio.equipId = 11;
  // Blanks around the name, make and model are trimmed in the listing, while those inside, as in
  // "Tecsun PL-880", stay.
  radio.name = " Tecsun PL-880 ";
  radio.make = "  Tecsun";
  radio.model = "PL-880 ";
  radio.equipType = 1;
  EquipmentRec loop;  // no type chosen yet
  // The type left at its default is listed as 255, not as 0 or an empty value.
  loop.equipId = 12;
  loop.name = "Loop";
  NetworkRec net;
  net.netId = 4;
  net.name = "  Radio One ";
  net.abbreviation = "R1";
  RadioBandRec mw;
  mw.bandId = 1;
  mw.name = "MW";
  mw.comments = "Medium wave";
  // The edges use different units on purpose: each prints with its own value and unit, 530,kHz and
  // 1.7,MHz. The listing does not need the edges in hertz, which are not set here.
  mw.lowFreqVal = 530;
  mw.lowFreqType = 2;
  mw.highFreqVal = 1.7;
  mw.highFreqType = 3;
  ListingChoices choices;
  choices.condensed = true;  // no effect on a CSV listing
  const OperatorRec op = Operator();
  // The listings are made while the table is filled, because each row selects a different record
  // type; once they are strings, one loop can compare them all.
  const struct {
    std::string got;
    const char* want;
  } cases[] = {
      {CsvListing(Select({&farm}, 3), choices, op),
       "# Locations listing for Operator Ann Lee\r\n"
       "#  Found 3 Locations total.\r\n"
       "\r\n"
       "# LocId,'Name',Latitude,Longitude,'Address1','Address2','City','ProvState','PostalZip',"
       "'Country'\r\n"
       "\r\n"
       "5,'Smith&apo;s Farm',000N0000.0000,000W0000.0000,'RR 2','','Washington, DC','','',"
       "'USA'\r\n"},
      {CsvListing(Select({&portable}, 1), choices, op),
       "# Equipment Sets listing for Operator Ann Lee\r\n"
       "#  Found 1 Equipment Sets total.\r\n"
       "\r\n"
       "# EquipSetId,'Name','Receiver',ReceiverId,'Antenna',AntennaId,'Preamp',PreampId,"
       "'Recorder',RecorderId, ...\r\n"
       "# ...'Headphones',HeadphonesId,'RfAmp',RfAmpId,'Filter',FilterId,'Other',OtherId\r\n"
       "\r\n"
       "2,'Portable','Tecsun PL-880',11,'Loop',12,'',0,'',0,'',0,'',0,'',0,'Bob&apo;s tuner',"
       "19\r\n"},
      {CsvListing(Select({&radio, &loop}, 2), choices, op),
       "# Equipment Items listing for Operator Ann Lee\r\n"
       "#  Found 2 Equipment Items total.\r\n"
       "\r\n"
       "# EquipId,'name',operatorId,'make','model',equipType\r\n"
       "\r\n"
       "11,'Tecsun PL-880','Tecsun','PL-880',1\r\n"
       "12,'Loop','','',255\r\n"},
      {CsvListing(Select({&net}, 1), choices, op),
       "# Networks listing for Operator Ann Lee\r\n"
       "#  Found 1 Networks total.\r\n"
       "\r\n"
       "# NetId,'Name','Abbreviation'\r\n"
       "\r\n"
       "4,'Radio One','R1'\r\n"},
      {CsvListing(Select({&mw}, 1), choices, op),
       "# Radio Bands listing for Operator Ann Lee\r\n"
       "#  Found 1 Radio Bands total.\r\n"
       "\r\n"
       "# BandId,'Name','Comments',LowFreqVal,LowFreqType,HighFreqVal,HighFreqType\r\n"
       "\r\n"
       "1,'MW','Medium wave',530,kHz,1.7,MHz\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// An empty selection gives an empty string without even a heading. The Data Center screen relies
// on this to tell that there is nothing to save.
TEST(CsvListingTest, NothingListedGivesNoContent) {
  const ListingChoices choices;
  const OperatorRec op = Operator();
  // Records in the store but none matching: still nothing, unlike the XML listing.
  EXPECT_EQ(CsvListing(Selected<StationRec>{{}, 4}, choices, op), "");
  EXPECT_EQ(CsvListing(Selected<ReceptionReportRec>{{}, 4}, choices, op), "");
  EXPECT_EQ(CsvListing(Selected<LogEntryRec>{{}, 4}, choices, op), "");
  // The reference kinds are tried with a total of zero as well, the state of an empty store.
  EXPECT_EQ(CsvListing(Selected<LocationRec>{}, choices, op), "");
  EXPECT_EQ(CsvListing(Selected<EquipSetRec>{}, choices, op), "");
  EXPECT_EQ(CsvListing(Selected<EquipmentRec>{}, choices, op), "");
  EXPECT_EQ(CsvListing(Selected<NetworkRec>{}, choices, op), "");
  EXPECT_EQ(CsvListing(Selected<RadioBandRec>{}, choices, op), "");
}

}  // namespace
}  // namespace dk
