// The about line at the bottom of the lock screen.
#include "lockscreen/paint/about_line.h"

#include "library/blit.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/opacities.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"
#include "platform/time/clock.h"

namespace {

// The line is on its way: it has a width and has not left the screen yet.
bool IsAboutLineOnScreen() {
  const int32_t width = Panels.AboutLine.width;
  return width > 0 && LockAnimation.aboutScrollOffset > -static_cast<double>(width);
}

}  // namespace

void ScrollAboutLine() {
  if (!IsAboutLineOnScreen()) return;
  const double offset = LockAnimation.aboutScrollOffset;
  const int32_t x = offset > 0 ? 0 : static_cast<int32_t>(offset);
  BlitSurface(&Panels.AboutLine, &LockState.LockDisplay, x, ScreenLayout.aboutLineY, BLEND_KEYED, kAboutLineOpacity);
}

void StepAboutLine() {
  if (!IsAboutLineOnScreen()) return;
  LockAnimationValues& a = LockAnimation;
  const DWORD now = GetTickCount();
  const DWORD elapsed = now - a.aboutScrollTick;
  // One unit per 60 ms, also when frames come late.
  const double unit = LayoutConstants.unit;
  a.aboutScrollOffset -= elapsed < 61 ? (elapsed / 60.0) * unit : unit;
  a.aboutScrollTick = now;
}

void DrawAboutTail() {
  BlitSurface(&Panels.AboutLine, &LockState.LockDisplay, Panels.AboutTailWidth - Panels.AboutLine.width,
              ScreenLayout.aboutLineY, BLEND_KEYED, kAboutTailOpacity);
}
