// The Frequency Bands Manager and Frequency Band Details logic on a real store, with a scripted
// host playing the operator in the message boxes and in the details screen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "editing/error_list.h"
#include "fake_host.h"
#include "foundation/value_forms.h"
#include "reference/band_details_screen.h"
#include "reference/bands_manager_screen.h"
#include "store_fixture.h"

namespace dk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Row = std::vector<std::string>;

constexpr int kHz = 1, kKHz = 2, kMHz = 3;

class BandsScreensTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    details = std::make_unique<BandDetailsScreen>(*ctx, host);
    manager = std::make_unique<BandsManagerScreen>(*ctx, host, *details);
  }
  int32_t AddBand(const std::string& name, double low, int lowType, double high, int highType) {
    RadioBandRec r;
    r.name = name;
    r.lowFreqVal = low;
    r.lowFreqType = static_cast<uint8_t>(lowType);
    r.lowFreqHz = ToBaseUnits(low, lowType);
    r.highFreqVal = high;
    r.highFreqType = static_cast<uint8_t>(highType);
    r.highFreqHz = ToBaseUnits(high, highType);
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.bandId;
  }
  // The details screen as the operator fills it in: each field typed and left in turn.
  void Fill(const std::string& name, const std::string& low, const std::string& lowUnit,
            const std::string& high, const std::string& highUnit) {
    details->fName.text = name;
    details->OnNameExit();
    details->fLowFreqVal.text = low;
    details->OnLowValueExit();
    Type(details->cbLowFreqType, lowUnit);
    details->OnLowUnitExit();
    details->fHighFreqVal.text = high;
    details->OnHighValueExit();
    Type(details->cbHighFreqType, highUnit);
    details->OnHighUnitExit();
  }
  // Text typed into a unit box: no item is chosen until the box is left. An empty text leaves
  // the box as the value check set it.
  static void Type(ComboState& box, const std::string& text) {
    if (text.empty()) return;
    box.itemIndex = -1;
    box.text = text;
  }
  void OnDetails(const std::string& name, const std::string& low, const std::string& lowUnit,
                 const std::string& high, const std::string& highUnit) {
    host.onShow[ScreenId::kBandDetails] = [=, this] {
      Fill(name, low, lowUnit, high, highUnit);
      details->Save();
    };
  }
  void FillSlots(int count) {
    ctx->Index().SetDeferredSaving(true);
    for (int i = 1; i <= count; ++i) AddBand("B" + std::to_string(i), i, kKHz, i + 1, kKHz);
    db().Bands().SaveIndexes(Instance::kMain);
    ctx->Index().SetDeferredSaving(false);
  }

  FakeHost host;
  std::unique_ptr<BandDetailsScreen> details;
  std::unique_ptr<BandsManagerScreen> manager;
};

// ---- the list -----------------------------------------------------------------------------------

TEST_F(BandsScreensTest, AnEmptyStoreShowsThePlaceholderAndEditAndDeleteDoNothing) {
  manager->Activate();
  EXPECT_EQ(manager->Label2.caption, "0 Frequency Bands defined");
  EXPECT_THAT(manager->StringGrid1.headers,
              ElementsAre("Name", "Comments", "Low Freq", "", "High Freq", ""));
  EXPECT_THAT(manager->StringGrid1.rows,
              ElementsAre(Row{"No", "Radio Bands", "Defined", "", "", ""}));
  manager->Edit();
  manager->Delete();
  EXPECT_THAT(host.shown, IsEmpty());
  EXPECT_THAT(host.questions, IsEmpty());
}

TEST_F(BandsScreensTest, BandsAreListedByTheirLowEdgeInHertzWhateverTheirNames) {
  AddBand("Alpha 49m", 5.9, kMHz, 6.2, kMHz);
  const int32_t gone = AddBand("Gone", 3, kMHz, 4, kMHz);
  AddBand("Zulu MW", 530, kKHz, 1700, kKHz);
  AddBand("Mid LW", 153000, kHz, 279, kKHz);  // 153 kHz written in hertz
  AddBand("Nowhere", 0, 0, 0, 0);
  ASSERT_EQ(db().Delete<RadioBandRec>(gone), 0);
  manager->Activate();
  EXPECT_EQ(manager->Label2.caption, "4 Frequency Bands defined");
  EXPECT_THAT(manager->StringGrid1.rows,
              ElementsAre(Row{"Nowhere", "", "0", "(None)", "0", "(None)"},
                          Row{"Mid LW", "", "153000", "Hz", "279", "kHz"},
                          Row{"Zulu MW", "", "530", "kHz", "1700", "kHz"},
                          Row{"Alpha 49m", "", "5.9", "MHz", "6.2", "MHz"}));
  EXPECT_EQ(manager->StringGrid1.selectedRow, 1);
}

