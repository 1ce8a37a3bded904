#pragma once
// The in-memory form of one open index, shared by the index module's files: its entries in key
// order and the header fields of its file. Internal to the index module.

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>

#include "storage/index_file_format.h"
#include "storage/line_index.h"

namespace dk {

namespace line_index_detail {

namespace fmt = index_file;

struct IntEntry {
  int32_t recNo;
  int32_t key;
};
struct RealEntry {
  int32_t recNo;
  double key;
};
// A text key held inside its entry, so that an index is one block of memory: opening, shifting
// and closing it allocate nothing per entry.
struct FixedKey {
  uint8_t length = 0;
  char chars[fmt::kMaxKeyLength];
  FixedKey() = default;
  explicit FixedKey(std::string_view text)
      : length(static_cast<uint8_t>(std::min(text.size(), fmt::kMaxKeyLength))) {
    std::memcpy(chars, text.data(), length);
  }
  std::string_view View() const { return {chars, length}; }
};
struct StrEntry {
  int32_t recNo;
  FixedKey key;
};

constexpr size_t kNotFound = static_cast<size_t>(-1);

// The entries of an index in key order. A deque, so that an entry landing before all others (a
// log stored oldest first, in an index of the newest first) costs no shift of the whole index:
// an insert moves only the shorter side.
template <typename Entry>
using Entries = std::deque<Entry>;

}  // namespace line_index_detail

struct LineIndex::RootNodeType {
  int32_t CurPos = 0;
  uint8_t KeyKind = index_file::kKeyKindInt;
  uint8_t Ascending = 1;
  uint8_t Unique = 0;
  uint8_t Flag3 = 0;
  line_index_detail::Entries<line_index_detail::IntEntry> ints;
  line_index_detail::Entries<line_index_detail::RealEntry> reals;
  line_index_detail::Entries<line_index_detail::StrEntry> strs;
  std::filesystem::path fileName;
  // Changed since its file was last written (saving deferred, or the write failed).
  bool dirty = false;

  size_t Count() const {
    switch (KeyKind) {
      case index_file::kKeyKindInt: return ints.size();
      case index_file::kKeyKindReal: return reals.size();
      default: return strs.size();
    }
  }
  int32_t EntryCnt() const { return static_cast<int32_t>(Count()); }
  // Record number at a 1-based position the caller has checked.
  int32_t RecNo(int64_t position) const {
    const auto i = static_cast<size_t>(position - 1);
    switch (KeyKind) {
      case index_file::kKeyKindInt: return ints[i].recNo;
      case index_file::kKeyKindReal: return reals[i].recNo;
      default: return strs[i].recNo;
    }
  }
  void Clear() {
    ints.clear();
    reals.clear();
    strs.clear();
  }
};

}  // namespace dk
