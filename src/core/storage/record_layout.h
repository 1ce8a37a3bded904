#pragma once
// The byte layout of the eight kinds of record file slots. Each layout is one table of fields
// (offset, width, member) that EncodeRecord and DecodeRecord both walk, so the reader and the
// writer cannot disagree. Integers and float64 are little-endian, bool is one byte (0/1), and
// text[n] is one length byte followed by n bytes of which only the first length count.
// docs/file-formats.md describes the same layouts for readers of the data folder.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "storage/records.h"

namespace dk {

// In the order of the alternatives of RecordField::Member, so that Type() is the variant index.
enum class FieldType : uint8_t { kReserved, kInt32, kInt64, kByte, kBool, kFloat64, kText };

// One field of a slot. A text field of width w has capacity w - 1 (the first byte is the length).
template <class Rec>
struct RecordField {
  // std::monostate marks a reserved field: written as zeros, never read.
  using Member = std::variant<std::monostate, int32_t Rec::*, int64_t Rec::*, uint8_t Rec::*,
                              bool Rec::*, double Rec::*, std::string Rec::*>;

  size_t offset;
  size_t width;
  Member member;
  std::string_view name;

  constexpr FieldType Type() const { return static_cast<FieldType>(member.index()); }
};

// Specialised per kind: kSize (slot size), kFieldBytes (the leading bytes of a slot that hold
// fields; the rest is a tail that is written as zeros and ignored when read) and kFields (every
// field in slot order). The file names belong to the stores (store_kinds.h).
template <class Rec>
struct RecordLayout;

template <>
struct RecordLayout<LocationRec> {
  using R = LocationRec;
  static constexpr size_t kSize = 229;
  static constexpr size_t kFieldBytes = 229;
  static constexpr RecordField<R> kFields[] = {
      {0, 4, &R::locId, "locId"},
      {4, 4, std::monostate{}, "reserved"},
      {8, 31, &R::name, "name"},
      {39, 15, &R::latitude, "latitude"},
      {54, 15, &R::longitude, "longitude"},
      {69, 41, &R::address1, "address1"},
      {110, 41, &R::address2, "address2"},
      {151, 31, &R::city, "city"},
      {182, 11, &R::provState, "provState"},
      {193, 11, &R::postalZip, "postalZip"},
      {204, 21, &R::country, "country"},
      {225, 4, &R::oldId, "oldId"},
  };
};

template <>
struct RecordLayout<NetworkRec> {
  using R = NetworkRec;
  static constexpr size_t kSize = 50;
  static constexpr size_t kFieldBytes = 50;
  static constexpr RecordField<R> kFields[] = {
      {0, 4, &R::netId, "netId"},
      {4, 31, &R::name, "name"},
      {35, 11, &R::abbreviation, "abbreviation"},
      {46, 4, &R::oldId, "oldId"},
  };
};

template <>
struct RecordLayout<EquipSetRec> {
  using R = EquipSetRec;
  static constexpr size_t kSize = 409;
  static constexpr size_t kFieldBytes = 409;
  static constexpr RecordField<R> kFields[] = {
      {0, 4, &R::equipSetId, "equipSetId"},
      {4, 41, &R::name, "name"},
      {45, 4, &R::receiverId, "receiverId"},
      {49, 4, &R::antennaId, "antennaId"},
      {53, 4, &R::preampId, "preampId"},
      {57, 4, &R::recorderId, "recorderId"},
      {61, 4, &R::headphonesId, "headphonesId"},
      {65, 4, &R::rfAmpId, "rfAmpId"},
      {69, 4, &R::filterId, "filterId"},
      {73, 4, &R::otherId, "otherId"},
      {77, 41, &R::receiver, "receiver"},
      {118, 41, &R::antenna, "antenna"},
      {159, 41, &R::preamp, "preamp"},
      {200, 41, &R::recorder, "recorder"},
      {241, 41, &R::headphones, "headphones"},
      {282, 41, &R::rfAmp, "rfAmp"},
      {323, 41, &R::filter, "filter"},
      {364, 41, &R::other, "other"},
      {405, 4, &R::oldId, "oldId"},
  };
};

template <>
struct RecordLayout<EquipmentRec> {
  using R = EquipmentRec;
  static constexpr size_t kSize = 132;
  static constexpr size_t kFieldBytes = 132;
  static constexpr RecordField<R> kFields[] = {
      {0, 4, &R::equipId, "equipId"},       {4, 41, &R::name, "name"},
      {45, 41, &R::make, "make"},           {86, 41, &R::model, "model"},
      {127, 1, &R::equipType, "equipType"}, {128, 4, &R::oldId, "oldId"},
  };
};

template <>
struct RecordLayout<StationRec> {
  using R = StationRec;
  static constexpr size_t kSize = 1288;
  static constexpr size_t kFieldBytes = 1260;
  static constexpr RecordField<R> kFields[] = {
      {0, 4, &R::stationId, "stationId"},
      {4, 1, &R::active, "active"},
      {5, 8, &R::frequency, "frequency"},
      {13, 1, &R::frequencyType, "frequencyType"},
      {14, 8, &R::frequencyHz, "frequencyHz"},
      {22, 11, &R::callSign, "callSign"},
      {33, 256, &R::name, "name"},
      {289, 17, &R::firstHeard, "firstHeard"},
      {306, 17, &R::defunctDate, "defunctDate"},
      {323, 61, &R::format, "format"},
      {384, 8, &R::daytimePowerMw, "daytimePowerMw"},
      {392, 8, &R::daytimePower, "daytimePower"},
      {400, 1, &R::daytimePowerType, "daytimePowerType"},
      {401, 8, &R::nighttimePowerMw, "nighttimePowerMw"},
      {409, 8, &R::nighttimePower, "nighttimePower"},
      {417, 1, &R::nighttimePowerType, "nighttimePowerType"},
      {418, 4, &R::netId, "netId"},
      {422, 11, &R::network, "network"},
      {433, 15, &R::latitude, "latitude"},
      {448, 15, &R::longitude, "longitude"},
      {463, 4, std::monostate{}, "reserved"},
      {467, 61, &R::slogans, "slogans"},
      {528, 81, &R::address1, "address1"},
      {609, 81, &R::address2, "address2"},
      {690, 31, &R::city, "city"},
      {721, 11, &R::provState, "provState"},
      {732, 21, &R::postalZip, "postalZip"},
      {753, 21, &R::country, "country"},
      {774, 21, &R::schedule, "schedule"},
      {795, 21, &R::telephone, "telephone"},
      {816, 21, &R::fax, "fax"},
      {837, 201, &R::locations, "locations"},
      {1038, 201, &R::equipSets, "equipSets"},
      {1239, 17, &R::lastReceived, "lastReceived"},
      {1256, 4, &R::oldId, "oldId"},
  };
};

template <>
struct RecordLayout<ReceptionReportRec> {
  using R = ReceptionReportRec;
  static constexpr size_t kSize = 227;
  static constexpr size_t kFieldBytes = 227;
  static constexpr RecordField<R> kFields[] = {
      {0, 4, &R::receptionId, "receptionId"},
      {4, 4, &R::locId, "locId"},
      {8, 4, &R::equipSetId, "equipSetId"},
      {12, 4, &R::stationId, "stationId"},
      {16, 17, &R::date, "date"},
      {33, 21, &R::signalQuality, "signalQuality"},
      {54, 61, &R::activityReport, "activityReport"},
      {115, 4, &R::distance, "distance"},
      {119, 1, &R::posted, "posted"},
      {120, 31, &R::location, "location"},
      {151, 41, &R::equipSet, "equipSet"},
      {192, 31, &R::station, "station"},
      {223, 4, &R::oldId, "oldId"},
  };
};

template <>
struct RecordLayout<LogEntryRec> {
  using R = LogEntryRec;
  static constexpr size_t kSize = 210;
  static constexpr size_t kFieldBytes = 202;
  static constexpr RecordField<R> kFields[] = {
      {0, 4, &R::logId, "logId"},
      {4, 4, &R::locId, "locId"},
      {8, 4, &R::equipSetId, "equipSetId"},
      {12, 17, &R::dateTime, "dateTime"},
      {29, 8, &R::freq, "freq"},
      {37, 1, &R::freqType, "freqType"},
      {38, 11, &R::callSign, "callSign"},
      {49, 31, &R::city, "city"},
      {80, 41, &R::observations, "observations"},
      {121, 4, &R::flag, "flag"},
      {125, 1, &R::posted, "posted"},
      {126, 31, &R::location, "location"},
      {157, 41, &R::equipSet, "equipSet"},
      {198, 4, &R::oldId, "oldId"},
  };
};

template <>
struct RecordLayout<RadioBandRec> {
  using R = RadioBandRec;
  static constexpr size_t kSize = 110;
  static constexpr size_t kFieldBytes = 104;
  static constexpr RecordField<R> kFields[] = {
      {0, 4, &R::bandId, "bandId"},
      {4, 31, &R::name, "name"},
      {35, 31, &R::comments, "comments"},
      {66, 8, &R::lowFreqVal, "lowFreqVal"},
      {74, 1, &R::lowFreqType, "lowFreqType"},
      {75, 8, &R::lowFreqHz, "lowFreqHz"},
      {83, 8, &R::highFreqVal, "highFreqVal"},
      {91, 1, &R::highFreqType, "highFreqType"},
      {92, 8, &R::highFreqHz, "highFreqHz"},
      {100, 4, &R::oldId, "oldId"},
  };
};

// True when the fields of Rec follow each other without gap or overlap from offset 0 to
// kFieldBytes, each as wide as its type (a text 2 to 256 bytes), and the slot holds them all.
template <class Rec>
constexpr bool LayoutIsPacked() {
  using L = RecordLayout<Rec>;
  constexpr size_t kTypeWidth[] = {0, 4, 8, 1, 1, 8, 0};
  size_t next = 0;
  for (const auto& field : L::kFields) {
    const size_t expected = kTypeWidth[static_cast<size_t>(field.Type())];
    const bool textFits = field.width >= 2 && field.width <= 256;
    const bool widthOk = field.Type() == FieldType::kText       ? textFits
                         : field.Type() == FieldType::kReserved ? field.width > 0
                                                                : field.width == expected;
    if (field.offset != next || !widthOk) return false;
    next += field.width;
  }
  return next == L::kFieldBytes && L::kFieldBytes <= L::kSize;
}

static_assert(LayoutIsPacked<LocationRec>());
static_assert(LayoutIsPacked<NetworkRec>());
static_assert(LayoutIsPacked<EquipSetRec>());
static_assert(LayoutIsPacked<EquipmentRec>());
static_assert(LayoutIsPacked<StationRec>());
static_assert(LayoutIsPacked<ReceptionReportRec>());
static_assert(LayoutIsPacked<LogEntryRec>());
static_assert(LayoutIsPacked<RadioBandRec>());

// The capacity (most characters stored) of a text member of Rec, e.g. 30 for &LocationRec::name;
// 0 for a member that is not a field of the slot.
template <class Rec>
constexpr size_t TextCapacity(std::string Rec::*member) {
  for (const auto& field : RecordLayout<Rec>::kFields) {
    const auto* text = std::get_if<std::string Rec::*>(&field.member);
    if (text != nullptr && *text == member) return field.width - 1;
  }
  return 0;
}

// Cuts every text of rec to its capacity, so that a table entry holds what its slot holds.
template <class Rec>
void CutTexts(Rec& rec) {
  for (const auto& field : RecordLayout<Rec>::kFields) {
    if (const auto* text = std::get_if<std::string Rec::*>(&field.member)) {
      if ((rec.**text).size() >= field.width) (rec.**text).resize(field.width - 1);
    }
  }
}

// The slot image of rec: exactly kSize bytes. Texts longer than their capacity are cut to their
// first characters; the bytes after a text's length, reserved fields and the tail are zeros.
template <class Rec>
std::string EncodeRecord(const Rec& rec);

// The record held by a slot, with recNo as its record number. Texts are read by their length byte
// (one above the capacity counts as the capacity); reserved fields and the tail are not read.
// REQUIRES: slot.size() >= kSize (a shorter slot reads as if padded with zeros).
template <class Rec>
Rec DecodeRecord(std::string_view slot, int32_t recNo);
// As DecodeRecord, into a record that must be freshly cleared (its reserved fields and other
// members that hold no file field are left as they are).
template <class Rec>
void DecodeRecordInto(std::string_view slot, int32_t recNo, Rec& rec);

}  // namespace dk
