// The appointment lines and the last-call line under the clock.
#include <algorithm>

#include "library/blit.h"
#include "library/pixel_format.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/lock_painters.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/window.h"

namespace {

void Keyed(const Surface& s, int32_t x, int32_t y, uint8_t o) {
  BlitSurface(&s, &LockState.LockDisplay, x, y, 0, 0, 0, 0, BLEND_KEYED, o);
}

int32_t Centred(const Surface& s) { return (ScreenLayout.screenWidth - s.width) / 2; }

}  // namespace

void DrawAppointmentLines(uint8_t a) {
  if (LockSettings.ShowAppointment == 0) return;
  LockAnimationValues& anim = LockAnimation;
  const ScreenLayoutValues& l = ScreenLayout;
  const int32_t unit = LayoutConstants.unit;
  const uint8_t o = std::min(anim.appointmentAlpha, a);
  int32_t y = l.appointmentsY;
  const int32_t left = LockSettings.TopCurtain == 2
                           ? (l.screenWidth - Panels.TopCurtainSurface.width) / 2 + ScalePixels(6)
                           : ScalePixels(6);
  const int32_t right = l.screenWidth - left;
  const uint16_t separator = PackColor(&LockState.LockDisplay, 200, 200, 200);
  const int shown = std::min<int>(LockSettings.AppointmentLines, kAppointmentLineCount);
  if (shown != 0 && LockSettings.AppointmentLine && Panels.AppointmentSubjectLines[0].height > 0)
    DrawHorizontalLine(&LockState.LockDisplay, left, y - unit, right, y - unit, separator, o);
  // With shadowed text the halos overlap the lines; without, the lines keep a gap.
  int32_t afterSeparator, plainGap, lineStep;
  if (LockSettings.TextShadow) {
    afterSeparator = -unit;
    plainGap = 0;
    lineStep = -(ScalePixels(14) / 4) - (LockSettings.TextShadow - 2) * ScalePixels(2);
  } else {
    afterSeparator = ScalePixels(2);
    plainGap = ScalePixels(3);
    lineStep = 0;
  }
  for (int i = 0; i < shown; ++i) {
    const Surface& subject = Panels.AppointmentSubjectLines[i];
    const Surface& time = Panels.AppointmentTimeLines[i];
    if (subject.height <= 0) continue;
    Keyed(subject, Centred(subject), y, o);
    y += subject.height + lineStep;
    Keyed(time, Centred(time), y, o);
    if (LockSettings.AppointmentLine) {
      y += unit + time.height;
      DrawHorizontalLine(&LockState.LockDisplay, left, y, right, y, separator, o);
      y += afterSeparator;
    } else {
      y += time.height + plainGap;
    }
  }
  // One line shown by a tap while more exist: the mark says there is more.
  if (shown == 1 && Panels.AppointmentSubjectLines[1].height > 0) {
    const Surface& mark = SkinImages.triangle;
    BlitSurface(&mark, &LockState.LockDisplay, Centred(mark), y - afterSeparator, 0, 0, 0, 0, BLEND_ALL, o);
  }
  if (anim.appointmentAlpha != kOpaque)
    anim.appointmentAlpha = static_cast<BYTE>(std::min(anim.appointmentAlpha + 4, 32));
}

void DrawLastCallLine(uint8_t a) {
  if (Panels.LastCallCallerSurface.width <= 0) return;
  LockAnimationValues& anim = LockAnimation;
  const uint8_t o = static_cast<uint8_t>(std::clamp<int32_t>(std::min<int32_t>(a, anim.lastCallAlpha), 0, 32));
  const Surface* row[] = {&Panels.LastCallCallerSurface, &Panels.LastCallLabel, &Panels.LastCallTimeSurface};
  int32_t total = 0;
  for (const Surface* s : row) total += s->width;
  int32_t x = (ScreenLayout.screenWidth - total) >> 1;
  for (const Surface* s : row) {
    Keyed(*s, x, ScreenLayout.lastCallY, o);
    x += s->width;
  }
  anim.lastCallAlpha -= anim.lastCallFadeStep;
  if (anim.lastCallAlpha < 0) {
    Panels.LastCallLineShown = 0;
    ComputeTopBarHeight();
    SetTimer(LockState.LockWindow, kTimerLastCall, 0, nullptr);
    ReleaseSurface(&Panels.LastCallCallerSurface, true);
    ReleaseSurface(&Panels.LastCallTimeSurface, true);
  }
}
