/*
 * Converts mixed Latin-1 and UTF-8 output for a UTF-8 terminal. The buffer collects what is
 * written in m_pending and converts it a line at a time, because a multi-byte sequence may arrive
 * split over several writes and its halves would each be taken for Latin-1. A line end never falls
 * inside a well-formed sequence, so it is a sound place to cut.
 */
#include "foundation/terminal_text.h"

#include <cctype>

namespace dk {

namespace {

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

// The length of the well-formed UTF-8 sequence of two to four bytes that starts at `at`, or 0.
size_t Utf8SequenceAt(std::string_view bytes, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return 0;
  // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  // Must come before the bytes after the lead are read, as a sequence cut off by the end of the
  // text would be read past its end.
  if (at + length > bytes.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

}  // namespace

bool LocaleReadsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  // Only the first name that is set counts: LC_ALL "C" with LANG "de_DE.UTF-8" gives false.
  const char* name = Set(lcAll) ? lcAll : Set(lcCtype) ? lcCtype : Set(lang) ? lang : nullptr;
  if (name == nullptr) return false;
  std::string lower;
  // Dropping hyphens and case lets one search find "UTF-8", "utf8" and "UTF8" alike.
  for (const char* c = name; *c != '\0'; ++c)
    if (*c != '-') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return lower.find("utf8") != std::string::npos;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++at;
    } else if (const size_t length = Utf8SequenceAt(bytes, at); length > 0) {
      out.append(bytes.substr(at, length));
      at += length;
    } else {
      // The top two bits go into the lead byte and the low six into the second: 0xE9 becomes 0xC3
      // 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
      ++at;
    }
  }
  return out;
}

Utf8TerminalBuffer::int_type Utf8TerminalBuffer::overflow(int_type ch) {
  // An eof argument carries no character, so nothing is stored, and not_eof reports success.
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  m_pending += traits_type::to_char_type(ch);
  if (traits_type::to_char_type(ch) == '\n' && !PassLines(false)) return traits_type::eof();
  return ch;
}

std::streamsize Utf8TerminalBuffer::xsputn(const char* s, std::streamsize n) {
  m_pending.append(s, static_cast<size_t>(n));
  if (std::string_view(s, static_cast<size_t>(n)).find('\n') != std::string_view::npos &&
      !PassLines(false))
    return 0;
  return n;
}

int Utf8TerminalBuffer::sync() {
  // A flush also passes an unfinished line, so that a prompt without a line end appears; the
  // target is flushed after it has received the text.
  if (!PassLines(true)) return -1;
  return m_target->pubsync();
}

// Passes the whole lines held (all: everything held) to the target.
bool Utf8TerminalBuffer::PassLines(bool all) {
  // With "ab\ncd" held, "ab\n" is passed and "cd" stays, unless all is set.
  const size_t newline = m_pending.rfind('\n');
  const size_t end = all ? m_pending.size() : newline == std::string::npos ? 0 : newline + 1;
  if (end == 0) return true;
  const std::string text = Latin1ToUtf8(std::string_view(m_pending).substr(0, end));
  m_pending.erase(0, end);
  return m_target->sputn(text.data(), static_cast<std::streamsize>(text.size())) ==
         static_cast<std::streamsize>(text.size());
}

}  // namespace dk
