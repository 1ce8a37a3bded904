// A preloaded library (LD_PRELOAD) that stands between a program and the calls that change
// files, for the files below one folder only, so that a crash or a failing disk can be placed
// at any single write of the storage engine.
//
// Environment:
//   DK_CRASH_DIR=DIR        only calls on paths strictly inside DIR count (an absolute path;
//                           symbolic links in it are resolved once at load)
//   DK_CRASH_AT=N           the process kills itself with SIGKILL just before the N-th call
//   DK_FAIL_AT=N            the N-th call fails with DK_FAIL_ERRNO instead of running
//   DK_FAIL_FROM=N          from the N-th call on, every call that stores bytes (write, pwrite,
//                           writev, truncate, fsync) fails: a disk that stays full
//   DK_FAIL_ERRNO=E         ENOSPC (default), EIO, EROFS or a number
//   DK_SHORT_AT=N           a disk that fills in the middle of a write: when the N-th call stores
//                           bytes (write, pwrite, writev, sendfile, copy_file_range), it stores
//                           only the first half of them and returns that short count; from the
//                           next call on the disk stays full (DK_FAIL_FROM=N+1 with ENOSPC)
//   DK_TORN_AT=N            a crash in the middle of a write: the N-th call stores the first half
//                           of its bytes and the process is killed (SIGKILL) before it returns;
//                           a call that stores no bytes is killed before it runs, as DK_CRASH_AT
//   DK_CRASH_IGNORE=A:B     file names that never count, nor anything named A.<suffix> (the
//                           activity logs and their archives when DIR is the working folder)
//   DK_COUNT_FILE=PATH      the number of counted calls is written there when the process exits
//   DK_CRASH_TRACE=PATH     one line per counted call: "N call file [KILL|FAIL]"
//
// Counting starts at load. A program that wants only part of its run counted calls
// dk_crash_hold() first and dk_crash_arm() where counting should begin (found with dlsym, so
// that the program runs unchanged without the library).
//
// The wrappers use no locks and no memory allocation: a kill may land anywhere.

#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kPathMax = 4096;
// The most buffers one writev takes on Linux (UIO_MAXIOV).
constexpr int kIovMax = 1024;

struct Config {
  char dir[kPathMax] = {};
  size_t dirLength = 0;
  long crashAt = 0;
  long failAt = 0;
  long failFrom = 0;
  long shortAt = 0;
  long tornAt = 0;
  int failErrno = ENOSPC;
  char ignore[kPathMax] = {};
  char countFile[kPathMax] = {};
  int traceFd = -1;
};

Config g_config;
bool g_ready = false;
bool g_armed = true;
long g_count = 0;

using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);
using WriteFn = ssize_t (*)(int, const void*, size_t);

// The next definition of a call after this library's own, looked up once.
template <class Fn>
Fn Next(Fn& slot, const char* name) {
  if (!slot) slot = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
  return slot;
}

WriteFn RealWrite() {
  static WriteFn fn = nullptr;
  return Next(fn, "write");
}

long Number(const char* name) {
  const char* text = getenv(name);
  return text ? strtol(text, nullptr, 10) : 0;
}

int ErrnoNamed(const char* text) {
  if (!text || strcmp(text, "ENOSPC") == 0) return ENOSPC;
  if (strcmp(text, "EIO") == 0) return EIO;
  if (strcmp(text, "EROFS") == 0) return EROFS;
  const long n = strtol(text, nullptr, 10);
  return n > 0 ? static_cast<int>(n) : ENOSPC;
}

void CopyText(char* to, const char* from) {
  if (!from) return;
  strncpy(to, from, kPathMax - 1);
  to[kPathMax - 1] = '\0';
}

