#pragma once
// The activity log: five output channels of numbered, time-stamped lines. The program writes to
// channel 1 ("Debug.log"); lines written before a channel is opened wait in its pending text and
// become the first lines of the file. A channel archives itself into five generations when its
// line counter reaches the archive threshold.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/clock.h"

namespace dk {

enum class LogLevel { kAnnounce = 1, kDebug = 2, kInfo = 3, kWarning = 4 };

enum class ChannelState { kNotOpened, kOpen, kClosed };

class ActivityLog {
 public:
  static constexpr int kChannelCount = 5;
  static constexpr int kMaxProcedureDepth = 255;
  static constexpr int kGenerations = 5;
  static constexpr uint64_t kDefaultArchiveThreshold = 150000;
  static constexpr uint64_t kLineCounterWrap = 6000000000ULL;

  // The clock must outlive the log.
  explicit ActivityLog(const Clock& clock);
  ~ActivityLog();
  ActivityLog(const ActivityLog&) = delete;
  ActivityLog& operator=(const ActivityLog&) = delete;

  // Lines of each level on channel 1.
  void Announce(std::string_view message);
  void Debug(std::string_view message);
  void Info(std::string_view message);
  void Warning(std::string_view message);

  // Writes "Entering procedure " + name (carrying the enclosing procedure), then pushes name while
  // the stack holds fewer than 255 names.
  void Enter(std::string_view procedureName);
  // Writes "Exiting procedure " + the top name and pops it; nothing with an empty stack.
  void Exit();

  // Writes one line of the given level on a channel (1 to 5; others are ignored).
  void Write(int channel, LogLevel level, std::string_view message);

  // Opens a channel that was never opened: on prefix + fileName, appending or emptying the file;
  // pending text goes first. A channel in any other state is left as it is. The file is opened
  // without blocking and only as a regular file: a FIFO, a device or a link at its name is
  // refused with one line on standard error, and the program goes on without that file.
  void Open(int channel, std::string_view fileName, bool append);
  // Closes an open channel; later lines reopen its file for each line.
  void Close(int channel);

  void SetArchiveThreshold(uint64_t lineCount) { m_archiveThreshold = lineCount; }
  uint64_t ArchiveThreshold() const { return m_archiveThreshold; }
  // Put in front of every file name given to Open (normally the working directory + "/").
  void SetDirectoryPrefix(std::string prefix) { m_prefix = std::move(prefix); }

  // Per-channel switches (channel 1 to 5).
  void SetEnabled(int channel, bool on);
  void SetAnnounce(int channel, bool on);
  // 1 everything, 2 DEBUG and up, 3 INFO and up, 4 WARNING only.
  void SetLevelThreshold(int channel, int threshold);

  ChannelState State(int channel) const;
  uint64_t LineCounter(int channel) const;
  const std::string& PendingText(int channel) const;
  const std::string& FileName(int channel) const;
  int ProcedureDepth() const { return static_cast<int>(m_stack.size()); }

  // The time stamp part of a line: "yyyy-mm-dd @ hh:nn:ss.mmm".
  static std::string FormatTimeStamp(const LocalDateTime& t);

 private:
  struct Channel {
    std::string fileName = "debug.txt";
    ChannelState state = ChannelState::kNotOpened;
    std::string pending;
    uint64_t lineCounter = 0;
    bool enabled = true;
    bool announce = true;
    int levelThreshold = 1;
    std::FILE* file = nullptr;
    // Something other than a regular file stands at the file name: no line goes there this run.
    bool refused = false;
  };

  Channel* Find(int channel);
  const Channel* Find(int channel) const;
  void WriteLine(Channel& ch, LogLevel level, std::string_view message, bool force);
  void Emit(Channel& ch, const std::string& line);
  void Archive(Channel& ch);
  // The channel's file opened for writing when it is a regular file; a FIFO, device or link
  // there is told once on standard error and the channel writes nothing from then on.
  std::FILE* OpenFile(Channel& ch, bool append);

  const Clock& m_clock;
  std::array<Channel, kChannelCount> m_channels;
  uint64_t m_archiveThreshold = kDefaultArchiveThreshold;
  std::string m_prefix;
  std::vector<std::string> m_stack;
};

}  // namespace dk
