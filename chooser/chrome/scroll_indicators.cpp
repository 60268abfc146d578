/*
 * Draws the bars that show how far a list or the zoomed picture has scrolled. Both drawing
 * functions share one opacity, ChooserState.IndicatorOpacity: each fills its bars with the value
 * the previous frame left and then moves it one step, so the fade's speed follows the number of
 * calls. With nothing to scroll they return early and leave the opacity as it was.
 */
#include "chooser/chrome/scroll_indicators.h"

#include "chooser/skin/chooser_skin.h"
#include "chooser/window/chooser_state.h"
#include "library/display.h"

namespace {

constexpr BYTE kFadeTop = 16;
constexpr BYTE kFadeFull = 12;
constexpr BYTE kFadeIn = 4;

Display* D() { return &ChooserState.ChooserDisplay; }

// Grows by 4 a frame while moving (16 once past 12), else falls by 1 to 0.
void StepFade(bool moving) {
  BYTE& fade = ChooserState.IndicatorOpacity;
  if (moving) {
    // From 0 the steps are 4, 8, 12, 16; back from 16 to 0 takes sixteen frames.
    fade = static_cast<BYTE>(fade + kFadeIn);
    if (fade > kFadeFull) fade = kFadeTop;
  } else if (fade > 0) {
    --fade;
  }
}

void FillIndicator(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  SelectDrawObject(D(), &ChooserSkin.blueBrush.header);
  FillRectangle(D(), left, top, right, bottom, ChooserState.IndicatorOpacity);
}

}  // namespace

void DrawListScrollIndicator() {
  const ChooserStateValues& c = ChooserState;
  const ListScroll& s = c.Scroll;
  if (s.limit == 0) return;
  if (c.IndicatorOpacity > 0) {
    const int32_t barTop = ChooserLayout.bottomStripTop;
    const int32_t length = barTop - S(16) - S(32);
    const int32_t range = s.limit - c.ScreenHeight / 4;
    // With a negative limit, position and range are both negative or 0, so the offset comes out
    // positive: position -300, range -800 and length 640 put the bar 240 further down.
    const int32_t top = S(32) + S(16) + (range != 0 ? s.position * length / range : 0);
    FillIndicator(ChooserLayout.verticalIndicatorX, top, c.ScreenWidth - S(1), top + s.indicatorLength);
  }
  StepFade(c.PenDown || c.Drag.accumulatedY != 0);
}

void DrawZoomScrollIndicators(int32_t verticalLength, int32_t horizontalLength, int32_t panX, int32_t panY,
                              int32_t zoomedWidth, int32_t zoomedHeight, bool moving) {
  if (verticalLength == 0 && horizontalLength == 0) return;
  const int32_t w = ChooserState.ScreenWidth, h = ChooserState.ScreenHeight;
  if (verticalLength != 0 && zoomedHeight != 0) {
    // The pan is 0 or negative: panY -400 in a picture 1600 high on a screen 800 high gives d =
    // -200, so the bar starts at 200.
    const int32_t d = h * panY / zoomedHeight;
    FillIndicator(ChooserLayout.verticalIndicatorX, -d, w - S(2), verticalLength - d);
  }
  if (horizontalLength != 0 && zoomedWidth != 0) {
    const int32_t e = panX * w / zoomedWidth;
    FillIndicator(-e, ChooserLayout.horizontalIndicatorY, horizontalLength - e, h - S(2));
  }
  StepFade(ChooserState.PenDown || moving);
}
