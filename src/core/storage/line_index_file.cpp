// The index module's file side: an index as the bytes of its file and back, and writing the
// indexes whose saving was put off.

#include <bit>
#include <string>

#include "foundation/text_file.h"
#include "storage/line_index_node.h"

namespace dk {

namespace {

namespace fmt = index_file;
using namespace line_index_detail;

// Writers into a buffer sized beforehand: an index file of 32768 entries is written after every
// change, so its bytes are placed directly rather than appended one by one.
char* PutLittleEndian(char* at, uint64_t bits, int width) {
  // Shifting the value rather than copying its memory gives the same file bytes on any host: 258
  // at width 4 becomes 02 01 00 00. The returned pointer is the place for the next field, which
  // lets calls be nested.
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
  // The step through unsigned char matters where char is signed: a byte of 0x80 or more would
  // otherwise be sign-extended and set all the higher bits of the value.
  for (size_t i = 0; i < width; ++i)
    value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

int32_t GetInt32(std::string_view bytes, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(GetLittleEndian(bytes, at, 4)));
}

uint8_t GetByte(std::string_view bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

}  // namespace

// ---- Files ----------------------------------------------------------------------------------

std::string LineIndex::Serialize(const RootNodeType& node) {
  // Must add up to exactly what the writes below place, since they check no bounds. The entry
  // count in the header covers only the list of KeyKind, so the other two lists have to be empty.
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
  // A text entry varies in size: a key of 3 characters takes 4 + 1 + 3 = 8 bytes, without padding
  // or terminator.
  for (const StrEntry& e : node.strs) {
    at = PutInt32(at, e.recNo);
    *at++ = static_cast<char>(e.key.length);
    const std::string_view key = e.key.View();
    at = std::copy(key.begin(), key.end(), at);
  }
  return out;
}

// Appends to the node's lists, so the node must come in without entries. After a refusal it may be
// partly filled and *used is not set. Key order is not checked here.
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
    // at never passes the end of bytes, because each entry is checked before it is stepped over;
    // the unsigned subtraction therefore cannot wrap.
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
      // The fixed part is already known to fit, so this difference cannot wrap either.
      if (bytes.size() - at - fixedSize < length) return shorter;
      node.strs.push_back({recNo, FixedKey(bytes.substr(at + fmt::kTextChars, length))});
      // Only the characters are added here; the fixed part follows below, as for the other kinds.
      at += length;
    }
    at += fixedSize;
  }
  *used = at;
  return {};
}

// A failure sets the mark even if the index was clean before, so a later SaveDirty tries this
// index again.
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
  // While saving is deferred, true means only that the index was marked; a disk error first shows
  // in SaveDirty.
  if (!m_deferredSaving) return WriteNode(node);
  node.dirty = true;
  return true;
}

bool LineIndex::SaveDirty(std::string* error) {
  for (auto& slot : m_slots) {
    // A free slot holds a null pointer. SaveDirty goes straight to WriteNode, so it writes even
    // while saving is deferred.
    if (!slot || !slot->dirty) continue;
    if (!WriteNode(*slot)) {
      // WriteNode has just set m_lastError, so the text belongs to this index.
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

}  // namespace dk
