// The import command: usage, a file it cannot read or convert (nothing merged), and a file
// imported as Import and Done would.

#include "exchange/import_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "store_fixture.h"

namespace dk {
namespace {

class ImportCommandTest : public test::StoreFixture {
 protected:
  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return RunImportCommand(*ctx, args, out, err);
  }
  std::string File(const std::string& name, const std::string& content) {
    test::WriteBytes(dir.Path() / name, content);
    return name;  // relative to the working folder
  }
  std::ostringstream out, err;
};

TEST_F(ImportCommandTest, BadUsageSaysWhatWasWrong) {
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{}, "import needs a kind and a file"},
      {{"locations"}, "import needs a kind and a file"},
      {{"radio-bands", "x.txt"}, "unknown import kind radio-bands"},
      {{"locations", "a.txt", "b.txt"}, "import takes one kind and one file, not b.txt"},
      {{"locations", "a.txt", "--condensed"}, "unknown import option --condensed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_EQ(err.str(), "dialkeeper: " + c.says + "\n");
  }
}

TEST_F(ImportCommandTest, UnreadableOrUnconvertibleFilesMergeNothing) {
  AddLocation("Home");
  const auto before = Snapshot();
  EXPECT_EQ(Run({"locations", "missing.xml"}), 1);
  EXPECT_NE(err.str().find("The file cannot be located."), std::string::npos);
  EXPECT_EQ(Run({"locations", File("l.doc", "")}), 1);
  EXPECT_NE(err.str().find("Not an allowable filetype"), std::string::npos);

  const std::string bad = File("bad.xml",
                               "<locations>\n<location><locId>3</locId><name>A</name></location>\n"
                               "<location><locId>4q</locId><name>B</name></location>\n"
                               "</locations>\n");
  EXPECT_EQ(Run({"locations", bad}), 1);
  EXPECT_EQ(err.str(),
            "dialkeeper: bad.xml:3: \"4q\" is not a whole number; nothing was imported\n");
  EXPECT_EQ(Snapshot(), before);
  for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "Data"))
    EXPECT_NE(e.path().filename().string().front(), 'a') << e.path();
}

TEST_F(ImportCommandTest, ImportsAndReportsCountsAndBrokenLinks) {
  const std::string nets = File("n.xml",
                                "<networks><network><netId>7</netId><name>Radio Net</name>"
                                "<abbreviation>RN</abbreviation></network></networks>");
  EXPECT_EQ(Run({"networks", nets, "--unique"}), 0) << err.str();
  EXPECT_EQ(out.str(), "Staged 1 record from n.xml\nImported 1 record into networks\n");
  EXPECT_EQ(Stored<NetworkRec>(7).abbreviation, "RN");

  const std::string entries = File("e.xml",
                                   "<logEntries><logEntry><logId>1</logId><location>Nowhere"
                                   "</location><locId>3</locId></logEntry><logEntry><logId>2"
                                   "</logId></logEntry></logEntries>");
  EXPECT_EQ(Run({"log-entries", entries}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "Staged 2 records from e.xml; 1 broken link\nImported 2 records into log-entries\n");
  EXPECT_EQ(db().LogEntries().RecordCount(), 2);
}

}  // namespace
}  // namespace dk