// ---- Add, the edges in hertz and the limit ------------------------------------------------------

TEST_F(BandsScreensTest, AddStoresTheTypedBandWithItsEdgesInHertzAndSelectsIt) {
  AddBand("Shortwave", 2.3, kMHz, 26.1, kMHz);
  manager->Activate();
  OnDetails("Medium Wave", "530", "", "1.7", "MHz");
  manager->Add();
  EXPECT_THAT(host.shown, ElementsAre(ScreenId::kBandDetails));
  EXPECT_EQ(details->caption, "New Frequency Band");
  ASSERT_TRUE(details->closeRequested);
  const RadioBandRec stored = Stored<RadioBandRec>(details->Buffer().bandId);
  EXPECT_EQ(stored.name, "Medium Wave");
  EXPECT_EQ(stored.lowFreqVal, 530.0);
  EXPECT_EQ(stored.lowFreqType, kKHz);  // picked by the low value
  EXPECT_EQ(stored.lowFreqHz, 530000);
  EXPECT_EQ(stored.highFreqVal, 1.7);
  EXPECT_EQ(stored.highFreqType, kMHz);
  EXPECT_EQ(stored.highFreqHz, 1700000);
  EXPECT_EQ(stored.oldId, 0);
  EXPECT_EQ(manager->Label2.caption, "2 Frequency Bands defined");
  EXPECT_EQ(manager->StringGrid1.selectedRow, 1);  // 530 kHz lies below 2.3 MHz
  EXPECT_EQ(manager->StringGrid1.rows[0], (Row{"Medium Wave", "", "530", "kHz", "1.7", "MHz"}));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Add"));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Save"));
}

TEST_F(BandsScreensTest, EachEdgeIsStoredInHertzCutTowardZero) {
  struct Case {
    const char* value;
    const char* unit;
    int type;
    int64_t hz;
  } cases[] = {
      {"1.7", "MHz", kMHz, 1700000},
      {"530", "kHz", kKHz, 530000},
      {"1.005", "kHz", kKHz, 1005},  // no binary rounding noise
      {"0.5", "Hz", kHz, 0},         // half a hertz is no hertz
      {"9999.999", "GHz", 4, 9999999000000},
      {"2.5", "THz", 5, 2500000000000},
  };
  for (const Case& c : cases) {
    details->Load(RadioBandRec{}, BandDetailsScreen::kAddCaption);
    // The low edge stays below every high edge of the table, half a hertz included.
    Fill(std::string("Band ") + c.value + c.unit, "0.001", "Hz", c.value, c.unit);
    details->Save();
    ASSERT_TRUE(details->closeRequested) << c.value << c.unit << details->mErrors.text;
    const RadioBandRec stored = Stored<RadioBandRec>(details->Buffer().bandId);
    EXPECT_EQ(stored.highFreqType, c.type) << c.value << c.unit;
    EXPECT_EQ(stored.highFreqHz, c.hz) << c.value << c.unit;
    EXPECT_EQ(stored.lowFreqHz, 0);
  }
}

TEST_F(BandsScreensTest, AddStopsAtTheFixedLimitOf255SlotsDeletedOnesIncluded) {
  FillSlots(254);
  manager->Activate();
  OnDetails("Last", "1", "", "2", "");
  manager->Add();
  EXPECT_THAT(host.quotaNotices, IsEmpty());
  EXPECT_EQ(db().Bands().SlotsUsed(), 255);
  ASSERT_EQ(db().Delete<RadioBandRec>(details->Buffer().bandId), 0);
  // A property of the same kind as the other stores' quotas has no say over bands.
  ctx->Properties().ParseLines({"maximumRadioBandRecords=1000"}, ctx->Log());
  manager->Add();
  EXPECT_THAT(host.quotaNotices, ElementsAre("Frequency Band records at maximum (255)."));
  EXPECT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(db().Bands().SlotsUsed(), 255);
  EXPECT_EQ(manager->List().size(), 254u);
}

