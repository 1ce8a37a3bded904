/*
 * Gives the text forms of unit codes and flags, and scales values to whole base units, through
 * three tables indexed by unit code. KnownUnit guards each lookup with a variable index, so a code
 * outside 1 to 5 never reaches past a table's end.
 */
#include "foundation/value_forms.h"

#include <array>
#include <cmath>

#include "foundation/text_utils.h"

namespace dk {

namespace {

constexpr std::array<const char*, 6> kFrequencyUnits = {"(None)", "Hz", "kHz", "MHz", "GHz", "THz"};
constexpr std::array<const char*, 6> kPowerUnits = {"(None)", "mW", "W", "kW", "MW", "GW"};
constexpr std::array<int64_t, 6> kMultipliers = {0, 1, 1000, 1000000, 1000000000, 1000000000000};

bool KnownUnit(int code) { return code >= 1 && code <= 5; }

}  // namespace

std::string FrequencyUnitName(int code) {
  return KnownUnit(code) ? kFrequencyUnits[static_cast<size_t>(code)] : kFrequencyUnits[0];
}

std::string PowerUnitName(int code) {
  return KnownUnit(code) ? kPowerUnits[static_cast<size_t>(code)] : kPowerUnits[0];
}

std::string FrequencyUnitLabel(int code) {
  return KnownUnit(code) ? FrequencyUnitName(code) : std::string();
}

std::string PowerUnitLabel(int code) {
  return KnownUnit(code) ? PowerUnitName(code) : std::string();
}

int64_t FrequencyMultiplier(int code) {
  return KnownUnit(code) ? kMultipliers[static_cast<size_t>(code)] : 0;
}

int64_t PowerMultiplier(int code) { return FrequencyMultiplier(code); }

int64_t ToBaseUnits(double value, int code) {
  const double product = value * static_cast<double>(FrequencyMultiplier(code));
  // Infinity, NaN and products from 9.2e18 up, close to the int64_t limit of about 9.22e18, give
  // 0, because converting a double out of range is undefined.
  if (!std::isfinite(product) || std::fabs(product) >= 9.2e18) return 0;
  const double nearest = std::nearbyint(product);
  // The tolerance grows with the product. 1.0057 kHz gives 1005.7, which is 0.3 from 1006 and so
  // is cut to 1005.
  if (std::fabs(product - nearest) <= 1e-9 * std::fmax(1.0, std::fabs(product)))
    return static_cast<int64_t>(nearest);
  return static_cast<int64_t>(std::trunc(product));
}

std::string YesNo(bool flag) { return flag ? "Yes" : "No"; }

bool DigitsOnly(std::string_view text) {
  const std::string_view cut = text.substr(0, 255);
  // The loop below would accept an empty text, so it is turned away here.
  if (Trim(cut).empty()) return false;
  for (char c : cut) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string DataPath(std::string_view name) {
  return std::string(kDataFolder) + "/" + std::string(name);
}

}  // namespace dk
