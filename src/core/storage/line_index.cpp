#include "storage/line_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include "foundation/text_file.h"

namespace dk {

namespace {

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

// Writers into a buffer sized beforehand: an index file of 32768 entries is written after every
// change, so its bytes are placed directly rather than appended one by one.
char* PutLittleEndian(char* at, uint64_t bits, int width) {
  for (int i = 0; i < width; ++i) at[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return at + width;
}

char* PutInt32(char* at, int32_t value) {
  return PutLittleEndian(at, static_cast<uint32_t>(value), 4);
}

char* PutFloat64(char* at, double value) {
  return PutLittleEndian(at, std::bit_cast<uint64_t>(value), 8);
}

uint64_t GetLittleEndian(std::string_view bytes, size_t at, size_t width) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i)
    value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

int32_t GetInt32(std::string_view bytes, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(GetLittleEndian(bytes, at, 4)));
}

uint8_t GetByte(std::string_view bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

// Three-way key comparison: negative, zero or positive. Text compares as unsigned bytes, and a
// key that is a prefix of the other sorts first.
int CompareKeys(int32_t a, int32_t b) { return (a > b) - (a < b); }
int CompareKeys(double a, double b) { return (a > b) - (a < b); }
int CompareKeys(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  const int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  if (c != 0) return c < 0 ? -1 : 1;
  return (a.size() > b.size()) - (a.size() < b.size());
}
int CompareKeys(const FixedKey& a, std::string_view b) { return CompareKeys(a.View(), b); }
int CompareKeys(const FixedKey& a, const FixedKey& b) { return CompareKeys(a.View(), b.View()); }

// Where an entry stands against a key in index order: negative before it, zero equal, positive
// after it. A descending index reverses the key order.
template <typename Entry, typename Key>
int OrderOf(const Entry& entry, const Key& key, bool ascending) {
  const int c = CompareKeys(entry.key, key);
  return ascending ? c : -c;
}

// Index of the first entry whose key is not before the key (the first equal one, if any).
template <typename Entry, typename Key>
size_t LowerBound(const Entries<Entry>& v, const Key& key, bool ascending) {
  auto it = std::partition_point(v.begin(), v.end(),
                                 [&](const Entry& e) { return OrderOf(e, key, ascending) < 0; });
  return static_cast<size_t>(it - v.begin());
}

// Index of the first entry whose key comes after the key: new entries land after equal keys.
template <typename Entry, typename Key>
size_t UpperBound(const Entries<Entry>& v, const Key& key, bool ascending) {
  auto it = std::partition_point(v.begin(), v.end(),
                                 [&](const Entry& e) { return OrderOf(e, key, ascending) <= 0; });
  return static_cast<size_t>(it - v.begin());
}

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
  if (unique && pos > 0 && OrderOf(v[pos - 1], key, ascending) == 0) return fmt::kInsertNotUnique;
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(pos), std::move(entry));
  *where = pos;
  return fmt::kOk;
}

// 0 when the entries are in index order; otherwise the 1-based position of the first misplaced.
template <typename Entry>
int32_t FirstOutOfOrder(const Entries<Entry>& v, bool ascending) {
  for (size_t i = 1; i < v.size(); ++i)
    if (OrderOf(v[i - 1], v[i].key, ascending) > 0) return static_cast<int32_t>(i + 1);
  return 0;
}

bool ValidPosition(size_t count, int64_t position) {
  return position >= 1 && position <= static_cast<int64_t>(count);
}

}  // namespace

struct LineIndex::RootNodeType {
  int32_t CurPos = 0;
  uint8_t KeyKind = fmt::kKeyKindInt;
  uint8_t Ascending = 1;
  uint8_t Unique = 0;
  uint8_t Flag3 = 0;
  Entries<IntEntry> ints;
  Entries<RealEntry> reals;
  Entries<StrEntry> strs;
  std::filesystem::path fileName;
  // Changed since its file was last written (saving deferred, or the write failed).
  bool dirty = false;

  size_t Count() const {
    switch (KeyKind) {
      case fmt::kKeyKindInt: return ints.size();
      case fmt::kKeyKindReal: return reals.size();
      default: return strs.size();
    }
  }
  int32_t EntryCnt() const { return static_cast<int32_t>(Count()); }
  // Record number at a 1-based position the caller has checked.
  int32_t RecNo(int64_t position) const {
    const auto i = static_cast<size_t>(position - 1);
    switch (KeyKind) {
      case fmt::kKeyKindInt: return ints[i].recNo;
      case fmt::kKeyKindReal: return reals[i].recNo;
      default: return strs[i].recNo;
    }
  }
  void Clear() {
    ints.clear();
    reals.clear();
    strs.clear();
  }
};

