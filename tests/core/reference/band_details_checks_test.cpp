// The Frequency Bands Manager and Frequency Band Details logic on a real store, with a scripted
// host playing the operator in the message boxes and in the details screen.

#include "bands_screens_fixture.h"

namespace dk::test {
namespace {

TEST_F(BandsScreensTest, TextTypedIntoAUnitBoxIsResolvedByItsFirstLetter) {
  struct Case {
    const char* typed;
    int item;  // -1: refused
    const char* value;
  } cases[] = {
      {"khz", kKHz, "530"}, {"K", kKHz, "530"}, {"MHz", kMHz, "530"}, {"t", 5, "530"},
      {"x", -1, "530"},     {" k", -1, "530"},  // the first character
      {"", 0, "0"},         {"   ", 0, "0"},    {"(None)", 0, "0"},   {"nothing", 0, "0"},
  };
  for (const Case& c : cases) {
    details->Load(RadioBandRec{}, BandDetailsScreen::kAddCaption);
    details->fLowFreqVal.text = "530";
    details->cbLowFreqType.itemIndex = -1;
    details->cbLowFreqType.text = c.typed;
    details->OnLowUnitExit();
    EXPECT_EQ(details->cbLowFreqType.itemIndex, c.item) << "'" << c.typed << "'";
    EXPECT_EQ(details->fLowFreqVal.text, c.value) << "'" << c.typed << "'";
    EXPECT_EQ(details->mErrors.text, c.item < 0 ? kFrequencyUnitMessage : "") << c.typed;
    EXPECT_EQ(details->btnSave.enabled, c.item >= 0) << c.typed;
  }
  // A unit chosen from the list puts the box right again.
  details->cbLowFreqType.Select(kHz);
  details->OnLowUnitExit();
  EXPECT_EQ(details->ErrorCount(), 0);
}

TEST_F(BandsScreensTest, ValuesOfTheAcceptedFormAreCheckedOnLeavingEitherEdge) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"530", true},     {"9999.999", true}, {"0.5", true}, {"12345", false},
      {"1.2345", false}, {"1.", false},      {".5", false}, {"", false},
      {"1,5", false},    {"-5", false},      {"0", false},  {"0.000", false},
  };
  for (const Case& c : cases) {
    for (bool low : {true, false}) {
      details->Load(RadioBandRec{}, BandDetailsScreen::kAddCaption);
      (low ? details->fLowFreqVal : details->fHighFreqVal).text = c.text;
      low ? details->OnLowValueExit() : details->OnHighValueExit();
      EXPECT_EQ(details->mErrors.text, c.accepted ? "" : kFrequencyMessage)
          << (low ? "low '" : "high '") << c.text << "'";
      const ComboState& unit = low ? details->cbLowFreqType : details->cbHighFreqType;
      EXPECT_EQ(unit.itemIndex, c.accepted ? kKHz : 0) << c.text;  // "(None)" becomes "kHz"
    }
  }
}

TEST_F(BandsScreensTest, AZeroHighEdgeDropsItsUnitButALowOneKeepsIt) {
  details->Load(RadioBandRec{}, BandDetailsScreen::kAddCaption);
  details->cbLowFreqType.Select(kMHz);
  details->cbHighFreqType.Select(kMHz);
  details->fLowFreqVal.text = "0";
  details->OnLowValueExit();
  EXPECT_EQ(details->cbLowFreqType.text, "MHz");
  details->fHighFreqVal.text = "0.0";
  details->OnHighValueExit();
  EXPECT_EQ(details->cbHighFreqType.itemIndex, 0);
  EXPECT_EQ(details->cbHighFreqType.text, "(None)");
  EXPECT_EQ(details->mErrors.text, kFrequencyMessage);
  // A refused high text of the wrong form keeps whatever unit was chosen.
  details->cbHighFreqType.Select(kMHz);
  details->fHighFreqVal.text = "abc";
  details->OnHighValueExit();
  EXPECT_EQ(details->cbHighFreqType.text, "MHz");
}

TEST_F(BandsScreensTest, PuttingOneEdgeRightKeepsTheComplaintAboutTheOther) {
  details->Load(RadioBandRec{}, BandDetailsScreen::kAddCaption);
  details->fName.text = "Band";
  details->fLowFreqVal.text = "12345";
  details->OnLowValueExit();
  details->fHighFreqVal.text = "1700";
  details->OnHighValueExit();
  EXPECT_EQ(details->mErrors.text, kFrequencyMessage);
  EXPECT_FALSE(details->btnSave.enabled);
  details->Save();
  EXPECT_FALSE(details->closeRequested);
  EXPECT_EQ(db().Bands().SlotsUsed(), 0);
  details->fLowFreqVal.text = "530";
  details->OnLowValueExit();
  EXPECT_EQ(details->ErrorCount(), 0);
  // The same for the unit boxes.
  Type(details->cbLowFreqType, "x");
  details->OnLowUnitExit();
  Type(details->cbHighFreqType, "khz");
  details->OnHighUnitExit();
  EXPECT_EQ(details->mErrors.text, kFrequencyUnitMessage);
}

