// Listings come back whole: every importable kind exported in every format, full and condensed,
// imported into an empty data folder in category order (unique mode) and exported again gives
// the same bytes.

#include <gtest/gtest.h>

#include <sstream>

#include "exchange/export_command.h"
#include "exchange/import_command.h"
#include "foundation/value_forms.h"
#include "store_fixture.h"

namespace dk {
namespace {

// The kinds in the order their links need them, with the export command's names.
const char* const kKinds[] = {"locations", "networks",          "equipment",  "equipment-sets",
                              "stations",  "reception-reports", "log-entries"};

// One run of the round trip. The format is passed to the export command, while the extension goes
// into the file names, so "csv" and "sheet" can share ".csv".
struct Case {
  const char* format;
  const char* extension;
  bool condensed;
};

// GoogleTest finds this through the namespace of Case and prints a failing parameter as "csv
// condensed" instead of as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.format << (c.condensed ? " condensed" : " full");
}

class ImportRoundTripTest : public test::StoreFixture, public ::testing::WithParamInterface<Case> {
 protected:
  // A data set whose texts hold what listings find awkward: apostrophes, double quotes, commas,
  // "(#" inside names, empty fields, every unit, inactive stations, stations without reports.
  void Generate() {
    // Records are made in the order of their links, because Report() and Entry() look up the names
    // of locations and sets that must already be stored. The identifiers leave gaps (1, 4, 9), so
    // an import that numbered records by row would turn 4 into 2.
    const int32_t home = Location(1, "Home", "045N1230.0000", "075W4200.0000", "12 Main St.",
                                  "Apt \"B\"", "Ottawa", "ON", "K1A 0B1", "Canada");
    const int32_t shack = Location(4, "O'Brien's \"Shack\", North", "000N0000.0000",
                                   "000W0000.0000", "", "", "Cork, West", "", "", "Ireland");
    const int32_t hill = Location(9, "Hill (#3) Camp", "012S0030.5000", "130E0000.0000", "",
                                  "c/o 'Ranger'", "", "QLD", "", "");
    Network(7, "Radio Net (#7)", "RN");
    Network(8, "O'Connell \"Public\", Radio", "OC'P");
    Network(12, "", "EMPTY");
    const int32_t rx = Equipment(3, "R-75 \"Pro\"", "Icom", "IC-R75", 8);
    const int32_t loop = Equipment(5, "Loop, 1 m", "Home-made", "", 0);
    const int32_t tape = Equipment(6, "O'Tape", "", "Walk'n, 2", 10);
    // 255 is the largest value the one-byte type can hold.
    Equipment(11, "Spare", "", "", 255);
    const int32_t desk =
        Set(2, "Desk, \"main\"", {{rx, "R-75 \"Pro\""}, {loop, "Loop, 1 m"}}, {tape, "O'Tape"});
    // A set without a receiver, antenna or recorder, so that links of 0 with empty names make the
    // trip too.
    const int32_t bare = Set(5, "Bare", {}, {0, ""});

    StationRec cfrb = Station(21, 1010, 2, "CFRB", "Newstalk 1010, \"Toronto's\"", 50, 3, 50, 3);
    // The station holds the network's abbreviation, not its name, together with the identifier of
    // the same network.
    cfrb.network = "RN";
    cfrb.netId = 7;
    cfrb.slogans = "The Voice of Toronto";
    cfrb.format = "News/Talk";
    cfrb.city = "Toronto";
    cfrb.provState = "ON";
    cfrb.country = "Canada";
    cfrb.address1 = "2 St. Clair Ave., W";
    cfrb.telephone = "416-872-1010";
    cfrb.schedule = "24h";
    cfrb.latitude = "043N3900.0000";
    cfrb.longitude = "079W2300.0000";
    cfrb.firstHeard = "2024-03-01";
    cfrb.lastReceived = "2024-03-05";
    Store(cfrb);
    StationRec hits = Station(22, 99.5, 3, "WXYZ-FM", "Hits (#1) FM", 0.5, 2, 0, 0);
    hits.network = "OC'P";
    hits.netId = 8;
    hits.active = false;
    hits.defunctDate = "2023-12-31";
    hits.slogans = "All the 'hits', all the \"time\"";
    hits.city = "Buffalo, NY";
    Store(hits);
    // Neither a call sign nor a name, and no report below refers to it, so its lists stay empty.
    StationRec bare1 = Station(23, 6005, 2, "", "", 0, 0, 0, 0);
    Store(bare1);
    StationRec bbc = Station(30, 198, 2, "BBC R4", "BBC Radio 4 (LW)", 500, 3, 500, 3);
    bbc.country = "United Kingdom";
    Store(bbc);

    Report(3, cfrb, home, desk, "2024-03-05@21:30", "Good, \"S9\"", "News at 10, O'Neil", 512,
           true);
    Report(4, cfrb, home, desk, "2024-03-01@06:15", "", "", 0, false);
    Report(6, hits, shack, 0, "2023-11-02@23:59", "Fair (#2)", "Top 40; it's \"hot\"", 0, true);
    Report(8, bbc, hill, bare, "2024-01-10@05:00", "Weak", "", 5380, false);
    // As a cross-posted log entry labels its report: the frequency in the station's own unit.
    Report(11, cfrb, home, desk, "2024-03-06@22:00", "Fair", "", 0, false, "1010-CFRB");

    Entry(1, "2024-03-05@21:30", 1010, 2, "CFRB", "Toronto, ON", "Talk, \"Jim's\" show", home, desk,
          "X", true);
    Entry(2, "2024-02-29@00:01", 99.5, 3, "WXYZ-FM", "", "", 0, 0, "", false);
    // An entry with no time, frequency or call sign, linked to nothing but a location: empty and
    // zero values have to survive as such.
    Entry(5, "", 0, 0, "", "", "", shack, 0, "", false);
    Entry(9, "2024-01-01@12:00", 15770, 2, "WRMI", "Okeechobee", "(#9) relay", hill, bare, "?",
          true);
  }

