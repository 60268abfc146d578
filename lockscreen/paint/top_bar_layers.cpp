// The top bar's band, battery outline and centre.
#include "library/blit.h"
#include "library/scale_pixels.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/lock_painters.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"

void DrawTopCurtain(uint8_t o) {
  const ScreenLayoutValues& l = ScreenLayout;
  if (LockSettings.TopmostCurtain) {
    SelectDrawObject(&LockState.LockDisplay, &SkinBrushes.topmostCurtain.header);
    FillRectangle(&LockState.LockDisplay, 0, 0, l.screenWidth, LayoutConstants.topBarHeight, o);
  }
  if (!LockSettings.DigitalBattery)
    BlitSurface(&SkinImages.system, &LockState.LockDisplay, l.batteryOutlineX, 0, ScalePixels(21), 0, 0, 0, BLEND_KEYED,
                29);
}

void DrawTopBarCentre() {
  const ScreenLayoutValues& l = ScreenLayout;
  if (Slider.SliderDone) {
    BlitSurface(&Panels.SmallClockSurface, &LockState.LockDisplay, l.centreX - (Panels.SmallClockSurface.width >> 1),
                (LayoutConstants.topBarHeight - Panels.SmallClockSurface.height) >> 1, 0, 0, 0, 0, BLEND_KEYED, 32);
  } else {
    BlitSurface(&SkinImages.system, &LockState.LockDisplay, l.topBarCentreX, 0, LayoutConstants.centreIconWidth, 0,
                LayoutConstants.centreIconX, 0, BLEND_KEYED, 29);
  }
}
