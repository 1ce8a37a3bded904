#include "exchange/import_sheet_values.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "editing/calendar.h"
#include "editing/coordinates.h"
#include "exchange/import_values.h"
#include "foundation/value_forms.h"

namespace dk {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Digits(std::string_view text, size_t count) {
  if (text.size() != count) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

int Number(std::string_view digits) {
  int n = 0;
  for (const char c : digits) n = n * 10 + (c - '0');
  return n;
}

bool IsLatitude(SheetForm form) { return form == SheetForm::kLatitude; }

// The program's own form: three digits of degrees, the hemisphere letter, two of minutes and the
// seconds with four decimals.
bool StoredForm(std::string_view text, SheetForm form, bool& outOfRange) {
  if (text.size() != 13 || !Digits(text.substr(0, 3), 3) || !Digits(text.substr(4, 4), 4) ||
      text[8] != '.' || !Digits(text.substr(9), 4))
    return false;
  const char h = text[3];
  if (IsLatitude(form) ? (h != 'N' && h != 'S') : (h != 'E' && h != 'W')) return false;
  const double degrees = Number(text.substr(0, 3)) + Number(text.substr(4, 2)) / 60.0 +
                         (Number(text.substr(6, 2)) + Number(text.substr(9)) / 10000.0) / 3600.0;
  outOfRange = Number(text.substr(4, 2)) >= 60 || Number(text.substr(6, 2)) >= 60 ||
               degrees > (IsLatitude(form) ? 90.0 : 180.0);
  return true;
}

// Degrees, minutes and seconds with a hemisphere letter at either end; the separators may be
// spaces, ":", "°", "'", "\"" (and their typographic forms, already folded to "'" and "\"").
bool DmsForm(std::string_view text, SheetForm form, double& signedDegrees, bool& outOfRange) {
  std::string t = Lower(text);
  char letter = 0;
  if (!t.empty() && std::isalpha(static_cast<unsigned char>(t.back()))) {
    letter = t.back();
    t.pop_back();
  } else if (!t.empty() && std::isalpha(static_cast<unsigned char>(t.front()))) {
    letter = t.front();
    t.erase(0, 1);
  }
  if (letter == 0) return false;
  const bool latitude = IsLatitude(form);
  if (latitude ? (letter != 'n' && letter != 's') : (letter != 'e' && letter != 'w')) return false;
  std::vector<std::string> parts(1);
  for (const char c : t) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isdigit(u) || c == '.') {
      parts.back() += c;
    } else if (c == ' ' || c == ':' || c == '\'' || c == '"' || u == 0xB0 || u == 0xBA) {
      if (!parts.back().empty()) parts.emplace_back();
    } else {
      return false;
    }
  }
  if (parts.back().empty()) parts.pop_back();
  if (parts.empty() || parts.size() > 3) return false;
  double value[3] = {0, 0, 0};
  for (size_t i = 0; i < parts.size(); ++i)
    if (!ImportReal(parts[i], value[i]) || value[i] < 0) return false;
  const double magnitude = value[0] + value[1] / 60 + value[2] / 3600;
  outOfRange = value[1] >= 60 || value[2] >= 60 || magnitude > (latitude ? 90.0 : 180.0);
  signedDegrees = letter == 's' || letter == 'w' ? -magnitude : magnitude;
  return true;
}

std::string Composed(double signedDegrees, SheetForm form) {
  const Axis axis = IsLatitude(form) ? Axis::kLatitude : Axis::kLongitude;
  const DmsTexts dms = DmsOfDegrees(std::fabs(signedDegrees));
  return ComposeCoordinate(axis, dms.degrees, HemisphereItemOf(axis, signedDegrees < 0),
                           dms.minutes, dms.seconds);
}

