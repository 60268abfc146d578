// The appointment lines under the clock.
#include "lockscreen/paint/appointment_lines.h"

#include <algorithm>

#include "library/blit.h"
#include "library/pixel_format.h"
#include "library/scale_pixels.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/opacities.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"

namespace {

// Paints the prepared appointment surfaces as centred pairs, a subject with its time under it,
// going down from appointmentsY with optional separators. A running y carries the position from
// pair to pair, so a slot without a subject takes no room, even if its time was rendered. The
// opacity is the lower of the caller's and a shared fade value, which the step raises frame by
// frame up to kOpaque and GetAP sets back to 0.
int32_t Centred(const Surface& s) { return (ScreenLayout.screenWidth - s.width) / 2; }

}  // namespace

void DrawAppointmentLines(uint8_t a) {
  if (LockSettings.ShowAppointment == 0) return;
  Display* screen = &LockState.LockDisplay;
  const ScreenLayoutValues& l = ScreenLayout;
  const int32_t unit = LayoutConstants.unit;
  const uint8_t o = std::min(LockAnimation.appointmentAlpha, a);
  int32_t y = l.appointmentsY;
  // The separators keep 6 scaled pixels from the edges of the centred curtain or of the screen. At
  // scale 1, a curtain of 400 on a screen of 480 gives left 46 and right 434.
  const int32_t left = LockSettings.TopCurtain == 2
                           ? (l.screenWidth - Panels.TopCurtainSurface.width) / 2 + ScalePixels(6)
                           : ScalePixels(6);
  const int32_t right = l.screenWidth - left;
  const uint16_t separator = PackColor(screen, 200, 200, 200);
  const int shown = std::min<int>(LockSettings.AppointmentLines, kAppointmentLineCount);
  if (shown != 0 && LockSettings.AppointmentLine && Panels.AppointmentSubjectLines[0].height > 0)
    DrawHorizontalLine(screen, left, y - unit, right, y - unit, separator, o);
  // With shadowed text the halos overlap the lines; without, the lines keep a gap.
  int32_t afterSeparator, plainGap, lineStep;
  if (LockSettings.TextShadow) {
    afterSeparator = -unit;
    plainGap = 0;
    // At scale 1, shadow 2 pulls the time up by 14 / 4 = 3 pixels, and shadow 3 by 2 more, so
    // lineStep is -5.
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
    BlitSurface(&subject, screen, Centred(subject), y, BLEND_KEYED, o);
    y += subject.height + lineStep;
    BlitSurface(&time, screen, Centred(time), y, BLEND_KEYED, o);
    if (LockSettings.AppointmentLine) {
      y += unit + time.height;
      DrawHorizontalLine(screen, left, y, right, y, separator, o);
      y += afterSeparator;
    } else {
      y += time.height + plainGap;
    }
  }
  // One line shown by a tap while more exist: the mark says there is more.
  if (shown == 1 && Panels.AppointmentSubjectLines[1].height > 0) {
    // After a pair with separators y already includes afterSeparator; taking it off again puts the
    // mark directly at the last separator.
    const Surface& mark = SkinImages.triangle;
    BlitSurface(&mark, screen, Centred(mark), y - afterSeparator, BLEND_ALL, o);
  }
}

void StepAppointmentFade() {
  if (LockSettings.ShowAppointment == 0) return;
  BYTE& alpha = LockAnimation.appointmentAlpha;
  if (alpha != kOpaque) alpha = FadeUp(alpha, 4);
}
