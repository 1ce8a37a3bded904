// Spreadsheet listings: the bytes of a sheet (mark, header row, quoting, CR LF), the value forms
// a spreadsheet reads (dates, decimal coordinates, list names), and every kind read by Python's
// csv module with its default settings, the reader most scripts and converters use.

#include "exchange/sheet_listing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "exchange/sheet_text.h"
#include "listing_test_records.h"
#include "python_script.h"
#include "temp_dir.h"

namespace dk {
namespace {

using test::Select;

TEST(SheetListingTest, NetworkSheetBytes) {
  NetworkRec a;
  a.netId = 4;
  a.name = "Radio \"Uno\", Norte";
  a.abbreviation = "R1";
  NetworkRec b;
  b.netId = 9;
  b.name = "Caf\xE9 FM";
  b.abbreviation = "CF";
  EXPECT_EQ(SheetListing(Select({&a, &b}, 2), SheetListNames{}),
            "\xEF\xBB\xBFnetId,name,abbreviation\r\n"
            "4,\"Radio \"\"Uno\"\", Norte\",R1\r\n"
            "9,Caf\xC3\xA9 FM,CF\r\n");
}

TEST(SheetListingTest, NothingSelectedGivesTheHeaderOrNothing) {
  EXPECT_EQ(SheetListing(Select<NetworkRec>({}, 3), SheetListNames{}),
            "\xEF\xBB\xBFnetId,name,abbreviation\r\n");
  EXPECT_EQ(SheetListing(Select<NetworkRec>({}, 0), SheetListNames{}), "");
}

TEST(SheetListingTest, ValuesAreQuotedOnlyWhereTheyMustBe) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {" padded ", "\" padded \""},
      {"O'Brien", "O'Brien"},
  };
  for (const auto& c : cases) EXPECT_EQ(SheetValue(c.text), c.written) << c.text;
}

TEST(SheetListingTest, StationValuesInSpreadsheetForms) {
  StationRec s = test::FullStation();
  s.firstHeard = "2023-12-31@06:05";
  SheetListNames names;
  names.locations[3] = "Home";
  names.locations[7] = "Cabin; Lake";
  names.equipSets[1] = "Desk";
  const std::string sheet = SheetListing(Select({&s}, 1), names);
  EXPECT_NE(sheet.find("\r\n12,1010,kHz,Yes,CFRB,\"O'Brien \"\"Classic\"\"\",\"Newstalk, 1010\","),
            std::string::npos)
      << sheet;
  // 43 41 50 N, 79 23 26 W; lists by name; stamps with a space for the "@".
  EXPECT_NE(sheet.find(",43.697222222,-79.390555556,Home; Cabin; Lake,Desk,2023-12-31 06:05,"
                       "2024-03-05 21:30,\r\n"),
            std::string::npos)
      << sheet;
}

