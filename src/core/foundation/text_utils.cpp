/*
 * String helpers for fixed-width columns, field splitting, numbers and file names. They work on
 * bytes, not characters, and answer unusable lengths or positions with an empty or unpadded result
 * instead of failing. Trim and IsDecimalInteger are the base for the others: IntegerOf uses both,
 * and field taking trims what it cuts out.
 */
#include "foundation/text_utils.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace dk {

// Only spaces go; tabs and carriage returns stay.
std::string Trim(std::string_view text) { return TrimChar(text, ' '); }

std::string TrimChar(std::string_view text, char c) {
  const auto first = text.find_first_not_of(c);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(c);
  return std::string(text.substr(first, last - first + 1));
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return out;
}

std::string Spaces(int n) { return std::string(static_cast<size_t>(std::clamp(n, 0, 255)), ' '); }

// The result is exactly n bytes: "abc" gives "abc  " for 5 and "ab" for 2.
std::string PadRight(std::string_view text, int n) {
  if (n <= 0) return {};
  const auto width = static_cast<size_t>(n);
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(text) + std::string(width - text.size(), ' ');
}

// Text that is too long keeps its right end: "12345" in 3 gives "345".
std::string PadLeft(std::string_view text, int n) {
  if (n <= 0) return {};
  const auto width = static_cast<size_t>(n);
  if (text.size() >= width) return std::string(text.substr(text.size() - width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

// Unlike PadLeft this never cuts, so "12345" in 3 stays whole, while "7" in 3 with '0' gives
// "007".
std::string PadLeftWith(std::string_view text, int n, char c) {
  const auto width = static_cast<size_t>(std::max(n, 0));
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), c) + std::string(text);
}

std::string Left(std::string_view text, int n) {
  if (n <= 0) return {};
  return std::string(text.substr(0, static_cast<size_t>(n)));
}

std::string Right(std::string_view text, int n) {
  if (n <= 0) return {};
  const auto width = static_cast<size_t>(n);
  if (text.size() <= width) return std::string(text);
  return std::string(text.substr(text.size() - width));
}

// Positions count from 1: Mid("ABCDE", 2, 3) is "BCD". A count that runs past the end is shortened
// by substr.
std::string Mid(std::string_view text, int from, int count) {
  if (from < 1 || count <= 0 || static_cast<size_t>(from) > text.size()) return {};
  return std::string(text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count)));
}

bool IsDecimalInteger(std::string_view text) {
  size_t i = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) i = 1;
  // Rejects the empty text and a lone sign.
  if (i == text.size()) return false;
  return std::all_of(text.begin() + static_cast<long>(i), text.end(),
                     [](char ch) { return ch >= '0' && ch <= '9'; });
}

int64_t IntegerOf(std::string_view text) {
  const std::string t = Trim(text);
  if (!IsDecimalInteger(t)) return 0;
  const bool negative = t[0] == '-';
  const size_t start = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  int64_t value = 0;
  for (size_t i = start; i < t.size(); ++i) {
    const int digit = t[i] - '0';
    // Tested before multiplying, since signed overflow is undefined; a number too large gives 0,
    // just like text that is no number.
    if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) return 0;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

std::string TakeField(std::string& source, char c) {
  return TakeFieldText(source, std::string_view(&c, 1));
}

// Cuts the first field off source, so that repeated calls walk through it: "a, b" with "," returns
// "a" and leaves " b", then returns "b" and leaves nothing. Without a separator the whole rest is
// the field.
std::string TakeFieldText(std::string& source, std::string_view separator) {
  const auto pos = separator.empty() ? std::string::npos : source.find(separator);
  if (pos == std::string::npos) {
    std::string field = Trim(source);
    source.clear();
    return field;
  }
  std::string field = Trim(std::string_view(source).substr(0, pos));
  source.erase(0, pos + separator.size());
  return field;
}

std::optional<int> DigitsValue(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // from_chars accepts a leading minus, so "-5" gets this far and is refused here. Trailing text
  // and values too large for an int were refused above.
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  return value;
}

std::string PlainFileName(std::string_view text, std::string_view fallback) {
  // A name made from what the operator typed must never lead out of the working folder nor be
  // one a drive refuses, whatever was typed.
  constexpr std::string_view kRefused = "/\\<>:\"|?*";
  std::string name;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A pair of dots becomes one underscore, so "../a" turns into "__a"; a single dot, as in
    // "a.txt", is kept.
    if (c == '.' && i + 1 < text.size() && text[i + 1] == '.') {
      name += '_';
      ++i;
    } else if (c < 32 || c == 127 || kRefused.find(static_cast<char>(c)) != kRefused.npos) {
      name += '_';
    } else {
      name += static_cast<char>(c);
    }
  }
  // Only a name that is empty or all spaces takes the fallback, which is returned unchecked. A
  // lone "." would name the folder itself, so it becomes "_".
  if (Trim(name).empty()) return std::string(fallback);
  return name == "." ? "_" : name;
}

}  // namespace dk
