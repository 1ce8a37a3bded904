/*
 * Keeps up to 50 sorted indexes in memory, each in a slot reached by a handle from 1 to 50, that
 * lead from a key to a record number. Opening or creating picks a free slot, completes the node
 * and installs it last. Finds, inserts and deletes locate their place by binary search, so they
 * depend on the entries staying in index order. Each node has one CurPos, which successful finds
 * and deletes move and from which Idx_Skip steps. Changes to the entries are passed to SaveNode.
 * Positions count from 1, while the vectors behind them count from 0.
 */
#include "storage/line_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include "foundation/text_file.h"
#include "storage/line_index_node.h"

namespace dk {

namespace {

namespace fmt = index_file;
using namespace line_index_detail;

// Three-way key comparison: negative, zero or positive. Text compares as unsigned bytes, and a
// key that is a prefix of the other sorts first.
int CompareKeys(int32_t a, int32_t b) { return (a > b) - (a < b); }
int CompareKeys(double a, double b) { return (a > b) - (a < b); }
int CompareKeys(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  // An empty view may carry a null pointer, which memcmp must not be given even for length 0. "AB"
  // against "ABC" ties over two characters, and the lengths then give -1.
  const int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  if (c != 0) return c < 0 ? -1 : 1;
  return (a.size() > b.size()) - (a.size() < b.size());
}
// Compares the stored, cut key with the whole given text, so a given text longer than the stored
// form sorts after it and does not count as equal.
int CompareKeys(const FixedKey& a, std::string_view b) { return CompareKeys(a.View(), b); }
int CompareKeys(const FixedKey& a, const FixedKey& b) { return CompareKeys(a.View(), b.View()); }

// Where an entry stands against a key in index order: negative before it, zero equal, positive
// after it. A descending index reverses the key order.
template <typename Entry, typename Key>
int OrderOf(const Entry& entry, const Key& key, bool ascending) {
  // In a descending index, entry 30 against key 20 gives c = 1 and so -1: the entry stands before
  // the key. Both binary searches below rely on this sign.
  const int c = CompareKeys(entry.key, key);
  return ascending ? c : -c;
}

// Index of the first entry whose key is not before the key (the first equal one, if any).
template <typename Entry, typename Key>
size_t LowerBound(const Entries<Entry>& v, const Key& key, bool ascending) {
  // partition_point needs all entries that satisfy the test to come first, which holds only while
  // the vector is in index order. For keys 10, 20, 20, 30 and key 20 the result is 1.
  auto it = std::partition_point(v.begin(), v.end(),
                                 [&](const Entry& e) { return OrderOf(e, key, ascending) < 0; });
  return static_cast<size_t>(it - v.begin());
}

// Index of the first entry whose key comes after the key: new entries land after equal keys.
template <typename Entry, typename Key>
size_t UpperBound(const Entries<Entry>& v, const Key& key, bool ascending) {
  // For keys 10, 20, 20, 30 and key 20 the result is 3, the place just behind the last equal key;
  // a key after all others gives v.size().
  auto it = std::partition_point(v.begin(), v.end(),
                                 [&](const Entry& e) { return OrderOf(e, key, ascending) <= 0; });
  return static_cast<size_t>(it - v.begin());
}

// Binary search finds the first equal key, then a walk over the equal keys looks for the record
// number; a null recNo accepts the first one. With key 5 stored for records 7, 3 and 9 in that
// order, asking for record 3 passes index 0 and returns 1. Many equal keys make the walk long.
template <typename Entry, typename Key>
size_t FindEntry(const Entries<Entry>& v, const Key& key, bool ascending, const int32_t* recNo) {
  for (size_t i = LowerBound(v, key, ascending); i < v.size(); ++i) {
    if (OrderOf(v[i], key, ascending) != 0) break;
    if (recNo == nullptr || v[i].recNo == *recNo) return i;
  }
  return kNotFound;
}

// Inserts after every equal key; kInsertNotUnique when the index is unique and the key present.
template <typename Entry, typename Key>
int InsertSorted(Entries<Entry>& v, const Key& key, Entry entry, bool ascending, bool unique,
                 size_t* where) {
  const size_t pos = UpperBound(v, key, ascending);
  // Equal keys lie directly before the upper bound, so looking at one neighbour is enough to prove
  // a duplicate. The vector and where are untouched on refusal.
  if (unique && pos > 0 && OrderOf(v[pos - 1], key, ascending) == 0) return fmt::kInsertNotUnique;
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(pos), std::move(entry));
  *where = pos;
  return fmt::kOk;
}

// 0 when the entries are in index order; otherwise the 1-based position of the first misplaced.
template <typename Entry>
int32_t FirstOutOfOrder(const Entries<Entry>& v, bool ascending) {
  // Starts at the second entry, so an empty or one-entry vector counts as ordered, and equal
  // neighbours are accepted. Keys 10, 30, 20 in an ascending index fail at i = 2 and give position
  // 3.
  for (size_t i = 1; i < v.size(); ++i)
    if (OrderOf(v[i - 1], v[i].key, ascending) > 0) return static_cast<int32_t>(i + 1);
  return 0;
}

// The count is cast to a signed type so that a zero or negative position is compared as it is, not
// turned into a huge unsigned number.
bool ValidPosition(size_t count, int64_t position) {
  return position >= 1 && position <= static_cast<int64_t>(count);
}

}  // namespace

