// The XML listings as a general XML reader sees them: every kind, full and condensed, with
// awkward texts, parsed by Python's xml.etree (the reader most scripts that take our files use),
// and the values it reads compared with the records'.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "exchange/xml_listing.h"
#include "listing_test_records.h"
#include "python_script.h"
#include "temp_dir.h"

namespace dk {
namespace {

using test::Select;

// What the parser read: per record element, its value elements' names and texts (Latin-1).
using ParsedRecord = std::map<std::string, std::string>;
// One outcome of a parser run: with ok set, root and records are filled and error stays empty;
// otherwise only error holds anything.
struct Parsed {
  bool ok = false;
  std::string root;
  std::vector<ParsedRecord> records;
  std::string error;
};

bool HavePython() {
  return std::system("python3 -c 'import xml.etree.ElementTree' 2>/dev/null") == 0;
}

// Runs the parser on the file; one line per record ("\x01") and per value ("name\x02text").
Parsed ParseWithPython(const std::filesystem::path& file) {
  // The output goes out as Latin-1 bytes through stdout.buffer, so the locale's encoding has no
  // say and a byte such as 0xE9 comes back as the same single byte the records hold. An empty
  // element has no text in ElementTree, hence the fallback to ''. The doubled backslashes leave
  // the escapes for Python to read.
  const std::string script =
      "import sys, xml.etree.ElementTree as ET\n"
      "try:\n"
      "    root = ET.parse(sys.argv[1]).getroot()\n"
      "except ET.ParseError as e:\n"
      "    print('ERROR', e); sys.exit(3)\n"
      "out = sys.stdout.buffer\n"
      "out.write(('ROOT\\x02' + root.tag + '\\n').encode('latin-1'))\n"
      "for rec in root:\n"
      "    out.write(b'\\x01\\n')\n"
      "    for v in rec:\n"
      "        out.write((v.tag + '\\x02' + (v.text or '') + '\\n').encode('latin-1'))\n";
  const test::ScriptRun run = test::RunPythonOn(script, file);
  Parsed parsed;
  // A listing that is not well-formed ends here: the script prints the parse error and exits with
  // 3, and the message is kept for the failure report.
  if (!run.ok) {
    parsed.error = run.output;
    return parsed;
  }
  const std::string& output = run.output;
  parsed.ok = true;
  size_t from = 0;
  while (from < output.size()) {
    size_t end = output.find('\n', from);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(from, end - from);
    from = end + 1;
    // The marker opens a new record, and the values after it go into that last one until the next
    // marker.
    if (line == "\x01") {
      parsed.records.emplace_back();
      continue;
    }
    // A text holding a line feed would continue on a line without a separator, which is skipped,
    // so the texts compared here must fit on one line.
    const size_t sep = line.find('\x02');
    if (sep == std::string::npos) continue;
    // ROOT counts as the root's name only before the first record; later it would be an ordinary
    // element. Values are kept by name, so an element repeated within a record leaves just its
    // last text.
    if (line.compare(0, sep, "ROOT") == 0 && parsed.records.empty())
      parsed.root = line.substr(sep + 1);
    else if (!parsed.records.empty())
      parsed.records.back()[line.substr(0, sep)] = line.substr(sep + 1);
  }
  return parsed;
}

// Texts no hand-written XML gets right by accident.
const std::string kAwkward = "AT&T <Radio> R&B 'O''Brien' \"Hits\" -- caf\xE9 & <b>";

// The location entry ends up in a comment at the top of the station, reception and log listings.
// XML forbids two hyphens in a row inside a comment, so an entry copied there unchanged would make
// the parser reject the document.
ListingChoices Choices(bool condensed) {
  ListingChoices choices;
  choices.condensed = condensed;
  choices.locationEntry = "Smith's -- <Farm> & Co (#3)";
  return choices;
}

// One kind of listing to try. The function pointer takes only a lambda without captures, which is
// why Cases keeps its records in static variables; they also have to outlive the call that returns
// the table.
struct KindCase {
  const char* kind;
  const char* root;
  std::string (*listing)(bool condensed);
  // The value elements to compare, with the record's values.
  ParsedRecord expected;
};

std::vector<KindCase> Cases() {
  static StationRec station = [] {
    StationRec s = test::FullStation();
    s.name = kAwkward;
    s.city = "Bogot\xE1 <D.C.>";
    // The line holds at most 255 characters: 8 spaces, 9 and 10 for the tags and 2 for the line
    // end leave 226, so 14 of the x's go too.
    s.slogans = std::string(240, 'x') + "&";  // over-long: cut before the entity
    return s;
  }();
  static ReceptionReportRec report = [] {
    ReceptionReportRec r;
    r.receptionId = 7;
    r.stationId = 12;
    r.station = "1010-AT&T";
    r.date = "2024-03-12@23:59";
    r.location = "Smith's <Farm>";
    r.locId = 3;
    r.activityReport = kAwkward;
    return r;
  }();
  static LogEntryRec entry = [] {
    LogEntryRec e;
    e.logId = 9;
    e.dateTime = "2024-03-10@00:00";
    e.freq = 6.07;
    e.freqType = 3;
    e.callSign = "R&B";
    e.observations = kAwkward;
    return e;
  }();
  static LocationRec location = [] {
    LocationRec l;
    l.locId = 5;
    l.name = kAwkward;
    l.latitude = "043N4150.0000";
    l.longitude = "079W2326.0000";
    return l;
  }();
  static EquipSetRec set = [] {
    EquipSetRec e;
    e.equipSetId = 2;
    e.name = kAwkward;
    e.receiver = std::string(230, 'r') + "<";
    e.receiverId = 11;
    return e;
  }();
  static EquipmentRec item = [] {
    EquipmentRec e;
    e.equipId = 11;
    e.name = "Tecsun \"PL-880\"";
    e.make = kAwkward;
    return e;
  }();
  static NetworkRec net = [] {
    NetworkRec n;
    n.netId = 4;
    n.name = kAwkward;
    n.abbreviation = "R&B";
    return n;
  }();
  static RadioBandRec band = [] {
    RadioBandRec b;
    b.bandId = 1;
    b.name = "MW <AM>";
    b.comments = kAwkward;
    return b;
  }();
  // The expected texts are plain, without entities, because the parser has already decoded them.
  // They are compared for both forms, so only values that are set may stand here: a condensed
  // listing leaves out empty optional ones.
  return {
      {"stations",
       "stations",
       [](bool c) { return XmlListing(Select({&station}, 1), Choices(c), test::Operator()); },
       {{"stationId", "12"},
        {"name", kAwkward},
        {"city", "Bogot\xE1 <D.C.>"},
        {"slogans", std::string(226, 'x')}}},
      {"reception reports",
       "receptionReports",
       [](bool c) { return XmlListing(Select({&report}, 1), Choices(c), test::Operator()); },
       {{"receptionId", "7"},
        {"station", "1010-AT&T"},
        {"location", "Smith's <Farm>"},
        {"activityReport", kAwkward}}},
      {"log entries",
       "log",
       [](bool c) { return XmlListing(Select({&entry}, 1), Choices(c), test::Operator()); },
       {{"logId", "9"}, {"callSign", "R&B"}, {"observations", kAwkward}}},
      {"locations",
       "locations",
       [](bool c) { return XmlListing(Select({&location}, 1), Choices(c), test::Operator()); },
       {{"locId", "5"}, {"name", kAwkward}, {"latitude", "043N4150.0000"}}},
      {"equipment sets",
       "equipSets",
       [](bool c) { return XmlListing(Select({&set}, 1), Choices(c), test::Operator()); },
       {{"equipSetId", "2"}, {"name", kAwkward}, {"receiverId", "11"}}},
      {"equipment items",
       "equipmentRecs",
       [](bool c) { return XmlListing(Select({&item}, 1), Choices(c), test::Operator()); },
       {{"equipId", "11"}, {"name", "Tecsun \"PL-880\""}, {"make", kAwkward}}},
      {"networks",
       "networks",
       [](bool c) { return XmlListing(Select({&net}, 1), Choices(c), test::Operator()); },
       {{"netId", "4"}, {"name", kAwkward}, {"abbreviation", "R&B"}}},
      {"radio bands",
       "radioBands",
       [](bool c) { return XmlListing(Select({&band}, 1), Choices(c), test::Operator()); },
       {{"bandId", "1"}, {"name", "MW <AM>"}, {"comments", kAwkward}}},
  };
}

TEST(XmlListingParserTest, EveryKindIsReadByAGeneralXmlParserWithItsValues) {
  if (!HavePython()) GTEST_SKIP() << "python3 with xml.etree is not installed";
  test::TempDir dir;
  for (const KindCase& c : Cases()) {
    for (const bool condensed : {false, true}) {
      SCOPED_TRACE(std::string(c.kind) + (condensed ? " condensed" : " full"));
      const std::filesystem::path file = dir.Path() / "listing.xml";
      const std::string content = c.listing(condensed);
      // The temporary stream closes at the end of the statement, so the file is complete before
      // Python opens it. Binary mode keeps the bytes as listed, and the second pass overwrites the
      // first.
      std::ofstream(file, std::ios::binary) << content;
      const Parsed parsed = ParseWithPython(file);
      ASSERT_TRUE(parsed.ok) << parsed.error << "\n" << content;
      EXPECT_EQ(parsed.root, c.root);
      ASSERT_EQ(parsed.records.size(), 1u);
      for (const auto& [name, value] : c.expected) {
        const auto it = parsed.records[0].find(name);
        ASSERT_NE(it, parsed.records[0].end()) << name;
        EXPECT_EQ(it->second, value) << name;
      }
    }
  }
}

TEST(XmlListingParserTest, OverLongSlotNameStillLeavesAWholeDocument) {
  if (!HavePython()) GTEST_SKIP() << "python3 with xml.etree is not installed";
  test::TempDir dir;
  EquipSetRec set;
  set.equipSetId = 2;
  set.name = "Portable";
  set.receiver = std::string(250, '&');
  set.receiverId = 11;
  const std::filesystem::path file = dir.Path() / "sets.xml";
  std::ofstream(file, std::ios::binary)
      << XmlListing(Select({&set}, 1), Choices(false), test::Operator());
  const Parsed parsed = ParseWithPython(file);
  ASSERT_TRUE(parsed.ok) << parsed.error;
  ASSERT_EQ(parsed.records.size(), 1u);
  // 218 characters for the line: 187 after the markup, 37 whole "&amp;" of them.
  EXPECT_EQ(parsed.records[0].at("receiver"), std::string(37, '&'));
  // The link is whole although the name before it was cut: the name alone gives way when the two
  // lines share the limit.
  EXPECT_EQ(parsed.records[0].at("receiverId"), "11");
}

}  // namespace
}  // namespace dk
