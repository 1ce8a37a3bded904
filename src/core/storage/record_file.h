#pragma once
// A record file of one kind: a 17-byte header and fixed-length slots addressed by record number,
// mirrored whole in an in-memory table while open. The file stays open from open to close and is
// written through at once: one write per record and per header.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/activity_log.h"

namespace dk {

// Header layout: byte version length, 10 bytes version text, int16 recordCount, int16 slotsUsed,
// int16 highestId, little-endian.
inline constexpr size_t kRecordHeaderSize = 17;
inline constexpr std::string_view kRecordFileVersion = "1.00";
// The header numbers are signed 16-bit: no store holds more slots or identifiers than this.
inline constexpr int32_t kMaxSlots = 32767;
inline constexpr int32_t kMaxIdentifier = 32767;

// Results of RecordFile::Open besides the record count.
inline constexpr int kOpenOtherVersion = -2;
inline constexpr int kOpenFailed = -4;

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
  // Opens an existing file and loads every slot into the table. recordCount, kOpenOtherVersion
  // (nothing loaded, the file is never written) or kOpenFailed. A file shorter than its slots
  // reads the missing slots as deleted, with one WARNING; nothing is truncated.
  int Open(const std::filesystem::path& file, ActivityLog& log, size_t capacity);
  bool IsOpen() const { return m_fd >= 0; }
  // True after an open found another version: the file must not be written.
  bool ReadOnly() const { return m_readOnly; }
  void Close();

  // The record at slot n read from the file (n in 1..slotsUsed).
  Rec ReadRecord(int32_t n) const;
  // Writes rec at slot n. 255 when n is outside 1..slotsUsed or the file is read-only.
  int WriteRecord(int32_t n, const Rec& rec);
  int WriteTableEntry(int32_t n) { return WriteRecord(n, Entry(n)); }
  void WriteHeader();
  // Zero counts (highestId stays), the file cut to its header.
  void Empty();

  // Table entry of slot n (1-based); requires 1 <= n <= slotsUsed.
  Rec& Entry(int32_t n) { return m_table[static_cast<size_t>(n - 1)]; }
  const Rec& Entry(int32_t n) const { return m_table[static_cast<size_t>(n - 1)]; }
  // Appends a table entry for the next slot (slotsUsed + 1) and returns its record number.
  int32_t AppendSlot(const Rec& rec);

  int32_t recordCount = 0;
  int32_t slotsUsed = 0;
  int32_t highestId = 0;
  std::string version;

  const std::filesystem::path& FileName() const { return m_file; }
  // Size of the file on disk in bytes, or -1.
  int64_t FileSize() const;

 private:
  void ReadHeader(const std::string& bytes);
  int32_t LoadSlots(size_t slotSize);
  std::filesystem::path m_file;
  int m_fd = -1;
  bool m_readOnly = false;
  std::vector<Rec> m_table;
};

}  // namespace dk
