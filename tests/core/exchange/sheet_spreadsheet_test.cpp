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

// The records are written with designated initializers that name only the fields each one sets;
// the others keep their defaults, as on a record a screen fills.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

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
    Save(LocationRec{.locId = 1,
                     .name = "Home",
                     .latitude = "045N1230.0000",
                     .longitude = "075W4200.0000",
                     .address1 = "12 Main St.",
                     .address2 = "Apt \"B\"",
                     .city = "Montr\xE9"
                             "al",
                     .provState = "QC",
                     .postalZip = "H2X 1Y4",
                     .country = "Canada"});
    Save(LocationRec{.locId = 4,
                     .name = "O'Brien's \"Shack\", North",
                     .latitude = "051N5349.1234",
                     .longitude = "008W2831.0000",
                     .city = "Cork, West",
                     .country = "Ireland"});
    Save(LocationRec{.locId = 9,
                     .name = "Hill Camp",
                     .latitude = "012S0030.5000",
                     .longitude = "130E0000.0000",
                     .address2 = "c/o 'Ranger'",
                     .provState = "QLD"});
    Save(LocationRec{.locId = 10,
                     .name = "Car",
                     .latitude = std::string(kUnsetLatitude),
                     .longitude = std::string(kUnsetLongitude)});
    Save(NetworkRec{.netId = 7, .name = "Radio Net", .abbreviation = "RN"});
    Save(NetworkRec{.netId = 8, .name = "O'Connell \"Public\", Radio", .abbreviation = "OC'P"});
    Save(EquipmentRec{
        .equipId = 3, .name = "R-75 \"Pro\"", .make = "Icom", .model = "IC-R75", .equipType = 8});
    Save(EquipmentRec{.equipId = 5, .name = "Loop, 1 m", .make = "Home-made", .equipType = 0});
    Save(EquipmentRec{.equipId = 6, .name = "Spare"});
    Save(EquipSetRec{.equipSetId = 2,
                     .name = "Desk, \"main\"",
                     .receiverId = 3,
                     .antennaId = 5,
                     .receiver = "R-75 \"Pro\"",
                     .antenna = "Loop, 1 m"});
    Save(EquipSetRec{.equipSetId = 5, .name = "Bare"});

    Save(Station({.stationId = 21,
                  .frequency = 1010,
                  .frequencyType = 2,
                  .callSign = "CFRB",
                  .name = "Newstalk 1010, \"Toronto's\"",
                  .firstHeard = "2024-03-01",
                  .format = "News/Talk",
                  .daytimePower = 50,
                  .daytimePowerType = 3,
                  .nighttimePower = 50,
                  .nighttimePowerType = 3,
                  .netId = 7,
                  .network = "RN",
                  .latitude = "043N3900.0000",
                  .longitude = "079W2300.0000",
                  .slogans = "  The Voice of Toronto ",
                  .address1 = "2 St. Clair Ave., W",
                  .city = "Toronto",
                  .provState = "ON",
                  .postalZip = "M4T 2R1",
                  .country = "Canada",
                  .schedule = "24h",
                  .telephone = "416-872-1010",
                  .lastReceived = "2024-03-06"}));
    Save(Station({.stationId = 22,
                  .active = false,
                  .frequency = 99.5,
                  .frequencyType = 3,
                  .callSign = "WXYZ-FM",
                  .name = "Hits (#1) FM",
                  .defunctDate = "2023-12-31",
                  .daytimePower = 0.5,
                  .daytimePowerType = 3,
                  .netId = 8,
                  .network = "OC'P",
                  .city = "Buffalo, NY"}));
    Save(Station({.stationId = 23,
                  .frequency = 1430,
                  .frequencyType = 2,
                  .name = "Radio Educaci\xF3n",
                  .daytimePower = 10,
                  .daytimePowerType = 3,
                  .latitude = "034S5404.0000",
                  .longitude = "056W0952.2000",
                  .country = "Uruguay"}));
    Save(Station({.stationId = 24, .frequency = 1430, .frequencyType = 2, .name = "Twin"}));

    Save(Report({.receptionId = 3,
                 .locId = 1,
                 .equipSetId = 2,
                 .stationId = 21,
                 .date = "2024-03-05@21:30",
                 .signalQuality = "Good, \"S9\"",
                 .activityReport = "News at 10, O'Neil",
                 .distance = 512,
                 .posted = true,
                 .station = "0000000001010000-CFRB"}));
    Save(Report({.receptionId = 6,
                 .locId = 4,
                 .stationId = 22,
                 .date = "2023-11-02@23:59",
                 .signalQuality = "Fair (#2)",
                 .activityReport = "Top 40; it's \"hot\"",
                 .posted = true,
                 .station = "0000000000099500-WXYZ-FM"}));
    Save(Report({.receptionId = 8,
                 .locId = 9,
                 .equipSetId = 5,
                 .stationId = 24,
                 .date = "2024-01-10@05:00",
                 .signalQuality = "Weak",
                 .distance = 5380,
                 .station = "0000000001430000-"}));
    Save(Report({.receptionId = 9,
                 .locId = 1,
                 .stationId = 23,
                 .date = "2024-02-29@00:01",
                 .signalQuality = "SINPO 45444",
                 .station = "0000000001430000-"}));
    // As a cross-posted log entry labels its report: the frequency in the station's own unit.
    Save(Report({.receptionId = 11,
                 .locId = 1,
                 .equipSetId = 2,
                 .stationId = 21,
                 .date = "2024-03-06@22:00",
                 .signalQuality = "Fair",
                 .station = "1010-CFRB"}));

    Save(Entry({.logId = 1,
                .locId = 1,
                .equipSetId = 2,
                .dateTime = "2024-03-05@21:30",
                .freq = 1010,
                .freqType = 2,
                .callSign = "CFRB",
                .city = "Toronto, ON",
                .observations = "Talk, \"Jim's\" show",
                .flag = "X",
                .posted = true}));
    Save(Entry({.logId = 2,
                .dateTime = "2024-02-29@00:01",
                .freq = 99.5,
                .freqType = 3,
                .callSign = "WXYZ-FM"}));
    Save(Entry({.logId = 5, .locId = 4}));
    Save(Entry({.logId = 9,
                .locId = 9,
                .equipSetId = 5,
                .dateTime = "2024-12-31@23:59",
                .freq = 15770,
                .freqType = 2,
                .callSign = "WRMI",
                .city = "Okeechobee",
                .observations = "(#9) relay",
                .flag = "?",
                .posted = true}));
  }

  template <class Rec>
  void Save(Rec rec) {
    EXPECT_GT(db().Save(Instance::kMain, rec), 0);
  }
  // The values a saved station works out from the typed ones; "(None)" for no network, as the
  // screens store it.
  static StationRec Station(StationRec s) {
    s.frequencyHz = ToBaseUnits(s.frequency, s.frequencyType);
    s.daytimePowerMw = ToBaseUnits(s.daytimePower, s.daytimePowerType);
    s.nighttimePowerMw = ToBaseUnits(s.nighttimePower, s.nighttimePowerType);
    if (s.network.empty()) s.network = "(None)";
    return s;
  }
  // The copies of the names a report or log entry links to, as the stores keep them.
  template <class Rec>
  Rec Linked(Rec rec) {
    rec.location = rec.locId ? Stored<LocationRec>(rec.locId).name : "(None)";
    rec.equipSet = rec.equipSetId ? Stored<EquipSetRec>(rec.equipSetId).name : "(None)";
    return rec;
  }
  ReceptionReportRec Report(ReceptionReportRec r) { return Linked(std::move(r)); }
  LogEntryRec Entry(LogEntryRec e) { return Linked(std::move(e)); }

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
