/*
 * Turns text taken from an imported file into lines, numbers, unit codes, flags and plain strings.
 * The converters that can fail return false and leave the output argument as it was, so a caller
 * can build its failure result from the same text. Both unit converters run through one lookup
 * that falls back to the integer parser. The functions share no changing state and need no call
 * order, but the views returned by the line splitter and the trimmer point into the caller's text,
 * which must outlive them.
 */
#include "exchange/import_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace dk {

namespace {

constexpr size_t kShownTextLimit = 60;

// The index in names is the unit code, so names must hold six entries in code order.
bool UnitByName(std::string_view text, const char* const* names, uint8_t& out) {
  for (int code = 0; code <= 5; ++code) {
    if (text == names[code]) {
      out = static_cast<uint8_t>(code);
      return true;
    }
  }
  return false;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower on a negative char, such as a byte above 127 where char is
           // signed, is undefined.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool UnitCode(std::string_view text, const char* const* names, uint8_t& out) {
  const std::string_view trimmed = ImportTrim(text);
  if (UnitByName(trimmed, names, out)) return true;
  // "khz", "KHZ": any letter case; where two names differ only in case ("mW", "MW") the exact
  // name was taken above and the first in unit order wins here.
  for (int code = 0; code <= 5; ++code) {
    if (SameLetters(trimmed, names[code])) {
      out = static_cast<uint8_t>(code);
      return true;
    }
  }
  // Numbers are tried last and may exceed the named codes: "7" gives 7, while "256" and "-1" fail.
  int32_t code = 0;
  if (!ImportInteger(trimmed, code) || code < 0 || code > 255) return false;
  out = static_cast<uint8_t>(code);
  return true;
}

// The from text must not be empty, or the search would match at the same place forever. Inserted
// characters are not searched again.
std::string Replaced(std::string_view text, std::string_view from, char to) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t found = text.find(from, at);
    if (found == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    out.append(text.substr(at, found - at));
    out += to;
    at = found + from.size();
  }
  return out;
}

}  // namespace

ImportReadResult ImportReadResult::Failure(int line, std::string_view text,
                                           std::string_view message) {
  ImportReadResult result;
  result.ok = false;
  result.line = line;
  // The result owns a copy, so it stays valid after the file's content is released.
  result.text = std::string(text.substr(0, kShownTextLimit));
  result.message = std::string(message);
  return result;
}

ImportReadResult ImportReadResult::Problem(int line, std::string_view message) {
  ImportReadResult result;
  result.ok = false;
  result.line = line;
  result.message = std::string(message);
  result.hasText = false;
  return result;
}

std::string ImportReadResult::Describe() const {
  // A column takes precedence when both column and field are set.
  const std::string where = !column.empty()  ? "column " + column + ": "
                            : !field.empty() ? "field " + field + ": "
                                             : std::string();
  if (!hasText) return where + message;
  return where + "\"" + text + "\" is " + message;
}

// Blank lines are kept, so index plus one is the line number in the file: "a\n\nb" gives "a", ""
// and "b".
std::vector<std::string_view> ImportLines(std::string_view content) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < content.size()) {
    size_t end = content.find('\n', at);
    const size_t next = end == std::string_view::npos ? content.size() : end + 1;
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = next;
  }
  return lines;
}

std::string_view ImportTrim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool ImportInteger(std::string_view text, int32_t& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars accepts a minus sign but not a plus, so the plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  // The wider type lets 3000000000 parse and then fail the int32 range check instead of wrapping.
  int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto result = std::from_chars(first, last, value);
  // Stopping short of the end means trailing characters, so "12a" fails.
  if (result.ec != std::errc() || result.ptr != last) return false;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return false;
  out = static_cast<int32_t>(value);
  return true;
}

bool ImportReal(std::string_view text, double& out) {
  text = ImportTrim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double value = 0;
  const char* last = text.data() + text.size();
  const auto result = std::from_chars(text.data(), last, value);
  // from_chars also reads "inf" and "nan"; the isfinite test refuses them.
  if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool ImportFrequencyUnit(std::string_view text, uint8_t& out) {
  static const char* const kNames[] = {"(None)", "Hz", "kHz", "MHz", "GHz", "THz"};
  return UnitCode(text, kNames, out);
}

bool ImportPowerUnit(std::string_view text, uint8_t& out) {
  // "mW" must stay ahead of "MW", because the lookup that ignores case takes the first match.
  static const char* const kNames[] = {"(None)", "mW", "W", "kW", "MW", "GW"};
  return UnitCode(text, kNames, out);
}

bool ImportEquipType(std::string_view text, uint8_t& out) {
  int32_t code = 0;
  if (!ImportInteger(ImportTrim(text), code) || code < 0 || code > 255) return false;
  out = static_cast<uint8_t>(code);
  return true;
}

bool ImportFlag(std::string_view text, std::string_view word) { return text == word; }

std::string ImportText(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  // The order of the two passes is free, since neither inserted quote can form part of the other
  // entity.
  return Replaced(Replaced(text, "&quo;", '"'), "&apo;", '\'');
}

std::string ImportDate(std::string_view text) {
  return text == "nodate" ? std::string() : ImportText(text);
}

std::string ImportXmlText(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  static constexpr struct {
    std::string_view entity;
    char c;
  } kEntities[] = {{"&amp;", '&'},  {"&lt;", '<'},   {"&gt;", '>'}, {"&apos;", '\''},
                   {"&quot;", '"'}, {"&apo;", '\''}, {"&quo;", '"'}};
  std::string out;
  out.reserve(text.size());
  // One pass decodes each entity once: "&amp;lt;" becomes "&lt;", not "<". Replacing entity by
  // entity could decode it twice.
  for (size_t i = 0; i < text.size();) {
    bool decoded = false;
    if (text[i] == '&') {
      for (const auto& e : kEntities) {
        // compare shortens its range at the end of the text, so a cut-off "&am" matches nothing
        // and is copied unchanged.
        if (text.compare(i, e.entity.size(), e.entity) == 0) {
          out += e.c;
          i += e.entity.size();
          decoded = true;
          break;
        }
      }
    }
    if (!decoded) out += text[i++];
  }
  return out;
}

std::string ImportXmlDate(std::string_view text) {
  return text == "nodate" ? std::string() : ImportXmlText(text);
}

}  // namespace dk
