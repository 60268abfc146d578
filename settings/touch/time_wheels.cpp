// The sleep-timer screen's wheels.
#include "settings/touch/time_wheels.h"

#include <algorithm>

#include "settings/layout/special_pages.h"
#include "settings/touch/kinetic_scroll.h"
#include "settings/window/settings_state.h"

namespace {

// Moves the hour and minute wheels and reads the chosen rows from their offsets. An x coordinate
// picks the wheel, the right half being minutes. Offset 0 shows row 0 and each further row lies
// one row height lower, so offsets run from 0 down to LowestOffset.
bool IsMinuteWheel(int32_t x) { return x > SettingsState.ScreenWidth / 2; }
int32_t& OffsetOf(int32_t x) { return IsMinuteWheel(x) ? SpecialPages.MinuteWheelOffset : SpecialPages.HourWheelOffset; }
int32_t RowsOf(int32_t x) { return IsMinuteWheel(x) ? kMinuteRows : kHourRows; }
int32_t LowestOffset(int32_t x) { return -(RowsOf(x) - 1) * SpecialPages.WheelRowHeight; }

// A snap step of the wheel under x: r is the part of the offset past a whole row (with the
// offset's sign), h the digit's height.
void Snap(int32_t x) {
  const int32_t rowHeight = SpecialPages.WheelRowHeight;
  if (rowHeight <= 0) return;
  // With rows of 60, a digit height of 40 and an offset of -150, r is -30, so steps of 3 bring the
  // wheel back to -120. Within 2 of the row the step is 1, and r = 0 ends the snap.
  const int32_t r = OffsetOf(x) % rowHeight;
  const int32_t h = SpecialPages.GlyphSlots[0].height;
  if (r < -h) NudgeWheel(x, h - r <= 2 ? 1 : 3);
  else if (r < 0) NudgeWheel(x, r >= -2 ? -1 : -3);
  else if (r > h) NudgeWheel(x, r - h <= 2 ? -1 : -3);
  else if (r > 0) NudgeWheel(x, r <= 2 ? 1 : 3);
}

int32_t SelectedRow(int32_t offset, int32_t rows) {
  if (SpecialPages.WheelRowHeight <= 0) return 0;
  // Division drops the part row: -150 with rows of 60 gives row 2. The clamp keeps an overscrolled
  // wheel on its first or last row.
  return std::clamp(-offset / SpecialPages.WheelRowHeight, 0, rows - 1);
}

}  // namespace

void ScrollWheelBy(int32_t x, int32_t delta) { MoveWithinBounds(OffsetOf(x), LowestOffset(x), delta); }

void NudgeWheel(int32_t x, int32_t delta) {
  int32_t& offset = OffsetOf(x);
  const int32_t half = SpecialPages.WheelRowHeight / 2;
  offset -= delta;
  // A nudge may leave the wheel up to half a row beyond either end.
  offset = std::max(offset, LowestOffset(x) - half);
  offset = std::min(offset, half);
}

void SnapHourWheel() { Snap(0); }
// The screen's width serves only as an x in the right half.
void SnapMinuteWheel() { Snap(SettingsState.ScreenWidth); }

int32_t SelectedHour() { return SelectedRow(SpecialPages.HourWheelOffset, kHourRows); }
int32_t SelectedMinute() { return SelectedRow(SpecialPages.MinuteWheelOffset, kMinuteRows); }
