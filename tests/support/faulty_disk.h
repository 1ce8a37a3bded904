#pragma once
// Disks that refuse writes: one for RecordFile::SetDiskWrite that refuses one write part-way,
// the way a disk that fills up or fails does, and a file size limit that the kernel itself
// enforces, cutting a write short where it would reach past the limit.

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>

#include "storage/record_file.h"

namespace dk::test {

enum class Fault {
  kHalf,           // takes the first half and says so (a disk that fills up mid-write)
  kError,          // refuses the write, storing nothing
  kHalfThenError,  // stores the first half, then reports the error anyway
};

struct Disk {
  Fault fault = Fault::kHalf;
  int err = ENOSPC;
  // Every write after the refused one is refused too (with EIO), even the old bytes going back.
  bool staysBroken = false;
  // The write, counted from when the disk is put in place, that is refused.
  int at = 1;
};

inline DiskWrite Faulty(Disk disk) {
  auto calls = std::make_shared<int>(0);
  return [disk, calls](int fd, const void* data, size_t size, off_t offset) -> ssize_t {
    const int call = ++*calls;
    if (call < disk.at || (call > disk.at && !disk.staysBroken))
      return ::pwrite(fd, data, size, offset);
    if (call > disk.at) {
      errno = EIO;
      return -1;
    }
    if (disk.fault == Fault::kHalf) return ::pwrite(fd, data, size / 2, offset);
    if (disk.fault == Fault::kHalfThenError) (void)::pwrite(fd, data, size / 2, offset);
    errno = disk.err;
    return -1;
  };
}

// Files grow no larger than `bytes` while it lives: a disk that is full for every write that
// would need more room.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_was);
    rlimit limit = m_was;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() { setrlimit(RLIMIT_FSIZE, &m_was); }

 private:
  rlimit m_was{};
};

}  // namespace dk::test
