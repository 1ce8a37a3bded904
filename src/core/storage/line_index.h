#pragma once
// Line_Index: every sorted index of the program. An index is a list of (key, record number)
// entries in key order, held whole in memory while open and rewritten to its file after each
// change (index_file_format.h has the file layout). Up to 50 indexes are open at once; a user
// knows its index by a handle, the number of its slot (1 to 50).
//
// Handles: an operation given a handle outside 1 to 50, a slot that is not open, or an index of
// another key kind than the operation's never touches anything; it returns kFindBadHandle (-3)
// for finds and navigation, kBadHandle (253) for the changing operations and does nothing for
// the ones without a result. Real-key indexes only take create, open, save, close, First, Skip
// and Goto.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/activity_log.h"
#include "storage/index_file_format.h"

namespace dk {

class LineIndex {
 public:
  static constexpr int kMaxOpen = index_file::kMaxOpen;
  static constexpr int32_t kCapacity = index_file::kCapacity;
  static constexpr size_t kMaxKeyLength = index_file::kMaxKeyLength;

  explicit LineIndex(ActivityLog& log);  // log must outlive the module
  LineIndex(const LineIndex&) = delete;
  LineIndex& operator=(const LineIndex&) = delete;
  ~LineIndex();

  // Creates an empty index in the lowest free slot and writes its file (emptying any file of
  // that name). While saving is deferred the file is only marked to be written, so that a
  // rebuild never leaves an empty index where a full one stood.
  // Returns the handle; 255 when 50 are open (WARNING " IndexCnt exceeds maximum."), 254 when no
  // slot is free, 253 when keyKind is not 1, 2 or 3 (WARNING naming the file).
  int Idx_Create(const std::filesystem::path& file, uint8_t keyKind, bool ascending, bool unique,
                 uint8_t flag3);
  // Loads an index file into the lowest free slot with CurPos 1. Returns the handle; 255 when 50
  // are open (WARNING " Maximum indexes overrun"), 254 when no slot is free, 253 when the file is
  // missing, unreadable, shorter than its header says, claims more than 32768 entries or has a
  // bad key kind or key length (WARNING naming the file; nothing opened). Bytes after the last
  // entry and entries out of key order are noted with a WARNING but the index is opened.
  int Idx_Open(const std::filesystem::path& file);
  // Rewrites the whole file (temp file + rename); while saving is deferred the index is only
  // marked to be written by SaveDirty. False when the write failed: the old file stays, a
  // WARNING is written and the index stays marked.
  bool Idx_Save(int h);
  // Writes every open index marked since its last write. False at the first failure, with the
  // reason in *error; the indexes not written stay marked.
  bool SaveDirty(std::string* error = nullptr);
  bool HasDirty() const;

  // Replaces the entries of an open index of the matching key kind with these, placed in index
  // order by one stable sort: equal keys keep the given order, so the result is the one that
  // inserting them one by one gives, in a fraction of the time. Text keys are cut to 60
  // characters. Saved as Idx_Save does. kBadHandle for a wrong handle or kind, kInsertFull
  // beyond kCapacity entries (nothing changes).
  int Idx_Load_Int(int h, std::vector<std::pair<int32_t, int32_t>> keysAndRecNos);
  int Idx_Load_Str(int h, const std::vector<std::pair<std::string, int32_t>>& keysAndRecNos);
  // Frees the slot without saving. Handles that are not open are ignored.
  void Idx_Close(int h);

  // Inserts after every entry with an equal key. Returns 0; 255 when full (WARNING "Index
  // full.", file untouched); 254 on an equal key in a unique index (WARNING "Uniqueness
  // violation.", the file is still saved). Text keys are stored cut to 60 characters but placed
  // and checked for uniqueness by the whole given text; Idx_Insert_Str sets CurPos to the new
  // entry.
  int Idx_Insert_Int(int h, int32_t key, int32_t recNo);
  int Idx_Insert_Str(int h, std::string_view key, int32_t recNo);

