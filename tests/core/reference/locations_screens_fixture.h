/*
 * Gives location tests a real store, a scripted host and the two screens under test. SetUp builds
 * the details screen first, because the manager is handed a reference to it. The Add helpers save
 * records straight into the store and return their ids, while Fill and Type drive the details
 * screen through its exit handlers, so the screen's own checks and formatting run as they would
 * for an operator.
 */
#pragma once
// The shared fixture of the locations screens tests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "fake_host.h"
#include "reference/location_details_screen.h"
#include "reference/locations_manager_screen.h"
#include "settings/operator_settings.h"
#include "store_fixture.h"

namespace dk::test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Row = std::vector<std::string>;
using Screen = LocationDetailsScreen;

class LocationsScreensTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    details = std::make_unique<LocationDetailsScreen>(*ctx, host);
    manager = std::make_unique<LocationsManagerScreen>(*ctx, host, *details);
  }
  // Save writes the new id into r, which is why locId can be read straight after it. A result
  // above 0 is expected for a new record.
  int32_t AddPlace(const std::string& name, const std::string& latitude = "045N0000.0000",
                   const std::string& longitude = "075W0000.0000", const std::string& city = "C") {
    LocationRec r;
    r.name = name;
    r.city = city;
    r.country = "Canada";
    r.latitude = latitude;
    r.longitude = longitude;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.locId;
  }
  int32_t AddStationAt(const std::string& latitude, const std::string& longitude,
                       const std::string& call) {
    StationRec s = MakeStation(1010000, call);
    s.latitude = latitude;
    s.longitude = longitude;
    EXPECT_GT(db().Save(Instance::kMain, s), 0);
    return s.stationId;
  }
  // Works in two saves: the report is created first, then read back, given its distance and stored
  // again. Overwriting an existing record is expected to return 0, not a positive number.
  int32_t AddReportWithDistance(int32_t stationId, int32_t locId, int32_t distance) {
    const int32_t id = AddReport(stationId, "2026-01-01 10:00", locId);
    ReceptionReportRec r = Stored<ReceptionReportRec>(id);
    r.distance = distance;
    EXPECT_EQ(db().Save(Instance::kMain, r), 0);
    return id;
  }
  // Every field of the details screen typed and left in turn, as the operator fills it in.
  void Fill(const std::string& name, const std::string& city, const std::string& country) {
    details->fName.text = name;
    details->OnNameExit();
    details->fCity.text = city;
    details->OnCityExit();
    details->fCountry.text = country;
    details->OnCountryExit();
  }
  // The hemisphere is a list index: 0 picks N for latitude and W for longitude. Each handler must
  // run after its own field is set, since it reads that field.
  void Type(Axis axis, const std::string& degrees, int hemisphere, const std::string& minutes,
            const std::string& seconds) {
    const bool lat = axis == Axis::kLatitude;
    (lat ? details->fLatDeg : details->fLongDeg).text = degrees;
    details->OnDegreesExit(axis);
    (lat ? details->ListBox1 : details->ListBox2).Select(hemisphere);
    details->OnHemisphereChange(axis);
    (lat ? details->fLatMin : details->fLongMin).text = minutes;
    details->OnMinutesExit(axis);
    (lat ? details->fLatSec : details->fLongSec).text = seconds;
    details->OnSecondsExit(axis);
  }
  void SetQuota(const std::string& line) { ctx->Properties().ParseLines({line}, ctx->Log()); }
  // Flush comes first so that the file holds the latest settings. The result is read from disk and
  // so can differ from op(), the copy in memory.
  OperatorRec OperatorOnDisk() {
    Flush();
    OperatorRec rec;
    EXPECT_EQ(LoadOperatorSettings(dir.Path() / "Data", rec, ctx->Log()), kOperatorOk);
    return rec;
  }

  // Declared ahead of the screens that are built on it, so it is destroyed after them. The manager
  // likewise goes before the details screen it refers to.
  FakeHost host;
  std::unique_ptr<LocationDetailsScreen> details;
  std::unique_ptr<LocationsManagerScreen> manager;
};

// ---- the list -----------------------------------------------------------------------------------

}  // namespace dk::test
