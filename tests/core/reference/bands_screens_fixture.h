#pragma once
// The shared fixture of the bands screens tests.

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

}  // namespace dk::test
