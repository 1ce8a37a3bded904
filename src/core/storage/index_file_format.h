#pragma once
// Layout of an index file (*.idx) and the result codes of the index module. Little-endian and
// packed: an 8-byte header followed by exactly EntryCnt entries, nothing after them.
// docs/file-formats.md ("Index files") describes the same layout in prose.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dk::index_file {

// One field of the layout: its offset (from the start of the file for header fields, from the
// start of the entry for entry fields) and its width in bytes.
struct Field {
  size_t offset;
  size_t width;
};

// Header.
inline constexpr Field kEntryCnt{0, 4};   // int32: number of entries that follow
inline constexpr Field kKeyKind{4, 1};    // byte: kKeyKindInt, kKeyKindReal or kKeyKindText
inline constexpr Field kAscending{5, 1};  // byte: 1 ascending order, 0 descending order
inline constexpr Field kUnique{6, 1};     // byte: 1 rejects a key equal to one already present
inline constexpr Field kFlag3{7, 1};      // byte: kept as it is, never interpreted; stores write 1
inline constexpr size_t kHeaderSize = 8;

inline constexpr uint8_t kKeyKindInt = 1;
inline constexpr uint8_t kKeyKindReal = 2;
inline constexpr uint8_t kKeyKindText = 3;

// Entries: every form starts with the record number, the 1-based slot in the record file.
inline constexpr Field kRecNo{0, 4};  // int32
// Integer entry: record number, int32 key.
inline constexpr Field kIntKey{4, 4};
inline constexpr size_t kIntEntrySize = 8;
// Real entry: record number, float64 (IEEE 754 double) key.
inline constexpr Field kRealKey{4, 8};
inline constexpr size_t kRealEntrySize = 12;
// Text entry: record number, one length byte n (0 to kMaxKeyLength), then the n key characters.
inline constexpr Field kTextLength{4, 1};
inline constexpr size_t kTextChars = 5;  // offset of the first key character
inline constexpr size_t kTextEntryBaseSize = 5;

static_assert(kIntKey.offset + kIntKey.width == kIntEntrySize);
static_assert(kRealKey.offset + kRealKey.width == kRealEntrySize);
static_assert(kTextLength.offset + kTextLength.width == kTextChars);
static_assert(kFlag3.offset + kFlag3.width == kHeaderSize);

// Limits.
inline constexpr int kMaxOpen = 50;          // slots, numbered 1 to 50
inline constexpr int32_t kCapacity = 32768;  // entries per index
inline constexpr size_t kMaxKeyLength = 60;  // characters of a stored text key

// Results of Idx_Create and Idx_Open (a handle 1 to 50 otherwise).
inline constexpr int kOpenTooMany = 255;     // 50 indexes are open
inline constexpr int kOpenNoFreeSlot = 254;  // no slot is free
inline constexpr int kOpenUnreadable = 253;  // file missing or damaged, or bad key kind to create

// Results of the changing operations.
inline constexpr int kOk = 0;
inline constexpr int kInsertFull = 255;       // the index holds kCapacity entries
inline constexpr int kInsertNotUnique = 254;  // equal key in a unique index
inline constexpr int kDeleteNotFound = 255;   // index empty or no entry with key and record number
inline constexpr int kBadHandle = 253;  // handle outside 1 to 50, slot not open or wrong key kind
inline constexpr int kReplaceBadHandle = 253;
inline constexpr int kReplaceOldNotFound = 254;
inline constexpr int kReplaceNotUnique = 252;
inline constexpr int kReplaceFull = 251;

// Results of the finds and the navigation (a record number otherwise).
inline constexpr int kNone = -1;           // finds: no match; First, Goto: empty or out of range
inline constexpr int kEmpty = -2;          // finds: the index holds no entry
inline constexpr int kPastEnd = -2;        // Skip: beyond the last entry
inline constexpr int kBeforeStart = -1;    // Skip: before the first entry
inline constexpr int kFindBadHandle = -3;  // handle outside 1 to 50, slot not open or wrong kind

// Inserting exactly this text key writes the WARNING "Empty term"; the insert still goes on.
inline constexpr std::string_view kEmptyTerm = "000000000.000Z";

}  // namespace dk::index_file