LineIndex::LineIndex(ActivityLog& log) : m_log(log) {}
LineIndex::~LineIndex() = default;

LineIndex::RootNodeType* LineIndex::Node(int h) {
  if (h < 1 || h > kMaxOpen) return nullptr;
  return m_slots[static_cast<size_t>(h - 1)].get();
}

const LineIndex::RootNodeType* LineIndex::Node(int h) const {
  if (h < 1 || h > kMaxOpen) return nullptr;
  return m_slots[static_cast<size_t>(h - 1)].get();
}

LineIndex::RootNodeType* LineIndex::NodeOfKind(int h, uint8_t keyKind) {
  RootNodeType* node = Node(h);
  return node != nullptr && node->KeyKind == keyKind ? node : nullptr;
}

// ---- Files ----------------------------------------------------------------------------------

std::string LineIndex::Serialize(const RootNodeType& node) {
  size_t size = fmt::kHeaderSize + node.ints.size() * fmt::kIntEntrySize +
                node.reals.size() * fmt::kRealEntrySize;
  for (const StrEntry& e : node.strs) size += fmt::kTextEntryBaseSize + e.key.length;
  std::string out(size, '\0');
  char* at = PutInt32(out.data(), node.EntryCnt());
  *at++ = static_cast<char>(node.KeyKind);
  *at++ = static_cast<char>(node.Ascending);
  *at++ = static_cast<char>(node.Unique);
  *at++ = static_cast<char>(node.Flag3);
  for (const IntEntry& e : node.ints) at = PutInt32(PutInt32(at, e.recNo), e.key);
  for (const RealEntry& e : node.reals) at = PutFloat64(PutInt32(at, e.recNo), e.key);
  for (const StrEntry& e : node.strs) {
    at = PutInt32(at, e.recNo);
    *at++ = static_cast<char>(e.key.length);
    const std::string_view key = e.key.View();
    at = std::copy(key.begin(), key.end(), at);
  }
  return out;
}

std::string LineIndex::Parse(std::string_view bytes, RootNodeType& node, size_t* used) {
  if (bytes.size() < fmt::kHeaderSize) return "is shorter than its 8-byte header";
  const int32_t count = GetInt32(bytes, fmt::kEntryCnt.offset);
  if (count < 0 || count > kCapacity)
    return "claims " + std::to_string(count) + " entries (0 to 32768 allowed)";
  node.KeyKind = GetByte(bytes, fmt::kKeyKind.offset);
  node.Ascending = GetByte(bytes, fmt::kAscending.offset);
  node.Unique = GetByte(bytes, fmt::kUnique.offset);
  node.Flag3 = GetByte(bytes, fmt::kFlag3.offset);
  if (node.KeyKind < fmt::kKeyKindInt || node.KeyKind > fmt::kKeyKindText)
    return "has unknown key kind " + std::to_string(node.KeyKind);
  const std::string shorter =
      "is shorter than its header says (" + std::to_string(count) + " entries)";
  const size_t fixedSize = node.KeyKind == fmt::kKeyKindInt    ? fmt::kIntEntrySize
                           : node.KeyKind == fmt::kKeyKindReal ? fmt::kRealEntrySize
                                                               : fmt::kTextEntryBaseSize;
  size_t at = fmt::kHeaderSize;
  for (int32_t n = 1; n <= count; ++n) {
    if (bytes.size() - at < fixedSize) return shorter;
    const int32_t recNo = GetInt32(bytes, at + fmt::kRecNo.offset);
    if (node.KeyKind == fmt::kKeyKindInt) {
      node.ints.push_back({recNo, GetInt32(bytes, at + fmt::kIntKey.offset)});
    } else if (node.KeyKind == fmt::kKeyKindReal) {
      const uint64_t bits = GetLittleEndian(bytes, at + fmt::kRealKey.offset, 8);
      node.reals.push_back({recNo, std::bit_cast<double>(bits)});
    } else {
      const size_t length = GetByte(bytes, at + fmt::kTextLength.offset);
      if (length > kMaxKeyLength)
        return "has a key of " + std::to_string(length) + " characters at entry " +
               std::to_string(n) + " (at most 60)";
      if (bytes.size() - at - fixedSize < length) return shorter;
      node.strs.push_back({recNo, FixedKey(bytes.substr(at + fmt::kTextChars, length))});
      at += length;
    }
    at += fixedSize;
  }
  *used = at;
  return {};
}

