#include "storage/record_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>

#include "storage/record_layout.h"
#include "storage/records.h"
#include "storage/slot_journal.h"
#include "storage/store_kinds.h"

namespace dk {

namespace {

void PutInt16(std::string& buf, size_t at, int32_t v) {
  const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
  buf[at] = static_cast<char>(u & 0xFF);
  buf[at + 1] = static_cast<char>(u >> 8);
}

int32_t GetInt16(const std::string& buf, size_t at) {
  const auto u = static_cast<uint16_t>(static_cast<uint8_t>(buf[at]) |
                                       (static_cast<uint8_t>(buf[at + 1]) << 8));
  return static_cast<int16_t>(u);
}

// Reads up to size bytes at offset into into; returns how many were read (fewer at the end of
// the file or on an error).
size_t ReadInto(int fd, char* into, size_t size, int64_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, into + done, size - done,
                              static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

std::string ReadAt(int fd, size_t size, int64_t offset) {
  std::string bytes(size, '\0');
  bytes.resize(ReadInto(fd, bytes.data(), size, offset));
  return bytes;
}

template <class Rec>
int64_t SlotOffset(int32_t n) {
  return static_cast<int64_t>(kRecordHeaderSize) +
         static_cast<int64_t>(n - 1) * static_cast<int64_t>(RecordLayout<Rec>::kSize);
}

}  // namespace

std::optional<int32_t> RecordCountInHeader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string header(kRecordHeaderSize, '\0');
  if (!in.read(header.data(), static_cast<std::streamsize>(header.size()))) return std::nullopt;
  return GetInt16(header, 11);
}

template <class Rec>
int RecordFile<Rec>::Create(const std::filesystem::path& file, ActivityLog& log, size_t capacity) {
  Close();
  m_file = file;
  m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (m_fd < 0) {
    Failed(errno);
    log.Warning("Cannot create " + file.string() + ": " + m_lastError);
    return kOpenFailed;
  }
  recordCount = slotsUsed = highestId = 0;
  m_undecoded = 0;
  version = kRecordFileVersion;
  m_readOnly = false;
  m_problem.clear();
  m_repairs.clear();
  m_table.clear();
  m_table.reserve(capacity);
  if (!WriteHeader()) {
    log.Warning("Cannot write the header of " + file.string() + ": " + m_lastError);
    Close();
    return kOpenFailed;
  }
  return 0;
}

template <class Rec>
int RecordFile<Rec>::Open(const std::filesystem::path& file, ActivityLog& log, size_t capacity) {
  Close();
  m_file = file;
  m_readOnly = false;
  m_problem.clear();
  m_repairs.clear();
  recordCount = slotsUsed = highestId = 0;
  version.clear();
  // Non-blocking, so that a FIFO in a record file's place cannot hang the start.
  m_fd = ::open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (m_fd < 0) {
    Failed(errno);
    m_problem = "cannot be opened: " + m_lastError;
    log.Warning("Cannot open " + file.string() + ": " + m_lastError);
    return kOpenFailed;
  }
  struct stat st {};
  if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(m_fd);
    m_fd = -1;
    m_problem = "is not a regular file";
    log.Warning("Record file " + file.string() + " is not a regular file; it is left alone.");
    return kOpenFailed;
  }
  const std::string header = ReadAt(m_fd, kRecordHeaderSize, 0);
  if (header.size() < kRecordHeaderSize) return OpenReadOnly(log, "is shorter than its header");
  ReadHeader(header);
  if (version != kRecordFileVersion) return OpenReadOnly(log, "has version \"" + version + "\"");
  if (recordCount < 0 || slotsUsed < 0 || highestId < 0)
    return OpenReadOnly(log, "has a damaged header (record count " + std::to_string(recordCount) +
                                 ", slots " + std::to_string(slotsUsed) + ", highest identifier " +
                                 std::to_string(highestId) + ")");
  const int64_t fileSize = static_cast<int64_t>(st.st_size);
  const auto size = static_cast<int64_t>(RecordLayout<Rec>::kSize);
  const int64_t whole = (fileSize - static_cast<int64_t>(kRecordHeaderSize)) / size;
  if (whole < slotsUsed)
    return OpenReadOnly(log, "has a header that counts " + std::to_string(slotsUsed) +
                                 " slots but holds only " + std::to_string(whole));
  if (whole > kMaxSlots)
    return OpenReadOnly(log, "holds " + std::to_string(whole) + " slots, more than a store can (" +
                                 std::to_string(kMaxSlots) + ")");
  m_table.clear();
  // The table is allocated whole once, so that inserts never move the records around.
  m_table.reserve(std::max(capacity, static_cast<size_t>(whole)));
  SlotCensus census;
  if (!TakeCensus(static_cast<int32_t>(whole), census)) {
    if (LoadSlots(static_cast<int32_t>(whole)) < whole) {
      m_table.clear();
      return OpenReadOnly(log, "cannot be read whole");
    }
    for (const Rec& r : m_table) census.Count(StoreKind<Rec>::Id(r));
  }
  if (!RepairHeader(log, static_cast<int32_t>(whole), fileSize, census)) {
    m_table.clear();
    m_undecoded = 0;
    return OpenReadOnly(log, "cannot be repaired: " + m_lastError);
  }
  return recordCount;
}

