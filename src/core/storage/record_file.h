#pragma once
// A record file of one kind: a 17-byte header and fixed-length slots addressed by record number,
// mirrored whole in an in-memory table while open. The file stays open from open to close and is
// written through at once: a record is written before the header that counts it, so that a
// header never counts a slot that is not on disk (docs/file-formats.md gives the argument).

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/activity_log.h"

namespace dk {

class SlotJournal;

// Header layout: byte version length, 10 bytes version text, int16 recordCount, int16 slotsUsed,
// int16 highestId, little-endian.
inline constexpr size_t kRecordHeaderSize = 17;
inline constexpr std::string_view kRecordFileVersion = "1.00";
// The header numbers are signed 16-bit: no store holds more slots or identifiers than this.
inline constexpr int32_t kMaxSlots = 32767;
inline constexpr int32_t kMaxIdentifier = 32767;

// The records in use that a record file's header counts, read without opening the file as a
// store (a backup's files are listed this way); nullopt when the file is missing or shorter than
// a header.
std::optional<int32_t> RecordCountInHeader(const std::filesystem::path& file);

// Results of RecordFile::Open besides the record count.
inline constexpr int kOpenOtherVersion = -2;  // another version, or a damaged header: read-only
inline constexpr int kOpenFailed = -4;
// WriteRecord result when the disk refused the write.
inline constexpr int kWriteFailed = 252;

// The call that stores bytes at an offset of an open file, in pwrite's form. The program always
// uses pwrite; tests put a disk here that takes only part of a write or refuses it.
using DiskWrite = std::function<ssize_t(int fd, const void* data, size_t size, off_t offset)>;

template <class Rec>
class RecordFile {
 public:
  RecordFile() = default;
  ~RecordFile() { Close(); }
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Creates (empties) the file with a zero header and opens it, with a table of room for
  // capacity records. 0, or kOpenFailed.
  int Create(const std::filesystem::path& file, ActivityLog& log, size_t capacity);
  // Opens an existing file and counts its live slots; the table is decoded from the slots when it
  // is first used (Entry, a write, an append). recordCount, kOpenOtherVersion or kOpenFailed.
  // A file of another version, a header with a negative number, or a header that counts more
  // slots than the file holds opens read-only with nothing loaded (counts 0) and is never written;
  // Problem() says why. The safe disagreements are repaired from the slots with a WARNING each, and
  // Repairs() lists them: whole slots after the counted ones (an append the header did not yet
  // count) are taken in, a partial slot at the end is cut off, the record count is recounted from
  // the live slots and the highest identifier raised to the highest live one. Nothing is written
  // when header and slots agree. Files that are not regular files are refused (kOpenFailed) without
  // blocking.
  int Open(const std::filesystem::path& file, ActivityLog& log, size_t capacity);
  const std::string& Problem() const { return m_problem; }
  const std::vector<std::string>& Repairs() const { return m_repairs; }
  bool IsOpen() const { return m_fd >= 0; }
  // True after an open found another version: the file must not be written.
  bool ReadOnly() const { return m_readOnly; }
  void Close();