LineIndex::LineIndex(ActivityLog& log) : m_log(log) {}
// Defaulted here, where line_index_node.h is included, so that the slots can destroy their nodes
// with the node type complete.
LineIndex::~LineIndex() = default;

LineIndex::RootNodeType* LineIndex::Node(int h) {
  if (h < 1 || h > kMaxOpen) return nullptr;
  return m_slots[static_cast<size_t>(h - 1)].get();
}

const LineIndex::RootNodeType* LineIndex::Node(int h) const {
  if (h < 1 || h > kMaxOpen) return nullptr;
  return m_slots[static_cast<size_t>(h - 1)].get();
}

// A handle whose index has another key kind is treated like a closed one. This keeps the integer
// and text operations from touching the vector that their index does not use.
LineIndex::RootNodeType* LineIndex::NodeOfKind(int h, uint8_t keyKind) {
  RootNodeType* node = Node(h);
  return node != nullptr && node->KeyKind == keyKind ? node : nullptr;
}

// ---- Slots ----------------------------------------------------------------------------------

int LineIndex::TakeSlot(std::string_view tooManyWarning) {
  if (m_openCount >= kMaxOpen) {
    m_log.Warning(tooManyWarning);
    return fmt::kOpenTooMany;
  }
  // The slot is only chosen here, not reserved: it stays free until Install fills it. A caller
  // that gives up in between therefore has nothing to undo.
  for (int slot = 1; slot <= kMaxOpen; ++slot)
    if (!m_slots[static_cast<size_t>(slot - 1)]) return slot;
  return fmt::kOpenNoFreeSlot;
}

int LineIndex::Install(int slot, std::unique_ptr<RootNodeType> node) {
  // Slot and count change together here and in Idx_Close; TakeSlot refuses by the count, so the
  // two must agree.
  m_slots[static_cast<size_t>(slot - 1)] = std::move(node);
  ++m_openCount;
  return slot;
}

int LineIndex::Idx_Create(const std::filesystem::path& file, uint8_t keyKind, bool ascending,
                          bool unique, uint8_t flag3) {
  const int slot = TakeSlot(" IndexCnt exceeds maximum.");
  // The refusals 254 and 255 lie above the highest slot number, 50, so one comparison tells them
  // from a slot. Callers of Idx_Create and Idx_Open have to tell a handle from a failure the same
  // way.
  if (slot > kMaxOpen) return slot;
  if (keyKind < fmt::kKeyKindInt || keyKind > fmt::kKeyKindText) {
    m_log.Warning("Line_Index.Idx_Create(): unknown key kind " + std::to_string(keyKind) +
                  " for index file " + file.string() + "; not created.");
    return fmt::kOpenUnreadable;
  }
  auto node = std::make_unique<RootNodeType>();
  node->KeyKind = keyKind;
  node->Ascending = ascending ? 1 : 0;
  node->Unique = unique ? 1 : 0;
  node->Flag3 = flag3;
  node->fileName = file;
  SaveNode(*node);
  return Install(slot, std::move(node));
}

