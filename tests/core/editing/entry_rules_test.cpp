#include "editing/entry_rules.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "foundation/value_forms.h"

namespace dk {
namespace {

ComboState UnitBox(int index, bool power) {
  ComboState box;
  for (int i = 0; i <= 5; ++i) box.items.push_back(power ? PowerUnitName(i) : FrequencyUnitName(i));
  box.Select(index);
  return box;
}

ComboState Typed(ComboState box, std::string text) {
  box.itemIndex = -1;
  box.text = std::move(text);
  return box;
}

EditState Edit(std::string text) {
  EditState edit;
  edit.text = std::move(text);
  return edit;
}

// --- Numbers -----------------------------------------------------------------------------------

TEST(EntryRulesTest, RealNumbersUseThePointWhateverTheText) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"1.5", 1.5},
               {" 2 ", 2.0},
               {"+3", 3.0},
               {"-0.5", -0.5},
               {".5", 0.5},
               {"5.", 5.0},
               {"1e2", 100.0},
               {"", std::nullopt},
               {"1,5", std::nullopt},
               {"abc", std::nullopt},
               {"inf", std::nullopt},
               {"nan", std::nullopt},
               {"0x10", std::nullopt},
               {"1.5x", std::nullopt},
               {"+-1", std::nullopt},
               {"1e999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseReal(c.text), c.value) << c.text;
}

TEST(EntryRulesTest, RealTextIsTheShortestGeneralForm) {
  EXPECT_EQ(RealText(1010), "1010");
  EXPECT_EQ(RealText(9.5), "9.5");
  EXPECT_EQ(RealText(0.530), "0.53");
  EXPECT_EQ(RealText(0.1 + 0.2), "0.3");
  EXPECT_EQ(RealText(1005000.0), "1005000");
  EXPECT_EQ(RealText(-0.0), "0");
  EXPECT_EQ(FixedText(45.5083333, 6), "45.508333");
}

// The program runs under the operator's locale (the windowing toolkit sets it); a decimal comma
// there must not leak into fields or be required from the operator.
TEST(EntryRulesTest, NumbersIgnoreTheLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  bool commaLocale = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      commaLocale = true;
      break;
    }
  }
  if (!commaLocale) GTEST_SKIP() << "no locale with a decimal comma installed";
  const std::string shown = RealText(9.5);
  const std::optional<double> read = ParseReal("9.5");
  const std::string fixed = FixedText(1.25, 2);
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(shown, "9.5");
  EXPECT_EQ(read, 9.5);
  EXPECT_EQ(fixed, "1.25");
}

// --- Frequencies -------------------------------------------------------------------------------

TEST(EntryRulesTest, FrequencyValues) {
  const struct {
    const char* text;
    bool station;
    bool log;
  } cases[] = {
      {"9999.999", true, true}, {"10000", false, false}, {"1.2345", false, false},
      {"0.0", false, false},    {"0", false, false},     {"0.000", false, false},
      {"1010", true, true},     {"9.5", true, true},     {"0.530", true, true},
      {"0.001", true, true},    {"1620.", false, false}, {".5", false, false},
      {"", false, false},       {"1a", false, false},    {"1.2.3", false, false},
      {" 5", false, false},     {"-5", false, false},    {"1,5", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FrequencyValue(c.text, FrequencyScreen::kStation).has_value(), c.station) << c.text;
    EXPECT_EQ(FrequencyValue(c.text, FrequencyScreen::kLogEntry).has_value(), c.log) << c.text;
  }
  EXPECT_EQ(FrequencyValue("0.530", FrequencyScreen::kStation), 0.53);
  // The value as entered gives its hertz without binary noise.
  EXPECT_EQ(ToBaseUnits(*FrequencyValue("1.005", FrequencyScreen::kLogEntry), kKilohertz), 1005);
}

TEST(EntryRulesTest, StationPicksKilohertzBeforeTheCheckLogEntryAfterAnAcceptedValue) {
  ErrorList errors;
  ComboState stationUnit = UnitBox(kNoUnit, false);
  EXPECT_FALSE(OnFrequencyExit(FrequencyScreen::kStation, Edit("10000"), stationUnit, errors));
  EXPECT_EQ(stationUnit.itemIndex, kKilohertz);
  EXPECT_EQ(stationUnit.text, "kHz");
  EXPECT_TRUE(errors.Holds(kFrequencyMessage));

  ComboState logUnit = UnitBox(kNoUnit, false);
  EXPECT_FALSE(OnFrequencyExit(FrequencyScreen::kLogEntry, Edit("0.0"), logUnit, errors));
  EXPECT_EQ(logUnit.itemIndex, kNoUnit);
  EXPECT_TRUE(OnFrequencyExit(FrequencyScreen::kLogEntry, Edit("9999.999"), logUnit, errors));
  EXPECT_EQ(logUnit.itemIndex, kKilohertz);
  EXPECT_FALSE(errors.Holds(kFrequencyMessage));

  ComboState megahertz = UnitBox(3, false);
  EXPECT_TRUE(OnFrequencyExit(FrequencyScreen::kStation, Edit("1.01"), megahertz, errors));
  EXPECT_EQ(megahertz.itemIndex, 3);
}

