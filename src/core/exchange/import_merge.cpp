#include "exchange/import_merge.h"

#include "exchange/import_values.h"
#include "foundation/value_forms.h"
#include "storage/record_keys.h"

namespace dk {

std::string StationMergeKey(const StationRec& station) {
  const bool named = ImportTrim(station.callSign).empty();
  return Digits16(station.frequencyHz) + (station.active ? "A" : "Z") +
         (named ? "N" + std::string(ImportTrim(station.name))
                : "C" + std::string(ImportTrim(station.callSign)));
}

StationRec MergedStation(const StationRec& stored, const StationRec& imported) {
  StationRec merged = stored;
  std::string StationRec::*const kTexts[] = {
      &StationRec::name,       &StationRec::format,    &StationRec::slogans,
      &StationRec::address1,   &StationRec::address2,  &StationRec::city,
      &StationRec::provState,  &StationRec::postalZip, &StationRec::country,
      &StationRec::schedule,   &StationRec::telephone, &StationRec::fax,
      &StationRec::defunctDate};
  for (std::string StationRec::*text : kTexts)
    if (!ImportTrim(imported.*text).empty()) merged.*text = imported.*text;
  if (imported.daytimePower != 0 || imported.daytimePowerType != 0) {
    merged.daytimePower = imported.daytimePower;
    merged.daytimePowerType = imported.daytimePowerType;
    merged.daytimePowerMw = imported.daytimePowerMw;
  }
  if (imported.nighttimePower != 0 || imported.nighttimePowerType != 0) {
    merged.nighttimePower = imported.nighttimePower;
    merged.nighttimePowerType = imported.nighttimePowerType;
    merged.nighttimePowerMw = imported.nighttimePowerMw;
  }
  if (imported.netId != 0 && imported.network != kNoneText) {
    merged.netId = imported.netId;
    merged.network = imported.network;
  }
  if (imported.latitude != kUnsetLatitude || imported.longitude != kUnsetLongitude) {
    merged.latitude = imported.latitude;
    merged.longitude = imported.longitude;
  }
  if (!imported.firstHeard.empty() &&
      (stored.firstHeard.empty() || imported.firstHeard < stored.firstHeard))
    merged.firstHeard = imported.firstHeard;
  if (imported.lastReceived > stored.lastReceived) merged.lastReceived = imported.lastReceived;
  return merged;
}

}  // namespace dk