int LineIndex::Idx_Open(const std::filesystem::path& file) {
  const int slot = TakeSlot(" Maximum indexes overrun");
  if (slot > kMaxOpen) return slot;
  const std::string name = "Line_Index.Idx_Open(): index file " + file.string();
  const std::optional<std::string> bytes = ReadWholeFile(file);
  if (!bytes) {
    m_log.Warning(name + " is missing or unreadable; not opened.");
    return fmt::kOpenUnreadable;
  }
  auto node = std::make_unique<RootNodeType>();
  size_t used = 0;
  // Parse fills a node that no slot owns yet, so a damaged file is dropped with the node and the
  // open count does not change.
  if (std::string problem = Parse(*bytes, *node, &used); !problem.empty()) {
    m_log.Warning(name + " " + problem + "; not opened.");
    return fmt::kOpenUnreadable;
  }
  if (used < bytes->size())
    m_log.Warning(name + " has " + std::to_string(bytes->size() - used) +
                  " bytes after its last entry; they are ignored.");
  const bool asc = node->Ascending != 0;
  // An unused key vector is empty and yields 0, so the maximum picks the result of the one in use.
  // Disorder only causes a warning: the index is opened all the same.
  if (int32_t at = std::max({FirstOutOfOrder(node->ints, asc), FirstOutOfOrder(node->reals, asc),
                             FirstOutOfOrder(node->strs, asc)});
      at != 0)
    m_log.Warning(name + " is out of key order at entry " + std::to_string(at) +
                  "; finds may miss entries until it is rebuilt.");
  node->fileName = file;
  node->CurPos = 1;
  return Install(slot, std::move(node));
}

bool LineIndex::Idx_Save(int h) {
  RootNodeType* node = Node(h);
  // A handle without an open index has nothing to write and counts as success; false can come only
  // from SaveNode.
  return node == nullptr || SaveNode(*node);
}

int LineIndex::Idx_Load_Int(int h, std::vector<std::pair<int32_t, int32_t>> keysAndRecNos) {
  RootNodeType* node = NodeOfKind(h, fmt::kKeyKindInt);
  if (node == nullptr) return fmt::kBadHandle;
  // Exactly kCapacity pairs still fit. The check comes before any change, so a refused load keeps
  // the former entries.
  if (keysAndRecNos.size() > static_cast<size_t>(kCapacity)) return fmt::kInsertFull;
  const bool ascending = node->Ascending != 0;
  // The list was passed by value, so sorting it leaves the caller's alone. Stability keeps equal
  // keys in the order given, which is also what single inserts produce, as each lands after its
  // equals.
  std::stable_sort(keysAndRecNos.begin(), keysAndRecNos.end(), [ascending](auto& a, auto& b) {
    return ascending ? a.first < b.first : a.first > b.first;
  });
  node->ints.clear();
  for (const auto& [key, recNo] : keysAndRecNos) node->ints.push_back({recNo, key});
  SaveNode(*node);
  return fmt::kOk;
}

int LineIndex::Idx_Load_Str(int h,
                            const std::vector<std::pair<std::string, int32_t>>& keysAndRecNos) {
  RootNodeType* node = NodeOfKind(h, fmt::kKeyKindText);
  if (node == nullptr) return fmt::kBadHandle;
  if (keysAndRecNos.size() > static_cast<size_t>(kCapacity)) return fmt::kInsertFull;
  // Inserting one by one compares a new whole key with the stored cut keys, which orders it
  // exactly as its own cut form does; a stable sort of the cut keys gives the same entries.
  std::vector<StrEntry> entries;
  // Sorting is done on a plain vector and the result assigned in one go, so the node keeps its
  // former entries until the new ones are complete.
  entries.reserve(keysAndRecNos.size());
  for (const auto& [key, recNo] : keysAndRecNos) {
    if (key == fmt::kEmptyTerm) m_log.Warning("Empty term");
    entries.push_back({recNo, FixedKey(key)});
  }
  const bool ascending = node->Ascending != 0;
  std::stable_sort(entries.begin(), entries.end(),
                   [ascending](const StrEntry& a, const StrEntry& b) {
                     const int c = CompareKeys(a.key, b.key);
                     return ascending ? c < 0 : c > 0;
                   });
  node->strs.assign(entries.begin(), entries.end());
  SaveNode(*node);
  return fmt::kOk;
}