TEST_F(BandsScreensTest, AddStartsFromAnEmptyBandWhateverWasEditedBefore) {
  AddBand("Medium Wave", 530, kKHz, 1700, kKHz);
  manager->Activate();
  host.onShow[ScreenId::kBandDetails] = [] {};
  manager->Edit();
  manager->Add();
  EXPECT_EQ(details->caption, "New Frequency Band");
  EXPECT_EQ(details->fName.text, "");
  EXPECT_EQ(details->fLowFreqVal.text, "0");
  EXPECT_EQ(details->fHighFreqVal.text, "0");
  EXPECT_EQ(details->cbLowFreqType.itemIndex, 0);
  EXPECT_EQ(details->cbHighFreqType.text, "(None)");
  EXPECT_EQ(details->Buffer().bandId, 0);
}

// ---- Edit, Delete, Back -------------------------------------------------------------------------

TEST_F(BandsScreensTest, EditMovesTheBandToItsNewPlaceAndKeepsItSelected) {
  AddBand("Low", 100, kKHz, 200, kKHz);
  const int32_t id = AddBand("High", 300, kKHz, 400, kKHz);
  manager->Activate();
  manager->StringGrid1.selectedRow = 2;
  host.onShow[ScreenId::kBandDetails] = [this] {
    EXPECT_EQ(details->fName.text, "High");
    EXPECT_EQ(details->fLowFreqVal.text, "300");
    EXPECT_EQ(details->cbLowFreqType.text, "kHz");
    details->OnNameExit();  // its own name is no duplicate
    details->fLowFreqVal.text = "50";
    details->OnLowValueExit();
    details->Save();
  };
  manager->Edit();
  EXPECT_EQ(details->caption, "Edit Frequency Band");
  EXPECT_EQ(Stored<RadioBandRec>(id).lowFreqHz, 50000);
  EXPECT_EQ(db().Bands().RecordCount(), 2);
  EXPECT_EQ(manager->StringGrid1.rows[0][0], "High");
  EXPECT_EQ(manager->StringGrid1.selectedRow, 1);
}

TEST_F(BandsScreensTest, ADoubleClickOnTheGridIsNotedAndEdits) {
  AddBand("Medium Wave", 530, kKHz, 1700, kKHz);
  manager->Activate();
  manager->GridDoubleClick();
  EXPECT_THAT(host.shown, ElementsAre(ScreenId::kBandDetails));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: DClick Edit"));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Edit"));
}

TEST_F(BandsScreensTest, DeleteAsksAndDeletesOnlyOnYes) {
  const int32_t keep = AddBand("Keep", 100, kKHz, 200, kKHz);
  const int32_t id = AddBand("Drop", 300, kKHz, 400, kKHz);
  manager->Activate();
  manager->StringGrid1.selectedRow = 2;
  host.yesNoAnswers = {false, true};
  manager->Delete();
  EXPECT_GT(db().Bands().Find(id), 0);
  manager->Delete();
  EXPECT_LT(db().Bands().Find(id), 0);
  EXPECT_GT(db().Bands().Find(keep), 0);
  ASSERT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(host.questions[1].caption, "Delete this Radio Band?");
  EXPECT_EQ(host.questions[1].text, "Delete Radio Band?");
  EXPECT_EQ(manager->Label2.caption, "1 Frequency Bands defined");
  EXPECT_EQ(manager->StringGrid1.selectedRow, 1);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Del"));
}

TEST_F(BandsScreensTest, BackReleasesTheListAndTheNextActivationRebuildsIt) {
  AddBand("Medium Wave", 530, kKHz, 1700, kKHz);
  manager->Activate();
  manager->Back();
  EXPECT_TRUE(manager->closeRequested);
  EXPECT_THAT(manager->List(), IsEmpty());
  manager->Activate();
  EXPECT_FALSE(manager->closeRequested);
  EXPECT_EQ(manager->List().size(), 1u);
}

// ---- Frequency Band Details: values and units ---------------------------------------------------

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
