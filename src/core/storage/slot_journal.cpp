/*
 * Records slot writes before they happen and, after an interrupted run, puts half-written slots
 * back. Note and NoteCut frame an entry with Encode and pass it to Append, which must succeed
 * before the caller touches the record file. At the next start Read turns the journal into entries
 * again, and RepairTornSlots compares the slots they name with what the record files hold. Encode
 * and DecodeBody mirror each other byte for byte, so a change of layout belongs in both.
 */
#include "storage/slot_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "storage/record_file.h"

namespace dk {

namespace {

constexpr std::string_view kMagic = "DKJ1";
constexpr uint8_t kSlotsEntry = 1;
constexpr uint8_t kCutEntry = 2;
// Magic and body length before the body, the checksum after it.
constexpr size_t kFrameHead = 8;
constexpr size_t kFrameTail = 4;

// Holds the remainder of each byte value, worked out at compile time, so that Crc32 advances a
// byte per step instead of a bit. The polynomial is in its bit-reversed form, hence the shifts to
// the right.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}();

// CRC-32 as zip and PNG compute it, so that a torn or damaged entry is told from a whole one.
uint32_t Crc32(std::string_view bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes) c = kCrcTable[(c ^ static_cast<uint8_t>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Least significant byte first, whatever the host's own order: 300 is stored as 2C 01 00 00.
void PutU32(std::string& buf, uint32_t v) {
  for (int i = 0; i < 4; ++i) buf += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The caller must have checked that four bytes are there. Without the cast to uint8_t a byte from
// 0x80 up would be sign-extended into the higher bytes.
uint32_t GetU32(std::string_view buf, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(buf[at + i])) << (8 * i);
  return v;
}

// The entry in body, or false when the body does not hold one.
bool DecodeBody(std::string_view body, SlotJournal::Entry& entry) {
  if (body.size() < 2) return false;
  const auto type = static_cast<uint8_t>(body[0]);
  const size_t n = static_cast<uint8_t>(body[1]);
  // Type, name length, record number and old length take 10 bytes besides the name. With the
  // 11-character name "Stations.DB" the record number starts at 13, the old length at 17 and the
  // old bytes at 21, so a body under 21 bytes is refused.
  if ((type != kSlotsEntry && type != kCutEntry) || n == 0 || body.size() < 10 + n) return false;
  entry.cut = type == kCutEntry;
  entry.file = std::string(body.substr(2, n));
  entry.first = static_cast<int32_t>(GetU32(body, 2 + n));
  const size_t oldLength = GetU32(body, 6 + n);
  // The size test above keeps this subtraction from wrapping. The new bytes are simply the rest of
  // the body; their length is not stored.
  if (oldLength > body.size() - 10 - n) return false;
  entry.before = std::string(body.substr(10 + n, oldLength));
  entry.after = std::string(body.substr(10 + n + oldLength));
  return true;
}

// pwrite may take only part of the bytes, so the loop resumes where it stopped. A return of 0 sets
// no errno, so ENOSPC is supplied for the caller's message.
bool WriteWhole(int fd, std::string_view bytes, int64_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The end of the file and a read error both show only as a result shorter than size; OpenTarget
// uses that to refuse a file without a full header.
std::string ReadWhole(int fd, size_t size, int64_t offset) {
  std::string bytes(size, '\0');
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, bytes.data() + done, size - done,
                              static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

// Opens a regular file without following a link or waiting on a FIFO; -1 otherwise.
int OpenRegular(const std::filesystem::path& file, int flags, struct stat& st) {
  const int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace

std::string SlotJournal::Encode(const Entry& entry) {
  std::string body;
  body += static_cast<char>(entry.cut ? kCutEntry : kSlotsEntry);
  const std::string_view name = std::string_view(entry.file).substr(0, 255);
  body += static_cast<char>(name.size());
  body += name;
  PutU32(body, static_cast<uint32_t>(entry.first));
  PutU32(body, static_cast<uint32_t>(entry.before.size()));
  body += entry.before;
  body += entry.after;
  std::string frame(kMagic);
  PutU32(frame, static_cast<uint32_t>(body.size()));
  frame += body;
  PutU32(frame, Crc32(body));
  return frame;
}

// Returns false so that a caller can record the error and return in one statement. Success resets
// neither field, so they describe the latest failure, not the latest call.
bool SlotJournal::Failed(int err, std::string_view what) {
  m_lastErrno = err;
  m_lastError = std::string(what) + " " + m_file.string() + ": " + std::strerror(err);
  return false;
}

bool SlotJournal::Open() {
  if (m_fd >= 0) return true;
  struct stat st {};
  m_fd = OpenRegular(m_file, O_WRONLY | O_CREAT | O_APPEND, st);
  if (m_fd < 0) return Failed(errno, "cannot open");
  m_size = static_cast<int64_t>(st.st_size);
  return true;
}

// Leaves the journal on disk, also when the destructor calls it; only Clear removes the file. The
// next Open takes the size afresh.
void SlotJournal::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_size = 0;
}

// One write per entry; an entry the disk took only in part is cut off again, so that the next
// one follows the last whole entry.
bool SlotJournal::Append(const std::string& bytes) {
  if (m_broken) return Failed(EIO, "an entry could not be cut off again in");
  if (!Open()) return false;
  ssize_t n = 0;
  do {
    n = ::write(m_fd, bytes.data(), bytes.size());
  } while (n < 0 && errno == EINTR);
  if (n == static_cast<ssize_t>(bytes.size())) {
    m_size += n;
    return true;
  }
  // A short write sets no errno and is reported as a full disk. If m_size is 500 and 50 bytes of a
  // 120-byte entry were taken, the file is cut from 550 back to 500. With n below 0 nothing was
  // added, so nothing is cut.
  const int err = n < 0 ? errno : ENOSPC;
  if (n > 0 && ::ftruncate(m_fd, static_cast<off_t>(m_size)) != 0) m_broken = true;
  return Failed(err, "cannot write");
}

bool SlotJournal::Note(std::string_view recordFile, int32_t firstRecord, std::string_view before,
                       std::string_view after) {
  return Append(Encode(
      Entry{false, std::string(recordFile), firstRecord, std::string(before), std::string(after)}));
}

bool SlotJournal::NoteCut(std::string_view recordFile) {
  return Append(Encode(Entry{true, std::string(recordFile), 1, {}, {}}));
}

// A journal that was never created counts as removed, since the file appears only with the first
// entry.
bool SlotJournal::Clear() {
  Close();
  m_broken = false;
  if (::unlink(m_file.c_str()) != 0 && errno != ENOENT) return Failed(errno, "cannot remove");
  return true;
}

SlotJournal::Contents SlotJournal::Read(const std::filesystem::path& file) {
  Contents contents;
  std::error_code ec;
  // symlink_status looks at the name itself, so a dangling link counts as present and is reported
  // as unreadable, not as a missing journal.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return contents;
  struct stat st {};
  const int fd = OpenRegular(file, O_RDONLY, st);
  if (fd < 0) {
    contents.unreadable = true;
    return contents;
  }
  const std::string bytes = ReadWhole(fd, static_cast<size_t>(st.st_size), 0);
  ::close(fd);
  const std::string_view all(bytes);
  size_t at = 0;
  while (at < all.size()) {
    Entry entry;
    const size_t left = all.size() - at;
    // At least 12 bytes must be left, or the subtraction below would wrap. With 60 left, a body of
    // up to 48 bytes fits.
    if (left < kFrameHead + kFrameTail || all.substr(at, 4) != kMagic) break;
    const size_t length = GetU32(all, at + 4);
    if (length > left - kFrameHead - kFrameTail) break;
    const std::string_view body = all.substr(at + kFrameHead, length);
    // Reading stops here for good: the start of the next entry is known only from a sound length
    // in this one.
    if (GetU32(all, at + kFrameHead + length) != Crc32(body) || !DecodeBody(body, entry)) break;
    contents.entries.push_back(std::move(entry));
    at += kFrameHead + length + kFrameTail;
  }
  contents.tornTail = at < all.size();
  return contents;
}

namespace {

// A record file as the repair sees it: open for writing when it is a regular file of the current
// version, with the slots already decided by a later entry.
struct RepairTarget {
  int fd = -1;
  int64_t size = 0;
  bool cut = false;
  std::set<int32_t> decided;
};

// The header begins with a length byte and the version text. O_APPEND must stay out of the flags,
// because on Linux pwrite would then ignore its offset.
int OpenTarget(const std::filesystem::path& file, int64_t& size) {
  struct stat st {};
  const int fd = OpenRegular(file, O_RDWR, st);
  if (fd < 0) return -1;
  const std::string header = ReadWhole(fd, kRecordHeaderSize, 0);
  if (header.size() < kRecordHeaderSize ||
      static_cast<uint8_t>(header[0]) != kRecordFileVersion.size() ||
      header.substr(1, kRecordFileVersion.size()) != kRecordFileVersion) {
    ::close(fd);
    return -1;
  }
  size = static_cast<int64_t>(st.st_size);
  return fd;
}

}  // namespace

// Only the last entry naming a slot tells what the slot may hold: every earlier write of it
// returned before the next one began. So the entries are read from the last to the first, and
// a cut voids every earlier entry of its file.
TornSlotRepair RepairTornSlots(const std::filesystem::path& dataDir,
                               const std::vector<SlotJournal::Entry>& entries,
                               const std::function<size_t(std::string_view)>& slotSize) {
  TornSlotRepair result;
  std::map<std::string, RepairTarget> targets;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const size_t size = slotSize(it->file);
    if (size == 0) continue;
    const auto [at, fresh] = targets.try_emplace(it->file);
    RepairTarget& target = at->second;
    if (fresh) target.fd = OpenTarget(dataDir / it->file, target.size);
    if (target.fd < 0 || target.cut) continue;
    if (it->cut) {
      target.cut = true;
      continue;
    }
    for (size_t k = 0; k * size < it->after.size(); ++k) {
      const int32_t rn = it->first + static_cast<int32_t>(k);
      // The slot counts as decided even when a step below skips it, so an older entry can never
      // stand in for the latest one.
      if (rn < 1 || !target.decided.insert(rn).second) continue;
      const int64_t offset = static_cast<int64_t>(kRecordHeaderSize) +
                             static_cast<int64_t>(rn - 1) * static_cast<int64_t>(size);
      // How much of the slot lies within the file. With 100-byte slots and a file ending 40 bytes
      // into this one, 40 bytes are compared and written. If before holds 100 bytes and after 200,
      // the second slot has no old bytes and is passed over.
      const int64_t present = std::clamp<int64_t>(target.size - offset, 0, size);
      // A slot the write found beyond the end of the file was an append, not an update.
      if (present == 0 || k * size + present > it->before.size()) continue;
      const auto length = static_cast<size_t>(present);
      const std::string_view was = std::string_view(it->before).substr(k * size, length);
      const std::string_view now = std::string_view(it->after).substr(k * size);
      const std::string disk = ReadWhole(target.fd, length, offset);
      // Old bytes mean the write never changed the slot, new bytes that it finished; anything else
      // is overwritten with the old ones.
      if (disk == was || disk == now.substr(0, length)) continue;
      if (!WriteWhole(target.fd, was, offset)) {
        result.complete = false;
        result.problems.push_back("Could not put back the record " + std::to_string(rn) + " of " +
                                  it->file +
                                  " that a stop left half written: " + std::strerror(errno));
        continue;
      }
      result.repairs.push_back("Put back the record " + std::to_string(rn) + " of " + it->file +
                               " that a stop left half written.");
    }
  }
  for (auto& [name, target] : targets)
    if (target.fd >= 0) ::close(target.fd);
  return result;
}

}  // namespace dk
