#pragma once
// The small XML reader that the XML import readers walk a listing with. A listing is read as one
// text: its lines with spaces removed from both ends, joined with nothing between them. Positions
// are 0-based offsets into that text; kXmlNone stands for "not found". Every function only looks
// forward from the position it is given, so that a whole listing is walked in linear time.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

inline constexpr size_t kXmlNone = std::string_view::npos;

// A listing's trimmed lines joined into one text, with where each line of the file starts in it
// (so that a position names its line in the file).
struct XmlJoinedText {
  std::string text;
  std::vector<size_t> lineStarts;   // lineStarts[i]: offset of the file's line i + 1
  std::vector<size_t> lineIndents;  // lineIndents[i]: the spaces removed before line i + 1

  // The 1-based line of the file holding the character at pos (the last line past the end).
  int LineOf(size_t pos) const;
};

// The lines of content (CR LF or LF) trimmed and joined. The "#" lines before the first line that
// begins with "<" (a listing's filter lines) are left out of the text, but keep their numbers.
XmlJoinedText JoinXmlLines(std::string_view content);

// What is wrong with the markup inside one record element: where (an offset into the joined
// text) and what, or an empty message when the record holds nothing but elements, each empty
// ("<name/>") or closed by its own end tag with a value free of markup. Only an older listing's
// line cut at kListingLineLimit may leave an element open (its value is what the cut left).
// REQUIRES: inner is a view into doc.text.
struct XmlFault {
  size_t pos = kXmlNone;
  std::string message;
};
XmlFault CheckXmlRecordMarkup(const XmlJoinedText& doc, std::string_view inner);

// The first of "<name ", "<name>" and "<name/>" in text at from or later; kXmlNone when none.
size_t LocateXmlNode(std::string_view text, std::string_view name, size_t from = 0);
// True when the first "<name>" or "<name ...>" of text has at least one character of content
// before a "</name".
bool XmlNodeExists(std::string_view text, std::string_view name);
// The content of the first "<name>" or "<name ...>" of text up to its "</name>": empty when
// "<name/>" occurs anywhere in text, when there is no such element or no closing tag. The result
// always lies inside text (its position names the value's line).
std::string_view GetXmlNodeValue(std::string_view text, std::string_view name);
// The inner text of the element whose "<" is at at: empty for "<name/>", for a missing closing
// tag, or when at is not a "<" inside text.
std::string_view GetXmlNodeContent(std::string_view text, size_t at);
// The name of the element whose "<" is at at: up to the first ">", " " or "/" (or the end).
std::string_view GetXmlNodeName(std::string_view text, size_t at);
// The start of the element that follows the one at at (directly, with nothing between them);
// kXmlNone when it is followed by a closing tag, by other text, by the end, or has no end. An
// element is empty only when its own start tag ends in "/>".
size_t LocateXmlSibling(std::string_view text, size_t at);

}  // namespace dk
