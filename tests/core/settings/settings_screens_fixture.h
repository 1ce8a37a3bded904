#pragma once
// The shared fixture of the settings screens tests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "fake_host.h"
#include "session/lifecycle.h"
#include "settings/country_colours_screen.h"
#include "settings/custom_colour_screen.h"
#include "settings/settings_screen.h"
#include "store_fixture.h"

namespace dk::test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Row = std::vector<std::string>;
using Defs = std::vector<ColourDefRec>;

// The fake host, also noting the colour each colour dialog was preset to.
struct ColourHost : FakeHost {
  std::optional<uint32_t> ChooseColour(uint32_t initialRgb) override {
    presets.push_back(initialRgb);
    return FakeHost::ChooseColour(initialRgb);
  }
  std::vector<uint32_t> presets;
};

class SettingsScreensTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    definition = std::make_unique<CountryColoursScreen>(*ctx, host);
    colours = std::make_unique<CustomColourScreen>(*ctx, host, *definition);
    settings = std::make_unique<SettingsScreen>(*ctx, host, *colours);
  }
  void AddStationIn(int64_t hz, const std::string& country) {
    StationRec s = MakeStation(hz, "X" + std::to_string(hz));
    s.country = country;
    ASSERT_GT(db().Save(Instance::kMain, s), 0);
  }
  int32_t AddBand(const std::string& name) {
    RadioBandRec r;
    r.name = name;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.bandId;
  }
  void Define(const Defs& defs) {
    for (const auto& def : defs) ctx->Colours().SortedInsert(def);
  }
  // The definition screen as the operator uses it when the list screen shows it.
  void OnDefinition(std::function<void()> play) {
    host.onShow[ScreenId::kCustomCountryColour] = std::move(play);
  }

  ColourHost host;
  std::unique_ptr<CountryColoursScreen> definition;
  std::unique_ptr<CustomColourScreen> colours;
  std::unique_ptr<SettingsScreen> settings;
};

// ---- Settings: show and save --------------------------------------------------------------------

}  // namespace dk::test
