/*
 * Feeds property lines to SystemProperties and checks two layers: the entries it keeps, each with
 * name, value and type, and the RecordQuotas that DeriveQuotas reads out of them. The fixture's
 * Parse does the first step for lines given in the test, while the last test reads a file from a
 * temporary folder. Parsing reports to the fixture's log, where a test can look for warnings
 * afterwards.
 */
#include "foundation/system_properties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_dir.h"

namespace dk {
namespace {

using ::testing::HasSubstr;

class SystemPropertiesTest : public ::testing::Test {
 protected:
  SystemPropertiesTest() : log(clock) {}
  SystemProperties Parse(const std::vector<std::string>& lines) {
    SystemProperties p;
    p.ParseLines(lines, log);
    return p;
  }
  // Declared ahead of log because members are constructed in declaration order and log is built
  // from clock.
  FixedClock clock;
  ActivityLog log;
};

// An expected 255 is the default still standing: 300 would raise it and is not taken. A value that
// is no number, or a negative one, does count and brings the quota down to 0.
TEST_F(SystemPropertiesTest, QuotaLinesOnlyEverLowerAQuota) {
  const struct {
    const char* line;
    uint16_t expectedLocations;
  } cases[] = {
      {"maximumLocations=100", 100},     {"maximumLocations=300", 255},
      {"maximumLocations = 100", 255},  // the name then ends in a space
      {"maximumLocations=abc", 0},       {"maximumLocations=-5", 0},
      {"maximumLocations= 100", 100},  // the integer value is trimmed
      {"maximumLocations=\"100\"", 100}, {"  # maximumLocations=1", 255},
      {"maximumLocations", 255},
  };
  for (const auto& c : cases) {
    const RecordQuotas q = DeriveQuotas(Parse({c.line}));
    EXPECT_EQ(q.maximumLocations, c.expectedLocations) << c.line;
  }
}

TEST_F(SystemPropertiesTest, DefaultsHoldWithoutEntries) {
  const RecordQuotas q = DeriveQuotas(Parse({}));
  EXPECT_EQ(q.maximumStationRecords, 10000);
  EXPECT_EQ(q.maximumLogEntries, 50000);
  EXPECT_EQ(q.maximumReceptionReports, 50000);
  EXPECT_EQ(q.maximumReceptionReportsPerStation, 100);
  EXPECT_EQ(q.maximumEquipmentSets, 255);
  EXPECT_EQ(q.maximumPiecesEquipment, 255);
  EXPECT_EQ(q.maximumNetworkRecords, 255);
  EXPECT_FALSE(q.refreshDatesAtStartup);
}

TEST_F(SystemPropertiesTest, StationQuotaOfAbcIsZero) {
  EXPECT_EQ(DeriveQuotas(Parse({"maximumStationRecords=abc"})).maximumStationRecords, 0);
}

// Quoted "yes" stays off because quotes make the value a text, and 1 is a number, not a switch
// word.
TEST_F(SystemPropertiesTest, RefreshSwitchReadsYesAndTrueInAnyCase) {
  const struct {
    const char* line;
    bool on;
  } cases[] = {
      {"refreshDatesAtStartup=yes", true},      {"refreshDatesAtStartup=Yes", true},
      {"refreshDatesAtStartup=TRUE", true},     {"refreshDatesAtStartup=true", true},
      {"refreshDatesAtStartup=no", false},      {"refreshDatesAtStartup=1", false},
      {"refreshDatesAtStartup=\"yes\"", false}, {"somethingElse=yes", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DeriveQuotas(Parse({c.line})).refreshDatesAtStartup, c.on) << c.line;
}

TEST_F(SystemPropertiesTest, EntriesKeepNameValueAndType) {
  const SystemProperties p = Parse({"  a=\"quoted text\"  ", "b=Yes", "c=no", "d=-12", "e=12x",
                                    "f=x=y", "# comment", "", "g=\""});
  const auto& e = p.Entries();
  // Nine lines leave seven entries, as the comment and the empty line yield none. This must be an
  // ASSERT: the loop below runs to e.size() and would read past the end of expected if there were
  // more.
  ASSERT_EQ(e.size(), 7u);
  // Switch words are stored as TRUE or FALSE whatever their spelling. f=x=y splits at the first
  // equals sign only, and a lone quote leaves an empty text.
  const struct {
    const char* name;
    const char* value;
    PropertyType type;
  } expected[] = {
      {"a", "quoted text", PropertyType::kText},
      {"b", "TRUE", PropertyType::kBoolean},
      {"c", "FALSE", PropertyType::kBoolean},
      {"d", "-12", PropertyType::kInteger},
      {"e", "12x", PropertyType::kText},
      {"f", "x=y", PropertyType::kText},
      {"g", "", PropertyType::kText},
  };
  for (size_t i = 0; i < e.size(); ++i) {
    EXPECT_EQ(e[i].name, expected[i].name);
    EXPECT_EQ(e[i].value, expected[i].value) << e[i].name;
    EXPECT_EQ(e[i].type, expected[i].type) << e[i].name;
  }
  EXPECT_EQ(p.IntegerValue("d"), -12);
  // Both 12x and a missing name read as 0, so IntegerValue alone cannot tell them from a stored 0;
  // Exists can at least rule out the missing name.
  EXPECT_EQ(p.IntegerValue("e"), 0);
  EXPECT_EQ(p.IntegerValue("missing"), 0);
  EXPECT_TRUE(p.BooleanValue("b"));
  EXPECT_FALSE(p.BooleanValue("c"));
}

// Both lines are kept as entries, but a lookup stops at the first: the quota is 10 although 5
// would be lower.
TEST_F(SystemPropertiesTest, TheFirstOfDuplicateNamesCounts) {
  const SystemProperties p = Parse({"maximumNetworkRecords=10", "maximumNetworkRecords=5"});
  EXPECT_EQ(p.Entries().size(), 2u);
  EXPECT_EQ(DeriveQuotas(p).maximumNetworkRecords, 10);
}

TEST_F(SystemPropertiesTest, NamesCompareExactly) {
  const SystemProperties p = Parse({"MaximumLocations=1"});
  EXPECT_FALSE(p.Exists("maximumLocations"));
  EXPECT_TRUE(p.Exists("MaximumLocations"));
}

TEST_F(SystemPropertiesTest, A256thEntryIsIgnoredWithAWarning) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 256; ++i)
    lines.push_back("key" + std::to_string(i) + "=" + std::to_string(i));
  const SystemProperties p = Parse(lines);
  EXPECT_EQ(p.Entries().size(), 255u);
  EXPECT_FALSE(p.Exists("key256"));
  EXPECT_THAT(log.PendingText(1), HasSubstr("WARNING: System Properties: more than 255 entries"));
}

TEST_F(SystemPropertiesTest, LinesAreCutAt255Characters) {
  const std::string longValue(300, '7');
  const SystemProperties p = Parse({"k=" + longValue});
  // The cut applies to the whole line, so "k=" uses up two of the 255 characters and 253 sevens
  // remain.
  EXPECT_EQ(p.Entries().at(0).value, std::string(253, '7'));
}

TEST_F(SystemPropertiesTest, ReadsAFileWithCrLfLines) {
  test::TempDir dir;
  test::WriteBytes(dir / "systemproperties.ini",
                   "# quotas\r\nmaximumLogEntries=20\r\nrefreshDatesAtStartup=yes\r\n");
  SystemProperties p;
  ASSERT_TRUE(p.ReadFile(dir / "systemproperties.ini", log));
  const RecordQuotas q = DeriveQuotas(p);
  EXPECT_EQ(q.maximumLogEntries, 20);
  EXPECT_TRUE(q.refreshDatesAtStartup);
  SystemProperties missing;
  EXPECT_FALSE(missing.ReadFile(dir / "nothing.ini", log));
}

}  // namespace
}  // namespace dk
