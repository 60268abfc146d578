// CallerAnimation and EndCallerAnimation.
#include "lockscreen/screens/caller_animation.h"

#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/opacities.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/screens/caller_texts.h"
#include "lockscreen/screens/transition_frames.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"

namespace {

// Moves the caller items by changing their y values in the shared ScreenLayout and redrawing the
// screen frame by frame. Both animations collect the items with Positions, give each a fixed step,
// hide the glint during the loop and finish with Restore. The layout must be complete before
// either runs, because the values found at the start are both the basis of the steps and what is
// put back.
constexpr int kEnterFrames = 6;
constexpr int kExitFrames = 5;
constexpr int32_t kCurtainRestY = 16;  // scaled: the top curtain's y after either animation

// Pointers into ScreenLayout and the values they had. `saved` holds the top group first and the
// bottom group right after it, at most 4 + 5 = 9 entries, and every loop must read it in that
// order.
struct CallerPositions {
  int32_t* top[4];
  int topCount = 0;
  int32_t* bottom[5];
  int bottomCount = 0;
  int32_t saved[9] = {};
};

CallerPositions Positions() {
  ScreenLayoutValues& l = ScreenLayout;
  CallerPositions p;
  p.top[p.topCount++] = &l.topBarY;
  p.top[p.topCount++] = &l.callerNameY;
  p.top[p.topCount++] = &l.callerNumberY;
  // Without the thumbnail the top group has three entries, and the bottom group's values start at
  // saved[3].
  if (LockSettings.CallerID == kCallerThumbnail) p.top[p.topCount++] = &l.callerPictureY;
  p.bottom[p.bottomCount++] = &l.callerBottomCurtainY;
  p.bottom[p.bottomCount++] = &l.sliderRowY;
  p.bottom[p.bottomCount++] = &l.knobY;
  p.bottom[p.bottomCount++] = &l.captionY;
  p.bottom[p.bottomCount++] = &l.callerTextY;
  int k = 0;
  for (int i = 0; i < p.topCount; ++i) p.saved[k++] = *p.top[i];
  for (int i = 0; i < p.bottomCount; ++i) p.saved[k++] = *p.bottom[i];
  return p;
}

// The glint again, the curtain at its rest and every other item at its saved place.
void Restore(const CallerPositions& p) {
  int k = 0;
  for (int i = 0; i < p.topCount; ++i) *p.top[i] = p.saved[k++];
  for (int i = 0; i < p.bottomCount; ++i) *p.bottom[i] = p.saved[k++];
  LockAnimation.glintPosition = 0;
  // Must follow the loops: topBarY is one of the saved entries and would otherwise get its old
  // value back.
  ScreenLayout.topBarY = ScalePixels(kCurtainRestY);
}

}  // namespace

void CallerAnimation(bool fadeBackground) {
  if (LockSettings.DebugOn) LogPrintf(u"Caller Animation");
  CallerPositions p = Positions();
  const int32_t h = Panels.CallerTopCurtain.height, H = ScreenLayout.screenHeight;
  TransitionMoves moves;
  int k = 0;
  for (int i = 0; i < p.topCount; ++i) {
    // With h = 90 and a saved y of 30 the step is 20, which leads from -90 to 30 in six frames. A
    // remainder lost in the division is made up by Restore.
    const int32_t step = (h + p.saved[k++]) / kEnterFrames;
    moves.Add(p.top[i], step);
    *p.top[i] = -h;
  }
  for (int i = 0; i < p.bottomCount; ++i) {
    moves.Add(p.bottom[i], -((H - p.saved[k++]) / kEnterFrames));
    *p.bottom[i] = H;
  }
  LockAnimation.glintPosition = kGlintHidden;
  for (int frame = 1; frame <= kEnterFrames; ++frame) {
    const DWORD start = BeginTransitionFrame();
    moves.Apply();
    // Rises from 5 to 30, the value the exit counts down from.
    const auto fg = static_cast<uint8_t>(5 * frame);
    RedrawScreen(fg, fadeBackground ? fg : kOpaque);
    WaitRestOfTransitionFrame(start);
  }
  Restore(p);
}

void EndCallerAnimation(bool fadeBackground) {
  if (LockSettings.DebugOn) LogPrintf(u"EndCaller Animation");
  const bool wasSuspended = ResumeDisplayForTransition();
  CallerPositions p = Positions();
  const int32_t h = Panels.CallerTopCurtain.height, H = ScreenLayout.screenHeight;
  TransitionMoves moves;
  int k = 0;
  for (int i = 0; i < p.topCount; ++i) {
    const int32_t y = p.saved[k++];
    // The curtain's extra pixel makes up for the division: with h = 90 and y = 16, five steps of
    // 21 would stop at -89 and leave one row in view, while steps of 22 end at -94.
    moves.Add(p.top[i], -((h + y) / kExitFrames + (i == 0 ? 1 : 0)));
  }
  for (int i = 0; i < p.bottomCount; ++i) moves.Add(p.bottom[i], (H - p.saved[k++]) / kExitFrames + 1);
  LockAnimation.glintPosition = kGlintHidden;
  for (int frame = 0; frame < kExitFrames; ++frame) {
    const DWORD start = BeginTransitionFrame();
    moves.Apply();
    const auto fg = static_cast<uint8_t>(30 - 6 * (frame + 1));  // 24, 18, 12, 6, 0
    RedrawScreen(fg, fadeBackground ? fg : kOpaque);
    WaitRestOfTransitionFrame(start);
  }
  Restore(p);
  EndDisplayForTransition(wasSuspended);
}
