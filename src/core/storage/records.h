#pragma once
// The eight kinds of records as the in-memory tables hold them: the fields of the file record, in
// file order and of the same types, followed by the record number. Member initializers give the
// value of a freshly cleared record. Texts are bytes in one single-byte encoding (Latin-1); the
// byte layout of each kind is in record_layout.h.

#include <cstdint>
#include <string>

#include "foundation/value_forms.h"

namespace dk {

// A listening location.
struct LocationRec {
  int32_t locId = 0;
  int32_t reserved = 0;  // written 0, never read
  std::string name;
  std::string latitude;
  std::string longitude;
  std::string address1;
  std::string address2;
  std::string city;
  std::string provState;
  std::string postalZip;
  std::string country;
  int32_t oldId = 0;
  int32_t recNo = 0;  // 1-based slot in the file; 0 when never stored

  friend bool operator==(const LocationRec&, const LocationRec&) = default;
};

// A broadcast network; stations keep a copy of its abbreviation.
struct NetworkRec {
  int32_t netId = 0;
  std::string name;
  std::string abbreviation;
  int32_t oldId = 0;
  int32_t recNo = 0;

  friend bool operator==(const NetworkRec&, const NetworkRec&) = default;
};

// An equipment set: eight slots, each a link to an item and a copy of the item's name.
struct EquipSetRec {
  int32_t equipSetId = 0;
  std::string name;
  int32_t receiverId = 0;
  int32_t antennaId = 0;
  int32_t preampId = 0;
  int32_t recorderId = 0;
  int32_t headphonesId = 0;
  int32_t rfAmpId = 0;
  int32_t filterId = 0;
  int32_t otherId = 0;
  std::string receiver;
  std::string antenna;
  std::string preamp;
  std::string recorder;
  std::string headphones;
  std::string rfAmp;
  std::string filter;
  std::string other;
  int32_t oldId = 0;
  int32_t recNo = 0;

  friend bool operator==(const EquipSetRec&, const EquipSetRec&) = default;
};

// One piece of equipment. equipType 255 means no type chosen yet.
struct EquipmentRec {
  int32_t equipId = 0;
  std::string name;
  std::string make;
  std::string model;
  uint8_t equipType = 255;
  int32_t oldId = 0;
  int32_t recNo = 0;

  friend bool operator==(const EquipmentRec&, const EquipmentRec&) = default;
};

// A station of the catalogue. locations and equipSets hold one character per linked identifier
// (its code is the identifier modulo 256), in the order they were added.
struct StationRec {
  int32_t stationId = 0;
  bool active = true;
  double frequency = 0;
  uint8_t frequencyType = 0;
  int64_t frequencyHz = 0;
  std::string callSign;
  std::string name;
  std::string firstHeard;
  std::string defunctDate;
  std::string format;
  int64_t daytimePowerMw = 0;
  double daytimePower = 0;
  uint8_t daytimePowerType = 0;
  int64_t nighttimePowerMw = 0;
  double nighttimePower = 0;
  uint8_t nighttimePowerType = 0;
  int32_t netId = 0;
  std::string network;
  std::string latitude{kUnsetLatitude};
  std::string longitude{kUnsetLongitude};
  int32_t reserved = 0;  // written 0, never read
  std::string slogans;
  std::string address1;
  std::string address2;
  std::string city;
  std::string provState;
  std::string postalZip;
  std::string country;
  std::string schedule;
  std::string telephone;
  std::string fax;
  std::string locations;
  std::string equipSets;
  std::string lastReceived;
  int32_t oldId = 0;
  int32_t recNo = 0;

  friend bool operator==(const StationRec&, const StationRec&) = default;
};

// A reception report: a station heard at a location with an equipment set.
struct ReceptionReportRec {
  int32_t receptionId = 0;
  int32_t locId = 0;
  int32_t equipSetId = 0;
  int32_t stationId = 0;
  std::string date{kZeroStamp};
  std::string signalQuality;
  std::string activityReport;
  int32_t distance = 0;
  bool posted = false;
  std::string location;
  std::string equipSet;
  std::string station;  // station label: frequency text, "-", call sign
  int32_t oldId = 0;
  int32_t recNo = 0;

  friend bool operator==(const ReceptionReportRec&, const ReceptionReportRec&) = default;
};

// A quick log entry.
struct LogEntryRec {
  int32_t logId = 0;
  int32_t locId = 0;
  int32_t equipSetId = 0;
  std::string dateTime{kZeroStamp};
  double freq = 0;
  uint8_t freqType = 0;
  std::string callSign;
  std::string city;
  std::string observations;
  std::string flag;
  bool posted = false;
  std::string location;
  std::string equipSet;
  int32_t oldId = 0;
  int32_t recNo = 0;

  friend bool operator==(const LogEntryRec&, const LogEntryRec&) = default;
};

// A radio band between two edges.
struct RadioBandRec {
  int32_t bandId = 0;
  std::string name;
  std::string comments;
  double lowFreqVal = 0;
  uint8_t lowFreqType = 0;
  int64_t lowFreqHz = 0;
  double highFreqVal = 0;
  uint8_t highFreqType = 0;
  int64_t highFreqHz = 0;
  int32_t oldId = 0;
  int32_t recNo = 0;

  friend bool operator==(const RadioBandRec&, const RadioBandRec&) = default;
};

}  // namespace dk