TEST_F(BandsScreensTest, TypingNoUnitClearsTheEdgeAndItsComplaint) {
  details->Load(RadioBandRec{}, BandDetailsScreen::kAddCaption);
  details->fName.text = "Band";
  details->fLowFreqVal.text = "abc";
  details->OnLowValueExit();
  Type(details->cbLowFreqType, "n");
  details->OnLowUnitExit();
  EXPECT_EQ(details->fLowFreqVal.text, "0");
  EXPECT_EQ(details->ErrorCount(), 0);
  details->Save();
  ASSERT_TRUE(details->closeRequested);
  EXPECT_EQ(Stored<RadioBandRec>(details->Buffer().bandId).lowFreqHz, 0);
}

// ---- Frequency Band Details: name, Save, Back and "R" ------------------------------------------

TEST_F(BandsScreensTest, TheNameMustBeFilledAndNotAnotherBandsExactName) {
  const int32_t own = AddBand("Medium Wave", 530, kKHz, 1700, kKHz);
  AddBand("Shortwave", 2.3, kMHz, 26.1, kMHz);
  ASSERT_EQ(db().Delete<RadioBandRec>(AddBand("Gone", 1, kKHz, 2, kKHz)), 0);
  struct Case {
    int32_t editing;  // 0 for a new band
    const char* text;
    std::string_view message;  // empty when accepted
  } cases[] = {
      {0, "", BandDetailsScreen::kBlankName},
      {0, "   ", BandDetailsScreen::kBlankName},
      {0, "Shortwave", BandDetailsScreen::kDuplicateName},
      {0, " Shortwave ", BandDetailsScreen::kDuplicateName},
      {0, "shortwave", ""},  // letter case counts
      {0, "Medium Wave", BandDetailsScreen::kDuplicateName},
      {own, "Medium Wave", ""},  // its own name is no duplicate
      {own, "Shortwave", BandDetailsScreen::kDuplicateName},
      {0, "Gone", ""},  // a deleted band holds no name
  };
  for (const Case& c : cases) {
    details->Load(c.editing ? Stored<RadioBandRec>(c.editing) : RadioBandRec{}, "x");
    details->fName.text = "Shortwave";
    details->OnNameExit();  // a complaint that the next check must clear or keep
    details->fName.text = c.text;
    details->OnNameExit();
    EXPECT_EQ(details->mErrors.text, c.message) << "'" << c.text << "'";
    EXPECT_EQ(details->btnSave.enabled, c.message.empty()) << c.text;
  }
}

TEST_F(BandsScreensTest, SaveChecksWhatWasNeverLeftAndStoresNothingWhileAComplaintStands) {
  struct Case {
    const char* name;
    const char* low;
    const char* typedUnit;
    std::string_view message;
  } cases[] = {
      {"", "0", "", BandDetailsScreen::kBlankName},
      {"Band", "12345", "", kFrequencyMessage},
      {"Band", "0", "q", kFrequencyUnitMessage},
  };
  for (const Case& c : cases) {
    details->Load(RadioBandRec{}, BandDetailsScreen::kAddCaption);
    details->fName.text = c.name;
    details->fLowFreqVal.text = c.low;
    Type(details->cbLowFreqType, c.typedUnit);
    const auto before = Snapshot();
    details->Save();
    EXPECT_FALSE(details->closeRequested) << c.message;
    EXPECT_EQ(details->mErrors.text, c.message);
    EXPECT_EQ(Snapshot(), before);
  }
}

