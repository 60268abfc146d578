// Turning blocks of pixels into another memory order: rows of 16-bit pixels (or of 8-bit
// values, an alpha plane) transposed into columns and runs reversed, for the drawing of
// turned screens, where one row of a picture runs down a column of the screen's memory. The
// library's blitters gather their source this way before their row loops, and the platform's
// screen copies turn frames with it. On x86-64 whole blocks of 8 x 8 go through SSE2
// registers; what is left over goes pixel by pixel.
#pragma once

#include <cstddef>
#include <cstdint>

namespace base {

// Column c (0 <= c < columns) of the rows x columns block at `source` (rows `sourceStep`
// values apart) becomes the run of `rows` values at out + c * outStep, its first row first,
// or with `reversed` its last row first.
void TransposePixels(const uint16_t* source, ptrdiff_t sourceStep, size_t rows, size_t columns, uint16_t* out,
                     ptrdiff_t outStep, bool reversed);
void TransposeBytes(const uint8_t* source, ptrdiff_t sourceStep, size_t rows, size_t columns, uint8_t* out,
                    ptrdiff_t outStep, bool reversed);

// out[i] = source[n - 1 - i] for i < n (the two do not overlap).
void ReversePixels(uint16_t* out, const uint16_t* source, size_t n);
void ReverseBytes(uint8_t* out, const uint8_t* source, size_t n);

// A rows x columns block of pixels copied so that source pixel (column i, row j) lands at
// out + i * outColumnStep + j * outRowStep (steps in pixels; one of them 1 or -1 for the
// turned copies that this is made for), worked in tiles that keep both sides in the cache.
void CopyPixelsTurned(const uint16_t* source, ptrdiff_t sourceStep, size_t rows, size_t columns, uint16_t* out,
                      ptrdiff_t outColumnStep, ptrdiff_t outRowStep);

}  // namespace base
