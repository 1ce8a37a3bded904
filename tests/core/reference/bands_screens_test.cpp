// The Frequency Bands Manager and Frequency Band Details logic on a real store, with a scripted
// host playing the operator in the message boxes and in the details screen.

#include "bands_screens_fixture.h"

namespace dk::test {
namespace {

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

}  // namespace
}  // namespace dk::test
