// The last-call line: the caller, the label and the time in one centred row.
#include "lockscreen/paint/last_call_line.h"

#include <algorithm>

#include "library/blit.h"
#include "library/surface_transforms.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/top_area.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/windows/window.h"

// Draws caller, label and time as one centred row and fades the row out step by step. An empty
// caller surface means there is no line, and both functions then return at once. When the alpha
// falls below 0, the step ends the line, has the top bar's height computed again and releases the
// caller and time surfaces, which also stops the drawing.
void DrawLastCallLine(uint8_t a) {
  if (Panels.LastCallCallerSurface.width <= 0) return;
  const uint8_t o =
      static_cast<uint8_t>(std::clamp<int32_t>(std::min<int32_t>(a, LockAnimation.lastCallAlpha), 0, kOpaque));
  const Surface* row[] = {&Panels.LastCallCallerSurface, &Panels.LastCallLabel, &Panels.LastCallTimeSurface};
  int32_t total = 0;
  for (const Surface* s : row) total += s->width;
  int32_t x = (ScreenLayout.screenWidth - total) >> 1;
  for (const Surface* s : row) {
    BlitSurface(s, &LockState.LockDisplay, x, ScreenLayout.lastCallY, BLEND_KEYED, o);
    x += s->width;
  }
}

void StepLastCallLine() {
  if (!Panels.LastCallLineShown || Panels.LastCallCallerSurface.width <= 0) return;
  LockAnimationValues& anim = LockAnimation;
  anim.lastCallAlpha -= anim.lastCallFadeStep;
  // An alpha of exactly 0 still counts as shown: from 4 with a step of 4, the first step gives 0
  // and the second, at -4, ends the line.
  if (anim.lastCallAlpha >= 0) return;
  Panels.LastCallLineShown = 0;
  ComputeTopBarHeight();
  SetTimer(LockState.LockWindow, kTimerLastCall, 0, nullptr);
  ReleaseSurface(&Panels.LastCallCallerSurface, true);
  ReleaseSurface(&Panels.LastCallTimeSurface, true);
}
