/*
 * Builds the three equipment screens on one store and plays the operator through a scripted host.
 * The manager opens the set details, which open the item details, so one test can follow an action
 * through all of them. Records are written straight to the store, and a screen lists them once it
 * is loaded or activated. Operator input is registered per screen and runs when the host shows
 * that screen, so it must be set before the action that opens it.
 */
#pragma once
// The shared fixture of the equipment screens tests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "fake_host.h"
#include "reference/equip_set_details_screen.h"
#include "reference/equip_sets_manager_screen.h"
#include "reference/equipment_details_screen.h"
#include "reference/equipment_types.h"
#include "store_fixture.h"

namespace dk::test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Row = std::vector<std::string>;

// These three are type codes as stored in a record; the slot constants below are indexes into
// EquipSlots() and Links(). A receiver has code 8 but slot 0.
constexpr uint8_t kLoop = 0;
constexpr uint8_t kReceiver = 8;
constexpr uint8_t kHeadphones = 11;
constexpr int kReceiverSlot = 0;
constexpr int kAntennaSlot = 1;
constexpr int kOtherSlot = 7;

class EquipmentScreensTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // Each screen takes a reference to the one built before it, so this order is required.
    item = std::make_unique<EquipmentDetailsScreen>(*ctx, host);
    details = std::make_unique<EquipSetDetailsScreen>(*ctx, host, *item);
    manager = std::make_unique<EquipSetsManagerScreen>(*ctx, host, *details);
  }
  int32_t AddItem(const std::string& name, uint8_t type) {
    EquipmentRec r;
    r.name = name;
    r.equipType = type;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.equipId;
  }
  int32_t AddSetWith(const std::string& name, int slot, int32_t equipId) {
    EquipSetRec r;
    r.name = name;
    const EquipSlot& s = EquipSlots()[static_cast<size_t>(slot)];
    // A slot entry holds two member pointers, one to the link and one to the text, so one helper
    // can fill whichever slot is asked for.
    r.*s.link = equipId;
    r.*s.text = Stored<EquipmentRec>(equipId).name;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.equipSetId;
  }
  // Selects the items grid row of the item with this identifier.
  void PickItem(int32_t equipId) {
    // Row 0 is the header, hence the added 1. An identifier that is not listed leaves the
    // selection as it was.
    for (size_t i = 0; i < details->Items().size(); ++i)
      if (details->Items()[i].equipId == equipId)
        details->StringGrid1.selectedRow = static_cast<int>(i) + 1;
  }
  // The set details screen as the operator fills it in when the manager shows it.
  void OnSetDetails(std::string name) {
    // The name is captured by value because the script runs after this function has returned.
    host.onShow[ScreenId::kEquipSetDetails] = [=, this] {
      details->fName.text = name;
      details->OnNameExit();
      details->Save();
    };
  }
  void OnItemDetails(std::string name, int typePosition) {
    host.onShow[ScreenId::kEquipmentDetails] = [=, this] {
      item->fName.text = name;
      item->OnNameExit();
      item->fType.Select(typePosition);
      item->Save();
    };
  }
  void SetProperty(const std::string& line) { ctx->Properties().ParseLines({line}, ctx->Log()); }

  FakeHost host;
  std::unique_ptr<EquipmentDetailsScreen> item;
  std::unique_ptr<EquipSetDetailsScreen> details;
  std::unique_ptr<EquipSetsManagerScreen> manager;
};

// ---- the type list and the slots ----------------------------------------------------------------

}  // namespace dk::test