// Nothing is written here, so changes whose saving was deferred need Idx_Save first. Closing a
// handle twice does not lower the count a second time.
void LineIndex::Idx_Close(int h) {
  if (Node(h) == nullptr) return;
  m_slots[static_cast<size_t>(h - 1)].reset();
  --m_openCount;
}

// ---- Changes --------------------------------------------------------------------------------

int LineIndex::Idx_Insert_Int(int h, int32_t key, int32_t recNo) {
  RootNodeType* node = NodeOfKind(h, fmt::kKeyKindInt);
  if (node == nullptr) return fmt::kBadHandle;
  // The insert that brings the index to kCapacity entries is the last one accepted; the next is
  // refused before anything changes.
  if (node->EntryCnt() >= kCapacity) {
    m_log.Warning("Index full.");
    return fmt::kInsertFull;
  }
  // Unlike the text insert, this one does not use the place found: CurPos stays where it was.
  size_t where = 0;
  const int result = InsertSorted(node->ints, key, IntEntry{recNo, key}, node->Ascending != 0,
                                  node->Unique != 0, &where);
  if (result == fmt::kInsertNotUnique) m_log.Warning("Uniqueness violation.");
  SaveNode(*node);
  return result;
}

int LineIndex::Idx_Insert_Str(int h, std::string_view key, int32_t recNo) {
  RootNodeType* node = NodeOfKind(h, fmt::kKeyKindText);
  if (node == nullptr) return fmt::kBadHandle;
  if (node->EntryCnt() >= kCapacity) {
    m_log.Warning("Index full.");
    return fmt::kInsertFull;
  }
  if (key == fmt::kEmptyTerm) m_log.Warning("Empty term");
  // The place and the uniqueness follow the whole given text; only the stored copy is cut.
  size_t where = 0;
  StrEntry entry{recNo, FixedKey(key)};
  const int result = InsertSorted(node->strs, key, std::move(entry), node->Ascending != 0,
                                  node->Unique != 0, &where);
  if (result == fmt::kOk)
    node->CurPos = static_cast<int32_t>(where + 1);
  else
    m_log.Warning("Uniqueness violation.");
  SaveNode(*node);
  return result;
}

int LineIndex::Idx_Delete_Int(int h, int32_t key, int32_t recNo) {
  RootNodeType* node = NodeOfKind(h, fmt::kKeyKindInt);
  if (node == nullptr) return fmt::kBadHandle;
  m_log.Enter("Idx_Delete_Int()");
  m_log.Debug("Val = " + std::to_string(key) + "; RN = " + std::to_string(recNo));
  int result = fmt::kDeleteNotFound;
  if (!node->ints.empty()) {
    m_log.Debug("Okay so far");
    // Passing the record number makes sure that, among equal keys, only this record's entry goes.
    // The result is a position from 1, with 0 for no match, so the erase below subtracts 1.
    const int32_t pos = LocateInt(*node, key, &recNo);
    m_log.Debug("DP = " + std::to_string(pos != 0 ? node->RecNo(pos) : fmt::kNone));
    if (pos != 0) {
      const int32_t count = node->EntryCnt();
      m_log.Debug("DP = " + std::to_string(pos) + "; EntryCnt = " + std::to_string(count));
      if (pos < count) m_log.Debug("Shifting stuff down.");
      node->ints.erase(node->ints.begin() + (pos - 1));
      SaveNode(*node);
      result = fmt::kOk;
    }
  }
  m_log.Exit();
  return result;
}