TEST(EntryRulesTest, TypedFrequencyUnits) {
  const struct {
    const char* typed;
    int index;  // -1: refused
    const char* frequencyAfter;
  } cases[] = {
      {"M", 3, "1010"},     {"m", 3, "1010"},  {"kHz", 2, "1010"}, {"K", 2, "1010"},
      {"h", 1, "1010"},     {"G", 4, "1010"},  {"t", 5, "1010"},   {"n", 0, "0"},
      {"N", 0, "0"},        {"", 0, "0"},      {"  ", 0, "0"},     {"(None)", 0, "0"},
      {" (None) ", 0, "0"}, {"x", -1, "1010"}, {" k", -1, "1010"}, {"W", -1, "1010"},
  };
  for (const auto& c : cases) {
    ErrorList errors;
    errors.Post(kFrequencyUnitMessage);  // an earlier bad letter
    ComboState unit = Typed(UnitBox(kKilohertz, false), c.typed);
    EditState frequency = Edit("1010");
    OnFrequencyUnitExit(unit, frequency, errors);
    EXPECT_EQ(frequency.text, c.frequencyAfter) << c.typed;
    EXPECT_EQ(errors.Holds(kFrequencyUnitMessage), c.index < 0) << c.typed;
    if (c.index >= 0) {
      EXPECT_EQ(unit.itemIndex, c.index) << c.typed;
      EXPECT_EQ(unit.text, FrequencyUnitName(c.index)) << c.typed;
    } else {
      EXPECT_EQ(unit.itemIndex, -1) << c.typed;
    }
  }
}

TEST(EntryRulesTest, ChoosingAFrequencyUnitClearsTheComplaintAboutATypedLetter) {
  ErrorList errors;
  EditState frequency = Edit("1010");
  ComboState unit = Typed(UnitBox(kKilohertz, false), "q");
  OnFrequencyUnitExit(unit, frequency, errors);
  EXPECT_TRUE(errors.Holds(kFrequencyUnitMessage));
  unit.Select(3);
  OnFrequencyUnitExit(unit, frequency, errors);
  EXPECT_TRUE(errors.Empty());
  EXPECT_EQ(frequency.text, "1010");
}

// --- Powers ------------------------------------------------------------------------------------

TEST(EntryRulesTest, PowerValues) {
  const struct {
    const char* text;
    bool accepted;
  } cases[] = {{"0.0", true},     {".5", true},    {"5.", true},   {"9999.999", true},
               {"50", true},      {"0.001", true}, {".", false},   {"12345", false},
               {"1.2345", false}, {"1,5", false},  {"abc", false}, {"1.2.3", false},
               {"0", false},      {"", false},     {"-5", false}};
  for (const auto& c : cases) EXPECT_EQ(PowerValue(c.text).has_value(), c.accepted) << c.text;
}

TEST(EntryRulesTest, PowerUnitLettersTellMilliwattsFromMegawatts) {
  EXPECT_EQ(PowerUnitOfLetter('M'), 4);
  EXPECT_EQ(PowerUnitOfLetter('m'), 1);
  EXPECT_EQ(FrequencyUnitOfLetter('M'), 3);
  EXPECT_EQ(FrequencyUnitOfLetter('m'), 3);
  EXPECT_EQ(PowerUnitOfLetter('h'), -1);
  EXPECT_EQ(FrequencyUnitOfLetter('w'), -1);

  for (const auto& [typed, index] : {std::pair{"M", 4}, {"m", 1}, {"W", 2}, {"k", 3}, {"g", 5}}) {
    ErrorList errors;
    ComboState unit = Typed(UnitBox(kNoUnit, true), typed);
    EditState power = Edit("50");
    OnPowerUnitExit(PowerPeriod::kDaytime, unit, power, errors);
    EXPECT_EQ(unit.itemIndex, index) << typed;
    EXPECT_EQ(unit.text, PowerUnitName(index)) << typed;
    EXPECT_TRUE(errors.Empty()) << typed;
  }
}

