// The top bar's band, battery outline and centre.
#include "lockscreen/paint/top_bar_layers.h"

#include "library/blit.h"
#include "library/scale_pixels.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/opacities.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"

// Draws two parts of the top bar straight onto the lock display: the band with the battery
// outline, and the centre. DrawTopCurtain belongs before the status and DrawTopBarCentre, because
// its band would otherwise cover them. The band depends on TopmostCurtain and the outline on
// DigitalBattery being off, independently of each other; only the band follows the opacity passed
// in.
void DrawTopCurtain(uint8_t o) {
  Display* screen = &LockState.LockDisplay;
  if (LockSettings.TopmostCurtain) {
    SelectDrawObject(screen, &SkinBrushes.topmostCurtain.header);
    FillRectangle(screen, 0, 0, ScreenLayout.screenWidth, LayoutConstants.topBarHeight, o);
  }
  // Cell 0 of system.png: the battery outline.
  if (!LockSettings.DigitalBattery)
    BlitSurface(&SkinImages.system, screen, ScreenLayout.batteryOutlineX, 0, SourceRect{0, 0, ScalePixels(21), 0},
                BLEND_KEYED, kTopBarIconOpacity);
}

// Slider.SliderDone chooses between the two pictures, so the clock and the mark never overlap. The
// clock is centred from its own size, in a bar 24 high a clock of 16 starts at y 4, while the mark
// is a cell of system.png at a prepared x.
void DrawTopBarCentre() {
  Display* screen = &LockState.LockDisplay;
  const ScreenLayoutValues& l = ScreenLayout;
  if (Slider.SliderDone) {
    const Surface& clock = Panels.SmallClockSurface;
    BlitSurface(&clock, screen, l.centreX - (clock.width >> 1), (LayoutConstants.topBarHeight - clock.height) >> 1,
                BLEND_KEYED, kOpaque);
  } else {
    const SourceRect centreMark{LayoutConstants.centreIconX, 0, LayoutConstants.centreIconWidth, 0};
    BlitSurface(&SkinImages.system, screen, l.topBarCentreX, 0, centreMark, BLEND_KEYED, kTopBarIconOpacity);
  }
}
