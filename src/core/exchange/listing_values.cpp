#include "exchange/listing_values.h"

#include <charconv>

#include "foundation/text_file.h"
#include "foundation/text_utils.h"

namespace dk {

std::string ListingInteger(int64_t value) { return std::to_string(value); }

std::string ListingReal(double value) {
  if (value == 0.0) value = 0.0;  // no "-0"
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

std::string ListingFrequencyUnit(int code) {
  static const char* const kNames[] = {"(None)", "Hz", "kHz", "MHz", "GHz", "THz"};
  return code >= 0 && code <= 5 ? kNames[code] : kNames[0];
}

std::string ListingPowerUnit(int code) {
  static const char* const kNames[] = {"(None)", "mW", "W", "kW", "MW", "GW"};
  return code >= 0 && code <= 5 ? kNames[code] : kNames[0];
}

std::string ListingYesNo(bool value) { return value ? "Yes" : "No"; }

std::string ListingEscaped(std::string_view text) {
  std::string apostrophes;
  for (char c : text) apostrophes += c == '\'' ? std::string("&apo;") : std::string(1, c);
  std::string out;
  for (char c : apostrophes) out += c == '"' ? std::string("&quo;") : std::string(1, c);
  return Left(out, static_cast<int>(kListingLineLimit));
}

std::string ListingTrimmedEscaped(std::string_view text) { return ListingEscaped(Trim(text)); }

std::string ListingDate(std::string_view text) {
  return text.empty() ? std::string("nodate") : std::string(text);
}

std::string ListingCodeList(std::string_view list) {
  std::string out;
  for (char c : list) out += "#" + std::to_string(static_cast<unsigned char>(c));
  return out;
}

bool IsFilterEntry(std::string_view entry) { return !entry.empty() && entry != "(All)"; }

std::string ListingFilterLines(std::string_view hash, const ListingChoices& choices) {
  const struct {
    const std::string& entry;
    std::string_view all;
    std::string_view one;
  } lists[] = {
      {choices.locationEntry, "for All Locations", "for Location: "},
      {choices.equipSetEntry, "for All Equipment Sets", "for Equipment Set: "},
      {choices.bandEntry, "for All Radio Bands", "for Radio Band: "},
  };
  std::string out;
  for (const auto& list : lists) {
    out += hash;
    out += IsFilterEntry(list.entry) ? std::string(list.one) + list.entry : std::string(list.all);
    out += kLineEnd;
  }
  return out;
}

bool KeepOptional(bool condensed, std::string_view tested) {
  return !condensed || !Trim(tested).empty();
}

bool KeepOptional(bool condensed, double tested) { return !condensed || tested != 0.0; }

std::string OptionalLine(std::string_view label, std::string_view value) {
  std::string line(label);
  line += value;
  line += kLineEnd;
  return Left(line, static_cast<int>(kListingLineLimit));
}

}  // namespace dk
