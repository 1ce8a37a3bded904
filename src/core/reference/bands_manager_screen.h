#pragma once
// Logic of the Frequency Bands Manager window (BandsManagerView): the radio bands in the order of
// their low edge in hertz, with Add and Edit through the Frequency Band Details screen, Delete
// after a question, and Back. Whoever shows the manager calls Activate first.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/control_states.h"
#include "foundation/host.h"
#include "reference/band_details_screen.h"
#include "session/context.h"
#include "storage/records.h"

namespace dk {

class BandsManagerScreen {
 public:
  static constexpr const char* kCaption = "Frequency Bands Manager";
  // The fixed limit of band slots (deleted ones included); no system property changes it.
  static constexpr int32_t kBandLimit = 255;

  // ctx, host and details must outlive the screen; details is loaded before it is shown.
  BandsManagerScreen(Context& ctx, Host& host, BandDetailsScreen& details);

  // Rebuilds the list from the band frequency index and fills the count label and the grid. The
  // selection stays on the band it was on (or on the row it was at, when that one is gone).
  void Activate();
  // Add: a new band through the details screen, or the Quota Reached notice at the limit.
  void Add();
  // Edit: the selected band through the details screen. Nothing with an empty list.
  void Edit();
  // A double click on the grid: noted in the activity log, then Edit.
  void GridDoubleClick();
  // Delete: asks, and deletes the selected band on yes. Nothing with an empty list.
  void Delete();
  // Back: releases the list and requests closing.
  void Back();

  // The list behind the grid, by low edge; each entry carries its slot number as recNo.
  const std::vector<RadioBandRec>& List() const { return m_list; }

  std::string caption = kCaption;
  LabelState lTitle{kCaption};
  LabelState Label2;  // "<count> Frequency Bands defined"
  // Columns "Name", "Comments", "Low Freq", "", "High Freq", ""; selectedRow counts data rows
  // from 1.
  GridState StringGrid1;
  ButtonState btnAdd;
  ButtonState btnEdit;
  ButtonState btnDel;  // "Delete"
  ButtonState btnBack;
  bool closeRequested = false;

 private:
  void Rebuild();
  void FillGrid(int32_t keepId, int keepRow);
  const RadioBandRec* Selected() const;
  void ShowDetails(const RadioBandRec& rec, const std::string& detailsCaption);

  Context& m_ctx;
  Host& m_host;
  BandDetailsScreen& m_details;
  std::vector<RadioBandRec> m_list;
};

}  // namespace dk