  int32_t Location(int32_t id, std::string name, std::string lat, std::string lon, std::string a1,
                   std::string a2, std::string city, std::string prov, std::string zip,
                   std::string country) {
    LocationRec r;
    r.locId = id;
    r.name = std::move(name);
    r.latitude = std::move(lat);
    r.longitude = std::move(lon);
    r.address1 = std::move(a1);
    r.address2 = std::move(a2);
    r.city = std::move(city);
    r.provState = std::move(prov);
    r.postalZip = std::move(zip);
    r.country = std::move(country);
    // EXPECT_GT rather than ASSERT_GT, because the ASSERT macros return without a value and cannot
    // be used in a function that returns one.
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.locId;
  }
  void Network(int32_t id, std::string name, std::string abbreviation) {
    NetworkRec r;
    r.netId = id;
    r.name = std::move(name);
    r.abbreviation = std::move(abbreviation);
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
  }
  int32_t Equipment(int32_t id, std::string name, std::string make, std::string model,
                    uint8_t type) {
    EquipmentRec r;
    r.equipId = id;
    r.name = std::move(name);
    r.make = std::move(make);
    r.model = std::move(model);
    r.equipType = type;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.equipId;
  }
  int32_t Set(int32_t id, std::string name,
              std::vector<std::pair<int32_t, std::string>> receiverAndAntenna,
              std::pair<int32_t, std::string> recorder) {
    EquipSetRec r;
    r.equipSetId = id;
    r.name = std::move(name);
    // The vector is either empty or holds the receiver and then the antenna; a single element
    // would be read past its end.
    if (!receiverAndAntenna.empty()) {
      std::tie(r.receiverId, r.receiver) = receiverAndAntenna[0];
      std::tie(r.antennaId, r.antenna) = receiverAndAntenna[1];
    }
    std::tie(r.recorderId, r.recorder) = recorder;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.equipSetId;
  }
  StationRec Station(int32_t id, double frequency, uint8_t unit, std::string call, std::string name,
                     double day, uint8_t dayUnit, double night, uint8_t nightUnit) {
    StationRec s;
    s.stationId = id;
    s.frequency = frequency;
    s.frequencyType = unit;
    // The base value is derived from the amount and its unit so that the two cannot disagree: 1010
    // in unit 2 gives 1010000. Powers go through the same function below.
    s.frequencyHz = ToBaseUnits(frequency, unit);
    s.callSign = std::move(call);
    s.name = std::move(name);
    s.daytimePower = day;
    s.daytimePowerType = dayUnit;
    s.daytimePowerMw = ToBaseUnits(day, dayUnit);
    s.nighttimePower = night;
    s.nighttimePowerType = nightUnit;
    s.nighttimePowerMw = ToBaseUnits(night, nightUnit);
    s.network = "(None)";  // what the screens store for a station without a network
    return s;
  }
  void Store(StationRec& s) { EXPECT_GT(db().Save(Instance::kMain, s), 0); }
  // The station is taken by reference and refreshed at the end, so the caller's copy matches the
  // stored record when the next report is made for it.
  void Report(int32_t id, StationRec& station, int32_t locId, int32_t setId, std::string date,
              std::string quality, std::string activity, int32_t distance, bool posted,
              std::string label = "") {
    ReceptionReportRec r;
    r.receptionId = id;
    r.stationId = station.stationId;
    // Without a label of its own the report gets the one StationLabel() builds; an empty label
    // therefore cannot be asked for.
    r.station = label.empty() ? StationLabel(station) : label;
    r.locId = locId;
    // 0 means no location and is stored as "(None)"; any other identifier must belong to a record
    // saved earlier.
    r.location = locId ? Stored<LocationRec>(locId).name : "(None)";
    r.equipSetId = setId;
    r.equipSet = setId ? Stored<EquipSetRec>(setId).name : "(None)";
    r.date = std::move(date);
    r.signalQuality = std::move(quality);
    r.activityReport = std::move(activity);
    r.distance = distance;
    r.posted = posted;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    // The station's lists as reports build them (one location and one set per station here, so
    // that their order cannot differ).
    StationRec stored = Stored<StationRec>(station.stationId);
    if (locId) stored.locations = ListWithId(stored.locations, locId);
    if (setId) stored.equipSets = ListWithId(stored.equipSets, setId);
    // Save() gives 0 here because the station is already stored; the checks above expect a
    // positive result for records that are new.
    EXPECT_EQ(db().Save(Instance::kMain, stored), 0);
    station = stored;
  }
  void Entry(int32_t id, std::string stamp, double freq, uint8_t unit, std::string call,
             std::string city, std::string observations, int32_t locId, int32_t setId,
             std::string flag, bool posted) {
    LogEntryRec e;
    e.logId = id;
    e.dateTime = std::move(stamp);
    e.freq = freq;
    e.freqType = unit;
    e.callSign = std::move(call);
    e.city = std::move(city);
    e.observations = std::move(observations);
    e.locId = locId;
    e.location = locId ? Stored<LocationRec>(locId).name : "(None)";
    e.equipSetId = setId;
    e.equipSet = setId ? Stored<EquipSetRec>(setId).name : "(None)";
    e.flag = std::move(flag);
    e.posted = posted;
    EXPECT_GT(db().Save(Instance::kMain, e), 0);
  }