int LineIndex::Idx_Delete_Str(int h, std::string_view key, int32_t recNo) {
  RootNodeType* node = NodeOfKind(h, fmt::kKeyKindText);
  if (node == nullptr) return fmt::kBadHandle;
  const int32_t pos = node->strs.empty() ? 0 : LocateStr(*node, key, &recNo);
  if (pos == 0) return fmt::kDeleteNotFound;
  // LocateStr left CurPos on the erased place, which now holds the entry that followed, so
  // Idx_Skip with 0 reads that one. After deleting the last of 5 entries CurPos is 5 with 4 left:
  // a skip by 0 gives kPastEnd, a skip by -1 reaches entry 4.
  node->strs.erase(node->strs.begin() + (pos - 1));
  SaveNode(*node);
  return fmt::kOk;
}

void LineIndex::Idx_Clear(int h) {
  RootNodeType* node = Node(h);
  if (node == nullptr) return;
  node->Clear();
  SaveNode(*node);
}

int LineIndex::Idx_Replace_Str(int h, std::string_view oldKey, std::string_view newKey,
                               int32_t recNo) {
  if (NodeOfKind(h, fmt::kKeyKindText) == nullptr) return fmt::kReplaceBadHandle;
  // Deleting first gives a full index room for the new key, and lets a unique index accept a new
  // key equal to the old one. When the old entry is not found, nothing is inserted.
  if (Idx_Delete_Str(h, oldKey, recNo) != fmt::kOk) return fmt::kReplaceOldNotFound;
  const int inserted = Idx_Insert_Str(h, newKey, recNo);
  if (inserted == fmt::kOk) return fmt::kOk;
  // The record keeps its old text when the new key is refused, so its old entry goes back and
  // the record stays reachable through this index.
  Idx_Insert_Str(h, oldKey, recNo);
  return inserted == fmt::kInsertFull ? fmt::kReplaceFull : fmt::kReplaceNotUnique;
}

// ---- Finds and navigation -------------------------------------------------------------------

int32_t LineIndex::LocateInt(RootNodeType& node, int32_t key, const int32_t* recNo) {
  const size_t i = FindEntry(node.ints, key, node.Ascending != 0, recNo);
  // Only a hit moves CurPos, so a failed find leaves the place for Idx_Skip unchanged.
  if (i == kNotFound) return 0;
  node.CurPos = static_cast<int32_t>(i + 1);
  return node.CurPos;
}

int32_t LineIndex::LocateStr(RootNodeType& node, std::string_view key, const int32_t* recNo) {
  const size_t i = FindEntry(node.strs, key, node.Ascending != 0, recNo);
  if (i == kNotFound) return 0;
  node.CurPos = static_cast<int32_t>(i + 1);
  return node.CurPos;
}

int LineIndex::FindInt(int h, int32_t key, const int32_t* recNo) {
  RootNodeType* node = NodeOfKind(h, fmt::kKeyKindInt);
  if (node == nullptr) return fmt::kFindBadHandle;
  // Emptiness is reported apart from a missing key: -2 against -1. Record numbers count from 1, so
  // a caller that needs no reason can test for a result below 1.
  if (node->ints.empty()) return fmt::kEmpty;
  const int32_t pos = LocateInt(*node, key, recNo);
  return pos != 0 ? node->RecNo(pos) : fmt::kNone;
}

int LineIndex::FindStr(int h, std::string_view key, const int32_t* recNo) {
  RootNodeType* node = NodeOfKind(h, fmt::kKeyKindText);
  if (node == nullptr) return fmt::kFindBadHandle;
  if (node->strs.empty()) return fmt::kEmpty;
  const int32_t pos = LocateStr(*node, key, recNo);
  return pos != 0 ? node->RecNo(pos) : fmt::kNone;
}

int LineIndex::Idx_Find_Int(int h, int32_t key) { return FindInt(h, key, nullptr); }
int LineIndex::Idx_Find_Int_RN(int h, int32_t key, int32_t recNo) {
  return FindInt(h, key, &recNo);
}
int LineIndex::Idx_Find_Str(int h, std::string_view key) { return FindStr(h, key, nullptr); }
int LineIndex::Idx_Find_Str_RN(int h, std::string_view key, int32_t recNo) {
  return FindStr(h, key, &recNo);
}

