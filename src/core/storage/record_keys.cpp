/*
 * Builds text keys and labels from record fields, and reads and edits the station lists that hold
 * one byte per linked identifier. Numbers go through Digits16, whose fixed width makes text order
 * follow numeric order for non-negative values of up to 16 digits. Looking up, adding and removing
 * an identifier share ListCharOf, so identifiers 256 apart are the same entry to them.
 */
#include "storage/record_keys.h"

#include "foundation/text_utils.h"

namespace dk {
namespace {

constexpr int kKeyDigits = 16;
constexpr int kPlaceKeyCapacity = 255;
constexpr int kStationLabelCapacity = 30;

// The character that stands for id in a station list.
char ListCharOf(int32_t id) { return static_cast<char>(static_cast<uint8_t>(id)); }

}  // namespace

std::string Digits16(int64_t value) {
  const std::string digits = std::to_string(value);
  // For -42 the digits "42" are padded to 15 and the sign put in front. Among negative keys text
  // order runs backwards: -1 sorts before -2.
  if (value >= 0) return PadLeftWith(digits, kKeyDigits, '0');
  // to_string already wrote the sign; taking the digits from its text keeps INT64_MIN safe.
  return "-" + PadLeftWith(std::string_view(digits).substr(1), kKeyDigits - 1, '0');
}

std::string CatalogueKey(const StationRec& station) {
  return Digits16(station.frequencyHz) + (station.active ? "A" : "Z") + station.callSign;
}

std::string PlaceKey(const StationRec& station) {
  return Left(station.country + station.provState + station.city, kPlaceKeyCapacity);
}

std::string BandFrequencyKey(const RadioBandRec& band) { return Digits16(band.lowFreqHz); }

std::string StationLabel(const StationRec& station) {
  return Left(Digits16(station.frequencyHz) + "-" + station.callSign, kStationLabelCapacity);
}

bool ListHasId(std::string_view list, int32_t id) {
  return list.find(ListCharOf(id)) != std::string_view::npos;
}

// Drops every match, so removing 257 also removes 1.
std::string ListWithoutId(std::string_view list, int32_t id) {
  const char gone = ListCharOf(id);
  std::string out;
  out.reserve(list.size());
  for (char ch : list) {
    if (ch != gone) out.push_back(ch);
  }
  return out;
}

std::string ListWithId(std::string_view list, int32_t id) {
  std::string out(list);
  if (!ListHasId(list, id)) out.push_back(ListCharOf(id));
  return out;
}

std::vector<int32_t> ListIds(std::string_view list) {
  std::vector<int32_t> ids;
  ids.reserve(list.size());
  // Without the unsigned step, codes above 127 would turn negative where char is signed.
  for (char ch : list) ids.push_back(static_cast<unsigned char>(ch));
  return ids;
}

}  // namespace dk