// The identifiers of the first `slots` slots, read from the mapped file without decoding the
// records: the table is decoded only when this run first needs it, so that a command or window
// that never looks at a kind does not pay for decoding it. False when the file cannot be mapped
// (the caller then loads the table at once).
template <class Rec>
bool RecordFile<Rec>::TakeCensus(int32_t slots, SlotCensus& census) {
  static_assert(
      RecordLayout<Rec>::kFields[0].offset == 0 && RecordLayout<Rec>::kFields[0].width == 4,
      "every slot starts with its identifier");
  if (slots <= 0) return true;
  const size_t size = RecordLayout<Rec>::kSize;
  const size_t length = kRecordHeaderSize + size * static_cast<size_t>(slots);
  void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_fd, 0);
  if (mapped == MAP_FAILED) return false;
  const auto* bytes = static_cast<const unsigned char*>(mapped) + kRecordHeaderSize;
  for (size_t at = 0; at < size * static_cast<size_t>(slots); at += size) {
    const uint32_t u =
        static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
        (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
    census.Count(static_cast<int32_t>(u));
  }
  ::munmap(mapped, length);
  m_undecoded = slots;
  return true;
}

// Every change of the table and every write of a slot comes through here first, so the file is
// still as the census saw it when it is decoded.
template <class Rec>
void RecordFile<Rec>::DecodeTable() {
  const int32_t slots = std::exchange(m_undecoded, 0);
  if (LoadSlots(slots) == slots) return;
  // The file could be read at open but no longer can (an I/O error): the missing slots stay
  // empty in the table, and nothing of this kind is written this run, so that no empty slot
  // ever replaces a stored record on disk.
  m_table.resize(static_cast<size_t>(slots));
  m_readOnly = true;
  m_problem = "cannot be read whole";
}

// The store is left exactly as it is on disk and no change of this kind is possible this run.
template <class Rec>
int RecordFile<Rec>::OpenReadOnly(ActivityLog& log, std::string why) {
  m_problem = std::move(why);
  m_readOnly = true;
  recordCount = slotsUsed = highestId = 0;
  m_table.clear();
  log.Warning("Record file " + m_file.string() + " " + m_problem +
              "; it is left as it is and nothing of this kind can be changed.");
  return kOpenOtherVersion;
}

