#pragma once
// Logic of the Locations Manager window (LocationsManagerView): the locations in name order with
// the default location marked, Add and Edit through the Location Details screen, Delete (refused
// while reception reports use the location), Default and Back. Whoever shows the manager calls
// Activate first.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/control_states.h"
#include "foundation/host.h"
#include "reference/location_details_screen.h"
#include "session/context.h"
#include "storage/records.h"

namespace dk {

class LocationsManagerScreen {
 public:
  static constexpr const char* kCaption = "Locations Manager";
  static constexpr int32_t kTableCapacity = 255;
  static constexpr const char* kQuotaKey = "maximumLocations";
  static constexpr const char* kInUseMessage =
      "Cannot delete this Location, as it is used in active Reception Reports";

  // ctx, host and details must outlive the screen; details is loaded before it is shown.
  LocationsManagerScreen(Context& ctx, Host& host, LocationDetailsScreen& details);

  // Rebuilds the list from the location name index (at most 255 entries) and fills the count
  // label and the grid. The selection stays on the location it was on (or on the row it was at,
  // when that one is gone).
  void Activate();
  // Add: a new location through the details screen, or the Quota Reached notice when the
  // location slots in use (deleted ones included) have reached the quota.
  void Add();
  // Edit: the selected location through the details screen. Nothing with an empty list.
  void Edit();
  // Delete: refused while a live reception report names the location; otherwise asks and deletes
  // (the store unlinks log entries and stations and moves the default). Nothing with an empty
  // list.
  void Delete();
  // Default: the selected location becomes the operator's default location, saved at once.
  void Default();
  // Back: releases the list and requests closing.
  void Back();

  // The number of location slots the operator may use: "maximumLocations", else 255; never more
  // than the 255 of the location table.
  int32_t Quota() const;
  // The list behind the grid, in name order; each entry carries its slot number as recNo.
  const std::vector<LocationRec>& List() const { return m_list; }
  // True for the data row (1-based) of the default location: the view draws it in bold.
  bool IsDefaultRow(int row) const;

  std::string caption = kCaption;
  LabelState lTitle{kCaption};
  LabelState lNoLocs;
  // Columns "#", "Location Name", "City", "Prov/State", "Country", "Latitude", "Longitude";
  // selectedRow counts data rows from 1.
  GridState StringGrid1;
  ButtonState Button7;   // "Add"
  ButtonState Button9;   // "Edit"
  ButtonState Button8;   // "Del"
  ButtonState Button10;  // "Default"
  ButtonState Button11;  // "Back"
  bool closeRequested = false;

 private:
  void Rebuild();
  void FillGrid(int32_t keepId, int keepRow);
  const LocationRec* Selected() const;
  int ReportsUsing(int32_t locId) const;
  void ShowDetails(const LocationRec& rec, const std::string& detailsCaption);

  Context& m_ctx;
  Host& m_host;
  LocationDetailsScreen& m_details;
  std::vector<LocationRec> m_list;
};

}  // namespace dk
