#pragma once
// Texts the commands print, in the encoding of the terminal that reads them. Record texts are
// Latin-1 bytes; a terminal whose locale says UTF-8 shows those bytes as garbage, so there they
// are converted. Paths and other bytes that already are UTF-8 pass unchanged. Files the
// program writes keep their own encodings: only standard output and standard error go through
// this.

#include <streambuf>
#include <string>
#include <string_view>

namespace dk {

// Whether the locale the environment names reads UTF-8: the first of LC_ALL, LC_CTYPE and LANG
// that is set and not empty decides (as the C library takes them); "C.UTF-8", "de_DE.utf8"
// ... do, "C", "POSIX", "en_US.ISO-8859-1" and nothing set do not. Null stands for unset.
bool LocaleReadsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// The bytes as UTF-8: every well-formed UTF-8 sequence is kept, every other byte above 127 is
// taken as a Latin-1 character and encoded.
std::string Latin1ToUtf8(std::string_view bytes);

// A stream buffer that passes whole lines to target, converted by Latin1ToUtf8. What is not yet
// a whole line is held until the next line end or flush. Requires target to outlive it.
class Utf8TerminalBuffer : public std::streambuf {
 public:
  explicit Utf8TerminalBuffer(std::streambuf* target) : m_target(target) {}
  ~Utf8TerminalBuffer() override { sync(); }

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool PassLines(bool all);
  std::streambuf* m_target;
  std::string m_pending;
};

}  // namespace dk