  // The record number of the first entry in index order with this key (and record number for
  // the _RN forms); CurPos moves there. -1 none, -2 empty, -3 bad handle. Text finds compare the
  // whole given text, so a key cut at 60 characters is found only by its first 60.
  int Idx_Find_Int(int h, int32_t key);
  int Idx_Find_Int_RN(int h, int32_t key, int32_t recNo);
  int Idx_Find_Str(int h, std::string_view key);
  int Idx_Find_Str_RN(int h, std::string_view key, int32_t recNo);

  // Record number of entry 1 and CurPos 1; -1 when empty.
  int Idx_First(int h);
  // Record number delta places from CurPos, which moves there; -2 past the end, -1 before the
  // start, CurPos unchanged. A record number of 0 writes WARNING "Line_Index.Idx_Skip(); RV = 0!".
  int Idx_Skip(int h, int delta);
  // Record number at a position 1 to EntryCnt, which becomes CurPos; -1 when the index is empty
  // or the position lies outside, CurPos unchanged.
  int Idx_Goto(int h, int position);

  // Removes the first entry with both key and record number and saves it as Idx_Save does. Returns
  // 0; 255 when empty or not found (nothing changes, nothing saved). Idx_Delete_Int writes its
  // progress to the activity log.
  int Idx_Delete_Int(int h, int32_t key, int32_t recNo);
  int Idx_Delete_Str(int h, std::string_view key, int32_t recNo);
  // Empties the index and saves it; CurPos stays.
  void Idx_Clear(int h);
  // Deletes (oldKey, recNo) and inserts (newKey, recNo). Returns 0; 253 bad handle; 254 empty or
  // old entry not found; 252 new key not unique, 251 full: then the old entry is put back.
  int Idx_Replace_Str(int h, std::string_view oldKey, std::string_view newKey, int32_t recNo);

  // While on, Idx_Save writes nothing; bulk writers turn it off and save each touched index.
  void SetDeferredSaving(bool on) { m_deferredSaving = on; }
  bool DeferredSaving() const { return m_deferredSaving; }

  // Read-only views for consistency checks, rebuilds and listings. On a handle that is not open
  // or a position outside 1 to EntryCnt they return false, 0 or an empty text/path.
  bool IsOpen(int h) const;
  int32_t EntryCount(int h) const;
  int32_t CurPos(int h) const;
  uint8_t KeyKind(int h) const;
  bool Ascending(int h) const;
  bool Unique(int h) const;
  uint8_t Flag3(int h) const;
  int32_t RecNoAt(int h, int32_t position) const;  // 1-based position
  int32_t IntKeyAt(int h, int32_t position) const;
  // The view stays valid until the index changes.
  std::string_view StrKeyAt(int h, int32_t position) const;
  const std::filesystem::path& FileName(int h) const;
  int OpenCount() const { return m_openCount; }

 private:
  // One open index: header values, the entries of its key kind and its file name.
  struct RootNodeType;

  RootNodeType* Node(int h);
  const RootNodeType* Node(int h) const;
  RootNodeType* NodeOfKind(int h, uint8_t keyKind);
  // The lowest free slot (1-based) after the "50 open" check; or the refusal code.
  int TakeSlot(std::string_view tooManyWarning);
  int Install(int slot, std::unique_ptr<RootNodeType> node);
  bool SaveNode(RootNodeType& node);   // respects deferred saving
  bool WriteNode(RootNodeType& node);  // always writes; clears the mark on success
  // 1-based position of the first entry with the key (and recNo when given), 0 when none; a hit
  // becomes CurPos.
  static int32_t LocateInt(RootNodeType& node, int32_t key, const int32_t* recNo);
  static int32_t LocateStr(RootNodeType& node, std::string_view key, const int32_t* recNo);
  int FindInt(int h, int32_t key, const int32_t* recNo);
  int FindStr(int h, std::string_view key, const int32_t* recNo);
  // The file image of an index, and its reading: an empty result means the bytes were sound;
  // *used gets the number of bytes the header and entries took.
  static std::string Serialize(const RootNodeType& node);
  static std::string Parse(std::string_view bytes, RootNodeType& node, size_t* used);

  ActivityLog& m_log;
  std::array<std::unique_ptr<RootNodeType>, kMaxOpen> m_slots;
  int m_openCount = 0;
  bool m_deferredSaving = false;
  std::string m_lastError;
};

}  // namespace dk
