// The tight loops of the blitters, one per mode and case, over n pixels.
//
// The contiguous loops (destination and source rows of neighbouring pixels) work the blend
// formula channel by channel in 16-bit lanes with exactly the spread form's results, in fixed
// blocks of pixels that the compiler vectorises whole, passing over blocks that are
// transparent or the colour key; on x86-64 each is built for AVX-512 (x86-64-v4), AVX2,
// SSE4.2 and the baseline, picked at load time (the AVX-512 build takes a sixth to a third
// off the blends at half opacity and the keyed ones). Weight 0 leaves the destination and
// weight 32 gives the source exactly in the blend formula, so leaving a pixel out is a
// weight of 0. Weights and
// opacities passed in are 0 to 32 (the blitters clamp them); alpha values above 32 count as 32.
// The strided loops serve turned screens, where one step of the inner loop moves by a row of
// the source or backwards through the back buffer. Steps count pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/pixels/pixel_packing.h"

struct PixelFormatConstants {
  uint32_t shift;  // formatShift
  uint32_t mask;   // spreadMask
};

// ---- contiguous ----
void CopyRow(uint16_t* d, const uint16_t* s, size_t n);
void BlendRow(uint16_t* d, const uint16_t* s, size_t n, uint32_t weight, PixelFormatConstants f);
void KeyCopyRow(uint16_t* d, const uint16_t* s, size_t n, uint16_t key);
void KeyBlendRow(uint16_t* d, const uint16_t* s, size_t n, uint16_t key, uint32_t weight, PixelFormatConstants f);
// weight (alpha x opacity) >> 5 per pixel; the keyed form leaves key pixels out.
void AlphaRow(uint16_t* d, const uint16_t* s, const uint8_t* a, size_t n, uint32_t opacity, PixelFormatConstants f);
void KeyAlphaRow(uint16_t* d, const uint16_t* s, const uint8_t* a, size_t n, uint16_t key, uint32_t opacity,
                 PixelFormatConstants f);
// Onto a surface with an alpha plane: the drawn pixels' destination alpha becomes their weight.
void AlphaOntoAlphaRow(uint16_t* d, uint8_t* da, const uint16_t* s, const uint8_t* a, size_t n, uint32_t opacity,
                       PixelFormatConstants f);
void KeyOntoAlphaRow(uint16_t* d, uint8_t* da, const uint16_t* s, size_t n, uint16_t key, uint32_t opacity,
                     PixelFormatConstants f);
// One colour over n pixels.
void FillRow(uint16_t* d, size_t n, uint16_t colour);
void BlendFillRow(uint16_t* d, size_t n, uint16_t colour, uint32_t weight, PixelFormatConstants f);
// d = s blended toward one colour: a copy and BlendFillRow in one pass (d and s do not overlap).
void BlendFillFromRow(uint16_t* d, const uint16_t* s, size_t n, uint16_t colour, uint32_t weight,
                      PixelFormatConstants f);

// 24-bit blue, green, red bytes packed into n pixels as PackColor packs them (base's loop,
// which the platform's imaging shares).
using base::PackBgrRow;

// ---- rectangles: the contiguous loops over `rows` rows ----
// The row steps (in pixels) of the destination and of the source (and its alpha plane).
struct RectSteps {
  size_t rows;
  ptrdiff_t dStep;
  ptrdiff_t sStep;
};
void KeyCopyRect(const RectSteps& r, uint16_t* d, const uint16_t* s, size_t n, uint16_t key);
void BlendRect(const RectSteps& r, uint16_t* d, const uint16_t* s, size_t n, uint32_t weight, PixelFormatConstants f);
void KeyBlendRect(const RectSteps& r, uint16_t* d, const uint16_t* s, size_t n, uint16_t key, uint32_t weight,
                  PixelFormatConstants f);
void AlphaRect(const RectSteps& r, uint16_t* d, const uint16_t* s, const uint8_t* a, size_t n, uint32_t opacity,
               PixelFormatConstants f);
void KeyAlphaRect(const RectSteps& r, uint16_t* d, const uint16_t* s, const uint8_t* a, size_t n, uint16_t key,
                  uint32_t opacity, PixelFormatConstants f);
// Each row's n pixels d = under (at the same place of its own rows) blended toward the same run
// of n colours: a copy and a blend in one pass, the run's products worked out once for all
// rows (r.dStep steps both d and under; r.sStep is unused; d and under do not overlap).
void BlendRunFromRect(const RectSteps& r, uint16_t* d, const uint16_t* under, const uint16_t* colours, size_t n,
                      uint32_t weight, PixelFormatConstants f);
// One colour blended over n pixels of each row (the source step unused).
void BlendFillRect(const RectSteps& r, uint16_t* d, size_t n, uint16_t colour, uint32_t weight,
                   PixelFormatConstants f);

// ---- strided (the rule of the contiguous loop of the same name) ----
void CopyStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, size_t n);
void BlendStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, size_t n, uint32_t weight,
                  PixelFormatConstants f);
void KeyCopyStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, size_t n, uint16_t key);
void KeyBlendStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, size_t n, uint16_t key,
                     uint32_t weight, PixelFormatConstants f);
void AlphaStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, const uint8_t* a, ptrdiff_t ss, size_t n,
                  uint32_t opacity, PixelFormatConstants f);
void KeyAlphaStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, const uint8_t* a, ptrdiff_t ss, size_t n,
                     uint16_t key, uint32_t opacity, PixelFormatConstants f);
void FillStrided(uint16_t* d, ptrdiff_t ds, size_t n, uint16_t colour);
void BlendFillStrided(uint16_t* d, ptrdiff_t ds, size_t n, uint16_t colour, uint32_t weight, PixelFormatConstants f);