// A moment read from a sheet: the date and the time of day rounded to the minute.
struct SheetMoment {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// The run of 1 to max digits at text[at], read into value; its length, 0 when there is none.
size_t DigitRun(std::string_view text, size_t at, size_t max, int& value) {
  size_t n = 0;
  value = 0;
  while (at + n < text.size() && n < max && text[at + n] >= '0' && text[at + n] <= '9')
    value = value * 10 + (text[at + n++] - '0');
  // A longer run is no part of a date or time.
  if (at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9') return 0;
  return n;
}

// The date at the start of text: YYYY-MM-DD, YYYY/MM/DD or DD.MM.YYYY, months and days with one
// or two digits; used is the length it takes. False for any other text or a day the month does
// not have.
bool LeadingDate(std::string_view text, SheetMoment& m, size_t& used) {
  int first = 0, second = 0, third = 0;
  const size_t a = DigitRun(text, 0, 4, first);
  if (a == 0 || a >= text.size()) return false;
  const char separator = text[a];
  if (separator != '-' && separator != '/' && separator != '.') return false;
  const bool dayFirst = separator == '.';
  if (dayFirst ? a > 2 : a != 4) return false;
  const size_t b = DigitRun(text, a + 1, 2, second);
  if (b == 0 || a + 1 + b >= text.size() || text[a + 1 + b] != separator) return false;
  const size_t start = a + 1 + b + 1;
  const size_t c = DigitRun(text, start, dayFirst ? 4 : 2, third);
  if (dayFirst ? c != 4 : c == 0) return false;
  used = start + c;
  m.year = dayFirst ? third : first;
  m.month = second;
  m.day = dayFirst ? first : third;
  return m.month >= 1 && m.month <= 12 && m.day >= 1 && m.day <= DaysInMonth(m.year, m.month);
}

// The day after m's date.
void NextDay(SheetMoment& m) {
  if (++m.day <= DaysInMonth(m.year, m.month)) return;
  m.day = 1;
  if (++m.month <= 12) return;
  m.month = 1;
  ++m.year;
}

// A time of day: H:MM or H:MM:SS (one or two digits of hours, seconds with decimals allowed), the
// seconds rounded to the nearest minute (from 30 up), which may carry into the next day. False
// for any other text or an hour, minute or second out of range.
bool TimeOf(std::string_view text, SheetMoment& m) {
  int hour = 0, minute = 0, second = 0;
  const size_t h = DigitRun(text, 0, 2, hour);
  if (h == 0 || h >= text.size() || text[h] != ':') return false;
  if (DigitRun(text, h + 1, 2, minute) != 2) return false;
  size_t at = h + 3;
  if (at < text.size()) {
    if (text[at] != ':' || DigitRun(text, at + 1, 2, second) != 2) return false;
    at += 3;
    if (at < text.size()) {
      // Decimals of a second change nothing: from 30 seconds up the minute rounds up anyway.
      if (text[at] != '.' || at + 1 == text.size()) return false;
      for (size_t i = at + 1; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    }
  }
  if (hour > 23 || minute > 59 || second > 59) return false;
  m.hour = hour;
  m.minute = minute;
  if (second >= 30 && ++m.minute == 60) {
    m.minute = 0;
    if (++m.hour == 24) {
      m.hour = 0;
      NextDay(m);
    }
  }
  return m.year <= 9999;
}

}  // namespace

bool SheetCoordinateOf(std::string_view text, SheetForm form, std::string& stored,
                       bool& outOfRange) {
  text = ImportTrim(text);
  outOfRange = false;
  if (StoredForm(text, form, outOfRange)) {
    stored = std::string(text);
    return true;
  }
  double degrees = 0;
  if (ImportReal(text, degrees)) {
    outOfRange = std::fabs(degrees) > (IsLatitude(form) ? 90.0 : 180.0);
  } else if (!DmsForm(text, form, degrees, outOfRange)) {
    return false;
  }
  if (!outOfRange) stored = Composed(degrees, form);
  return true;
}

bool SheetStampOf(std::string_view text, SheetForm form, std::string& stored) {
  text = ImportTrim(text);
  SheetMoment m;
  size_t used = 0;
  if (!LeadingDate(text, m, used)) return false;
  const std::string_view rest = text.substr(used);
  bool timed = false;
  if (!rest.empty()) {
    // A space, "T" (ISO 8601) or "@" (the stored form) between the date and the time.
    if (rest[0] != ' ' && rest[0] != 'T' && rest[0] != '@') return false;
    if (!TimeOf(ImportTrim(rest.substr(1)), m)) return false;
    timed = true;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", m.year, m.month, m.day);
  const std::string date = buffer;
  // A date column keeps a bare date; a time of midnight there is only the spreadsheet's way of
  // showing a date cell.
  if (!timed || (form == SheetForm::kDate && m.hour == 0 && m.minute == 0)) {
    stored = form == SheetForm::kStamp ? date + "@00:00" : date;
    return true;
  }
  std::snprintf(buffer, sizeof buffer, "@%02d:%02d", m.hour, m.minute);
  stored = date + buffer;
  return true;
}

bool SheetUnitOf(std::string_view text, SheetForm form, uint8_t& code) {
  // The exact name first: "mW" and "MW" differ only in their letter case.
  if (form == SheetForm::kFreqUnit ? ImportFrequencyUnit(text, code) : ImportPowerUnit(text, code))
    return true;
  const std::string lower = Lower(ImportTrim(text));
  for (int c = 0; c <= 5; ++c) {
    const std::string name = form == SheetForm::kFreqUnit ? FrequencyUnitName(c) : PowerUnitName(c);
    if (lower == Lower(name)) {
      code = static_cast<uint8_t>(c);
      return true;
    }
  }
  return false;
}

bool SheetFlagOf(std::string_view text, bool& flag) {
  const std::string lower = Lower(ImportTrim(text));
  if (lower == "yes" || lower == "y" || lower == "true" || lower == "1") {
    flag = true;
    return true;
  }
  if (lower == "no" || lower == "n" || lower == "false" || lower == "0") {
    flag = false;
    return true;
  }
  return false;
}

}  // namespace dk
