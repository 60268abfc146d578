// Temperatures, the swap, the absolute value, the four-thirds scale, bit indices and the weather-icon table.
#include "library/number_helpers.h"

#include <cmath>

namespace {

// Conditions that share the picture of another code.
struct IconAlias {
  uint8_t code;
  uint8_t icon;
};
constexpr IconAlias kIconAliases[] = {
    {2, 1},   {4, 3},   {17, 3},  {18, 6},  {24, 23}, {27, 28}, {29, 30}, {31, 32}, {33, 34}, {35, 3},
    {38, 37}, {39, 12}, {40, 12}, {41, 16}, {42, 16}, {44, 30}, {45, 11}, {46, 14}, {47, 3},
};
constexpr uint8_t kWeatherCodes = 48;

int32_t HeldInRange(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(x);
}

// Half away from zero: 0 stays 0, positive values truncate x + 0.5, negative ones x - 0.5.
int32_t RoundAwayFromZero(double x) {
  if (x > 0) return HeldInRange(std::trunc(x + 0.5));
  if (x < 0) return HeldInRange(std::trunc(x - 0.5));
  return 0;
}

}  // namespace

int32_t CelsiusToFahrenheit(double celsius) { return RoundAwayFromZero(celsius * 1.8 + 32); }

int32_t FahrenheitToCelsius(double fahrenheit) { return RoundAwayFromZero((fahrenheit - 32) / 1.8); }

void SwapInts(int32_t* a, int32_t* b) {
  if (!a || !b) return;
  int32_t t = *a;
  *a = *b;
  *b = t;
}

int32_t AbsInt(int32_t x) {
  if (x == INT32_MIN) return INT32_MAX;
  return x < 0 ? -x : x;
}

int32_t ScaleFourThirds(int32_t x) {
  int64_t r = static_cast<int64_t>(x) * 4 / 3;
  if (r > INT32_MAX) return INT32_MAX;
  if (r < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(r);
}

int32_t HighestBitIndex(uint32_t flags) {
  for (int32_t bit = 6; bit >= 0; --bit)
    if (flags & (1u << bit)) return bit + 1;
  return 0;
}

uint8_t MapWeatherIcon(uint8_t code) {
  if (code >= kWeatherCodes) return 0;
  for (const IconAlias& alias : kIconAliases)
    if (alias.code == code) return alias.icon;
  return code;
}
