#pragma once
// The shared fixture of the log entry screen tests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "editing/log_entry_screen.h"
#include "fake_host.h"
#include "reference/equip_set_details_screen.h"
#include "reference/equip_sets_manager_screen.h"
#include "reference/equipment_details_screen.h"
#include "reference/location_details_screen.h"
#include "reference/locations_manager_screen.h"
#include "storage/record_layout.h"
#include "store_fixture.h"

namespace dk::test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Records what a cross-post hands over to the Station Details screen.
class RecordingStationEditor : public StationEditor {
 public:
  void LoadStation(const StationRec& rec, bool isNew) override {
    loaded.push_back(rec);
    loadedAsNew.push_back(isNew);
  }
  std::vector<StationRec> loaded;
  std::vector<bool> loadedAsNew;
};

class LogEntryScreenTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    MakeScreen();
  }
  void MakeScreen() {
    locationDetails = std::make_unique<LocationDetailsScreen>(*ctx, host);
    locations = std::make_unique<LocationsManagerScreen>(*ctx, host, *locationDetails);
    equipmentDetails = std::make_unique<EquipmentDetailsScreen>(*ctx, host);
    setDetails = std::make_unique<EquipSetDetailsScreen>(*ctx, host, *equipmentDetails);
    sets = std::make_unique<EquipSetsManagerScreen>(*ctx, host, *setDetails);
    screen = std::make_unique<LogEntryScreen>(*ctx, host, *locations, *sets, stationEditor);
  }
  // A new entry as the Log Manager prepares it.
  void LoadNew(const std::string& stamp = "2026-12-01@21:30") {
    LogEntryRec rec;
    rec.dateTime = stamp;
    screen->Load(rec);
  }
  void LoadStored(int32_t logId) { screen->Load(Stored<LogEntryRec>(logId)); }
  // Frequency and callsign typed as the operator does (Quick Find runs on every change).
  void Enter(const std::string& frequency, int unit, const std::string& callSign) {
    screen->fFreq.text = frequency;
    screen->OnFrequencyExit();
    screen->cbFT.Select(unit);
    screen->OnFrequencyUnitExit();
    screen->fCallSign.text.clear();
    for (char c : callSign) {
      screen->fCallSign.text += c;
      screen->OnCallSignChanged();
    }
    screen->OnCallSignExit();
  }
  void TypeCallSign(const std::string& text) {
    screen->fCallSign.text = text;
    screen->OnCallSignChanged();
  }
  int32_t AddStationWith(int64_t hz, const std::string& call, const std::string& city,
                         const std::string& province, int unit = 2) {
    StationRec s = MakeStation(hz, call);
    s.frequencyType = static_cast<uint8_t>(unit);
    s.frequency = static_cast<double>(hz) / static_cast<double>(FrequencyMultiplier(unit));
    s.city = city;
    s.provState = province;
    EXPECT_GT(db().Save(Instance::kMain, s), 0);
    return s.stationId;
  }
  // Selects the box item whose text is given.
  static void Choose(ComboState& box, const std::string& text) {
    for (size_t i = 0; i < box.items.size(); ++i)
      if (box.items[i] == text) return box.Select(static_cast<int>(i));
    ADD_FAILURE() << "no item " << text;
  }
  std::vector<ReceptionReportRec> Reports() {
    std::vector<ReceptionReportRec> all;
    for (int32_t n = 1; n <= db().Reports().SlotsUsed(); ++n)
      if (db().Reports().At(n).receptionId != 0) all.push_back(db().Reports().At(n));
    return all;
  }

  FakeHost host;
  RecordingStationEditor stationEditor;
  std::unique_ptr<LocationDetailsScreen> locationDetails;
  std::unique_ptr<LocationsManagerScreen> locations;
  std::unique_ptr<EquipmentDetailsScreen> equipmentDetails;
  std::unique_ptr<EquipSetDetailsScreen> setDetails;
  std::unique_ptr<EquipSetsManagerScreen> sets;
  std::unique_ptr<LogEntryScreen> screen;
};

// ---- showing ----------------------------------------------------------------------------------

}  // namespace dk::test
