#include "exchange/sheet_text.h"

#include <cstdint>

namespace dk {
namespace {

// The letters without accents of U+0100 to U+017F (Latin Extended-A), in code point order.
constexpr std::string_view kExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSs"
    "SsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(kExtendedA.size() == 128);

// The plain form of a character beyond Latin-1; empty when there is none.
std::string Folded(uint32_t cp) {
  if (cp >= 0x100 && cp < 0x100 + kExtendedA.size()) return std::string(1, kExtendedA[cp - 0x100]);
  if (cp == 0x2018 || cp == 0x2019 || cp == 0x201A || cp == 0x2032) return "'";
  if (cp == 0x201C || cp == 0x201D || cp == 0x201E || cp == 0x2033) return "\"";
  if (cp >= 0x2010 && cp <= 0x2015) return "-";
  if (cp == 0x2026) return "...";
  if (cp == 0x20AC) return "EUR";
  if (cp == 0x0218 || cp == 0x021A) return cp == 0x0218 ? "S" : "T";
  if (cp == 0x0219 || cp == 0x021B) return cp == 0x0219 ? "s" : "t";
  return {};
}

// The code point at content[at] and its length; 0 length for a byte that starts no valid one.
uint32_t Decode(std::string_view s, size_t at, size_t& length) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  length = 0;
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  size_t need = 0;
  uint32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  if (at + need >= s.size()) return 0;
  for (size_t i = 1; i <= need; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
  if ((need == 2 && cp < 0x800) || (need == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  length = need + 1;
  return cp;
}

}  // namespace

std::string Utf8OfLatin1(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const char c : latin1) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

std::string SheetValue(std::string_view text) {
  const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

bool IsUtf8(std::string_view content) { return FirstNonUtf8(content) == std::string_view::npos; }

size_t FirstNonUtf8(std::string_view content) {
  for (size_t at = 0; at < content.size();) {
    size_t length = 0;
    Decode(content, at, length);
    if (length == 0) return at;
    at += length;
  }
  return std::string_view::npos;
}

std::string Latin1OfUtf8(std::string_view utf8, int& replaced) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    size_t length = 0;
    const uint32_t cp = Decode(utf8, at, length);
    if (length == 0) {
      ++replaced;
      out += '?';
      ++at;
      continue;
    }
    at += length;
    if (cp <= 0xFF) {
      out += static_cast<char>(cp);
      continue;
    }
    ++replaced;
    const std::string folded = Folded(cp);
    out += folded.empty() ? std::string("?") : folded;
  }
  return out;
}

std::string ReplacedNote(int replaced) {
  return std::to_string(replaced) + (replaced == 1 ? " character" : " characters") +
         " that Latin-1 cannot hold replaced by letters without accents (or \"?\")";
}

bool IsSheetContent(std::string_view content) {
  // A CSV listing saved again as UTF-8 by an editor keeps its "#" lines after the mark.
  if (content.starts_with(kUtf8Mark)) content.remove_prefix(kUtf8Mark.size());
  for (size_t at = 0; at < content.size(); ++at) {
    const char c = content[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    return c != '#';
  }
  return false;
}

bool SplitSheet(std::string_view content, std::vector<SheetRow>& rows, int& problemLine) {
  int line = 1;
  size_t at = 0;
  size_t filled = 0;  // the rows up to the last one that is not a blank line
  while (at < content.size()) {
    SheetRow row;
    row.line = line;
    std::string value;
    bool blank = true;  // nothing but a line end so far
    for (;;) {
      const bool quoted = at < content.size() && content[at] == '"';
      if (quoted) {
        blank = false;
        const int opened = line;
        for (++at;; ++at) {
          if (at >= content.size()) {
            problemLine = opened;
            return false;
          }
          if (content[at] == '"') {
            if (at + 1 < content.size() && content[at + 1] == '"') {
              value += '"';
              ++at;
              continue;
            }
            ++at;
            break;
          }
          if (content[at] == '\n') ++line;
          value += content[at];
        }
      }
      // Up to the comma or the line end; text after a closing quote joins the value.
      while (at < content.size() && content[at] != ',' && content[at] != '\n') {
        if (!(content[at] == '\r' && (at + 1 == content.size() || content[at + 1] == '\n'))) {
          value += content[at];
          blank = false;
        }
        ++at;
      }
      row.values.push_back(std::move(value));
      row.quoted.push_back(quoted);
      value.clear();
      if (at < content.size() && content[at] == ',') {
        blank = false;
        ++at;
        continue;
      }
      break;
    }
    if (at < content.size()) {
      ++at;  // the LF
      ++line;
    }
    rows.push_back(std::move(row));
    if (!blank) filled = rows.size();
  }
  rows.resize(filled);
  return true;
}

}  // namespace dk
