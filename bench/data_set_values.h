#pragma once
// The values the full-capacity data set is made of: places, call prefixes, formats, equipment
// slots, frequencies and time stamps, and the spread of reports over the catalogue.

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "foundation/text_utils.h"
#include "foundation/value_forms.h"
#include "storage/database.h"
#include "storage/records.h"

namespace dk::data_set {

constexpr int32_t kBusyUses = 10000;
constexpr int32_t kHundredUses = 100;
constexpr int32_t kDeletedLogEntries = 5;
constexpr int32_t kDeletedReports = 5;
// A multiple of 3, so that every pick keeps the remainder modulo 3 of the first one.
constexpr int32_t kDeleteStride = 999;
// Coprime with 9999 (the stations other than the hundred-report one), so that consecutive
// reports land on stations all over the catalogue and every station gets 3 or 4 of them.
constexpr int64_t kStationStride = 7919;
constexpr uint8_t kUnitKHz = 2;
constexpr uint8_t kUnitMHz = 3;
constexpr uint8_t kUnitKW = 3;

// Every third report and log entry is made at the busy location; reports at 1 modulo 300 are
// the hundred-report station's. Positions at 2 modulo 3 are neither, so deletions pick those.
inline bool AtBusyLocation(int32_t i) { return i % 3 == 0 && i / 3 < kBusyUses; }
inline bool OfHundredStation(int32_t i) { return i % 300 == 1 && i / 300 < kHundredUses; }

struct Place {
  const char* city;
  const char* provState;
  const char* postalZip;
  const char* country;
  int latitude;
  char northSouth;
  int longitude;
  char eastWest;
};

constexpr std::array<Place, 16> kPlaces = {{
    {"Toronto", "ON", "M5V 2T6", "Canada", 43, 'N', 79, 'W'},
    {"Halifax", "NS", "B3H 1A1", "Canada", 44, 'N', 63, 'W'},
    {"Boston", "MA", "02108", "USA", 42, 'N', 71, 'W'},
    {"Chicago", "IL", "60601", "USA", 41, 'N', 87, 'W'},
    {"Denver", "CO", "80202", "USA", 39, 'N', 104, 'W'},
    {"Seattle", "WA", "98101", "USA", 47, 'N', 122, 'W'},
    {"Mexico City", "CDMX", "06000", "Mexico", 19, 'N', 99, 'W'},
    {"Havana", "LH", "10400", "Cuba", 23, 'N', 82, 'W'},
    {"Bogota", "DC", "110111", "Colombia", 4, 'N', 74, 'W'},
    {"Lima", "LIM", "15001", "Peru", 12, 'S', 77, 'W'},
    {"Buenos Aires", "BA", "C1002", "Argentina", 34, 'S', 58, 'W'},
    {"Montevideo", "MO", "11000", "Uruguay", 34, 'S', 56, 'W'},
    {"Madrid", "MD", "28013", "Spain", 40, 'N', 3, 'W'},
    {"Dublin", "D", "D02", "Ireland", 53, 'N', 6, 'W'},
    {"Tokyo", "13", "100-0001", "Japan", 35, 'N', 139, 'E'},
    {"Auckland", "AUK", "1010", "New Zealand", 36, 'S', 174, 'E'},
}};

constexpr std::array<const char*, 10> kCallPrefixes = {"K",  "W",  "CB", "XE", "VE",
                                                       "LU", "JO", "HJ", "CX", "OA"};
constexpr std::array<const char*, 6> kFormats = {"News/Talk",       "Country",   "Sports",
                                                 "Spanish Variety", "Religious", "Oldies"};
constexpr std::array<const char*, 5> kSetStyles = {"Home", "Portable", "Mobile", "DXpedition",
                                                   "Backyard"};

// The eight slots of a set in field order, with the type of the items generated for each.
struct SlotKind {
  int32_t EquipSetRec::*link;
  std::string EquipSetRec::*text;
  uint8_t equipType;
  const char* label;
};
constexpr std::array<SlotKind, 8> kSlotKinds = {{
    {&EquipSetRec::receiverId, &EquipSetRec::receiver, 8, "Receiver"},
    {&EquipSetRec::antennaId, &EquipSetRec::antenna, 0, "Antenna"},
    {&EquipSetRec::preampId, &EquipSetRec::preamp, 9, "Preamp"},
    {&EquipSetRec::recorderId, &EquipSetRec::recorder, 10, "Recorder"},
    {&EquipSetRec::headphonesId, &EquipSetRec::headphones, 11, "Headphones"},
    {&EquipSetRec::rfAmpId, &EquipSetRec::rfAmp, 7, "RF Amplifier"},
    {&EquipSetRec::filterId, &EquipSetRec::filter, 12, "Audio Filter"},
    {&EquipSetRec::otherId, &EquipSetRec::other, 99, "Other"},
}};

inline std::string Digits(int64_t value, int width) {
  return PadLeftWith(std::to_string(value), width, '0');
}

inline std::string Stamp(int year, int month, int day, int hour, int minute) {
  return std::to_string(year) + "-" + Digits(month, 2) + "-" + Digits(day, 2) + "@" +
         Digits(hour, 2) + ":" + Digits(minute, 2);
}

// Degrees, hemisphere, minutes, then seconds with four decimals, varied by n.
inline std::string Coordinate(int degrees, char hemisphere, int n) {
  return Digits(degrees, 3) + hemisphere + Digits(n % 60, 2) + Digits((n * 7) % 60, 2) + "." +
         Digits((n * 37) % 10000, 4);
}

struct Frequency {
  double value = 0;
  uint8_t unit = 0;
  int64_t hz = 0;
};

// Below 3 MHz in kHz, above in MHz, as an operator types them.
inline Frequency FromKHz(int kHz) {
  Frequency f;
  f.unit = kHz < 3000 ? kUnitKHz : kUnitMHz;
  f.value = f.unit == kUnitKHz ? kHz : kHz / 1000.0;
  f.hz = ToBaseUnits(f.value, f.unit);
  return f;
}

// Band n (0-based) covers 120 kHz from 100 kHz + n * 120 kHz.
inline int BandLowKHz(int32_t n) { return 100 + 120 * n; }

// Deterministic choices: the same folder on every run and every machine.
class Spread {
 public:
  int Below(int n) { return static_cast<int>(m_gen() % static_cast<uint32_t>(n)); }
  // A stamp between 1990 and 2021.
  std::string Date() {
    const int year = 1990 + Below(32);
    const int month = 1 + Below(12);
    const int day = 1 + Below(28);
    const int hour = Below(24);
    return Stamp(year, month, day, hour, Below(60));
  }

 private:
  std::mt19937 m_gen{20220410u};
};

// Which station, location and set a report is of, by position in the report plan.
struct ReportPlan {
  int32_t station = 0;
  int32_t loc = 0;
  int32_t set = 0;
  std::string date;
};

// What the reports say about a station: its lists and the range of its dates.
struct StationHistory {
  std::string locations;
  std::string equipSets;
  std::string firstHeard;
  std::string lastReceived;
  int32_t reports = 0;
  bool atBusyLocation = false;
};

template <class... Recs>
inline void SaveMainIndexes(Database& db) {
  (db.Of<Recs>().SaveIndexes(Instance::kMain), ...);
}

}  // namespace dk::data_set
