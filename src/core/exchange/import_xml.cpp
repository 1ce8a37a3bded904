#include "exchange/import_xml.h"

#include <algorithm>

#include "exchange/import_values.h"
#include "exchange/listing_values.h"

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

// A tag as a message shows it: at most this many characters, then "...".
constexpr size_t kShownTagLength = 40;

std::string Shown(std::string_view text) {
  return text.size() <= kShownTagLength ? std::string(text)
                                        : std::string(text.substr(0, kShownTagLength)) + "...";
}

// Walks the markup of one record's inner text (a view into the joined text) element by element.
class RecordMarkup {
 public:
  RecordMarkup(const XmlJoinedText& doc, std::string_view inner)
      : m_doc(doc), m_base(static_cast<size_t>(inner.data() - doc.text.data())), m_inner(inner) {}

  XmlFault Check() {
    size_t pos = 0;
    while (pos < m_inner.size()) {
      if (m_inner[pos] == ' ' || m_inner[pos] == '\t') {
        ++pos;
      } else if (m_inner.compare(pos, 4, "<!--") == 0) {
        const size_t end = m_inner.find("-->", pos + 4);
        if (end == kXmlNone) return Fault(pos, "the comment that starts here is never closed");
        pos = end + 3;
      } else if (m_inner[pos] != '<') {
        const size_t end = std::min(m_inner.find('<', pos), m_inner.size());
        return Fault(pos, "the text \"" + Shown(m_inner.substr(pos, end - pos)) +
                              "\" stands outside the elements of the record");
      } else if (m_inner.compare(pos, 2, "</") == 0) {
        return Fault(pos, Shown(TagText(pos)) + " closes no element that is open here");
      } else if (XmlFault fault = Element(pos); !fault.message.empty()) {
        return fault;
      }
    }
    return {};
  }

 private:
  XmlFault Fault(size_t pos, std::string message) const { return {m_base + pos, message}; }

  // The tag at pos up to its ">" (or up to the next "<" or the end).
  std::string_view TagText(size_t pos) const {
    const size_t gt = m_inner.find('>', pos);
    const size_t lt = std::min(m_inner.find('<', pos + 1), m_inner.size());
    return gt < lt ? m_inner.substr(pos, gt + 1 - pos) : m_inner.substr(pos, lt - pos);
  }

  // The element whose start tag is at pos; pos moves past it.
  XmlFault Element(size_t& pos) {
    const size_t gt = m_inner.find('>', pos);
    const size_t nextLt = m_inner.find('<', pos + 1);
    if (gt == kXmlNone || nextLt < gt)
      return Fault(pos, "the tag " + Shown(TagText(pos)) + " is never closed by \">\"");
    const std::string_view name = GetXmlNodeName(m_inner, pos);
    if (name.empty()) return Fault(pos, "the tag " + Shown(TagText(pos)) + " names no element");
    if (m_inner[gt - 1] == '/') {
      pos = gt + 1;
      return {};
    }
    const std::string closing = ClosingTag(name);
    const size_t lt = m_inner.find('<', gt + 1);
    if (lt != kXmlNone && m_inner.compare(lt, closing.size(), closing) == 0) {
      pos = lt + closing.size();
      return {};
    }
    if (OlderCut(pos, gt, closing, pos)) return {};
    const std::string tag = "<" + std::string(name) + ">";
    const std::string unclosed = "the " + tag + " element that starts here is never closed";
    if (lt == kXmlNone) return Fault(pos, unclosed);
    if (m_inner.compare(lt, 2, "</") == 0) {
      const int startLine = m_doc.LineOf(m_base + pos);
      const std::string opened = startLine == m_doc.LineOf(m_base + lt)
                                     ? ""
                                     : " (opened on line " + std::to_string(startLine) + ")";
      return Fault(lt, "the " + tag + " element" + opened + " is closed by " + Shown(TagText(lt)));
    }
    if (m_inner.find(closing, lt) != kXmlNone)
      return Fault(lt, "the value of " + tag + " holds markup (" + Shown(TagText(lt)) +
                           "); a value is text only");
    return Fault(pos, unclosed);
  }

  // True when the element at start (its start tag ending at gt) lies on a line that an older
  // listing cut at kListingLineLimit: the cut falls after the start tag and at most inside the
  // element's own end tag, and only the indentation of the next written line follows it before
  // the next tag or the record's end. resume is then where the walk goes on.
  bool OlderCut(size_t start, size_t gt, std::string_view closing, size_t& resume) const {
    const size_t line = static_cast<size_t>(m_doc.LineOf(m_base + start)) - 1;
    if (line >= m_doc.lineStarts.size() || m_doc.lineIndents[line] > kListingLineLimit)
      return false;
    const size_t lineEnd =
        line + 1 < m_doc.lineStarts.size() ? m_doc.lineStarts[line + 1] : m_doc.text.size();
    const size_t cutAbs = m_doc.lineStarts[line] + kListingLineLimit - m_doc.lineIndents[line];
    if (cutAbs <= m_base + gt || cutAbs >= lineEnd || cutAbs > m_base + m_inner.size())
      return false;
    const size_t cut = cutAbs - m_base;
    const size_t lt = m_inner.find('<', gt + 1);
    if (lt < cut && closing.substr(0, cut - lt) != m_inner.substr(lt, cut - lt)) return false;
    const size_t after = m_inner.find_first_not_of(' ', cut);
    if (after == cut || (after != kXmlNone && m_inner[after] != '<')) return false;
    resume = std::min(after, m_inner.size());
    return true;
  }

  const XmlJoinedText& m_doc;
  size_t m_base;
  std::string_view m_inner;
};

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
    joined.lineIndents.push_back(
        trimmed.empty() ? 0 : static_cast<size_t>(trimmed.data() - line.data()));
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

XmlFault CheckXmlRecordMarkup(const XmlJoinedText& doc, std::string_view inner) {
  return RecordMarkup(doc, inner).Check();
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
