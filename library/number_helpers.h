// Small number helpers: temperatures, a swap, an absolute value, the four-thirds scale, the
// highest set bit of a flag byte and the table from weather condition codes to icons.
#pragma once

#include <cstdint>

// celsius x 1.8 + 32, rounded half away from zero. A result outside the int32 range is
// held at its nearest end; not a number gives 0.
int32_t CelsiusToFahrenheit(double celsius);
// (fahrenheit - 32) / 1.8, rounded the same way.
int32_t FahrenheitToCelsius(double fahrenheit);

// Exchanges the two values.
void SwapInts(int32_t* a, int32_t* b);

// |x|; INT32_MIN, which has no positive twin, gives INT32_MAX.
int32_t AbsInt(int32_t x);

// x x 4 / 3, truncated toward zero; held at the int32 range where it would leave it.
int32_t ScaleFourThirds(int32_t x);

// The number (1 to 7) of the highest set bit among bits 0 to 6 (bit 0 gives 1, bit 6 gives
// 7); 0 when none of them is set. Higher bits are not looked at.
int32_t HighestBitIndex(uint32_t flags);

// The icon number of a weather condition code: codes 0 to 47 give themselves except those
// the table maps to a shared picture; codes 48 to 255 give 0.
uint8_t MapWeatherIcon(uint8_t code);