int LineIndex::Idx_First(int h) {
  RootNodeType* node = Node(h);
  if (node == nullptr) return fmt::kFindBadHandle;
  // Set even when the index is empty, so a later skip counts from position 1.
  node->CurPos = 1;
  return node->Count() == 0 ? fmt::kNone : node->RecNo(1);
}

int LineIndex::Idx_Skip(int h, int delta) {
  RootNodeType* node = Node(h);
  if (node == nullptr) return fmt::kFindBadHandle;
  // The sum is formed in 64 bits, so a large delta cannot overflow. From CurPos 2 of 3 entries, a
  // skip by 2 gives target 4 and kPastEnd, and a skip by -2 gives 0 and kBeforeStart; CurPos stays
  // 2 both times.
  const int64_t target = static_cast<int64_t>(node->CurPos) + delta;
  if (target > node->EntryCnt()) return fmt::kPastEnd;
  if (target < 1) return fmt::kBeforeStart;
  node->CurPos = static_cast<int32_t>(target);
  const int32_t result = node->RecNo(target);
  if (result == 0) m_log.Warning("Line_Index.Idx_Skip(); RV = 0!");
  return result;
}

int LineIndex::Idx_Goto(int h, int position) {
  RootNodeType* node = Node(h);
  if (node == nullptr) return fmt::kFindBadHandle;
  // A position outside the entries leaves CurPos unchanged; on an empty index this applies to
  // every position.
  if (!ValidPosition(node->Count(), position)) return fmt::kNone;
  node->CurPos = position;
  return node->RecNo(position);
}

// ---- Views ----------------------------------------------------------------------------------

bool LineIndex::IsOpen(int h) const { return Node(h) != nullptr; }

int32_t LineIndex::EntryCount(int h) const {
  const RootNodeType* node = Node(h);
  return node != nullptr ? node->EntryCnt() : 0;
}

int32_t LineIndex::CurPos(int h) const {
  const RootNodeType* node = Node(h);
  return node != nullptr ? node->CurPos : 0;
}

uint8_t LineIndex::KeyKind(int h) const {
  const RootNodeType* node = Node(h);
  return node != nullptr ? node->KeyKind : 0;
}

bool LineIndex::Ascending(int h) const {
  const RootNodeType* node = Node(h);
  return node != nullptr && node->Ascending != 0;
}

bool LineIndex::Unique(int h) const {
  const RootNodeType* node = Node(h);
  return node != nullptr && node->Unique != 0;
}

uint8_t LineIndex::Flag3(int h) const {
  const RootNodeType* node = Node(h);
  return node != nullptr ? node->Flag3 : 0;
}

int32_t LineIndex::RecNoAt(int h, int32_t position) const {
  const RootNodeType* node = Node(h);
  // Unlike Idx_Goto, this reads an entry without moving CurPos. A closed handle or a bad position
  // gives 0, which is no valid record number.
  if (node == nullptr || !ValidPosition(node->Count(), position)) return 0;
  return node->RecNo(position);
}

int32_t LineIndex::IntKeyAt(int h, int32_t position) const {
  const RootNodeType* node = Node(h);
  // Checked against the integer vector itself, so an index of another kind yields 0. A stored key
  // may be 0 too, so the result alone does not show that the position exists.
  if (node == nullptr || !ValidPosition(node->ints.size(), position)) return 0;
  return node->ints[static_cast<size_t>(position - 1)].key;
}

std::string_view LineIndex::StrKeyAt(int h, int32_t position) const {
  const RootNodeType* node = Node(h);
  if (node == nullptr || !ValidPosition(node->strs.size(), position)) return {};
  // The view refers to the key held by the index; copy it before the index is changed or closed.
  return node->strs[static_cast<size_t>(position - 1)].key.View();
}

const std::filesystem::path& LineIndex::FileName(int h) const {
  // The function returns a reference, so a closed handle needs a path that outlives the call.
  static const std::filesystem::path kNoFile;
  const RootNodeType* node = Node(h);
  return node != nullptr ? node->fileName : kNoFile;
}

}  // namespace dk
