// Building the caller slider's glint frames.
#include "lockscreen/paint/caller_glint.h"

#include <algorithm>

#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "lockscreen/paint/panel_surfaces.h"

namespace {

// Builds the moving light on the slider's texts by cropping copies of frame 0 and masking each to
// a band, so frame 0 must be rendered first.
constexpr int32_t kSteps = 18;

void BuildFrames(Surface* frames, bool leftward) {
  const Surface& first = frames[0];
  int32_t w = first.width;
  int32_t band = std::min(ScalePixels(48), w);
  for (int k = 0; k + 1 < kGlintFrameCount; ++k) {
    Surface* frame = &frames[k + 1];
    ReleaseSurface(frame, false);
    if (w <= 0) continue;
    // For w 180 and band 48, rightward starts go from -48 (k = 0) to 132 (k = 18); leftward ones
    // from 180, which is skipped, to 0.
    int32_t start = leftward ? w - (k * w) / kSteps : (k * w) / kSteps - band;
    if (start >= w) continue;
    if (CropSurface(frame, &first, 0, 0, 0, 0, 0)) MakeAlphaBand(frame, start, band);
  }
}

}  // namespace

void BuildAnswerGlint() { BuildFrames(Panels.AnswerGlint, false); }
void BuildAnswerGlintLeftward() { BuildFrames(Panels.AnswerGlint, true); }
void BuildIgnoreGlint() { BuildFrames(Panels.IgnoreGlint, false); }