// A band upside down (1710 kHz down to 530 kHz) would match no station: the edges are compared
// in hertz, whatever units they were typed in. Leaving a value before its unit is chosen (1.7,
// then "MHz") is no complaint; Save refuses, and putting an edge right withdraws the message.
TEST_F(BandsScreensTest, ALowEdgeAboveTheHighEdgeIsRefusedAtSaveUntilPutRight) {
  const struct {
    const char* low;
    const char* lowUnit;
    const char* high;
    const char* highUnit;
    bool refused;
  } cases[] = {
      {"1710", "k", "530", "k", true},   {"1.8", "m", "1710", "k", true},
      {"1.71", "m", "1710", "k", false}, {"530", "", "1710", "", false},
      {"9999", "h", "10", "k", false},   {"1", "g", "999", "m", true},
  };
  for (const auto& c : cases) {
    const std::string label = std::string(c.low) + c.lowUnit + "-" + c.high + c.highUnit;
    details->Load(RadioBandRec{}, BandDetailsScreen::kAddCaption);
    Fill("Band " + label, c.low, c.lowUnit, c.high, c.highUnit);
    EXPECT_TRUE(details->btnSave.enabled) << label;
    const int32_t before = db().Bands().RecordCount();
    details->Save();
    EXPECT_EQ(details->closeRequested, !c.refused) << label;
    EXPECT_EQ(details->mErrors.text, c.refused ? BandDetailsScreen::kEdgeOrder : "") << label;
    EXPECT_EQ(details->btnSave.enabled, !c.refused) << label;
    EXPECT_EQ(db().Bands().RecordCount(), before + (c.refused ? 0 : 1)) << label;
  }

  // The same pair left in another order, and a high edge never entered at all.
  details->Load(RadioBandRec{}, BandDetailsScreen::kAddCaption);
  details->fName.text = "Half";
  details->OnNameExit();
  details->fLowFreqVal.text = "530";
  details->OnLowValueExit();
  details->Save();
  EXPECT_FALSE(details->closeRequested);
  EXPECT_EQ(details->mErrors.text, BandDetailsScreen::kEdgeOrder);
  details->fHighFreqVal.text = "1.7";
  details->OnHighValueExit();  // 1.7 kHz: still below the low edge
  EXPECT_EQ(details->mErrors.text, BandDetailsScreen::kEdgeOrder);
  details->cbHighFreqType.Select(3);  // "MHz" chosen from the list
  details->OnHighUnitExit();
  EXPECT_TRUE(details->btnSave.enabled);
  details->Save();
  ASSERT_TRUE(details->closeRequested);
  EXPECT_EQ(Stored<RadioBandRec>(details->Buffer().bandId).highFreqHz, 1700000);
}

TEST_F(BandsScreensTest, ABandWhoseEdgesWereNeverEnteredIsStoredWithZeroEdges) {
  details->Load(RadioBandRec{}, BandDetailsScreen::kAddCaption);
  details->fName.text = "  Placeholder  ";
  details->fComments.text = std::string(40, 'c');
  details->Save();
  ASSERT_TRUE(details->closeRequested);
  const RadioBandRec stored = Stored<RadioBandRec>(details->Buffer().bandId);
  EXPECT_EQ(stored.name, "Placeholder");
  EXPECT_EQ(stored.comments, std::string(30, 'c'));
  EXPECT_EQ(stored.lowFreqType, 0);
  EXPECT_EQ(stored.lowFreqHz, 0);
  EXPECT_EQ(stored.highFreqType, 0);
  EXPECT_EQ(stored.highFreqHz, 0);
  EXPECT_EQ(details->Snapshot(), stored);
}

TEST_F(BandsScreensTest, RPutsTheFieldsBackAndBackAsksOnlyAfterChanges) {
  const RadioBandRec band = Stored<RadioBandRec>(AddBand("Medium Wave", 530, kKHz, 1.7, kMHz));
  details->Load(band, BandDetailsScreen::kEditCaption);
  EXPECT_EQ(details->fHighFreqVal.text, "1.7");
  details->fName.text = "";
  details->OnNameExit();
  Type(details->cbHighFreqType, "x");
  details->OnHighUnitExit();
  EXPECT_EQ(details->ErrorCount(), 2);
  details->Reset();
  EXPECT_EQ(details->fName.text, "Medium Wave");
  EXPECT_EQ(details->cbHighFreqType.itemIndex, kMHz);
  EXPECT_EQ(details->ErrorCount(), 0);
  EXPECT_TRUE(details->btnSave.enabled);
  details->Back();  // "R" left nothing changed
  EXPECT_TRUE(details->closeRequested);
  EXPECT_THAT(host.questions, IsEmpty());

  details->Load(band, BandDetailsScreen::kEditCaption);
  details->fName.text = "Changed";
  host.yesNoAnswers = {false, true};
  details->Back();
  EXPECT_FALSE(details->closeRequested);
  EXPECT_EQ(details->fName.text, "Changed");
  details->Back();
  EXPECT_TRUE(details->closeRequested);
  ASSERT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(host.questions[0].caption, "Abandon Changes?");
  EXPECT_EQ(host.questions[0].text, "Abandon changes?");
  EXPECT_EQ(Stored<RadioBandRec>(band.bandId), band);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Reset"));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Back"));
}

}  // namespace
}  // namespace dk::test
