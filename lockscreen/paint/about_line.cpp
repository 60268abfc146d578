// The about line at the bottom of the lock screen.
#include "library/blit.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/lock_painters.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/window/lock_state.h"
#include "platform/clock.h"

void ScrollAboutLine() {
  LockAnimationValues& a = LockAnimation;
  const int32_t width = Panels.AboutLine.width;
  if (width <= 0 || a.aboutScrollOffset <= -static_cast<double>(width)) return;
  const DWORD now = GetTickCount();
  const DWORD elapsed = now - a.aboutScrollTick;
  const int32_t x = a.aboutScrollOffset > 0 ? 0 : static_cast<int32_t>(a.aboutScrollOffset);
  BlitSurface(&Panels.AboutLine, &LockState.LockDisplay, x, ScreenLayout.aboutLineY, 0, 0, 0, 0, BLEND_KEYED, 25);
  // One unit per 60 ms, also when frames come late.
  const double unit = LayoutConstants.unit;
  a.aboutScrollOffset -= elapsed < 61 ? (elapsed / 60.0) * unit : unit;
  a.aboutScrollTick = now;
}

void DrawAboutTail() {
  BlitSurface(&Panels.AboutLine, &LockState.LockDisplay, Panels.AboutTailWidth - Panels.AboutLine.width,
              ScreenLayout.aboutLineY, 0, 0, 0, 0, BLEND_KEYED, 28);
}
