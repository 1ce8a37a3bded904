// A sheet goes through a real spreadsheet and comes back: every kind of a small folder written as
// a sheet, opened by Gnumeric's ssconvert and saved as an .xlsx workbook, saved again from the
// workbook as CSV, and imported into an empty folder. Every record comes back with the same
// fields, although the spreadsheet writes its own dates ("2024/03/05 21:30:00"), reads a label
// without call sign as a number ("-1430000"), drops the byte-order mark and ends lines in LF.
// ssconvert comes with Debian's gnumeric package (scripts/install-deps.sh installs it).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <type_traits>

#include "exchange/export_command.h"
#include "exchange/import_command.h"
#include "exchange/sheet_columns.h"
#include "foundation/value_forms.h"
#include "storage/store_kinds.h"
#include "store_fixture.h"

namespace dk {
namespace {

// The kinds in the order their links need them, with the export command's names.
const char* const kKinds[] = {"locations", "networks",          "equipment",  "equipment-sets",
                              "stations",  "reception-reports", "log-entries"};

struct ShellRun {
  bool ok = false;
  std::string output;  // standard output and error together
};

ShellRun RunShell(const std::string& command) {
  ShellRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  run.ok = pclose(pipe) == 0;
  return run;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The record's fields that differ from the other's, by their sheet column names.
template <class Rec>
std::string DifferentFields(const Rec& a, const Rec& b) {
  std::string out;
  for (const SheetColumn<Rec>& c : SheetColumnsOf<Rec>()) {
    std::string x, y;
    if (c.integer) x = std::to_string(a.*c.integer), y = std::to_string(b.*c.integer);
    if (c.real) x = std::to_string(a.*c.real), y = std::to_string(b.*c.real);
    if (c.code) x = std::to_string(a.*c.code), y = std::to_string(b.*c.code);
    if (c.flag) x = std::to_string(a.*c.flag), y = std::to_string(b.*c.flag);
    if (c.text) x = a.*c.text, y = b.*c.text;
    if (x != y) out += std::string(" ") + c.name + ": \"" + x + "\" became \"" + y + "\";";
  }
  return out;
}

class SheetSpreadsheetTest : public test::StoreFixture {
 protected:
  // A small folder of every kind, with what spreadsheets find awkward: texts with commas, quotes
  // and spaces at their ends, accents, dates and stamps (one on the last minute of a year),
  // decimal frequencies and powers, positions with many decimals, two stations without call
  // signs on one frequency (so that only the stationId tells their reports apart), an inactive
  // station, a cross-post's label, a log entry without a date.
  void Generate() {
    Location(1, "Home", "045N1230.0000", "075W4200.0000", "12 Main St.", "Apt \"B\"",
             "Montr\xE9"
             "al",
             "QC", "H2X 1Y4", "Canada");
    Location(4, "O'Brien's \"Shack\", North", "051N5349.1234", "008W2831.0000", "", "",
             "Cork, West", "", "", "Ireland");
    Location(9, "Hill Camp", "012S0030.5000", "130E0000.0000", "", "c/o 'Ranger'", "", "QLD", "",
             "");
    Location(10, "Car", std::string(kUnsetLatitude), std::string(kUnsetLongitude), "", "", "", "",
             "", "");
    Network(7, "Radio Net", "RN");
    Network(8, "O'Connell \"Public\", Radio", "OC'P");
    Equipment(3, "R-75 \"Pro\"", "Icom", "IC-R75", 8);
    Equipment(5, "Loop, 1 m", "Home-made", "", 0);
    Equipment(6, "Spare", "", "", 255);
    EquipSetRec desk;
    desk.equipSetId = 2;
    desk.name = "Desk, \"main\"";
    desk.receiverId = 3;
    desk.receiver = "R-75 \"Pro\"";
    desk.antennaId = 5;
    desk.antenna = "Loop, 1 m";
    ASSERT_GT(db().Save(Instance::kMain, desk), 0);
    EquipSetRec bare;
    bare.equipSetId = 5;
    bare.name = "Bare";
    ASSERT_GT(db().Save(Instance::kMain, bare), 0);

    StationRec cfrb = Station(21, 1010, 2, "CFRB", "Newstalk 1010, \"Toronto's\"", 50, 3);
    cfrb.network = "RN";
    cfrb.netId = 7;
    cfrb.slogans = "  The Voice of Toronto ";
    cfrb.format = "News/Talk";
    cfrb.address1 = "2 St. Clair Ave., W";
    cfrb.city = "Toronto";
    cfrb.provState = "ON";
    cfrb.postalZip = "M4T 2R1";
    cfrb.country = "Canada";
    cfrb.telephone = "416-872-1010";
    cfrb.schedule = "24h";
    cfrb.latitude = "043N3900.0000";
    cfrb.longitude = "079W2300.0000";
    cfrb.firstHeard = "2024-03-01";
    cfrb.lastReceived = "2024-03-06";
    Store(cfrb);
    StationRec hits = Station(22, 99.5, 3, "WXYZ-FM", "Hits (#1) FM", 0.5, 3);
    hits.network = "OC'P";
    hits.netId = 8;
    hits.active = false;
    hits.defunctDate = "2023-12-31";
    hits.city = "Buffalo, NY";
    Store(hits);
    StationRec educacion = Station(23, 1430, 2, "", "Radio Educaci\xF3n", 10, 3);
    educacion.country = "Uruguay";
    educacion.latitude = "034S5404.0000";
    educacion.longitude = "056W0952.2000";
    Store(educacion);
    StationRec twin = Station(24, 1430, 2, "", "Twin", 0, 0);
    Store(twin);

    Report(3, 21, "0000000001010000-CFRB", 1, 2, "2024-03-05@21:30", "Good, \"S9\"",
           "News at 10, O'Neil", 512, true);
    Report(6, 22, "0000000000099500-WXYZ-FM", 4, 0, "2023-11-02@23:59", "Fair (#2)",
           "Top 40; it's \"hot\"", 0, true);
    Report(8, 24, "0000000001430000-", 9, 5, "2024-01-10@05:00", "Weak", "", 5380, false);
    Report(9, 23, "0000000001430000-", 1, 0, "2024-02-29@00:01", "SINPO 45444", "", 0, false);
    // As a cross-posted log entry labels its report: the frequency in the station's own unit.
    Report(11, 21, "1010-CFRB", 1, 2, "2024-03-06@22:00", "Fair", "", 0, false);

    Entry(1, "2024-03-05@21:30", 1010, 2, "CFRB", "Toronto, ON", "Talk, \"Jim's\" show", 1, 2, "X",
          true);
    Entry(2, "2024-02-29@00:01", 99.5, 3, "WXYZ-FM", "", "", 0, 0, "", false);
    Entry(5, std::string(kZeroStamp), 0, 0, "", "", "", 4, 0, "", false);
    Entry(9, "2024-12-31@23:59", 15770, 2, "WRMI", "Okeechobee", "(#9) relay", 9, 5, "?", true);
  }

  void Location(int32_t id, std::string name, std::string lat, std::string lon, std::string a1,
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
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
  }
  void Network(int32_t id, std::string name, std::string abbreviation) {
    NetworkRec r;
    r.netId = id;
    r.name = std::move(name);
    r.abbreviation = std::move(abbreviation);
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
  }
  void Equipment(int32_t id, std::string name, std::string make, std::string model, uint8_t type) {
    EquipmentRec r;
    r.equipId = id;
    r.name = std::move(name);
    r.make = std::move(make);
    r.model = std::move(model);
    r.equipType = type;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
  }
  static StationRec Station(int32_t id, double frequency, uint8_t unit, std::string call,
                            std::string name, double power, uint8_t powerUnit) {
    StationRec s;
    s.stationId = id;
    s.frequency = frequency;
    s.frequencyType = unit;
    s.frequencyHz = ToBaseUnits(frequency, unit);
    s.callSign = std::move(call);
    s.name = std::move(name);
    s.daytimePower = s.nighttimePower = power;
    s.daytimePowerType = s.nighttimePowerType = powerUnit;
    s.daytimePowerMw = s.nighttimePowerMw = ToBaseUnits(power, powerUnit);
    s.network = "(None)";  // what the screens store for a station without a network
    return s;
  }
  void Store(StationRec& s) { EXPECT_GT(db().Save(Instance::kMain, s), 0); }
  void Report(int32_t id, int32_t stationId, std::string label, int32_t locId, int32_t setId,
              std::string date, std::string quality, std::string activity, int32_t distance,
              bool posted) {
    ReceptionReportRec r;
    r.receptionId = id;
    r.stationId = stationId;
    r.station = std::move(label);
    r.locId = locId;
    r.location = locId ? Stored<LocationRec>(locId).name : "(None)";
    r.equipSetId = setId;
    r.equipSet = setId ? Stored<EquipSetRec>(setId).name : "(None)";
    r.date = std::move(date);
    r.signalQuality = std::move(quality);
    r.activityReport = std::move(activity);
    r.distance = distance;
    r.posted = posted;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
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

  // What may differ after the trip: the store's own bookkeeping, a report's distance and the
  // lists a station rebuilds from its reports.
  template <class Rec>
  static Rec Comparable(Rec rec) {
    rec.recNo = 0;
    rec.oldId = 0;
    if constexpr (std::is_same_v<Rec, ReceptionReportRec>) rec.distance = 0;
    if constexpr (std::is_same_v<Rec, StationRec>) rec.locations = rec.equipSets = "";
    return rec;
  }

  // Every record of the kind in from is in to under its identifier, with the same fields.
  template <class Rec>
  static void ExpectSameRecords(Context& from, Context& to, const char* kind) {
    auto& original = from.Stores().Of<Rec>();
    auto& imported = to.Stores().Of<Rec>();
    EXPECT_EQ(imported.RecordCount(), original.RecordCount()) << kind;
    for (int32_t n = 1; n <= original.SlotsUsed(); ++n) {
      const Rec& rec = original.At(n);
      const int32_t id = StoreKind<Rec>::Id(rec);
      if (id <= 0) continue;
      const int found = imported.Find(id);
      if (found <= 0) {
        ADD_FAILURE() << kind << " " << id << " did not come back";
        continue;
      }
      const Rec& back = imported.At(found);
      EXPECT_TRUE(Comparable(rec) == Comparable(back))
          << kind << " " << id << " came back changed:" << DifferentFields(rec, back);
    }
  }
};

TEST_F(SheetSpreadsheetTest, EveryKindComesBackThroughGnumeric) {
  ASSERT_EQ(std::system("command -v ssconvert >/dev/null 2>&1"), 0)
      << "ssconvert (Debian's gnumeric package) is not installed: run scripts/install-deps.sh";
  Generate();
  test::TempDir other;
  Context empty(other.Path(),
                std::make_unique<FixedClock>(LocalDateTime{2026, 12, 15, 10, 0, 0, 0}));
  ASSERT_TRUE(Startup(empty).ok);
  std::string reportsBack;
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    const std::string name = kind;
    std::ostringstream out, err;
    ASSERT_EQ(RunExportCommand(*ctx, {name, "sheet", "-o", name + ".csv"}, out, err), 0)
        << err.str();
    const auto sheet = dir.Path() / (name + ".csv");
    const auto workbook = dir.Path() / (name + ".xlsx");
    const auto back = other.Path() / (name + "-back.csv");
    // The C locale: the dates as Gnumeric writes them without a locale of its own.
    const std::string ssconvert = "LC_ALL=C.UTF-8 ssconvert ";
    const ShellRun toXlsx =
        RunShell(ssconvert + "--import-type=Gnumeric_stf:stf_csvtab " +
                 "--export-type=Gnumeric_Excel:xlsx2 " + Quoted(sheet) + " " + Quoted(workbook));
    ASSERT_TRUE(toXlsx.ok) << toXlsx.output;
    const ShellRun toCsv = RunShell(ssconvert + "--export-type=Gnumeric_stf:stf_csv " +
                                    Quoted(workbook) + " " + Quoted(back));
    ASSERT_TRUE(toCsv.ok) << toCsv.output;
    const std::string bytes = test::ReadBytes(back);
    if (name == "reception-reports") reportsBack = bytes;
    std::ostringstream in, problems;
    EXPECT_EQ(RunImportCommand(empty, {name, back.string(), "--unique"}, in, problems), 0)
        << problems.str() << "\n"
        << bytes;
    EXPECT_EQ(in.str().find("broken link") == std::string::npos ||
                  in.str().find("; 0 broken links") != std::string::npos,
              true)
        << in.str();
  }
  // The spreadsheet did write its own forms: the trip proves that the import reads them.
  EXPECT_NE(reportsBack.find("2024/03/05 21:30:00"), std::string::npos) << reportsBack;
  EXPECT_NE(reportsBack.find(",-1430000,"), std::string::npos) << reportsBack;

  ExpectSameRecords<LocationRec>(*ctx, empty, "location");
  ExpectSameRecords<NetworkRec>(*ctx, empty, "network");
  ExpectSameRecords<EquipmentRec>(*ctx, empty, "equipment item");
  ExpectSameRecords<EquipSetRec>(*ctx, empty, "equipment set");
  ExpectSameRecords<StationRec>(*ctx, empty, "station");
  ExpectSameRecords<ReceptionReportRec>(*ctx, empty, "reception report");
  ExpectSameRecords<LogEntryRec>(*ctx, empty, "log entry");
  ShutDown(empty);
}

}  // namespace
}  // namespace dk
