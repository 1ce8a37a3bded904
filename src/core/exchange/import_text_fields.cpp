/*
 * Cuts a listing into trimmed, numbered lines, splits a line into label and value, and turns the
 * value into text, a number, a unit code or a name with its link. The reading functions return
 * kRead on success; a refused value goes through Fail, which fills the caller's Problem and gives
 * kFailed. Nothing is kept between calls. Lines and splits are views, so the listing's content
 * must outlive them.
 */
#include "exchange/import_text_fields.h"

#include <algorithm>

#include "exchange/import_readers.h"
#include "exchange/listing_values.h"

namespace dk::text_import {

Field Fail(Problem& problem, std::string_view text, std::string_view message) {
  // The text is copied, but the message stays a view and must outlive the problem; the callers
  // here pass constants.
  problem.text = std::string(text);
  problem.message = message;
  return Field::kFailed;
}

bool IsJoinedLine(std::string_view rest) {
  const size_t indent = rest.find_first_not_of(' ');
  return indent != std::string_view::npos && (indent == 2 || indent == 4);
}

std::vector<TextLine> ListingLines(std::string_view content) {
  std::vector<TextLine> lines;
  int number = 0;
  for (std::string_view raw : ImportLines(content)) {
    ++number;
    // The indent is tested before trimming, because it is what marks a joined line. Both pieces
    // keep the same number, that of the one line in the file.
    while (raw.size() > kListingLineLimit && IsJoinedLine(raw.substr(kListingLineLimit))) {
      lines.push_back({number, ImportTrim(raw.substr(0, kListingLineLimit))});
      raw.remove_prefix(kListingLineLimit);
    }
    lines.push_back({number, ImportTrim(raw)});
  }
  return lines;
}

Split SplitAt(std::string_view line, size_t p) {
  Split split;
  // Column p itself is dropped: "Name = X" with p = 6 gives "Name" and "X". A line that ends at or
  // before p has an empty value.
  split.label = ImportTrim(line.substr(0, std::min(p - 1, line.size())));
  if (line.size() > p) split.value = ImportTrim(line.substr(p));
  return split;
}

Split SplitAtEquals(std::string_view line, size_t p) {
  const size_t equals = line.find('=');
  return SplitAt(line, equals == std::string_view::npos ? p : equals + 1);
}

bool IsFieldLine(std::string_view line) { return line.find('=') != std::string_view::npos; }

std::string Converted(std::string_view value, Form form) {
  switch (form) {
    case Form::kEscaped: return ImportText(value);
    case Form::kRaw: return std::string(value);
    case Form::kDate: return ImportDate(value);
  }
  return std::string(value);
}

Field ReadLinked(std::string_view value, Form form, std::string& name, int32_t& link,
                 Problem& problem) {
  size_t open = value.rfind("(#");
  // Steps back past an "(#" that is never closed: "Main (#7) (#x" gives the name "Main" and the
  // link 7. At position 0 the search must end, since open - 1 would wrap round and start again
  // from the end.
  while (open != std::string_view::npos && value.find(')', open) == std::string_view::npos)
    open = open == 0 ? std::string_view::npos : value.rfind("(#", open - 1);
  if (open == std::string_view::npos) {
    name = Converted(value, form);
    return Field::kRead;
  }
  const size_t close = value.find(')', open);
  const std::string_view number = value.substr(open + 2, close - open - 2);
  // A refused number returns before the name is written, so name keeps its old value.
  if (!ImportInteger(number, link)) return Fail(problem, number, kNotInteger);
  std::string_view text = value.substr(0, open);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  name = Converted(text, form);
  return Field::kRead;
}

Field ReadInteger(std::string_view value, int32_t& out, Problem& problem) {
  return ImportInteger(value, out) ? Field::kRead : Fail(problem, value, kNotInteger);
}

Field ReadReal(std::string_view value, double& out, Problem& problem) {
  return ImportReal(value, out) ? Field::kRead : Fail(problem, value, kNotReal);
}

Field ReadFrequencyUnit(std::string_view value, uint8_t& out, Problem& problem) {
  return ImportFrequencyUnit(value, out) ? Field::kRead : Fail(problem, value, kNotUnit);
}

Field ReadPowerUnit(std::string_view value, uint8_t& out, Problem& problem) {
  return ImportPowerUnit(value, out) ? Field::kRead : Fail(problem, value, kNotUnit);
}

std::string CodeList(std::string_view value) {
  std::string codes;
  if (value.empty() || value.front() != '#') return codes;
  value.remove_prefix(1);
  while (!value.empty()) {
    const size_t hash = value.find('#');
    const std::string_view number = value.substr(0, hash);
    // At most three digits reach stoi, so it can neither throw nor overflow. An empty part stops
    // the list: "#3##7" gives only code 3.
    if (number.empty() || number.size() > 3 ||
        number.find_first_not_of("0123456789") != std::string_view::npos)
      return codes;
    const int code = std::stoi(std::string(number));
    // Three digits still allow 256 to 999, which do not fit one character; the codes before such a
    // number are kept.
    if (code > 255) return codes;
    codes += static_cast<char>(code);
    if (hash == std::string_view::npos) break;
    value.remove_prefix(hash + 1);
  }
  return codes;
}

}  // namespace dk::text_import
