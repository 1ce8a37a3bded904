#include "foundation/activity_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace dk {

namespace {

const char* LevelPrefix(LogLevel level) {
  switch (level) {
    case LogLevel::kAnnounce: return "ANNOUNCE: ";
    case LogLevel::kDebug: return "DEBUG: ";
    case LogLevel::kInfo: return "INFO: ";
    case LogLevel::kWarning: return "WARNING: ";
  }
  return "";
}

constexpr std::string_view kLineEnd = "\r\n";

// Opens a log file only when it is (or becomes) a regular file: without blocking and without
// following a link, so that a FIFO, a device or a link in the log's place can neither hang the
// program nor take its lines elsewhere. nullptr when it cannot be opened; *notRegular tells
// whether something other than a regular file stands at the name.
std::FILE* OpenRegularFile(const std::string& name, bool append, bool* notRegular) {
  *notRegular = false;
  const int fd = ::open(
      name.c_str(),
      O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC),
      0644);
  if (fd < 0) {
    // ELOOP: a link; ENXIO: a FIFO nobody reads; EWOULDBLOCK: a device that is not ready.
    *notRegular = errno == ELOOP || errno == ENXIO || errno == EWOULDBLOCK;
    return nullptr;
  }
  struct stat st {};
  const bool statted = ::fstat(fd, &st) == 0;
  *notRegular = statted && !S_ISREG(st.st_mode);
  // Writing blocks again once the file is known to be a regular one.
  const int flags = ::fcntl(fd, F_GETFL);
  if (!statted || *notRegular || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, append ? "ab" : "wb");
  if (!file) ::close(fd);
  return file;
}

}  // namespace

std::FILE* ActivityLog::OpenFile(Channel& ch, bool append) {
  if (ch.refused) return nullptr;
  bool notRegular = false;
  std::FILE* file = OpenRegularFile(ch.fileName, append, &notRegular);
  if (notRegular) {
    // Told once: the log cannot report on its own file, and the program goes on without it.
    ch.refused = true;
    std::fprintf(stderr,
                 "dialkeeper: %s is not a regular file; the activity log is off for this run.\n",
                 ch.fileName.c_str());
  }
  return file;
}

ActivityLog::ActivityLog(const Clock& clock) : m_clock(clock) {}

ActivityLog::~ActivityLog() {
  for (int c = 1; c <= kChannelCount; ++c) Close(c);
}

ActivityLog::Channel* ActivityLog::Find(int channel) {
  if (channel < 1 || channel > kChannelCount) return nullptr;
  return &m_channels[static_cast<size_t>(channel - 1)];
}

const ActivityLog::Channel* ActivityLog::Find(int channel) const {
  if (channel < 1 || channel > kChannelCount) return nullptr;
  return &m_channels[static_cast<size_t>(channel - 1)];
}

void ActivityLog::Announce(std::string_view message) { Write(1, LogLevel::kAnnounce, message); }
void ActivityLog::Debug(std::string_view message) { Write(1, LogLevel::kDebug, message); }
void ActivityLog::Info(std::string_view message) { Write(1, LogLevel::kInfo, message); }
void ActivityLog::Warning(std::string_view message) { Write(1, LogLevel::kWarning, message); }

void ActivityLog::Enter(std::string_view procedureName) {
  Announce(std::string("Entering procedure ") + std::string(procedureName));
  if (static_cast<int>(m_stack.size()) < kMaxProcedureDepth) m_stack.emplace_back(procedureName);
}

void ActivityLog::Exit() {
  if (m_stack.empty()) return;
  Announce("Exiting procedure " + m_stack.back());
  m_stack.pop_back();
}

void ActivityLog::Write(int channel, LogLevel level, std::string_view message) {
  if (Channel* ch = Find(channel)) WriteLine(*ch, level, message, false);
}

std::string ActivityLog::FormatTimeStamp(const LocalDateTime& t) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d @ %02d:%02d:%02d.%03d", t.year, t.month,
                t.day, t.hour, t.minute, t.second, t.millisecond);
  return buffer;
}

void ActivityLog::WriteLine(Channel& ch, LogLevel level, std::string_view message, bool force) {
  if (!force) {
    if (level == LogLevel::kAnnounce && !ch.announce) return;
    if (level != LogLevel::kAnnounce && ch.levelThreshold > static_cast<int>(level)) return;
  }
  if (!ch.enabled) return;
  std::string body = FormatTimeStamp(m_clock.Now()) + " :";
  if (!m_stack.empty()) body += m_stack.back() + " :";
  body += LevelPrefix(level);
  body += message;
  ++ch.lineCounter;
  if (ch.lineCounter > kLineCounterWrap) ch.lineCounter = 1;
  Emit(ch, "(" + std::to_string(ch.lineCounter) + ")" + body);
  // Lines still pending have no file to archive yet, and the archive notices themselves never
  // start another archive (with a threshold of 1 they would never stop).
  if (!force && ch.lineCounter == m_archiveThreshold && ch.state != ChannelState::kNotOpened &&
      !ch.refused)
    Archive(ch);
}

