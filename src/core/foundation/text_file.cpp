#include "foundation/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dk {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  // One read into a buffer of the file's size: index files are read whole at every start.
  // Non-blocking, and regular files only: a FIFO or a device in a data file's place must not
  // hang the program or feed it without end.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return std::nullopt;
  }
  if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return std::nullopt;
  auto content = ReadWholeFile(file);
  if (!content) return std::nullopt;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < content->size()) {
    size_t end = content->find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = content->size();
    size_t stop = end;
    if (stop > start && (*content)[stop - 1] == '\r') --stop;
    lines.emplace_back(content->substr(start, stop - start));
    start = last ? end : end + 1;
  }
  return lines;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content,
                         std::string* error) {
  return WriteFileAtomically(file, {content}, error);
}

namespace {

// Creates the temporary file beside a file that is rewritten whole. It is always a new file of
// our own: a link planted at its name (dangling or not) is never followed, so the write cannot
// be bent to a file outside the folder. A regular file left there by an earlier stop is removed
// and the creation tried once more; anything else there is refused. -1 with errno on failure.
int CreateTemporary(const std::filesystem::path& temp) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp.c_str(), kFlags, 0644);
  if (fd >= 0 || errno != EEXIST) return fd;
  struct stat st {};
  if (::lstat(temp.c_str(), &st) != 0) return -1;
  if (!S_ISREG(st.st_mode)) {
    errno = EEXIST;
    return -1;
  }
  if (::unlink(temp.c_str()) != 0) return -1;
  return ::open(temp.c_str(), kFlags, 0644);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file,
                         std::initializer_list<std::string_view> pieces, std::string* error) {
  const std::filesystem::path temp = file.string() + ".tmp";
  auto fail = [&](const std::string& what) {
    if (error) *error = what + " " + temp.string() + ": " + std::strerror(errno);
    return false;
  };
  // Only a temporary file this call created is removed again.
  auto failCreated = [&](const std::string& what) {
    const int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return fail(what);
  };
  const int fd = CreateTemporary(temp);
  if (fd < 0 && (errno == EEXIST || errno == ELOOP)) {
    if (error)
      *error = "cannot create " + temp.string() +
               ": a link or a special file stands at that name; it was not followed";
    return false;
  }
  if (fd < 0) return fail("cannot create");
  for (const std::string_view content : pieces) {
    size_t written = 0;
    while (written < content.size()) {
      const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
      if (n < 0) {
        if (errno == EINTR) continue;
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return failCreated("cannot write");
      }
      written += static_cast<size_t>(n);
    }
  }
  if (::close(fd) != 0) return failCreated("cannot close");
  // A link standing at the file's own name is replaced, not followed: rename acts on the name.
  if (std::rename(temp.c_str(), file.c_str()) != 0) return failCreated("cannot rename");
  return true;
}

namespace {

// The path with links and ".." resolved as far as it exists; written out plainly where it cannot
// be read, and without a trailing separator.
std::filesystem::path Resolved(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  if (ec) resolved = std::filesystem::absolute(path, ec).lexically_normal();
  if (!resolved.has_filename() && resolved.has_relative_path()) resolved = resolved.parent_path();
  return resolved;
}

bool IsWithin(const std::filesystem::path& inner, const std::filesystem::path& folder) {
  return std::mismatch(folder.begin(), folder.end(), inner.begin(), inner.end()).first ==
         folder.end();
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

}  // namespace

std::string OutputFileRefusal(const std::filesystem::path& file,
                              std::initializer_list<GuardedFolder> guarded) {
  const std::filesystem::path resolved = Resolved(file);
  for (const GuardedFolder& folder : guarded) {
    if (IsWithin(resolved, Resolved(folder.path)))
      return file.string() + " lies inside " + std::string(folder.what) + " " +
             folder.path.string() + ", whose files only Dialkeeper writes";
  }
  // Replacing a FIFO or a device by a file, or writing into one, is never what an output means.
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return file.string() + " is " + KindOf(st.st_mode) + ", not a regular file";
  return {};
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    out += line;
    out += kLineEnd;
  }
  return out;
}

}  // namespace dk
