// Presses and drags on the volume bars.
#include "lockscreen/volume/volume_touch.h"

#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/volume/in_call_phone.h"
#include "lockscreen/volume/volume_levels.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/windows/window.h"

namespace {

// A bar's touch band: four segments above its top to four below its 15.
constexpr int32_t kStepsAbove = 4, kStepsBelow = 19;

// A segment height of 0 makes the band empty, since y cannot be both at or below the top and above
// it, so no touch then counts as on the bar.
bool OnBar(int32_t barX, int32_t x, int32_t y) {
  const int32_t h = Panels.VolumeSegmentHeight, top = ScreenLayout.volumeBarTop;
  return x >= barX && x < barX + Panels.VolumeBarPicture.width && y >= top - kStepsAbove * h &&
         y < top + kStepsBelow * h;
}

// The segment row under the finger, signed and truncating (above the bar it is negative).
int32_t Row(int32_t y) {
  const int32_t h = Panels.VolumeSegmentHeight;
  // The test keeps an unset height from dividing by zero. Truncation makes row 0 reach above the
  // bar too: with h = 10, a finger 5 above the top gives -5 / 10 = 0.
  return h > 0 ? (y - ScreenLayout.volumeBarTop) / h : 0;
}
int32_t ClampedRow(int32_t y, int32_t top) {
  const int32_t row = Row(y);
  return row < 0 ? 0 : row > top ? top : row;
}

// Setting a timer with the same window and id replaces the running one, so each call starts the
// full wait again.
void RestartTimeOut() { SetTimer(LockState.LockWindow, kTimerVolumeClose, kVolumeCloseMs, nullptr); }
// Shares the time-out's id, so it replaces the pending wait; the close still comes as a timer
// message, not inside this touch.
void CloseNow() { SetTimer(LockState.LockWindow, kTimerVolumeClose, 0, nullptr); }

}  // namespace

bool PressSystemBar(int32_t y) {
  // Row 0 gives the maximum and row 15, just below the last segment, takes 15 segments off it.
  SetSystemVolume(kMaxVolume - static_cast<DWORD>(ClampedRow(y, 15)) * kVolumeSegment);
  RestartTimeOut();
  Touch.SystemBarTouched = 1;
  return true;
}

bool PressRingBar(int32_t y) {
  const int32_t row = Row(y) < 0 ? 0 : Row(y);
  // Three rows make one ring step: row 7 gives n = 2, two below the maximum, and rows from 15 on
  // give 5.
  int32_t n = row / 3;
  if (n > 5) n = 5;
  SetRingVolume(kMaxRingVolume - static_cast<DWORD>(n));
  RestartTimeOut();
  Touch.RingBarTouched = 1;
  return true;
}

bool PressInCallBar(int32_t y) {
  SetInCallVolume(kMaxVolume - static_cast<DWORD>(ClampedRow(y, 15)) * kVolumeSegment);
  RestartTimeOut();
  Touch.SystemBarTouched = 1;
  return true;
}

void TouchRingVolume(int32_t x, int32_t y) {
  // While either button is held, a move neither changes a level nor closes the control.
  if (Touch.VibrateButtonHeld || Touch.SilentButtonHeld) return;
  const ScreenLayoutValues& l = ScreenLayout;
  if (OnBar(l.volumeRightBarX, x, y)) {
    RestartTimeOut();
    const int32_t n = static_cast<int32_t>(GetRingVolume());
    // The boundary is the row the level reaches, with one idle row on each side against jitter. At
    // n = 3 it is 6: rows 5 to 7 do nothing, row 8 steps down to 2 and row 4 up to 4.
    const int32_t row = Row(y), boundary = 15 - 3 * n;
    int32_t next = n;
    if (row > boundary + 1)
      next = n - 1 < 0 ? 0 : n - 1;
    else if (row < boundary - 1)
      next = n + 1 > 5 ? 5 : n + 1;
    else
      return;
    SetRingVolume(static_cast<DWORD>(next));
    Touch.RingBarTouched = 1;
  } else if (OnBar(l.volumeLeftBarX, x, y)) {
    const DWORD v = GetSystemVolume();
    const int32_t row = Row(y), level = static_cast<int32_t>(v / kVolumeSegment);
    // The same idle rows around 15 - level: at level 10 rows 4 to 6 do nothing, 7 steps down and 3
    // steps up.
    if (row > 16 - level)
      SystemVolumeDown(v, kVolumeSegment);
    else if (row < 14 - level)
      SystemVolumeUp(v, kVolumeSegment);
    else
      return;
    Touch.SystemBarTouched = 1;
  } else {
    CloseNow();
  }
}

void TouchInCallVolume(int32_t x, int32_t y) {
  if (!OnBar(ScreenLayout.inCallBarX, x, y)) return CloseNow();
  const DWORD v = GetInCallVolume();
  // The ends are reached only through the band outside the bar: from level 14 the boundary is 1,
  // so stepping up takes row -1; from level 1 it is 14, so stepping down takes row 16.
  const int32_t row = Row(y), boundary = 15 - static_cast<int32_t>(v / kVolumeSegment);
  if (row > boundary + 1)
    InCallVolumeDown(v, kVolumeSegment);
  else if (row < boundary - 1)
    InCallVolumeUp(v, kVolumeSegment);
  else
    return;
  Touch.SystemBarTouched = 1;
}