  // The listing of kind as the export command writes it from ctx.
  static std::string Export(Context& context, const char* kind, const Case& c) {
    // The file name must stay at index 3, where it is read back below, so the optional switch goes
    // at the end.
    std::vector<std::string> args = {kind, c.format, "-o", std::string(kind) + c.extension};
    if (c.condensed) args.push_back("--condensed");
    std::ostringstream out, err;
    EXPECT_EQ(RunExportCommand(context, args, out, err), 0) << kind << ": " << err.str();
    return test::ReadBytes(context.WorkingDir() / args[3]);
  }
};

// The first listings are taken from the generated data, imported into a second, empty context and
// exported again from there. Comparing bytes covers both directions at once: something lost by the
// import or written differently by the export shows as a difference.
TEST_P(ImportRoundTripTest, ExportImportExportGivesTheSameBytes) {
  const Case c = GetParam();
  Generate();
  std::vector<std::string> first;
  for (const char* kind : kKinds) first.push_back(Export(*ctx, kind, c));

  test::TempDir other;
  // Declared after its folder, so it is destroyed before the folder is removed. The fixed clock
  // keeps the result independent of the day the test runs.
  Context empty(other.Path(),
                std::make_unique<FixedClock>(LocalDateTime{2026, 12, 15, 10, 0, 0, 0}));
  ASSERT_TRUE(Startup(empty).ok);
  for (size_t k = 0; k < std::size(kKinds); ++k) {
    // The "first-" prefix keeps the input apart from the name Export() gives the second listing,
    // such as "stations.csv".
    const auto file = other.Path() / (std::string("first-") + kKinds[k] + c.extension);
    test::WriteBytes(file, first[k]);
    std::ostringstream out, err;
    EXPECT_EQ(
        RunImportCommand(empty, {std::string(kKinds[k]), file.string(), std::string("--unique")},
                         out, err),
        0)
        << kKinds[k] << ": " << err.str();
    // Passes when the output does not speak of broken links or says there are 0; a summary with ";
    // 2 broken links" fails. Without this, a lost link would surface only later as a difference in
    // bytes.
    EXPECT_EQ(out.str().find("broken link") == std::string::npos ||
                  out.str().find("; 0 broken links") != std::string::npos,
              true)
        << kKinds[k] << ": " << out.str();
  }
  const auto counts = [](Context& context) {
    Database& d = context.Stores();
    return std::vector<int32_t>{d.Locations().RecordCount(), d.Networks().RecordCount(),
                                d.Equipment().RecordCount(), d.EquipSets().RecordCount(),
                                d.Stations().RecordCount(),  d.Reports().RecordCount(),
                                d.LogEntries().RecordCount()};
  };
  EXPECT_EQ(counts(empty), counts(*ctx));
  // Comparing the two contexts alone would also pass if both were empty. The literal counts, in
  // the order of kKinds, tie them to what Generate() makes: 3 locations, 3 networks, 4 pieces of
  // equipment, 2 sets, 4 stations, 5 reports and 4 entries.
  EXPECT_EQ(counts(empty), (std::vector<int32_t>{3, 3, 4, 2, 4, 5, 4}));
  // Exported only once all kinds are in, just as the first listings came from a complete data set;
  // first[k] lines up because both loops follow kKinds.
  for (size_t k = 0; k < std::size(kKinds); ++k) {
    const std::string again = Export(empty, kKinds[k], c);
    EXPECT_EQ(again, first[k]) << kKinds[k] << " (" << c.format
                               << (c.condensed ? ", condensed)" : ")");
  }
  ShutDown(empty);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, ImportRoundTripTest,
                         ::testing::Values(Case{"text", ".txt", false}, Case{"text", ".txt", true},
                                           Case{"csv", ".csv", false}, Case{"csv", ".csv", true},
                                           Case{"xml", ".xml", false}, Case{"xml", ".xml", true},
                                           Case{"sheet", ".csv", false}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // needs the names to be unique, hence "csvFull" and "csvCondensed"
                           // without the space that PrintTo() writes.
                           return std::string(info.param.format) +
                                  (info.param.condensed ? "Condensed" : "Full");
                         });

}  // namespace
}  // namespace dk