__attribute__((constructor)) void Load() {
  const char* dir = getenv("DK_CRASH_DIR");
  if (dir && *dir) {
    if (!realpath(dir, g_config.dir)) CopyText(g_config.dir, dir);
    g_config.dirLength = strlen(g_config.dir);
    while (g_config.dirLength > 1 && g_config.dir[g_config.dirLength - 1] == '/')
      g_config.dir[--g_config.dirLength] = '\0';
  }
  g_config.crashAt = Number("DK_CRASH_AT");
  g_config.failAt = Number("DK_FAIL_AT");
  g_config.failFrom = Number("DK_FAIL_FROM");
  g_config.failErrno = ErrnoNamed(getenv("DK_FAIL_ERRNO"));
  g_config.shortAt = Number("DK_SHORT_AT");
  g_config.tornAt = Number("DK_TORN_AT");
  // A disk that filled mid-write stays full for the rest of the run.
  if (g_config.shortAt > 0) {
    g_config.failFrom = g_config.shortAt + 1;
    g_config.failErrno = ENOSPC;
  }
  CopyText(g_config.ignore, getenv("DK_CRASH_IGNORE"));
  CopyText(g_config.countFile, getenv("DK_COUNT_FILE"));
  if (const char* trace = getenv("DK_CRASH_TRACE"); trace && *trace) {
    static OpenFn realOpen = nullptr;
    g_config.traceFd =
        Next(realOpen, "open")(trace, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  g_ready = true;
}

void WriteAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = RealWrite()(fd, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

// Appends text to a bounded line buffer.
struct Line {
  char text[2 * kPathMax + 64];
  size_t length = 0;
  void Add(const char* s) {
    while (*s && length + 1 < sizeof text) text[length++] = *s++;
  }
  void AddNumber(long n) {
    char digits[24];
    int i = 0;
    do digits[i++] = static_cast<char>('0' + n % 10);
    while ((n /= 10) > 0 && i < 23);
    while (i > 0 && length + 1 < sizeof text) text[length++] = digits[--i];
  }
};

__attribute__((destructor)) void Unload() {
  if (!g_config.countFile[0]) return;
  static OpenFn realOpen = nullptr;
  const int fd = Next(realOpen, "open")(g_config.countFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  Line line;
  line.AddNumber(g_count);
  line.Add("\n");
  WriteAll(fd, line.text, line.length);
  close(fd);
}

// True when the last part of path is one of the ignored names, or such a name and a suffix.
bool Ignored(const char* path) {
  const char* base = strrchr(path, '/');
  base = base ? base + 1 : path;
  const size_t baseLength = strlen(base);
  for (const char* name = g_config.ignore; *name;) {
    const char* end = strchr(name, ':');
    const size_t length = end ? static_cast<size_t>(end - name) : strlen(name);
    if (length > 0 && length <= baseLength && strncmp(base, name, length) == 0 &&
        (base[length] == '\0' || base[length] == '.'))
      return true;
    name += length + (end ? 1 : 0);
  }
  return false;
}

// True when path (absolute) lies strictly inside the watched folder.
bool Inside(const char* path) {
  const size_t n = g_config.dirLength;
  return n > 0 && strncmp(path, g_config.dir, n) == 0 && path[n] == '/' && path[n + 1] != '\0' &&
         !Ignored(path);
}

// The absolute form of path, taken relative to dirfd (AT_FDCWD: the working directory).
const char* Absolute(int dirfd, const char* path, char* buffer) {
  if (!path) return "";
  if (path[0] == '/') return path;
  char base[kPathMax];
  if (dirfd == AT_FDCWD) {
    if (!getcwd(base, sizeof base)) return path;
  } else {
    Line proc;
    proc.Add("/proc/self/fd/");
    proc.AddNumber(dirfd);
    proc.text[proc.length] = '\0';
    const ssize_t n = readlink(proc.text, base, sizeof base - 1);
    if (n <= 0) return path;
    base[n] = '\0';
  }
  Line joined;
  joined.Add(base);
  joined.Add("/");
  joined.Add(path);
  joined.text[joined.length] = '\0';
  memcpy(buffer, joined.text, joined.length + 1 < kPathMax ? joined.length + 1 : kPathMax);
  buffer[kPathMax - 1] = '\0';
  return buffer;
}

// The path an open descriptor names, or an empty text.
const char* PathOfFd(int fd, char* buffer) {
  buffer[0] = '\0';
  if (fd < 0 || g_config.dirLength == 0) return buffer;
  Line proc;
  proc.Add("/proc/self/fd/");
  proc.AddNumber(fd);
  proc.text[proc.length] = '\0';
  const ssize_t n = readlink(proc.text, buffer, kPathMax - 1);
  buffer[n > 0 ? n : 0] = '\0';
  return buffer;
}

void Trace(long n, const char* call, const char* path, const char* other, const char* verdict) {
  if (g_config.traceFd < 0) return;
  Line line;
  line.AddNumber(n);
  line.Add(" ");
  line.Add(call);
  line.Add(" ");
  line.Add(Inside(path) ? path + g_config.dirLength + 1 : path);
  if (other) {
    line.Add(" -> ");
    line.Add(Inside(other) ? other + g_config.dirLength + 1 : other);
  }
  if (*verdict) {
    line.Add(" ");
    line.Add(verdict);
  }
  line.Add("\n");
  WriteAll(g_config.traceFd, line.text, line.length);
}

// On a full disk the calls that store bytes fail; creating, renaming and removing files still
// work, as they do on a real one.
bool TakesSpace(const char* call) {
  static const char* const kNames[] = {"write",    "pwrite",          "writev",
                                       "sendfile", "copy_file_range", "ftruncate",
                                       "truncate", "fsync",           "fdatasync"};
  for (const char* name : kNames)
    if (strcmp(call, name) == 0) return true;
  return false;
}

// The calls that carry bytes into a file, which a short or torn write cuts in half.
bool StoresBytes(const char* call) {
  static const char* const kNames[] = {"write", "pwrite", "writev", "sendfile", "copy_file_range"};
  for (const char* name : kNames)
    if (strcmp(call, name) == 0) return true;
  return false;
}

// What the wrapper of a counted call does.
enum class Verdict {
  kRun,    // the call runs as it is
  kFail,   // the call fails with errno set
  kHalve,  // only the first half of the bytes is stored and that count returned
  kTear,   // the first half of the bytes is stored, then the process is killed
};

[[noreturn]] void Die() {
  kill(getpid(), SIGKILL);
  _exit(137);
}

// Called before every call on a watched path: counts it, kills the process at the chosen call,
// and says whether the call runs, fails (errno set) or is cut in half.
Verdict Judge(const char* call, const char* path, const char* other = nullptr) {
  if (!g_ready || !g_armed || !(Inside(path) || (other && Inside(other)))) return Verdict::kRun;
  const long n = __atomic_add_fetch(&g_count, 1, __ATOMIC_SEQ_CST);
  const bool halves = StoresBytes(call);
  const bool crash =
      (g_config.crashAt > 0 && n == g_config.crashAt) || (n == g_config.tornAt && !halves);
  const bool tear = g_config.tornAt > 0 && n == g_config.tornAt && halves;
  const bool halve = g_config.shortAt > 0 && n == g_config.shortAt && halves;
  const bool fail = (g_config.failAt > 0 && n == g_config.failAt) ||
                    (g_config.failFrom > 0 && n >= g_config.failFrom && TakesSpace(call));
  Trace(n, call, path, other,
        crash   ? "KILL"
        : tear  ? "TORN"
        : halve ? "SHORT"
        : fail  ? "FAIL"
                : "");
  if (crash) Die();
  if (tear) return Verdict::kTear;
  if (halve) return Verdict::kHalve;
  if (fail) errno = g_config.failErrno;
  return fail ? Verdict::kFail : Verdict::kRun;
}

bool Intercept(const char* call, const char* path, const char* other = nullptr) {
  return Judge(call, path, other) == Verdict::kFail;
}

Verdict JudgeFd(const char* call, int fd) {
  if (!g_ready || !g_armed || g_config.dirLength == 0) return Verdict::kRun;
  char path[kPathMax];
  return Judge(call, PathOfFd(fd, path));
}

bool InterceptFd(const char* call, int fd) { return JudgeFd(call, fd) == Verdict::kFail; }

bool InterceptAt(const char* call, int dirfd, const char* path) {
  if (!g_ready || !g_armed || g_config.dirLength == 0) return false;
  char buffer[kPathMax];
  return Intercept(call, Absolute(dirfd, path, buffer));
}

// Runs a byte-storing call as judged: store(count) stores the first count bytes and returns what
// the call returns.
template <class Store>
ssize_t Stored(Verdict verdict, size_t count, Store store) {
  switch (verdict) {
    case Verdict::kFail: return -1;
    case Verdict::kRun: return store(count);
    case Verdict::kHalve: return store(count / 2);
    case Verdict::kTear: store(count / 2); Die();
  }
  return -1;
}

bool Exists(int dirfd, const char* path) {
  struct stat st;
  return path && fstatat(dirfd, path, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// An open changes the folder when it empties a file or creates one that was not there.
bool Changes(int dirfd, const char* path, int flags) {
  return (flags & O_TRUNC) || ((flags & O_CREAT) && !Exists(dirfd, path));
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

// Every form of open goes to the next openat: open(path) is openat(AT_FDCWD, path).
int OpenChecked(const char* call, int dirfd, const char* path, int flags, mode_t mode) {
  static OpenAtFn next = nullptr;
  if (Changes(dirfd, path, flags) && InterceptAt(call, dirfd, path)) return -1;
  return Next(next, "openat")(dirfd, path, flags, mode);
}

FILE* FopenChecked(FILE* (*next)(const char*, const char*), const char* path, const char* mode) {
  const bool changes =
      mode && (strchr(mode, 'w') || (strchr(mode, 'a') && !Exists(AT_FDCWD, path)));
  if (changes && InterceptAt("fopen", AT_FDCWD, path)) return nullptr;
  return next(path, mode);
}

// A rename counts when its source exists and either side is watched.
bool RenameFails(const char* call, int fromDir, const char* from, int toDir, const char* to) {
  if (!g_ready || !g_armed || g_config.dirLength == 0 || !Exists(fromDir, from)) return false;
  char a[kPathMax], b[kPathMax];
  return Intercept(call, Absolute(fromDir, from, a), Absolute(toDir, to, b));
}

}  // namespace

// Wrappers. Each passes through untouched unless the call changes a watched file.
#define DK_NEXT(name, ...)      \
  using NextFn = __VA_ARGS__;   \
  static NextFn slot = nullptr; \
  const NextFn next = Next(slot, name)
// The mode argument that open takes only with O_CREAT or O_TMPFILE.
#define DK_MODE_ARGUMENT(flags)            \
  va_list args;                            \
  va_start(args, flags);                   \
  const mode_t mode = ModeOf(flags, args); \
  va_end(args)

extern "C" {

void dk_crash_hold() { g_armed = false; }
void dk_crash_arm() { g_armed = true; }

int open(const char* path, int flags, ...) {
  DK_MODE_ARGUMENT(flags);
  return OpenChecked("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  DK_MODE_ARGUMENT(flags);
  return OpenChecked("open", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  DK_MODE_ARGUMENT(flags);
  return OpenChecked("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  DK_MODE_ARGUMENT(flags);
  return OpenChecked("openat", dirfd, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
  DK_NEXT("creat", int (*)(const char*, mode_t));
  if (InterceptAt("creat", AT_FDCWD, path)) return -1;
  return next(path, mode);
}

FILE* fopen(const char* path, const char* mode) {
  DK_NEXT("fopen", FILE * (*)(const char*, const char*));
  return FopenChecked(next, path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
  DK_NEXT("fopen64", FILE * (*)(const char*, const char*));
  return FopenChecked(next, path, mode);
}

ssize_t write(int fd, const void* buf, size_t count) {
  return Stored(JudgeFd("write", fd), count, [&](size_t n) { return RealWrite()(fd, buf, n); });
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
  DK_NEXT("pwrite", ssize_t(*)(int, const void*, size_t, off_t));
  return Stored(JudgeFd("pwrite", fd), count, [&](size_t n) { return next(fd, buf, n, offset); });
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
  DK_NEXT("pwrite64", ssize_t(*)(int, const void*, size_t, off64_t));
  return Stored(JudgeFd("pwrite", fd), count, [&](size_t n) { return next(fd, buf, n, offset); });
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  DK_NEXT("writev", ssize_t(*)(int, const struct iovec*, int));
  const Verdict verdict = JudgeFd("writev", fd);
  if (verdict == Verdict::kRun || verdict == Verdict::kFail || count <= 0 || count > kIovMax)
    return verdict == Verdict::kFail ? -1 : next(fd, iov, count);
  size_t total = 0;
  for (int i = 0; i < count; ++i) total += iov[i].iov_len;
  // The first n bytes of the vector: whole buffers, then part of one.
  return Stored(verdict, total, [&](size_t n) {
    struct iovec part[kIovMax];
    int used = 0;
    for (int i = 0; i < count && n > 0; ++i, ++used) {
      part[i] = iov[i];
      if (part[i].iov_len > n) part[i].iov_len = n;
      n -= part[i].iov_len;
    }
    return used == 0 ? 0 : next(fd, part, used);
  });
}

// std::filesystem::copy_file moves a file's bytes with these.
ssize_t sendfile(int out, int in, off_t* offset, size_t count) {
  DK_NEXT("sendfile", ssize_t(*)(int, int, off_t*, size_t));
  return Stored(JudgeFd("sendfile", out), count,
                [&](size_t n) { return next(out, in, offset, n); });
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t count) {
  DK_NEXT("sendfile64", ssize_t(*)(int, int, off64_t*, size_t));
  return Stored(JudgeFd("sendfile", out), count,
                [&](size_t n) { return next(out, in, offset, n); });
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t count,
                        unsigned flags) {
  DK_NEXT("copy_file_range", ssize_t(*)(int, off64_t*, int, off64_t*, size_t, unsigned));
  return Stored(JudgeFd("copy_file_range", out), count,
                [&](size_t n) { return next(in, inOffset, out, outOffset, n, flags); });
}

int ftruncate(int fd, off_t length) {
  DK_NEXT("ftruncate", int (*)(int, off_t));
  if (InterceptFd("ftruncate", fd)) return -1;
  return next(fd, length);
}

int ftruncate64(int fd, off64_t length) {
  DK_NEXT("ftruncate64", int (*)(int, off64_t));
  if (InterceptFd("ftruncate", fd)) return -1;
  return next(fd, length);
}

int truncate(const char* path, off_t length) {
  DK_NEXT("truncate", int (*)(const char*, off_t));
  if (InterceptAt("truncate", AT_FDCWD, path)) return -1;
  return next(path, length);
}

int fsync(int fd) {
  DK_NEXT("fsync", int (*)(int));
  if (InterceptFd("fsync", fd)) return -1;
  return next(fd);
}

int fdatasync(int fd) {
  DK_NEXT("fdatasync", int (*)(int));
  if (InterceptFd("fdatasync", fd)) return -1;
  return next(fd);
}

int rename(const char* from, const char* to) {
  DK_NEXT("rename", int (*)(const char*, const char*));
  if (RenameFails("rename", AT_FDCWD, from, AT_FDCWD, to)) return -1;
  return next(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  DK_NEXT("renameat", int (*)(int, const char*, int, const char*));
  if (RenameFails("renameat", fromDir, from, toDir, to)) return -1;
  return next(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  DK_NEXT("renameat2", int (*)(int, const char*, int, const char*, unsigned));
  if (RenameFails("renameat2", fromDir, from, toDir, to)) return -1;
  return next(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
  DK_NEXT("unlink", int (*)(const char*));
  if (Exists(AT_FDCWD, path) && InterceptAt("unlink", AT_FDCWD, path)) return -1;
  return next(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
  DK_NEXT("unlinkat", int (*)(int, const char*, int));
  if (Exists(dirfd, path) && InterceptAt("unlinkat", dirfd, path)) return -1;
  return next(dirfd, path, flags);
}

// A folder made or removed changes the watched folder as a file does.
int mkdir(const char* path, mode_t mode) {
  DK_NEXT("mkdir", int (*)(const char*, mode_t));
  if (!Exists(AT_FDCWD, path) && InterceptAt("mkdir", AT_FDCWD, path)) return -1;
  return next(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
  DK_NEXT("mkdirat", int (*)(int, const char*, mode_t));
  if (!Exists(dirfd, path) && InterceptAt("mkdirat", dirfd, path)) return -1;
  return next(dirfd, path, mode);
}

int rmdir(const char* path) {
  DK_NEXT("rmdir", int (*)(const char*));
  if (Exists(AT_FDCWD, path) && InterceptAt("rmdir", AT_FDCWD, path)) return -1;
  return next(path);
}

int remove(const char* path) {
  DK_NEXT("remove", int (*)(const char*));
  if (Exists(AT_FDCWD, path) && InterceptAt("remove", AT_FDCWD, path)) return -1;
  return next(path);
}

}  // extern "C"
