#pragma once
// What the Main Screen needs from the Station Details logic: loading the station to show
// before the screen is shown modally.

#include "storage/records.h"

namespace dk {

class StationEditor {
 public:
  virtual ~StationEditor() = default;
  // Loads rec into the station edit buffer; isNew marks a station that is not stored yet.
  virtual void LoadStation(const StationRec& rec, bool isNew) = 0;
};

}  // namespace dk
