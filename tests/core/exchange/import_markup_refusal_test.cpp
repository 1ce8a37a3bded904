// Files whose markup or field lines are broken inside a record are refused as a whole: the import
// command names the file and the line, stores nothing, and keeps what was stored before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_command_fixture.h"

namespace dk {
namespace {

class ImportMarkupRefusalTest : public test::ImportCommandFixture {};

// Sixty good stations in an XML listing, the bad lines inside the last one.
std::string XmlStations(const std::string& badLines) {
  std::string out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<stations>\r\n";
  for (int id = 1; id <= 60; ++id)
    out += "    <station>\r\n        <stationId>" + std::to_string(id) +
           "</stationId>\r\n        <frequency>" + std::to_string(530 + id * 10) +
           "</frequency>\r\n        <frequencyType>kHz</frequencyType>\r\n" +
           "        <callSign>S" + std::to_string(id) + "</callSign>\r\n    </station>\r\n";
  // The listing's lines so far: the declaration, the root and 6 lines per station.
  return out + "    <station>\r\n        <stationId>61</stationId>\r\n" +
         "        <frequency>1500</frequency>\r\n" +
         "        <frequencyType>kHz</frequencyType>\r\n" + badLines +
         "    </station>\r\n</stations>\r\n";
}

constexpr int kFirstBadXmlLine = 2 + 60 * 6 + 5;

TEST_F(ImportMarkupRefusalTest, BrokenRecordsStoreNothingAndNameTheirLine) {
  AddStation(1'010'000, "KEPT");
  const struct {
    std::string name;
    std::string content;
    std::string error;  // what the command says after "dialkeeper: "
  } cases[] = {
      {"unclosed.xml", XmlStations("        <callSign>CLPS-1\r\n"),
       "unclosed.xml:" + std::to_string(kFirstBadXmlLine) +
           ": the <callSign> element that starts here is never closed"},
      {"mismatched.xml", XmlStations("        <callSign>CLPS-1</name>\r\n"),
       "mismatched.xml:" + std::to_string(kFirstBadXmlLine) +
           ": the <callSign> element is closed by </name>"},
      {"markup.xml", XmlStations("        <callSign><b>X</callSign>\r\n"),
       "markup.xml:" + std::to_string(kFirstBadXmlLine) +
           ": the value of <callSign> holds markup (<b>); a value is text only"},
      {"noequals.txt",
       "  StationId = 1\r\n    Frequency       = 1430\r\n    Frequency Type  = kHz\r\n"
       "    Callsign        = CLPS\r\n\r\n  StationId = 2\r\n    Callsign  CLPS-1\r\n",
       "noequals.txt:7: \"Callsign  CLPS-1\" is not a \"label = value\" line (it has no \"=\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Run run = Import({"stations", c.name}, c.name, c.content);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "dialkeeper: " + c.error + "; nothing was imported\n");
    EXPECT_EQ(db().Stations().RecordCount(), 1);
    EXPECT_NE(StationCalled("KEPT"), nullptr);
  }
  // The same sixty stations with the last one whole all come in.
  const Run good = Import({"stations", "good.xml"}, "good.xml",
                          XmlStations("        <callSign>CLPS-1</callSign>\r\n"));
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(db().Stations().RecordCount(), 62);
}

}  // namespace
}  // namespace dk
