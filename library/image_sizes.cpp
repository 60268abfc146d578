// The sizing rules of picture loading.
#include <algorithm>
#include <cstdlib>

#include "library/image_loading.h"
#include "platform/kernel/arithmetic.h"

void FitKeepAspect(int32_t boxW, int32_t boxH, int32_t* width, int32_t* height) {
  if (!width || !height) return;
  int32_t w = *width, h = *height;
  int32_t t = MulDiv(w, boxH, h);
  // MulDiv rounds to nearest and returns -1 on overflow or a zero divisor, which also leads to the
  // else branch. An 800 x 600 picture in a 240 x 320 box gives t = 427, too wide, so it becomes
  // 240 x 180.
  if (t >= 0 && t <= boxW) {
    w = t;
    h = boxH;
  } else {
    h = MulDiv(h, boxW, w);
    w = boxW;
  }
  // Closes a one-pixel gap left by rounding: 599 x 803 in a 240 x 320 box gives width 239, which
  // becomes 240.
  if (std::abs(int64_t{w} - boxW) == 1) w = boxW;
  if (std::abs(int64_t{h} - boxH) == 1) h = boxH;
  *width = w;
  *height = h;
}

void ScaleToLongerSide(int32_t boxW, int32_t boxH, int32_t* width, int32_t* height) {
  if (!width || !height || *width <= 0 || *height <= 0) return;
  const uint64_t longer = static_cast<uint64_t>(std::max(std::max(boxW, boxH), 0));
  const uint64_t w = static_cast<uint64_t>(*width), h = static_cast<uint64_t>(*height);
  auto cut = [](uint64_t v) { return static_cast<int32_t>(std::min<uint64_t>(v, INT32_MAX)); };
  bool heightBecomesLonger;
  if (boxW > boxH)
    heightBecomesLonger = false;  // width = longer
  else if (boxW < boxH)
    heightBecomesLonger = true;
  else
    heightBecomesLonger = w > h;  // square box: the picture's shorter side becomes the box side
  // A 400 x 200 picture in a square box of 100 becomes 200 x 100.
  if (heightBecomesLonger) {
    *width = cut(w * longer / h);
    *height = cut(longer);
  } else {
    *height = cut(h * longer / w);
    *width = cut(longer);
  }
}
