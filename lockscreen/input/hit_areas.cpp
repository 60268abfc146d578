// The pad's key grid and the counter icons' areas.
#include "lockscreen/input/hit_areas.h"

#include "library/surface.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/pad/pad_values.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/kept_values.h"

// Works out touch areas afresh on each call from the layout's positions and the pictures' sizes,
// keeping nothing between calls. PadKeyAt takes its point as parameters and gives -1 while the key
// picture has no size, which also guards its divisions; the button tests read the current touch
// point, and CounterIconArea only hands back a rectangle for its caller to test.
int PadKeyAt(int32_t x, int32_t y) {
  const SIZE key = GetSurfaceSize(&Panels.PinKeyPicture);
  if (key.cx <= 0 || key.cy <= 0) return -1;
  const int32_t left = (ScreenLayout.screenWidth - 3 * key.cx) / 2;
  const int32_t top = ScreenLayout.PadBottomRowY - 3 * key.cy;
  if (!IsInArea(x, y, left, top, 3 * key.cx, 4 * key.cy)) return -1;
  const int col = (x - left) / key.cx;
  const int row = (y - top) / key.cy;
  // Rows are counted from the top but indexes from the bottom: the bottom row (3) gives 0 to 2,
  // the top row (0) gives 9 to 11.
  return col + 3 * (3 - row);
}

bool IsInCallButton() {
  return IsTouchInArea(ScreenLayout.trackX, ScreenLayout.sliderRowY, PinPad.CallButtonCellWidth,
                       PinPad.CallButtons.height);
}

bool IsInCancelButton() {
  // The area is the drawn button: half the wide image, mirrored to the track's right end.
  const int32_t half = Panels.WideButtonHalfWidth;
  return IsTouchInArea(ScreenLayout.screenWidth - ScreenLayout.trackX - half, ScreenLayout.sliderRowY, half,
                       Panels.WideButton.height);
}

bool IsInEndButton() {
  return IsTouchInArea(ScreenLayout.trackX, ScreenLayout.sliderRowY, Panels.WideButtonHalfWidth,
                       Panels.WideButton.height);
}

bool IsInBackspaceKey() {
  const Surface& back = ClockFace.cells[kPadBackCell];
  return IsTouchInArea(PinPad.BackspaceX, PinPad.BackspaceY, back.width, 3 * back.height);
}

bool CounterIconArea(int index, int32_t* left, int32_t* top, int32_t* width, int32_t* height) {
  const int32_t iconWidth = SkinImages.noticeCellWidth;
  int32_t x = ScreenLayout.firstCounterX;
  for (int i = LockSettings.LastIconIndex; i >= 0; --i) {
    if (Kept.UnreadCounters[i].count == 0) {
      // The outputs stay unset here, so a caller may read them only after true.
      if (i == index) return false;
      continue;
    }
    if (i == index) {
      *left = x;
      *top = ScreenLayout.counterRowY;
      *width = iconWidth;
      *height = ScreenLayout.counterRowBottom - ScreenLayout.counterRowY;
      return true;
    }
    // Only shown icons move x, by 1.2 widths cut to whole pixels: a 32-pixel icon puts the next
    // one 38 to the left.
    x -= static_cast<int32_t>(iconWidth * 1.2);
  }
  return false;
}