// The safe repairs of a header that disagrees with its slots; see Open. The header is written
// only when something was repaired.
template <class Rec>
bool RecordFile<Rec>::RepairHeader(ActivityLog& log, int32_t wholeSlots, int64_t fileSize,
                                   const SlotCensus& census) {
  const auto size = static_cast<int64_t>(RecordLayout<Rec>::kSize);
  const std::string name = m_file.filename().string();
  if (wholeSlots > slotsUsed)
    m_repairs.push_back(name + ": " + std::to_string(wholeSlots - slotsUsed) +
                        " slot(s) written after the " + std::to_string(slotsUsed) +
                        " the header counted were taken in");
  slotsUsed = wholeSlots;
  const int64_t tail = fileSize - static_cast<int64_t>(kRecordHeaderSize) - wholeSlots * size;
  if (tail > 0)
    m_repairs.push_back(name + ": a partial slot of " + std::to_string(tail) +
                        " bytes at the end was cut off");
  const int32_t live = census.live, highest = census.highest;
  if (live != recordCount)
    m_repairs.push_back(name + ": the header counted " + std::to_string(recordCount) +
                        " records; " + std::to_string(live) + " slots are live");
  recordCount = live;
  if (highest > highestId)
    m_repairs.push_back(name + ": the highest identifier was raised from " +
                        std::to_string(highestId) + " to " + std::to_string(highest));
  highestId = std::max(highestId, highest);
  if (m_repairs.empty()) return true;
  for (const auto& repair : m_repairs) log.Warning("Repaired " + repair + ".");
  if (tail > 0 && ::ftruncate(m_fd, static_cast<off_t>(fileSize - tail)) != 0) return Failed(errno);
  return WriteHeader();
}

// Decodes the first `slots` slots into the table. Returns the number of whole slots read.
// The file is mapped and decoded in place: a copy of a large file in fresh memory costs more in
// page faults than the decoding itself. Where the file cannot be mapped it is read in pieces
// through one small buffer that stays warm.
template <class Rec>
int32_t RecordFile<Rec>::LoadSlots(int32_t slots) {
  const size_t size = RecordLayout<Rec>::kSize;
  if (slots <= 0) return 0;
  const size_t length = kRecordHeaderSize + size * static_cast<size_t>(slots);
  void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_fd, 0);
  if (mapped != MAP_FAILED) {
    const std::string_view bytes(static_cast<const char*>(mapped) + kRecordHeaderSize,
                                 length - kRecordHeaderSize);
    for (int32_t n = 1; n <= slots; ++n)
      DecodeRecordInto<Rec>(bytes.substr((n - 1) * size, size), n, m_table.emplace_back());
    ::munmap(mapped, length);
    return slots;
  }
  constexpr size_t kPieceSlots = 256;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kPieceSlots * size);
  int32_t read = 0;
  while (read < slots) {
    const size_t want = std::min<size_t>(kPieceSlots, static_cast<size_t>(slots - read)) * size;
    const size_t done = ReadInto(m_fd, buffer.get(), want, SlotOffset<Rec>(read + 1));
    const std::string_view bytes(buffer.get(), done);
    for (size_t at = 0; at + size <= done; at += size) {
      ++read;
      DecodeRecordInto<Rec>(bytes.substr(at, size), read, m_table.emplace_back());
    }
    if (done < want) break;
  }
  return read;
}

template <class Rec>
void RecordFile<Rec>::ReadHeader(const std::string& h) {
  const size_t length = std::min<size_t>(static_cast<uint8_t>(h[0]), 10);
  version = h.substr(1, length);
  recordCount = GetInt16(h, 11);
  slotsUsed = GetInt16(h, 13);
  highestId = GetInt16(h, 15);
}

template <class Rec>
void RecordFile<Rec>::Close() {
  if (m_fd >= 0 && !m_readOnly) MendTorn();
  m_torn.clear();
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_undecoded = 0;
  m_table.clear();
  m_table.shrink_to_fit();
}

template <class Rec>
Rec RecordFile<Rec>::ReadRecord(int32_t n) const {
  const size_t size = RecordLayout<Rec>::kSize;
  std::string bytes = ReadAt(m_fd, size, SlotOffset<Rec>(n));
  bytes.resize(size, '\0');
  return DecodeRecord<Rec>(bytes, n);
}

template <class Rec>
bool RecordFile<Rec>::Failed(int err) {
  m_lastErrno = err;
  m_lastError = std::strerror(err);
  return false;
}