TEST(EntryRulesTest, PowerExit) {
  ErrorList errors;
  // Only the exact text "0" counts as no power: 0.0 kW is a value.
  ComboState kilowatts = UnitBox(kKilowatts, true);
  EditState power = Edit("0.0");
  OnPowerExit(PowerPeriod::kDaytime, power, kilowatts, errors);
  EXPECT_TRUE(errors.Empty());

  power.text = "0";
  OnPowerExit(PowerPeriod::kDaytime, power, kilowatts, errors);
  EXPECT_EQ(errors.Messages(), std::vector<std::string>{std::string(kDaytimePowerZeroMessage)});
  // A real value withdraws "must be nonzero" at once; it would otherwise block saving.
  power.text = "50";
  OnPowerExit(PowerPeriod::kDaytime, power, kilowatts, errors);
  EXPECT_TRUE(errors.Empty());

  ComboState none = UnitBox(kNoUnit, true);
  EditState night = Edit("1.23456");
  OnPowerExit(PowerPeriod::kNighttime, night, none, errors);
  EXPECT_TRUE(errors.Holds(kNighttimePowerMessage));
  night.text = "";
  OnPowerExit(PowerPeriod::kNighttime, night, none, errors);
  EXPECT_EQ(night.text, "0");
  EXPECT_TRUE(errors.Empty());
  night.text = "5.";
  OnPowerExit(PowerPeriod::kNighttime, night, none, errors);
  EXPECT_EQ(none.itemIndex, kKilowatts);
  EXPECT_EQ(none.text, "kW");
}

TEST(EntryRulesTest, PowerUnitExit) {
  ErrorList errors;
  EditState power = Edit("0");
  ComboState unit = UnitBox(kNoUnit, true);

  unit.Select(2);  // "W" chosen while the power is 0
  OnPowerUnitExit(PowerPeriod::kNighttime, unit, power, errors);
  EXPECT_TRUE(errors.Holds(kNighttimePowerZeroMessage));
  unit.Select(kNoUnit);
  power.text = "";
  OnPowerUnitExit(PowerPeriod::kNighttime, unit, power, errors);
  EXPECT_EQ(power.text, "0");
  EXPECT_TRUE(errors.Empty());

  unit = Typed(unit, "   ");
  OnPowerUnitExit(PowerPeriod::kNighttime, unit, power, errors);
  EXPECT_TRUE(errors.Holds(kNighttimePowerUnitMessage));
  unit = Typed(unit, "x");
  OnPowerUnitExit(PowerPeriod::kNighttime, unit, power, errors);
  EXPECT_EQ(errors.Count(), 1);
  // A typed letter is checked against the value like a chosen unit.
  unit = Typed(unit, "k");
  OnPowerUnitExit(PowerPeriod::kNighttime, unit, power, errors);
  EXPECT_EQ(errors.Messages(), std::vector<std::string>{std::string(kNighttimePowerZeroMessage)});
  power.text = "5";
  unit = Typed(unit, "(None)");
  OnPowerUnitExit(PowerPeriod::kNighttime, unit, power, errors);
  EXPECT_EQ(unit.itemIndex, kNoUnit);
  EXPECT_EQ(power.text, "0");
  EXPECT_TRUE(errors.Empty());
}

// --- Dates and times ---------------------------------------------------------------------------

