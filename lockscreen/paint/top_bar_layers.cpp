// The top bar's band, battery outline and centre.
#include "library/blit.h"
#include "library/scale_pixels.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/lock_painters.h"
#include "lockscreen/paint/painter_inputs.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"

void DrawTopCurtain(uint8_t o) {
  const ScreenLayoutValues& l = ScreenLayout;
  if (LockSettings.TopmostCurtain) {
    SelectDrawObject(&LockDisplay, &SkinBrushes.topmostCurtain.header);
    FillRectangle(&LockDisplay, 0, 0, l.screenWidth, LayoutConstants.topBarHeight, o);
  }
  if (!LockSettings.DigitalBattery)
    BlitSurface(&SkinImages.system, &LockDisplay, l.batteryOutlineX, 0, ScalePixels(21), 0, 0, 0, BLEND_KEYED, 29);
}

void DrawTopBarCentre() {
  const ScreenLayoutValues& l = ScreenLayout;
  if (SliderDone) {
    BlitSurface(&SmallClockSurface, &LockDisplay, l.centreX - (SmallClockSurface.width >> 1),
                (LayoutConstants.topBarHeight - SmallClockSurface.height) >> 1, 0, 0, 0, 0, BLEND_KEYED, 32);
  } else {
    BlitSurface(&SkinImages.system, &LockDisplay, l.topBarCentreX, 0, LayoutConstants.centreIconWidth, 0,
                LayoutConstants.centreIconX, 0, BLEND_KEYED, 29);
  }
}
