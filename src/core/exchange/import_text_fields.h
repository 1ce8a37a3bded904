#pragma once
// Pieces the text listing readers share: the listing's lines, a field line split into label and
// value, and the conversions of values back from the forms the text listing writer gave them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dk::text_import {

// One line as the readers see it: spaces removed from both ends, with its number in the file.
struct TextLine {
  int number = 0;
  std::string_view text;
};

// What a field line did to the record being read.
enum class Field { kRead, kTooShort, kUnknown, kFailed };
// What a line that is too short, or has a label the reader does not know, does to the record.
enum class Then { kIgnore, kEndRecord };

// The value a conversion refused, for the reader's failure.
struct Problem {
  std::string text;
  std::string_view message;
};

Field Fail(Problem& problem, std::string_view text, std::string_view message);

// The writer cuts an optional line longer than kListingLineLimit there and so loses its line end:
// the next written line (indented by two or four spaces) then follows on the same line of the
// file. Such a line is read as the two lines it was written as.
bool IsJoinedLine(std::string_view rest);

std::vector<TextLine> ListingLines(std::string_view content);

struct Split {
  std::string_view label;
  std::string_view value;
};

// The label is characters 1 to p-1, the value characters p+1 to the end, both trimmed.
Split SplitAt(std::string_view line, size_t p);

// Split at the line's first "=" (labels never hold one), or at p for a line without one.
Split SplitAtEquals(std::string_view line, size_t p);

// Every field line the writer puts into a record holds "=" between its label and its value. A
// line without one has lost it ("Callsign  CLPS-1"): read at its columns it would give a wrong or
// empty value, so it is refused with this message (after "\"the line\" is ").
inline constexpr std::string_view kNotFieldLine = "not a \"label = value\" line (it has no \"=\")";
bool IsFieldLine(std::string_view line);

// How the writer put a text into the listing: escaped, as it stands, or as a date ("nodate").
enum class Form { kEscaped, kRaw, kDate };

std::string Converted(std::string_view value, Form form);

template <class Rec>
struct TextField {
  std::string_view label;
  std::string Rec::*member;
  Form form;
};

// Fills the text field that the label names; false when no field of the table has that label.
template <class Rec, size_t N>
bool ReadText(const TextField<Rec> (&fields)[N], const Split& split, Rec& rec) {
  for (const TextField<Rec>& field : fields) {
    if (split.label == field.label) {
      rec.*field.member = Converted(split.value, field.form);
      return true;
    }
  }
  return false;
}

// A copied name beside the identifier it came from, "name (#id)": the link is the number in the
// last "(#" ... ")" of the value and the name the text before it, so that a name holding "(#"
// itself reads back whole. Without such a part the whole value is the name.
Field ReadLinked(std::string_view value, Form form, std::string& name, int32_t& link,
                 Problem& problem);

Field ReadInteger(std::string_view value, int32_t& out, Problem& problem);

Field ReadReal(std::string_view value, double& out, Problem& problem);

Field ReadFrequencyUnit(std::string_view value, uint8_t& out, Problem& problem);

Field ReadPowerUnit(std::string_view value, uint8_t& out, Problem& problem);

// "#3#7" back into the characters with codes 3 and 7. A value that is not such a list (or a
// list the writer cut inside a code) leaves what it cannot read out.
std::string CodeList(std::string_view value);

}  // namespace dk::text_import