TEST(EntryRulesTest, Dates) {
  const struct {
    const char* text;
    const char* normal;  // nullptr: refused
  } cases[] = {
      {"2024-01-31", "2024-01-31"}, {"99-12-31", "1999-12-31"},   {"591231", "2059-12-31"},
      {"600101", "1960-01-01"},     {"20240131", "2024-01-31"},   {"24-01-05", "2024-01-05"},
      {"2000-02-29", "2000-02-29"}, {"00-02-29", "2000-02-29"},   {"2024-02-29", "2024-02-29"},
      {"1900-01-01", "1900-01-01"}, {"2099-12-31", "2099-12-31"}, {"1900-02-29", nullptr},
      {"2023-02-29", nullptr},      {"2100-01-01", nullptr},      {"1899-12-31", nullptr},
      {"2024-04-31", nullptr},      {"2024-13-01", nullptr},      {"2024-00-10", nullptr},
      {"2024-01-00", nullptr},      {"2024-1-31", nullptr},       {"2024/01/31", nullptr},
      {"2024-01-3a", nullptr},      {"24-1-5", nullptr},          {"", nullptr},
      {"2024013", nullptr},         {"24-01/05", nullptr},        {"+24-01-05", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> normal = NormalDate(c.text);
    if (c.normal == nullptr) {
      EXPECT_FALSE(normal.has_value()) << c.text;
    } else {
      EXPECT_EQ(normal, std::string(c.normal)) << c.text;
    }
  }
}

TEST(EntryRulesTest, Times) {
  const struct {
    const char* text;
    const char* normal;
  } cases[] = {{"7:05", "07:05"},  {"705", "07:05"},  {"0705", "07:05"},    {"23:59", "23:59"},
               {"0:00", "00:00"},  {"000", "00:00"},  {"24:00", nullptr},   {"12:60", nullptr},
               {"2400", nullptr},  {"7:5", nullptr},  {"07-05", nullptr},   {"", nullptr},
               {"12345", nullptr}, {"1:2a", nullptr}, {"07:05:00", nullptr}};
  for (const auto& c : cases) {
    const std::optional<std::string> normal = NormalTime(c.text);
    if (c.normal == nullptr) {
      EXPECT_FALSE(normal.has_value()) << c.text;
    } else {
      EXPECT_EQ(normal, std::string(c.normal)) << c.text;
    }
  }
}

TEST(EntryRulesTest, DateAndTimeExitsRewriteOrComplain) {
  ErrorList errors;
  EditState date = Edit("99-12-31");
  EditState time = Edit("7:05");
  EXPECT_TRUE(OnDateExit(date, errors));
  EXPECT_TRUE(OnTimeExit(time, errors));
  EXPECT_EQ(date.text, "1999-12-31");
  EXPECT_EQ(time.text, "07:05");

  date.text = "1900-02-29";
  time.text = "24:00";
  EXPECT_FALSE(OnDateExit(date, errors));
  EXPECT_FALSE(OnTimeExit(time, errors));
  EXPECT_EQ(date.text, "1900-02-29");  // left for the operator to correct
  EXPECT_EQ(errors.Text(),
            "Please enter a valid date from 1900-01-01 to 2099-12-31\r"
            "Please enter a valid time 00:00 to 23:59");

  date.text = "000229";
  EXPECT_TRUE(OnDateExit(date, errors));
  EXPECT_EQ(date.text, "2000-02-29");
  EXPECT_EQ(errors.Messages(), std::vector<std::string>{std::string(kTimeMessage)});
}

// --- Typed location or equipment set -----------------------------------------------------------

TEST(EntryRulesTest, TypedChoice) {
  const std::vector<std::string> items = {"(None)", "Home", "North Ottawa", "Ottawa"};
  const struct {
    const char* typed;
    std::optional<int> item;
  } cases[] = {{"Ottawa", 3}, {"Otta", 2},   {"Home", 1},
               {" Home ", 1}, {"ome", 1},    {"home", std::nullopt},
               {"none", 0},   {"(none)", 0}, {"NONE", 0},
               {"  ", 0},     {"", 0},       {"Paris", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(TypedChoiceItem(c.typed, items), c.item) << c.typed;
  EXPECT_EQ(TypedChoiceItem("Home", {"(None)"}), std::nullopt);
}

TEST(EntryRulesTest, TypedChoiceExit) {
  ErrorList errors;
  ComboState box;
  box.items = {"(None)", "Portable", "Home rig"};
  box.Select(1);

  box = Typed(box, "Boat");
  OnTypedChoiceExit(ChoiceKind::kEquipmentSet, box, errors);
  EXPECT_EQ(errors.Messages(), std::vector<std::string>{std::string(kEquipmentSetMessage)});
  EXPECT_EQ(box.itemIndex, -1);

  box = Typed(box, "rig");
  OnTypedChoiceExit(ChoiceKind::kEquipmentSet, box, errors);
  EXPECT_EQ(box.itemIndex, 2);
  EXPECT_EQ(box.text, "Home rig");
  EXPECT_TRUE(errors.Empty());

  box = Typed(box, "none");
  OnTypedChoiceExit(ChoiceKind::kLocation, box, errors);
  EXPECT_EQ(box.itemIndex, 0);
  EXPECT_EQ(box.text, "(None)");

  box = Typed(box, "Car");
  OnTypedChoiceExit(ChoiceKind::kLocation, box, errors);
  EXPECT_TRUE(errors.Holds(kLocationMessage));
  box.Select(1);
  OnTypedChoiceExit(ChoiceKind::kLocation, box, errors);
  EXPECT_TRUE(errors.Empty());
}

}  // namespace
}  // namespace dk
