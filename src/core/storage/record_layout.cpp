/*
 * Converts records to fixed-size slot images and back by walking the field table in RecordLayout.
 * EncodeRecord starts from a zeroed string and lets EncodeField fill in each field; DecodeRecord
 * passes a new record to DecodeRecordInto, which pads a short slot and lets DecodeField set each
 * member. Both directions choose the conversion from the member's type at compile time, so the
 * table alone decides what is stored where.
 */
#include "storage/record_layout.h"

#include <algorithm>
#include <bit>
#include <type_traits>

namespace dk {
namespace {

// Shifting makes the result independent of the host's byte order: 0x0102 at width 4 becomes 02 01
// 00 00. The string must already reach offset + width, as nothing grows here.
void PutLittleEndian(std::string& out, size_t offset, uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) {
    out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

uint64_t GetLittleEndian(std::string_view in, size_t offset, size_t width) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) {
    // Going through unsigned char first keeps a byte such as 0xFF from being sign-extended over
    // the higher bytes.
    value |= static_cast<uint64_t>(static_cast<unsigned char>(in[offset + i])) << (8 * i);
  }
  return value;
}

// The slot is zero-filled beforehand, so the bytes after the stored characters stay zero.
void PutText(std::string& out, size_t offset, size_t capacity, const std::string& text) {
  // The length fits its single byte because LayoutIsPacked limits a text field to 256 bytes, hence
  // a capacity of 255.
  const size_t length = std::min(text.size(), capacity);
  out[offset] = static_cast<char>(length);
  text.copy(out.data() + offset + 1, length);
}

// Assigns in place: a table entry being refilled keeps the text buffers it already has.
void AssignText(std::string& value, std::string_view in, size_t offset, size_t capacity) {
  // A length byte of 200 in a 31-byte field reads 30 characters, so a damaged length cannot pull
  // in the next field.
  const size_t length = std::min<size_t>(static_cast<unsigned char>(in[offset]), capacity);
  value.assign(in.data() + offset + 1, length);
}

template <class Rec>
void EncodeField(const Rec& rec, const RecordField<Rec>& field, std::string& out) {
  std::visit(
      [&](auto member) {
        // A reserved field has no member to read; its bytes stay as the zeros EncodeRecord filled
        // in.
        if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
          const auto& value = rec.*member;
          using T = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>) {
            PutText(out, field.offset, field.width - 1, value);
          } else if constexpr (std::is_same_v<T, double>) {
            PutLittleEndian(out, field.offset, std::bit_cast<uint64_t>(value), 8);
          } else if constexpr (std::is_same_v<T, bool>) {
            out[field.offset] = value ? 1 : 0;
          } else {
            // Two's complement: the low bytes of the widened value are the field's bytes.
            PutLittleEndian(out, field.offset, static_cast<uint64_t>(value), sizeof(T));
          }
        }
      },
      field.member);
}

template <class Rec>
void DecodeField(std::string_view slot, const RecordField<Rec>& field, Rec& rec) {
  std::visit(
      [&](auto member) {
        if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
          auto& value = rec.*member;
          using T = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>) {
            AssignText(value, slot, field.offset, field.width - 1);
          } else if constexpr (std::is_same_v<T, double>) {
            value = std::bit_cast<double>(GetLittleEndian(slot, field.offset, 8));
          } else if constexpr (std::is_same_v<T, bool>) {
            // Any non-zero byte reads as true, though encoding writes only 1.
            value = slot[field.offset] != 0;
          } else {
            using U = std::make_unsigned_t<T>;
            // FE FF FF FF arrives as 0xFFFFFFFE, is narrowed to the unsigned type of the same
            // width, and then becomes -2.
            value = static_cast<T>(static_cast<U>(GetLittleEndian(slot, field.offset, sizeof(T))));
          }
        }
      },
      field.member);
}

}  // namespace

template <class Rec>
std::string EncodeRecord(const Rec& rec) {
  std::string out(RecordLayout<Rec>::kSize, '\0');
  for (const auto& field : RecordLayout<Rec>::kFields) EncodeField(rec, field, out);
  return out;
}

template <class Rec>
Rec DecodeRecord(std::string_view slot, int32_t recNo) {
  Rec rec;
  DecodeRecordInto(slot, recNo, rec);
  return rec;
}

template <class Rec>
void DecodeRecordInto(std::string_view slot, int32_t recNo, Rec& rec) {
  // Only the field bytes are required: 1260 of a station's 1288 are enough, since the tail is
  // never read.
  constexpr size_t kFieldBytes = RecordLayout<Rec>::kFieldBytes;
  // Declared outside the branch because slot may view it until the last field is decoded.
  std::string padded;
  if (slot.size() < kFieldBytes) {
    // A short slot never makes us read past its end: the missing bytes count as zeros.
    padded = std::string(slot);
    padded.resize(kFieldBytes, '\0');
    slot = padded;
  }
  for (const auto& field : RecordLayout<Rec>::kFields) DecodeField(slot, field, rec);
  rec.recNo = recNo;
}

// The templates are defined in this source file, so a new record kind needs a line below or its
// callers elsewhere fail to link.
#define DK_RECORD_CODEC(Rec)                                            \
  template std::string EncodeRecord<Rec>(const Rec& rec);               \
  template Rec DecodeRecord<Rec>(std::string_view slot, int32_t recNo); \
  template void DecodeRecordInto<Rec>(std::string_view slot, int32_t recNo, Rec & rec);

DK_RECORD_CODEC(LocationRec)
DK_RECORD_CODEC(NetworkRec)
DK_RECORD_CODEC(EquipSetRec)
DK_RECORD_CODEC(EquipmentRec)
DK_RECORD_CODEC(StationRec)
DK_RECORD_CODEC(ReceptionReportRec)
DK_RECORD_CODEC(LogEntryRec)
DK_RECORD_CODEC(RadioBandRec)

#undef DK_RECORD_CODEC

}  // namespace dk