void ActivityLog::Emit(Channel& ch, const std::string& line) {
  switch (ch.state) {
    case ChannelState::kNotOpened:
      ch.pending += line;
      ch.pending += '\n';
      break;
    case ChannelState::kOpen:
      if (ch.file) {
        std::fwrite(line.data(), 1, line.size(), ch.file);
        std::fwrite(kLineEnd.data(), 1, kLineEnd.size(), ch.file);
        std::fflush(ch.file);
      }
      break;
    case ChannelState::kClosed:
      if (std::FILE* f = OpenFile(ch, true)) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fwrite(kLineEnd.data(), 1, kLineEnd.size(), f);
        std::fclose(f);
      }
      break;
  }
}

void ActivityLog::Open(int channel, std::string_view fileName, bool append) {
  Channel* ch = Find(channel);
  if (!ch || ch->state != ChannelState::kNotOpened) return;
  ch->fileName = m_prefix + std::string(fileName);
  ch->file = OpenFile(*ch, append);
  if (ch->file && !ch->pending.empty()) {
    // Pending lines end in a bare line feed; the file gets the platform line end.
    std::string text;
    for (char c : ch->pending) {
      if (c == '\n')
        text += kLineEnd;
      else
        text += c;
    }
    std::fwrite(text.data(), 1, text.size(), ch->file);
    std::fflush(ch->file);
  }
  ch->pending.clear();
  ch->state = ChannelState::kOpen;
}

void ActivityLog::Close(int channel) {
  Channel* ch = Find(channel);
  if (!ch || ch->state != ChannelState::kOpen) return;
  if (ch->file) std::fclose(ch->file);
  ch->file = nullptr;
  ch->state = ChannelState::kClosed;
}

void ActivityLog::Archive(Channel& ch) {
  WriteLine(ch, LogLevel::kAnnounce, "----- Auto-closing and archiving logfile.", true);
  const bool wasOpen = ch.state == ChannelState::kOpen;
  if (ch.file) std::fclose(ch.file);
  ch.file = nullptr;
  std::error_code ec;
  const std::string& f = ch.fileName;
  std::filesystem::remove(f + "." + std::to_string(kGenerations), ec);
  for (int n = kGenerations; n >= 1; --n) {
    const std::string source = n == 1 ? f : f + "." + std::to_string(n - 1);
    if (std::filesystem::exists(source, ec))
      std::filesystem::rename(source, f + "." + std::to_string(n), ec);
  }
  // The fresh file is created whatever the state; a closed channel stays closed and its next
  // line is appended to it.
  if (std::FILE* fresh = OpenFile(ch, false)) {
    if (wasOpen)
      ch.file = fresh;
    else
      std::fclose(fresh);
  }
  if (wasOpen && !ch.file) ch.state = ChannelState::kClosed;
  ch.lineCounter = 0;
  WriteLine(ch, LogLevel::kAnnounce, "----- Opening fresh logfile after archiving older file.",
            true);
}

void ActivityLog::SetEnabled(int channel, bool on) {
  if (Channel* ch = Find(channel)) ch->enabled = on;
}
void ActivityLog::SetAnnounce(int channel, bool on) {
  if (Channel* ch = Find(channel)) ch->announce = on;
}
void ActivityLog::SetLevelThreshold(int channel, int threshold) {
  if (Channel* ch = Find(channel)) ch->levelThreshold = threshold;
}

ChannelState ActivityLog::State(int channel) const {
  const Channel* ch = Find(channel);
  return ch ? ch->state : ChannelState::kNotOpened;
}
uint64_t ActivityLog::LineCounter(int channel) const {
  const Channel* ch = Find(channel);
  return ch ? ch->lineCounter : 0;
}
const std::string& ActivityLog::PendingText(int channel) const {
  static const std::string kEmpty;
  const Channel* ch = Find(channel);
  return ch ? ch->pending : kEmpty;
}
const std::string& ActivityLog::FileName(int channel) const {
  static const std::string kEmpty;
  const Channel* ch = Find(channel);
  return ch ? ch->fileName : kEmpty;
}

}  // namespace dk