TEST(SheetListingTest, CoordinatesAsDecimalDegrees) {
  const struct {
    const char* stored;
    SheetForm form;
    const char* written;
  } cases[] = {
      {"043N3900.0000", SheetForm::kLatitude, "43.65"},
      {"012S0030.5000", SheetForm::kLatitude, "-12.008472222"},
      {"179E5959.9999", SheetForm::kLongitude, "179.999999972"},
      {"000N0000.0000", SheetForm::kLatitude, ""},  // no position set
      {"000W0000.0000", SheetForm::kLongitude, ""},
      {"", SheetForm::kLatitude, ""},
      {"000E0000.0000", SheetForm::kLongitude, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(SheetCoordinate(c.stored, c.form), c.written) << c.stored;
}

bool HavePython() { return std::system("python3 -c 'import csv' 2>/dev/null") == 0; }

// Python's csv.reader with its default dialect over the file opened as UTF-8 (the mark dropped):
// every row's cells, or the error. Cells come back as UTF-8, "\x1f" between cells.
struct Read {
  bool ok = false;
  std::vector<std::vector<std::string>> rows;
  std::string error;
};

Read ReadWithPython(const std::filesystem::path& file) {
  const std::string script =
      "import csv, sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
      "    rows = list(csv.reader(f))\n"
      "out = sys.stdout.buffer\n"
      "for row in rows:\n"
      "    out.write(('\\x1f'.join(row) + '\\x1e').encode('utf-8'))\n";
  const test::ScriptRun run = test::RunPythonOn(script, file);
  Read read;
  if (!run.ok) {
    read.error = run.output;
    return read;
  }
  const std::string& output = run.output;
  read.ok = true;
  size_t from = 0;
  while (from < output.size()) {
    const size_t end = output.find('\x1e', from);
    const std::string row = output.substr(from, end - from);
    from = end + 1;
    read.rows.emplace_back();
    size_t cell = 0;
    for (;;) {
      const size_t sep = row.find('\x1f', cell);
      read.rows.back().push_back(row.substr(cell, sep - cell));
      if (sep == std::string::npos) break;
      cell = sep + 1;
    }
  }
  return read;
}

// Texts that scramble a naive CSV reader: commas, quotes, a line break, accents.
const std::string kAwkward = "O'Brien, \"Hits\"\r\nSecond line caf\xE9";
const std::string kAwkwardUtf8 = "O'Brien, \"Hits\"\r\nSecond line caf\xC3\xA9";

struct KindCase {
  const char* kind;
  std::function<std::string()> sheet;           // two records: an awkward one and a bare one
  std::map<std::string, std::string> expected;  // the awkward record's cells by header
};

std::vector<KindCase> Cases() {
  return {
      {"stations",
       [] {
         static StationRec s = [] {
           StationRec r = test::FullStation();
           r.name = kAwkward;
           r.city = "S\xE3o Paulo";
           return r;
         }();
         static StationRec bare = test::BareStation();
         return SheetListing(Select({&s, &bare}, 2), SheetListNames{});
       },
       {{"name", kAwkwardUtf8}, {"city", "S\xC3\xA3o Paulo"}, {"frequency", "1010"}}},
      {"reception reports",
       [] {
         static ReceptionReportRec r = [] {
           ReceptionReportRec x;
           x.receptionId = 7;
           x.station = "1010-CFRB";
           x.date = "2024-03-12@23:59";
           x.activityReport = kAwkward;
           return x;
         }();
         static ReceptionReportRec bare;
         return SheetListing(Select({&r, &bare}, 2), SheetListNames{});
       },
       {{"receptionId", "7"}, {"date", "2024-03-12 23:59"}, {"activityReport", kAwkwardUtf8}}},
      {"log entries",
       [] {
         static LogEntryRec e = [] {
           LogEntryRec x;
           x.logId = 9;
           x.dateTime = "2024-03-10@00:00";
           x.freq = 6.07;
           x.freqType = 3;
           x.observations = kAwkward;
           return x;
         }();
         static LogEntryRec bare;
         return SheetListing(Select({&e, &bare}, 2), SheetListNames{});
       },
       {{"freq", "6.07"}, {"FreqType", "MHz"}, {"observations", kAwkwardUtf8}}},
      {"locations",
       [] {
         static LocationRec l = [] {
           LocationRec x;
           x.locId = 5;
           x.name = kAwkward;
           x.latitude = "023S3300.0000";
           x.longitude = "046W3800.0000";
           return x;
         }();
         static LocationRec bare;
         return SheetListing(Select({&l, &bare}, 2), SheetListNames{});
       },
       {{"name", kAwkwardUtf8}, {"latitude", "-23.55"}, {"longitude", "-46.633333333"}}},
      {"equipment sets",
       [] {
         static EquipSetRec s = [] {
           EquipSetRec x;
           x.equipSetId = 2;
           x.name = kAwkward;
           x.receiverId = 11;
           x.receiver = "R-75, \"Pro\"";
           return x;
         }();
         static EquipSetRec bare;
         return SheetListing(Select({&s, &bare}, 2), SheetListNames{});
       },
       {{"name", kAwkwardUtf8}, {"receiver", "R-75, \"Pro\""}, {"receiverId", "11"}}},
      {"equipment items",
       [] {
         static EquipmentRec e = [] {
           EquipmentRec x;
           x.equipId = 11;
           x.name = "Tecsun \"PL-880\"";
           x.make = kAwkward;
           x.equipType = 8;
           return x;
         }();
         static EquipmentRec bare;
         return SheetListing(Select({&e, &bare}, 2), SheetListNames{});
       },
       {{"name", "Tecsun \"PL-880\""}, {"make", kAwkwardUtf8}, {"equipType", "8"}}},
      {"networks",
       [] {
         static NetworkRec n = [] {
           NetworkRec x;
           x.netId = 4;
           x.name = kAwkward;
           x.abbreviation = "R,B";
           return x;
         }();
         static NetworkRec bare;
         return SheetListing(Select({&n, &bare}, 2), SheetListNames{});
       },
       {{"name", kAwkwardUtf8}, {"abbreviation", "R,B"}}},
      {"radio bands",
       [] {
         static RadioBandRec b = [] {
           RadioBandRec x;
           x.bandId = 1;
           x.name = "MW, \"AM\"";
           x.comments = kAwkward;
           x.lowFreqVal = 530;
           x.lowFreqType = 2;
           return x;
         }();
         static RadioBandRec bare;
         return SheetListing(Select({&b, &bare}, 2), SheetListNames{});
       },
       {{"name", "MW, \"AM\""}, {"comments", kAwkwardUtf8}, {"lowFreqType", "kHz"}}},
  };
}

TEST(SheetListingTest, EveryKindIsOneRowPerRecordAndOneColumnPerHeaderInPythonsCsvReader) {
  if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
  test::TempDir dir;
  for (const KindCase& c : Cases()) {
    SCOPED_TRACE(c.kind);
    const std::filesystem::path file = dir.Path() / "sheet.csv";
    const std::string content = c.sheet();
    std::ofstream(file, std::ios::binary) << content;
    const Read read = ReadWithPython(file);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.rows.size(), 3u) << content;
    const std::vector<std::string>& header = read.rows[0];
    for (const auto& row : read.rows) EXPECT_EQ(row.size(), header.size());
    for (const auto& [name, value] : c.expected) {
      size_t i = 0;
      while (i < header.size() && header[i] != name) ++i;
      ASSERT_LT(i, header.size()) << name;
      // Python's reader keeps the CR LF inside a quoted value as it stands.
      EXPECT_EQ(read.rows[1][i], value) << name;
    }
  }
}

}  // namespace
}  // namespace dk
