#include "foundation/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool WriteFileAtomically(const std::filesystem::path& file,
                         std::initializer_list<std::string_view> pieces, std::string* error) {
  const std::filesystem::path temp = file.string() + ".tmp";
  auto fail = [&](const std::string& what) {
    if (error) *error = what + " " + temp.string() + ": " + std::strerror(errno);
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  };
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return fail("cannot create");
  for (const std::string_view content : pieces) {
    size_t written = 0;
    while (written < content.size()) {
      const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
      if (n < 0) {
        if (errno == EINTR) continue;
        ::close(fd);
        return fail("cannot write");
      }
      written += static_cast<size_t>(n);
    }
  }
  if (::close(fd) != 0) return fail("cannot close");
  if (std::rename(temp.c_str(), file.c_str()) != 0) return fail("cannot rename");
  return true;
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
