/*
 * Counts and groups report records into sorted lists of limited size. In both classes a binary
 * search over m_order finds where an entry belongs; a new entry is appended to m_recs and only its
 * place number goes into m_order. KeyedCount and RankedInsert search by different orders, so
 * mixing them on one list would break the search.
 */
#include "statistics/tallies.h"

#include <algorithm>
#include <tuple>

namespace dk {

// std::string compares its characters as unsigned bytes, which is the tallies' text order.

bool SortList1::KeyedCount(const SortRec1& rec) {
  const auto before = [this](int32_t place, const SortRec1& r) {
    const SortRec1& e = m_recs[static_cast<size_t>(place)];
    return std::tie(e.key1, e.key2) < std::tie(r.key1, r.key2);
  };
  const auto at = std::lower_bound(m_order.begin(), m_order.end(), rec, before);
  // The search stops at the first entry not before rec: either its equal or the place where rec
  // belongs.
  if (at != m_order.end()) {
    SortRec1& found = m_recs[static_cast<size_t>(*at)];
    if (found.key1 == rec.key1 && found.key2 == rec.key2) {
      ++found.count;
      return true;
    }
  }
  if (Count() >= kCapacity) {
    m_overflowed = true;
    return false;
  }
  m_recs.push_back(rec);
  m_order.insert(at, static_cast<int32_t>(m_recs.size() - 1));
  return true;
}

bool SortList1::RankedInsert(const SortRec1& rec) {
  // The list runs from the largest count down, so the entries that stay before rec form a prefix.
  auto at = std::partition_point(m_order.begin(), m_order.end(), [this, &rec](int32_t place) {
    return m_recs[static_cast<size_t>(place)].count >= rec.count;
  });
  if (Count() < kCapacity) {
    m_recs.push_back(rec);
    m_order.insert(at, static_cast<int32_t>(m_recs.size() - 1));
    return true;
  }
  m_overflowed = true;
  // No held count is smaller than rec's. If the full list were 9, 5, 5, another 5 would be left
  // out here, while a 6 would go in after the 9 and push out the last 5.
  if (at == m_order.end()) return false;
  // The last entry falls off and its place is reused for rec.
  const int32_t place = m_order.back();
  m_order.pop_back();
  m_recs[static_cast<size_t>(place)] = rec;
  m_order.insert(at, place);
  return true;
}

bool SortList2::GroupedInsert(std::string_view key, std::string_view item) {
  const auto at = std::lower_bound(
      m_order.begin(), m_order.end(), key, [this](int32_t place, std::string_view k) {
        return std::string_view(m_recs[static_cast<size_t>(place)].key) < k;
      });
  if (at == m_order.end() || m_recs[static_cast<size_t>(*at)].key != key) {
    if (Count() >= kCapacity) {
      m_overflowed = true;
      return false;
    }
    m_recs.push_back(SortRec2{std::string(key), 1, {std::string(item)}, 1});
    m_order.insert(at, static_cast<int32_t>(m_recs.size() - 1));
    return true;
  }
  SortRec2& entry = m_recs[static_cast<size_t>(*at)];
  // Counted before the item limit is checked, so the total includes items that are dropped below.
  ++entry.total;
  const auto pos = std::upper_bound(entry.items.begin(), entry.items.end(), item,
                                    [](std::string_view i, const std::string& e) { return i < e; });
  if (entry.count < kItemCapacity) {
    entry.items.insert(pos, std::string(item));
    ++entry.count;
    return true;
  }
  if (pos == entry.items.end()) return false;
  // pop_back may remove the very item pos points to, so the place is kept as an index.
  const auto index = pos - entry.items.begin();
  entry.items.pop_back();
  entry.items.insert(entry.items.begin() + index, std::string(item));
  return true;
}

}  // namespace dk
