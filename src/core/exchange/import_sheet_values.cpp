#include "exchange/import_sheet_values.h"

#include <cctype>
#include <cmath>
#include <vector>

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
  if (text.size() < 10 || !Digits(text.substr(0, 4), 4) || text[4] != '-' ||
      !Digits(text.substr(5, 2), 2) || text[7] != '-' || !Digits(text.substr(8, 2), 2))
    return false;
  const int month = Number(text.substr(5, 2)), day = Number(text.substr(8, 2));
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  std::string date(text.substr(0, 10));
  if (text.size() == 10) {
    stored = form == SheetForm::kStamp ? date + "@00:00" : date;
    return true;
  }
  const std::string_view time = text.substr(11);
  if (text.size() != 16 || (text[10] != ' ' && text[10] != '@') || !Digits(time.substr(0, 2), 2) ||
      time[2] != ':' || !Digits(time.substr(3), 2) || Number(time.substr(0, 2)) > 23 ||
      Number(time.substr(3)) > 59)
    return false;
  stored = date + "@" + std::string(time);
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