  // The record at slot n read from the file (n in 1..slotsUsed).
  Rec ReadRecord(int32_t n) const;
  // Writes rec at slot n in one call. 255 when n is outside 1..slotsUsed or the file is
  // read-only; kWriteFailed when the disk refused it or took only part of it (LastError() says
  // why): the bytes the slot held before are then written back, so that it is wholly old or
  // wholly new (see HasTornSlots). While a batch is open the slot is only noted and written by
  // EndBatch.
  int WriteRecord(int32_t n, const Rec& rec);
  int WriteTableEntry(int32_t n) { return WriteRecord(n, Entry(n)); }
  // Writes the header from the counts. False when the disk refused it.
  bool WriteHeader();
  // Bulk work: between BeginBatch and EndBatch, WriteRecord notes slots from the table, and
  // EndBatch writes them from the table in runs (one write per run; slots a few apart share a
  // run with the unchanged slots between them) and then the header. False when a write failed:
  // a slot of the run the disk took only in part gets its old bytes back, and the slots after it
  // are not written (their table entries stay new).
  void BeginBatch() { m_batching = true; }
  bool EndBatch();
  // Zero counts (highestId stays), the file cut to its header. False when the disk (or the
  // journal) refused it, or while a slot still holds part of a refused write.
  bool Empty();
  // The reason of the last failed write ("No space left on device"), and its errno.
  const std::string& LastError() const { return m_lastError; }
  int LastErrno() const { return m_lastErrno; }
  // True while a slot (or the header) holds part of a refused write because even writing its
  // old bytes back was refused. Every later write, and Close, first tries again to put the old
  // bytes back.
  bool HasTornSlots() const { return !m_torn.empty(); }
  // Replaces pwrite for every write of this file (tests); an empty function restores pwrite.
  void SetDiskWrite(DiskWrite write) { m_diskWrite = std::move(write); }
  // The journal that gets an entry before every write over slots the file already holds (the
  // main stores; a staging file is thrown away after a stop and has none). When the entry
  // cannot be appended the write is refused (kWriteFailed, LastError()) and nothing is written.
  // The journal must outlive the file's writes; null for none.
  void SetJournal(SlotJournal* journal) { m_journal = journal; }

  // Table entry of slot n (1-based); requires 1 <= n <= slotsUsed.
  Rec& Entry(int32_t n) {
    Decoded();
    return m_table[static_cast<size_t>(n - 1)];
  }
  const Rec& Entry(int32_t n) const {
    Decoded();
    return m_table[static_cast<size_t>(n - 1)];
  }
  // Appends a table entry for the next slot (slotsUsed + 1) and returns its record number.
  int32_t AppendSlot(const Rec& rec);
  // Takes back the last appended table entry (after its write failed).
  void DropLastSlot();

  int32_t recordCount = 0;
  int32_t slotsUsed = 0;
  int32_t highestId = 0;
  std::string version;

  const std::filesystem::path& FileName() const { return m_file; }
  // Size of the file on disk in bytes, or -1.
  int64_t FileSize() const;

 private:
  // The live slots and the highest identifier among them.
  struct SlotCensus {
    int32_t live = 0;
    int32_t highest = 0;
    void Count(int32_t id) {
      if (id == 0) return;
      ++live;
      highest = std::max(highest, id);
    }
  };
  void ReadHeader(const std::string& bytes);
  int32_t LoadSlots(int32_t slots);
  bool TakeCensus(int32_t slots, SlotCensus& census);
  // The table is decoded from the file on first use (see TakeCensus). The stores are never
  // const objects, so a const reader may decode.
  void Decoded() const {
    if (m_undecoded > 0) [[unlikely]]
      const_cast<RecordFile*>(this)->DecodeTable();
  }
  void DecodeTable();
  int OpenReadOnly(ActivityLog& log, std::string why);
  bool RepairHeader(ActivityLog& log, int32_t wholeSlots, int64_t fileSize,
                    const SlotCensus& census);
  bool Failed(int err);
  ssize_t DiskWriteOnce(const char* data, size_t size, int64_t offset);
  bool StoreAll(const char* data, size_t size, int64_t offset);
  bool WriteRegion(const std::string& bytes, int64_t offset, size_t unit);
  void PutBack(std::string_view was, std::string_view now, int64_t offset);
  void ForgetTorn(int64_t from, int64_t to);
  void MendTorn();
  std::filesystem::path m_file;
  int m_fd = -1;
  bool m_readOnly = false;
  bool m_batching = false;
  std::vector<int32_t> m_batch;
  std::vector<Rec> m_table;
  // Slots of the file not yet decoded into the table.
  int32_t m_undecoded = 0;
  std::string m_problem;
  std::vector<std::string> m_repairs;
  std::string m_lastError;
  int m_lastErrno = 0;
  DiskWrite m_diskWrite;
  SlotJournal* m_journal = nullptr;
  // Old bytes of slots (or the header) that a refused write left half new, by file offset.
  std::map<int64_t, std::string> m_torn;
};

}  // namespace dk