bool LineIndex::WriteNode(RootNodeType& node) {
  std::string error;
  if (!WriteFileAtomically(node.fileName, Serialize(node), &error)) {
    m_log.Warning("Line_Index.Idx_Save(): could not write index file " + node.fileName.string() +
                  ": " + error);
    m_lastError = error;
    node.dirty = true;
    return false;
  }
  node.dirty = false;
  return true;
}

bool LineIndex::SaveNode(RootNodeType& node) {
  if (!m_deferredSaving) return WriteNode(node);
  node.dirty = true;
  return true;
}

bool LineIndex::SaveDirty(std::string* error) {
  for (auto& slot : m_slots) {
    if (!slot || !slot->dirty) continue;
    if (!WriteNode(*slot)) {
      if (error) *error = m_lastError;
      return false;
    }
  }
  return true;
}

bool LineIndex::HasDirty() const {
  return std::any_of(m_slots.begin(), m_slots.end(),
                     [](const auto& slot) { return slot && slot->dirty; });
}

// ---- Slots ----------------------------------------------------------------------------------

int LineIndex::TakeSlot(std::string_view tooManyWarning) {
  if (m_openCount >= kMaxOpen) {
    m_log.Warning(tooManyWarning);
    return fmt::kOpenTooMany;
  }
  for (int slot = 1; slot <= kMaxOpen; ++slot)
    if (!m_slots[static_cast<size_t>(slot - 1)]) return slot;
  return fmt::kOpenNoFreeSlot;
}

int LineIndex::Install(int slot, std::unique_ptr<RootNodeType> node) {
  m_slots[static_cast<size_t>(slot - 1)] = std::move(node);
  ++m_openCount;
  return slot;
}

int LineIndex::Idx_Create(const std::filesystem::path& file, uint8_t keyKind, bool ascending,
                          bool unique, uint8_t flag3) {
  const int slot = TakeSlot(" IndexCnt exceeds maximum.");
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
  if (std::string problem = Parse(*bytes, *node, &used); !problem.empty()) {
    m_log.Warning(name + " " + problem + "; not opened.");
    return fmt::kOpenUnreadable;
  }
  if (used < bytes->size())
    m_log.Warning(name + " has " + std::to_string(bytes->size() - used) +
                  " bytes after its last entry; they are ignored.");
  const bool asc = node->Ascending != 0;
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
  return node == nullptr || SaveNode(*node);
}

int LineIndex::Idx_Load_Int(int h, std::vector<std::pair<int32_t, int32_t>> keysAndRecNos) {
  RootNodeType* node = NodeOfKind(h, fmt::kKeyKindInt);
  if (node == nullptr) return fmt::kBadHandle;
  if (keysAndRecNos.size() > static_cast<size_t>(kCapacity)) return fmt::kInsertFull;
  const bool ascending = node->Ascending != 0;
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

void LineIndex::Idx_Close(int h) {
  if (Node(h) == nullptr) return;
  m_slots[static_cast<size_t>(h - 1)].reset();
  --m_openCount;
}

// ---- Changes --------------------------------------------------------------------------------

int LineIndex::Idx_Insert_Int(int h, int32_t key, int32_t recNo) {
  RootNodeType* node = NodeOfKind(h, fmt::kKeyKindInt);
  if (node == nullptr) return fmt::kBadHandle;
  if (node->EntryCnt() >= kCapacity) {
    m_log.Warning("Index full.");
    return fmt::kInsertFull;
  }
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
  node->CurPos = 1;
  return node->Count() == 0 ? fmt::kNone : node->RecNo(1);
}

int LineIndex::Idx_Skip(int h, int delta) {
  RootNodeType* node = Node(h);
  if (node == nullptr) return fmt::kFindBadHandle;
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
  if (node == nullptr || !ValidPosition(node->Count(), position)) return 0;
  return node->RecNo(position);
}

int32_t LineIndex::IntKeyAt(int h, int32_t position) const {
  const RootNodeType* node = Node(h);
  if (node == nullptr || !ValidPosition(node->ints.size(), position)) return 0;
  return node->ints[static_cast<size_t>(position - 1)].key;
}

std::string_view LineIndex::StrKeyAt(int h, int32_t position) const {
  const RootNodeType* node = Node(h);
  if (node == nullptr || !ValidPosition(node->strs.size(), position)) return {};
  return node->strs[static_cast<size_t>(position - 1)].key.View();
}

const std::filesystem::path& LineIndex::FileName(int h) const {
  static const std::filesystem::path kNoFile;
  const RootNodeType* node = Node(h);
  return node != nullptr ? node->fileName : kNoFile;
}

}  // namespace dk
