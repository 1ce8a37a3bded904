#pragma once
// The two tallies of the Statistics Center, held only while one report is produced. SortList1
// keeps (key1, key2, count) entries either in key order (keyed count) or in descending count
// order (ranked insert); SortList2 keeps each key with up to 100 item texts in text order. Both
// hold at most 32768 entries. Texts compare byte by byte, a shorter text before any longer text
// that starts with it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

struct SortRec1 {
  std::string key1;
  std::string key2;
  int32_t count = 0;
};

class SortList1 {
 public:
  static constexpr int32_t kCapacity = 32768;

  // Keyed count: an entry with both keys equal to rec's gets 1 added to its count; otherwise rec
  // is inserted, with its own count, in (key1, key2) order. REQUIRES: only keyed counts on this
  // list. Returns false (nothing changed, Overflowed() set) for a new key on a full list.
  bool KeyedCount(const SortRec1& rec);
  // Ranked insert: rec goes before the first entry whose count is smaller than rec's (after the
  // equal ones). REQUIRES: only ranked inserts on this list. A full list keeps its largest
  // counts: the last entry falls off when rec ranks before it, else rec is left out (false).
  // Either way Overflowed() is set.
  bool RankedInsert(const SortRec1& rec);

  // The number of entries in use.
  int32_t Count() const { return static_cast<int32_t>(m_order.size()); }
  // Entry i (0 to Count() - 1) in list order.
  const SortRec1& operator[](int32_t i) const {
    return m_recs[static_cast<size_t>(m_order[static_cast<size_t>(i)])];
  }
  // True once an entry was left out or pushed out because the list was full.
  bool Overflowed() const { return m_overflowed; }

 private:
  // The entries stay where they were stored; m_order holds their places in list order, so that
  // an insert moves small numbers rather than texts.
  std::vector<SortRec1> m_recs;
  std::vector<int32_t> m_order;
  bool m_overflowed = false;
};

struct SortRec2 {
  std::string key;
  int32_t count = 0;  // the number of items held, at most 100
  std::vector<std::string> items;
  int32_t total = 0;  // every item offered for the key, held or not
};

class SortList2 {
 public:
  static constexpr int32_t kCapacity = 32768;
  static constexpr int32_t kItemCapacity = 100;

  // Grouped insert: a new key gets an entry (count 1, the one item) in key order; an existing
  // key gets the item inserted after its equal items. A key holding 100 items loses its last
  // one, and an item that would come after all 100 is not added (false); either way the key's
  // total counts it. A new key on a full list is left out (false, Overflowed() set).
  bool GroupedInsert(std::string_view key, std::string_view item);

  int32_t Count() const { return static_cast<int32_t>(m_order.size()); }
  // Entry i (0 to Count() - 1) in key order.
  const SortRec2& operator[](int32_t i) const {
    return m_recs[static_cast<size_t>(m_order[static_cast<size_t>(i)])];
  }
  bool Overflowed() const { return m_overflowed; }

 private:
  std::vector<SortRec2> m_recs;
  std::vector<int32_t> m_order;
  bool m_overflowed = false;
};

}  // namespace dk
