#include "storage/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "storage/record_layout.h"
#include "storage/records.h"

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

bool WriteAt(int fd, const std::string& bytes, int64_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string ReadAt(int fd, size_t size, int64_t offset) {
  std::string bytes(size, '\0');
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, bytes.data() + done, size - done,
                              static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

template <class Rec>
int64_t SlotOffset(int32_t n) {
  return static_cast<int64_t>(kRecordHeaderSize) +
         static_cast<int64_t>(n - 1) * static_cast<int64_t>(RecordLayout<Rec>::kSize);
}

}  // namespace

template <class Rec>
int RecordFile<Rec>::Create(const std::filesystem::path& file, ActivityLog& log, size_t capacity) {
  Close();
  m_file = file;
  m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (m_fd < 0) {
    log.Warning("Cannot create " + file.string() + ": " + std::strerror(errno));
    return kOpenFailed;
  }
  recordCount = slotsUsed = highestId = 0;
  version = kRecordFileVersion;
  m_readOnly = false;
  m_table.clear();
  m_table.reserve(capacity);
  WriteHeader();
  return 0;
}

template <class Rec>
int RecordFile<Rec>::Open(const std::filesystem::path& file, ActivityLog& log, size_t capacity) {
  Close();
  m_file = file;
  m_fd = ::open(file.c_str(), O_RDWR);
  if (m_fd < 0) {
    log.Warning("Cannot open " + file.string() + ": " + std::strerror(errno));
    return kOpenFailed;
  }
  const std::string header = ReadAt(m_fd, kRecordHeaderSize, 0);
  if (header.size() < kRecordHeaderSize) {
    log.Warning("Record file " + file.string() +
                " is shorter than its header; it is left as it is.");
    m_readOnly = true;
    return kOpenOtherVersion;
  }
  ReadHeader(header);
  if (version != kRecordFileVersion || slotsUsed < 0) {
    log.Warning("Record file " + file.string() + " has version \"" + version +
                "\"; it is left as it is and nothing of this kind can be changed.");
    m_readOnly = true;
    return kOpenOtherVersion;
  }
  m_table.clear();
  // The table is allocated whole once, so that inserts never move the records around.
  m_table.reserve(std::max(capacity, static_cast<size_t>(slotsUsed)));
  const size_t size = RecordLayout<Rec>::kSize;
  const int32_t whole = LoadSlots(size);
  if (whole < slotsUsed) {
    log.Warning("Record file " + file.string() + " holds " + std::to_string(whole) + " of its " +
                std::to_string(slotsUsed) + " slots; the missing slots read as deleted.");
    for (int32_t n = whole + 1; n <= slotsUsed; ++n) {
      Rec gone{};
      gone.recNo = n;
      m_table.push_back(gone);
    }
  }
  return recordCount;
}

// Reads every present slot with one read into a buffer that is not cleared first, and decodes
// the table from it. Returns the number of whole slots present.
template <class Rec>
int32_t RecordFile<Rec>::LoadSlots(size_t size) {
  const int64_t fileSize = FileSize();
  const int64_t present =
      fileSize > static_cast<int64_t>(kRecordHeaderSize)
          ? (fileSize - static_cast<int64_t>(kRecordHeaderSize)) / static_cast<int64_t>(size)
          : 0;
  const auto whole = static_cast<int32_t>(std::min<int64_t>(present, slotsUsed));
  if (whole <= 0) return 0;
  const size_t length = size * static_cast<size_t>(whole);
  const auto buffer = std::make_unique_for_overwrite<char[]>(length);
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(m_fd, buffer.get() + done, length - done,
                              static_cast<off_t>(kRecordHeaderSize + done));
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const auto read = static_cast<int32_t>(done / size);
  const std::string_view bytes(buffer.get(), done);
  for (int32_t n = 1; n <= read; ++n)
    DecodeRecordInto<Rec>(bytes.substr((n - 1) * size, size), n, m_table.emplace_back());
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
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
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
int RecordFile<Rec>::WriteRecord(int32_t n, const Rec& rec) {
  if (n < 1 || n > slotsUsed || m_readOnly || m_fd < 0) return 255;
  WriteAt(m_fd, EncodeRecord(rec), SlotOffset<Rec>(n));
  return 0;
}

template <class Rec>
void RecordFile<Rec>::WriteHeader() {
  if (m_readOnly || m_fd < 0) return;
  std::string h(kRecordHeaderSize, '\0');
  h[0] = static_cast<char>(kRecordFileVersion.size());
  std::memcpy(h.data() + 1, kRecordFileVersion.data(), kRecordFileVersion.size());
  PutInt16(h, 11, recordCount);
  PutInt16(h, 13, slotsUsed);
  PutInt16(h, 15, highestId);
  WriteAt(m_fd, h, 0);
}

template <class Rec>
void RecordFile<Rec>::Empty() {
  if (m_readOnly || m_fd < 0) return;
  recordCount = 0;
  slotsUsed = 0;
  m_table.clear();
  WriteHeader();
  if (::ftruncate(m_fd, static_cast<off_t>(kRecordHeaderSize)) != 0) return;
}

template <class Rec>
int32_t RecordFile<Rec>::AppendSlot(const Rec& rec) {
  ++slotsUsed;
  m_table.push_back(rec);
  m_table.back().recNo = slotsUsed;
  return slotsUsed;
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
