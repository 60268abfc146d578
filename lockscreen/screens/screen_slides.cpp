// SlideOutScreen and SlideInScreen.
#include "lockscreen/screens/screen_slides.h"

#include <cstdint>

#include "library/blit.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/screens/transition_frames.h"
#include "lockscreen/skin/screen_layout.h"

namespace {

constexpr int kSlideOutFrames = 6;
constexpr int kSlideOutFastFrames = 4;
constexpr int kSlideInFrames = 7;
constexpr uint8_t kSlideInStep = 4;

}  // namespace

void SlideOutScreen(bool dim, bool fast) {
  const int n = fast ? kSlideOutFastFrames : kSlideOutFrames;
  const bool wasSuspended = ResumeDisplayForTransition();
  const uint8_t step = static_cast<uint8_t>(kOpaque / n);
  uint8_t fg = static_cast<uint8_t>(step * n);
  // The picture starts one step lower than the layers and so goes dark a frame before them.
  uint8_t bg = dim ? static_cast<uint8_t>(step * (n - 1)) : kOpaque;
  TransitionMoves moves = LeavingMoves(n);
  // The PIN pad's key rows leave with the bottom area.
  moves.Add(&ScreenLayout.PadBottomRowY, (4 * Panels.PinKeyPicture.height) / n + 1);
  for (int frame = 1; frame <= n; ++frame) {
    const DWORD start = BeginTransitionFrame();
    moves.Apply();
    fg = static_cast<uint8_t>(fg - step);
    if (dim) {
      // Counted as a byte: past 0 it wraps above 32, which is taken as 0.
      bg = static_cast<uint8_t>(bg - step);
      if (bg > kOpaque) bg = 0;
    }
    LockAnimation.glintPosition = kGlintHidden;  // caption and glint stay hidden while it leaves
    RedrawScreen(fg, bg);
    WaitRestOfTransitionFrame(start);
  }
  ResetAfterTransition();
  RestoreLayoutAfterTransition();
  EndDisplayForTransition(wasSuspended);
}

void SlideInScreen(bool fade) {
  const bool wasSuspended = ResumeDisplayForTransition();
  uint8_t fg = 0;
  uint8_t bg = fade ? 0 : kOpaque;
  const TransitionMoves moves = EnteringMoves(kSlideInFrames);
  for (int frame = 1; frame <= kSlideInFrames; ++frame) {
    const DWORD start = BeginTransitionFrame();
    moves.Apply();
    fg = static_cast<uint8_t>(fg + kSlideInStep);
    if (fade) bg = static_cast<uint8_t>(bg + kSlideInStep);
    LockAnimation.glintPosition = 0;  // the caption shows while it comes in
    RedrawScreen(fg, bg);
    WaitRestOfTransitionFrame(start);
  }
  ResetAfterTransition();
  RestoreLayoutAfterTransition();
  RedrawScreen(kOpaque, kOpaque);
  EndDisplayForTransition(wasSuspended);
}