template <class Rec>
ssize_t RecordFile<Rec>::DiskWriteOnce(const char* data, size_t size, int64_t offset) {
  ssize_t n = 0;
  do {
    n = m_diskWrite ? m_diskWrite(m_fd, data, size, static_cast<off_t>(offset))
                    : ::pwrite(m_fd, data, size, static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  return n;
}

// All the bytes, in as many calls as the disk needs; false with errno set when it refused any.
template <class Rec>
bool RecordFile<Rec>::StoreAll(const char* data, size_t size, int64_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = DiskWriteOnce(data + done, size - done, offset + static_cast<int64_t>(done));
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes bytes (whole units: the header, or slots) at offset in one call. A write the disk
// refuses or takes only in part may leave a unit part new and part old: such a unit gets its
// old bytes back, so that every unit is wholly old or wholly new; a unit whose old bytes are
// refused too is kept for MendTorn. False with the reason of the refused write.
template <class Rec>
bool RecordFile<Rec>::WriteRegion(const std::string& bytes, int64_t offset, size_t unit) {
  MendTorn();
  // What the file holds there now; shorter where the region runs past its end (an append,
  // which the caller cuts off again when the write fails).
  const std::string before = ReadAt(m_fd, bytes.size(), offset);
  // A write over slots the file holds is noted first, so that a stop in the middle of it (a
  // kill) leaves what start-up needs to give a half-written slot its old bytes back. Appends
  // need no entry: a partial slot at the end is cut off at start-up.
  if (m_journal && offset >= static_cast<int64_t>(kRecordHeaderSize) && !before.empty()) {
    const auto size = static_cast<int64_t>(RecordLayout<Rec>::kSize);
    const auto first = static_cast<int32_t>((offset - kRecordHeaderSize) / size + 1);
    if (!m_journal->Note(m_file.filename().string(), first, before, bytes))
      return Failed(m_journal->LastErrno());
  }
  const ssize_t n = DiskWriteOnce(bytes.data(), bytes.size(), offset);
  if (n == static_cast<ssize_t>(bytes.size())) {
    ForgetTorn(offset, offset + static_cast<int64_t>(bytes.size()));
    return true;
  }
  // A disk that takes part of a write is a disk that is filling up.
  const int err = n < 0 ? errno : ENOSPC;
  const std::string after = ReadAt(m_fd, before.size(), offset);
  for (size_t at = 0; at < before.size(); at += unit) {
    const std::string_view was = std::string_view(before).substr(at, unit);
    const std::string_view now = std::string_view(after).substr(std::min(at, after.size()), unit);
    if (now != was && now != std::string_view(bytes).substr(at, was.size()))
      PutBack(was, now, offset + static_cast<int64_t>(at));
  }
  return Failed(err);
}

// Writes the bytes of a unit that differ from what it held (was) back; when the disk refuses
// that too, the unit is kept for MendTorn. Only bytes the refused write changed are written,
// so that a disk that took the write up to some point takes these as well.
template <class Rec>
void RecordFile<Rec>::PutBack(std::string_view was, std::string_view now, int64_t offset) {
  size_t from = 0, to = was.size();
  while (from < now.size() && now[from] == was[from]) ++from;
  while (to > from && to <= now.size() && now[to - 1] == was[to - 1]) --to;
  if (!StoreAll(was.data() + from, to - from, offset + static_cast<int64_t>(from)))
    m_torn[offset] = std::string(was);
}

// Units in [from, to) of the file are whole again (written, or cut off).
template <class Rec>
void RecordFile<Rec>::ForgetTorn(int64_t from, int64_t to) {
  m_torn.erase(m_torn.lower_bound(from), m_torn.lower_bound(to));
}

// Tries again to put back the old bytes of units a refused write left half new.
template <class Rec>
void RecordFile<Rec>::MendTorn() {
  for (auto it = m_torn.begin(); it != m_torn.end();) {
    if (StoreAll(it->second.data(), it->second.size(), it->first))
      it = m_torn.erase(it);
    else
      ++it;
  }
}

template <class Rec>
int RecordFile<Rec>::WriteRecord(int32_t n, const Rec& rec) {
  Decoded();
  if (n < 1 || n > slotsUsed || m_readOnly || m_fd < 0) return 255;
  if (m_batching) {
    m_batch.push_back(n);
    return 0;
  }
  return WriteRegion(EncodeRecord(rec), SlotOffset<Rec>(n), RecordLayout<Rec>::kSize)
             ? 0
             : kWriteFailed;
}

template <class Rec>
bool RecordFile<Rec>::WriteHeader() {
  if (m_readOnly || m_fd < 0) return Failed(EROFS);
  if (m_batching) return true;  // EndBatch writes it after the slots
  std::string h(kRecordHeaderSize, '\0');
  h[0] = static_cast<char>(kRecordFileVersion.size());
  std::memcpy(h.data() + 1, kRecordFileVersion.data(), kRecordFileVersion.size());
  PutInt16(h, 11, recordCount);
  PutInt16(h, 13, slotsUsed);
  PutInt16(h, 15, highestId);
  return WriteRegion(h, 0, kRecordHeaderSize);
}

template <class Rec>
bool RecordFile<Rec>::EndBatch() {
  m_batching = false;
  std::vector<int32_t> slots;
  slots.swap(m_batch);
  if (m_readOnly || m_fd < 0) return slots.empty() || Failed(EROFS);
  std::sort(slots.begin(), slots.end());
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  // Slots a few apart go into one run with the unchanged slots between them (written again as
  // they are): one larger write costs far less than many small ones.
  constexpr int32_t kBridge = 32;
  const size_t size = RecordLayout<Rec>::kSize;
  std::string run;
  for (size_t i = 0; i < slots.size();) {
    size_t j = i + 1;
    while (j < slots.size() && slots[j] - slots[j - 1] <= kBridge) ++j;
    run.clear();
    run.reserve(static_cast<size_t>(slots[j - 1] - slots[i] + 1) * size);
    for (int32_t n = slots[i]; n <= slots[j - 1]; ++n) run += EncodeRecord(Entry(n));
    if (!WriteRegion(run, SlotOffset<Rec>(slots[i]), size)) return false;
    i = j;
  }
  return WriteHeader();
}

template <class Rec>
bool RecordFile<Rec>::Empty() {
  if (m_readOnly || m_fd < 0) return Failed(EROFS);
  // The journal's earlier entries of this file stop describing its slots once new records are
  // appended where the cut ones were; a slot still half written must be whole before that.
  if (m_journal) {
    MendTorn();
    if (!m_torn.empty()) return Failed(errno);
    if (!m_journal->NoteCut(m_file.filename().string())) return Failed(m_journal->LastErrno());
  }
  const int32_t count = recordCount, used = slotsUsed;
  recordCount = 0;
  slotsUsed = 0;
  // The header first: a crash before the cut leaves slots the header does not count, which
  // start-up's repair (or the marked emptying) deals with; never a header counting lost slots.
  if (!WriteHeader()) {
    recordCount = count;
    slotsUsed = used;
    return false;
  }
  m_undecoded = 0;
  m_table.clear();
  if (::ftruncate(m_fd, static_cast<off_t>(kRecordHeaderSize)) != 0) return Failed(errno);
  ForgetTorn(static_cast<int64_t>(kRecordHeaderSize), INT64_MAX);
  return true;
}

template <class Rec>
int32_t RecordFile<Rec>::AppendSlot(const Rec& rec) {
  Decoded();
  ++slotsUsed;
  m_table.push_back(rec);
  m_table.back().recNo = slotsUsed;
  return slotsUsed;
}

template <class Rec>
void RecordFile<Rec>::DropLastSlot() {
  if (slotsUsed <= 0) return;
  Decoded();
  --slotsUsed;
  m_table.pop_back();
  // A record written before its header failed would be taken in at the next start.
  const int64_t end = SlotOffset<Rec>(slotsUsed + 1);
  if (!m_readOnly && m_fd >= 0 && ::ftruncate(m_fd, static_cast<off_t>(end)) == 0)
    ForgetTorn(end, INT64_MAX);
}

template <class Rec>
int64_t RecordFile<Rec>::FileSize() const {
  struct stat st {};
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

template class RecordFile<LocationRec>;
template class RecordFile<NetworkRec>;
template class RecordFile<EquipSetRec>;
template class RecordFile<EquipmentRec>;
template class RecordFile<StationRec>;
template class RecordFile<ReceptionReportRec>;
template class RecordFile<LogEntryRec>;
template class RecordFile<RadioBandRec>;

}  // namespace dk
