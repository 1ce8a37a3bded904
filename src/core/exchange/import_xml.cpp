#include "exchange/import_xml.h"

#include <algorithm>

#include "exchange/import_values.h"

namespace dk {
namespace {

// The kind of tag that starts at a "<" followed by a name.
enum TagEnd { kOpen = 1, kSpace = 2, kEmpty = 4 };

// The kind of "<name" tag at at: kOpen for "<name>", kSpace for "<name ", kEmpty for "<name/>",
// 0 for anything else.
int TagAt(std::string_view text, size_t at, std::string_view name) {
  if (text.compare(at + 1, name.size(), name) != 0) return 0;
  const size_t after = at + 1 + name.size();
  if (after >= text.size()) return 0;
  if (text[after] == '>') return kOpen;
  if (text[after] == ' ') return kSpace;
  if (text[after] == '/' && after + 1 < text.size() && text[after + 1] == '>') return kEmpty;
  return 0;
}

// The first "<name" tag of one of the kinds in kinds at from or later; kXmlNone when none.
size_t FindTag(std::string_view text, std::string_view name, int kinds, size_t from) {
  for (size_t at = text.find('<', from); at != kXmlNone; at = text.find('<', at + 1)) {
    if ((TagAt(text, at, name) & kinds) != 0) return at;
  }
  return kXmlNone;
}

std::string ClosingTag(std::string_view name) { return "</" + std::string(name) + ">"; }

}  // namespace

int XmlJoinedText::LineOf(size_t pos) const {
  const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), pos);
  return std::max(1, static_cast<int>(after - lineStarts.begin()));
}

XmlJoinedText JoinXmlLines(std::string_view content) {
  XmlJoinedText joined;
  joined.text.reserve(content.size());
  bool inRoot = false;
  for (const std::string_view line : ImportLines(content)) {
    joined.lineStarts.push_back(joined.text.size());
    const std::string_view trimmed = ImportTrim(line);
    // The declaration and the filter lines before the root (comments now, "#" lines in older
    // listings) could otherwise pass a location or set name for a tag.
    if (!inRoot &&
        (trimmed.starts_with('#') || trimmed.starts_with("<?") || trimmed.starts_with("<!--")))
      continue;
    if (!trimmed.empty() && trimmed.front() == '<') inRoot = true;
    joined.text.append(trimmed);
  }
  return joined;
}

size_t LocateXmlNode(std::string_view text, std::string_view name, size_t from) {
  return FindTag(text, name, kOpen | kSpace | kEmpty, from);
}

bool XmlNodeExists(std::string_view text, std::string_view name) {
  const size_t start = FindTag(text, name, kOpen | kSpace, 0);
  if (start == kXmlNone) return false;
  const size_t gt = text.find('>', start);
  if (gt == kXmlNone) return false;
  const size_t close = text.find("</" + std::string(name), gt + 1);
  return close != kXmlNone && close > gt + 1;
}

std::string_view GetXmlNodeValue(std::string_view text, std::string_view name) {
  const size_t empty = FindTag(text, name, kEmpty, 0);
  if (empty != kXmlNone) return text.substr(empty, 0);
  const size_t start = FindTag(text, name, kOpen | kSpace, 0);
  if (start == kXmlNone) return text.substr(0, 0);
  const size_t gt = text.find('>', start + 1);
  if (gt == kXmlNone) return text.substr(start, 0);
  const size_t close = text.find(ClosingTag(name), gt + 1);
  if (close == kXmlNone) return text.substr(gt + 1, 0);
  return text.substr(gt + 1, close - gt - 1);
}

std::string_view GetXmlNodeContent(std::string_view text, size_t at) {
  if (at >= text.size() || text[at] != '<') return text.substr(text.size(), 0);
  const size_t gt = text.find('>', at);
  if (gt == kXmlNone) return text.substr(at, 0);
  // The name ends at the tag's ">" or at a space before it.
  const size_t space = text.substr(0, gt).find(' ', at);
  const size_t nameEnd = std::min(gt, space);
  if (text.substr(at, nameEnd + 1 - at).find("/>") != kXmlNone) return text.substr(gt, 0);
  const std::string_view name = text.substr(at + 1, nameEnd - at - 1);
  const size_t close = text.find(ClosingTag(name), at + 1);
  if (close == kXmlNone || close < gt) return text.substr(gt, 0);
  return text.substr(gt + 1, close - gt - 1);
}

std::string_view GetXmlNodeName(std::string_view text, size_t at) {
  if (at >= text.size()) return text.substr(text.size(), 0);
  const size_t end = std::min(text.find_first_of(">/ ", at + 1), text.size());
  return text.substr(at + 1, end - at - 1);
}

size_t LocateXmlSibling(std::string_view text, size_t at) {
  if (at == kXmlNone) at = 0;
  if (at >= text.size()) return kXmlNone;
  const std::string_view name = GetXmlNodeName(text, at);
  const size_t gt = text.find('>', at);
  if (gt == kXmlNone) return kXmlNone;
  size_t end = gt;
  if (gt == at || text[gt - 1] != '/') {
    const size_t close = text.find(ClosingTag(name), at + 1);
    if (close == kXmlNone) return kXmlNone;
    end = close + name.size() + 2;
  }
  const size_t next = end + 1;
  if (next + 1 < text.size() && text[next] == '<' && text[next + 1] != '/') return next;
  return kXmlNone;
}

}  // namespace dk
