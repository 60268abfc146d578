// The kinetic scroll: drag, fling, bounce and the arrow keys.
#include "settings/touch/kinetic_scroll.h"

#include <cmath>

#include "library/log_file.h"
#include "platform/input/virtual_keys.h"
#include "platform/time/clock.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/special_pages.h"
#include "settings/lists/text_list.h"
#include "settings/paint/frame_composition.h"
#include "settings/paint/frame_state.h"
#include "settings/skin/settings_skin.h"
#include "settings/store/config_values.h"
#include "settings/touch/held_stepper.h"
#include "settings/touch/hit_tests.h"
#include "settings/touch/time_wheels.h"
#include "settings/touch/touch_state.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"

namespace {

// A finger slower than this over its last two moves, or resting longer before it lifts,
// leaves no fling.
constexpr double kFlingSpeed = 60.0;
constexpr DWORD kRestBeforeLiftMs = 150;
// Per 60 ms tick the fling moves FlingY x 150 / FlingT and keeps nine tenths of FlingY.
constexpr double kFlingStepFactor = 150.0;
constexpr double kFlingDecay = 0.9;
constexpr int32_t kKeyFlingT = 120;
constexpr int32_t kTapRadius = 15;
// A wheel's fling step this small lets both wheels snap.
constexpr int32_t kWheelSnapStep = 2;

bool IsMinuteSide(int32_t x) { return x > SettingsState.ScreenWidth / 2; }

// While one wheel turns, the other comes to rest.
void SnapTheOtherWheel() {
  if (IsMinuteSide(TouchState.PressX)) SnapHourWheel();
  else SnapMinuteWheel();
}

void SnapBothWheels() {
  SnapHourWheel();
  SnapMinuteWheel();
}

// The fling's time base at least 1 ms: an overshoot of a whole screen or more would give 0 or
// less, and a step divided by it.
int32_t AtLeastOne(double t) { return t < 1.0 ? 1 : static_cast<int32_t>(t); }

}  // namespace

void StartDrag(int32_t y) {
  FrameState.Dragging = 1;
  TouchState.LastY = y;
  FrameState.FlingY = 0;
  TouchState.FlingT = 0;
  TouchState.LastMoveTime = GetTickCount();
}

void MoveWithinBounds(int32_t& offset, int32_t low, int32_t delta) {
  TouchStateValues& t = TouchState;
  FrameStateValues& f = FrameState;
  const int32_t before = offset;
  offset -= delta;
  if (t.Overscrolled && !f.Dragging) {
    // It arrives at the end it was beyond. A fling that still leads away from the content
    // (an arrow key's step beyond the top) is no arrival: it turns back below.
    const bool atTop = f.FlingY > 0 && before > 0 && offset < 0;
    const bool atBottom = f.FlingY < 0 && before < low && offset > low;
    if (atTop || atBottom) {
      offset = atTop ? 0 : low;
      f.FlingY = 0;
      t.FlingT = 0;
      t.Overscrolled = 0;
      return;
    }
    if ((f.FlingY > 0 && before > 0) || (f.FlingY < 0 && before < low)) return;  // still flying back
  }
  if (offset < low || offset > 0) {
    t.Overscrolled = 1;
    if (!f.Dragging) f.FlingY = -f.FlingY;
  } else {
    t.Overscrolled = 0;
  }
}

void ScrollBy(int32_t delta) {
  if (SettingsLayout.ScrollMin == 0) return;
  MoveWithinBounds(SettingsState.ScrollOffset, SettingsLayout.ScrollMin, delta);
}

void OnTouchMove(int32_t x, int32_t y) {
  if (!FrameState.Dragging) return;
  TouchStateValues& t = TouchState;
  const DWORD now = GetTickCount();
  t.LastMoveInterval = now - t.LastMoveTime;
  const double dy = static_cast<double>(t.LastY - y);
  t.PrevSpeed = t.Speed;
  t.Speed = t.LastMoveInterval != 0 ? std::fabs(dy * 1000.0 / t.LastMoveInterval) : 0.0;
  FrameState.FlingY += dy;
  t.FlingT += static_cast<int32_t>(t.LastMoveInterval);
  t.LastMoveTime = now;
  const BYTE state = SettingsState.UiState;
  if (state == State_Timer) {
    if (y > SpecialPages.WheelTop && y < SpecialPages.WheelBottom) ScrollWheelBy(x, t.LastY - y);
  } else {
    ScrollBy(t.LastY - y);
  }
  if (state == State_Language || state == State_Exception) SettingsTextList.Move(x, y, SettingsState.ScrollOffset);
  else if (!IsTap(x, y, kTapRadius)) FrameState.HighlightRow = kNoRow;
  RedrawAll();
  t.LastY = y;
}

void DecideFling() {
  TouchStateValues& t = TouchState;
  FrameStateValues& f = FrameState;
  const int32_t offset = SettingsState.ScrollOffset;
  const int32_t low = SettingsLayout.ScrollMin;
  const double height = SettingsState.ScreenHeight;
  if (t.Overscrolled) {
    if (offset > 0) {
      f.FlingY = offset;
      t.FlingT = AtLeastOne(height - f.FlingY);
    } else if (offset < low) {
      f.FlingY = offset - low;
      t.FlingT = AtLeastOne(height + f.FlingY);
    } else {
      t.Overscrolled = 0;
    }
    return;
  }
  if ((t.Speed < kFlingSpeed && t.PrevSpeed < kFlingSpeed) || t.LastMoveInterval > kRestBeforeLiftMs) {
    if (ConfigValues.DebugOn) LogPrintf(u"reset Y=%f, T=%d", f.FlingY, t.FlingT);
    f.FlingY = 0;
    t.FlingT = 0;
  }
}

void TouchTick() {
  TouchStateValues& t = TouchState;
  FrameStateValues& f = FrameState;
  t.StepperRepeated = RepeatHeldStepper() ? 1 : 0;
  const bool timer = SettingsState.UiState == State_Timer;
  if (!f.Dragging && f.FlingY != 0.0 && t.FlingT != 0) {
    const int32_t step = static_cast<int32_t>(f.FlingY * kFlingStepFactor / t.FlingT);
    if (step == 0) {
      f.FlingY = 0;
      t.FlingT = 0;
      t.Overscrolled = 0;
      return;
    }
    if (timer) {
      if (step > kWheelSnapStep || step < -kWheelSnapStep) {
        ScrollWheelBy(t.PressX, step);
        SnapTheOtherWheel();
      } else {
        SnapBothWheels();
      }
    } else {
      ScrollBy(step);
    }
    f.FlingY *= kFlingDecay;
    return;
  }
  if (!timer) return;
  if (f.Dragging) SnapTheOtherWheel();
  else SnapBothWheels();
}

bool OnScrollKeyDown(WPARAM key) {
  if (key != VK_UP && key != VK_DOWN) return false;
  const BYTE state = SettingsState.UiState;
  if ((state != State_Menu && state != State_Page) || SettingsState.Leaving) return false;
  TouchState.KeyScroll = 1;
  FrameState.Dragging = 1;
  const int32_t half = SettingsSkin.RowHeight / 2;
  const int32_t delta = key == VK_UP ? -half : half;
  ScrollBy(delta);
  FrameState.FlingY = delta;
  return true;
}

void OnScrollKeyUp() {
  if (!TouchState.KeyScroll || SettingsState.UiState == State_Password) return;
  FrameState.Dragging = 0;
  TouchState.KeyScroll = 0;
  TouchState.FlingT = kKeyFlingT;
}
