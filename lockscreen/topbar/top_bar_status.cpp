// The top bar's status row. All sizes are units (ScalePixels).
#include "lockscreen/topbar/top_bar_status.h"

#include <algorithm>

#include "library/blit.h"
#include "library/display.h"
#include "library/phone_status.h"
#include "library/scale_pixels.h"
#include "lockscreen/paint/opacities.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/topbar/battery_state.h"
#include "lockscreen/topbar/operator_line.h"
#include "lockscreen/topbar/top_bar_state.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"

namespace {

// Draws the top bar's row into the back buffer from values kept elsewhere: Kept for signal,
// battery and icons, TopBar for the rendered operator, the brush and the pulses. PaintTopBarStatus
// starts at the left, placing the data icon by the width of the operator surface, and then draws
// the battery and the right-hand icons. StepBlinkCounters moves the two pulses between frames, and
// painting caps them at opaque.
constexpr int kSignalBarCount = 5;
constexpr uint8_t kSignalOpacity = 29;
constexpr uint8_t kBarShadowOpacity = 12;
constexpr uint8_t kStatusIconOpacity = 29;
constexpr BYTE kPercentShown = 100;  // a larger percent is not shown
// The pulse counters run from 3 up past the opaque 32 to 45 and start again; a counter not
// blinking rests at 29.
constexpr BYTE kPulseLow = 3;
// Counting on to 45 holds full opacity for 14 of a cycle's 43 ticks, since Limited turns 32 to 45
// into 32.
constexpr BYTE kPulseHigh = 45;
constexpr BYTE kPulseRest = 29;

int32_t S(int32_t n) { return ScalePixels(n); }
Display* Screen() { return &LockState.LockDisplay; }
uint8_t Limited(BYTE counter) { return std::min<uint8_t>(counter, kOpaque); }

void BlitIcon(int icon, int32_t x, int32_t y, uint8_t opacity) {
  // Icon 0 means an empty slot, and the upper bound keeps the index inside kStatusIconCells.
  if (icon <= 0 || icon >= kStatusIconCellCount) return;
  BlitSurface(&SkinImages.system, Screen(), x, y, SourceRect{S(kStatusIconCells[icon].x), 0, S(kStatusIconCells[icon].width), 0},
              BLEND_KEYED, opacity);
}

// The data technology's cell of conicon.png, or the connections icon.
void PaintDataIcon(int32_t x, bool withTechnology) {
  const uint8_t o = Limited(TopBar.syncPulse);
  const BYTE level = Kept.DataConnectionLevel;
  if (withTechnology && level != 0) {
    const int32_t cell = SkinImages.conIconCellWidth;
    // Levels count from 1 and cells from 0, so level 3 takes the cell that starts at twice the
    // cell width.
    BlitSurface(&SkinImages.conicon, Screen(), x, S(1), SourceRect{(level - 1) * cell, 0, cell, 0}, BLEND_KEYED, o);
  } else if (Kept.StatusIcons[kIconConnections] != 0) {
    BlitIcon(kConnectionsIcon, x, 0, o);
  }
}

void PaintSignalBars() {
  Display* screen = Screen();
  SelectDrawObject(screen, &SkinBrushes.signal.header);
  for (int k = 0; k < kSignalBarCount; ++k) {
    const int32_t x = S(1) + k * S(4);
    // A lit bar is two units taller than the one before it, from 10..12 for the first to 2..12 for
    // the fifth. An unlit one is a one-unit stub at 11..12.
    const int32_t top = k < Kept.SignalBars ? S(10) - S(2) * k : S(11);
    FillRectangle(screen, x, top, x + S(3), S(12), kSignalOpacity);
  }
  if (!LockSettings.TextEffectShadow) return;
  for (int k = 0; k < kSignalBarCount; ++k) {
    const int32_t x = S(1) + k * S(4);
    DrawHorizontalLine(screen, x, S(12), x + S(3), S(12), 0, kBarShadowOpacity);
  }
}

void PaintBattery() {
  const BYTE percent = Kept.BatteryPercent;
  if (percent > kPercentShown) return;
  const uint8_t o = Limited(TopBar.batteryPulse);
  const ScreenLayoutValues& l = ScreenLayout;
  if (LockSettings.DigitalBattery) {
    // The text is aligned to the right edge by its own width, so a longer percentage grows to the
    // left.
    BlitSurface(&TopBar.batteryText, Screen(), l.screenWidth - TopBar.batteryText.width, S(2), BLEND_KEYED, o);
    return;
  }
  // The gauge fills the battery outline's inside, two units in from its left edge.
  const int32_t x = l.batteryOutlineX + S(2);
  SelectDrawObject(Screen(), &TopBar.batteryBrush.header);
  // Multiplying before dividing keeps the precision: with one pixel per unit, 50 percent gives 52
  // * 7 / 50 = 7 pixels and 100 percent gives 14.
  FillRectangle(Screen(), x, S(5), x + (percent + 2) * S(7) / 50, S(11), o);
}

void PaintStatusIcons() {
  // x is the right edge of the free space. An icon moves it left by its own width plus one unit,
  // and an empty slot takes no room.
  int32_t x = ScreenLayout.statusIconRight;
  for (int slot = kIconSoundProfile; slot <= kIconHeadset; ++slot) {
    const BYTE icon = Kept.StatusIcons[slot];
    if (icon == 0 || icon >= kStatusIconCellCount) continue;
    x -= S(kStatusIconCells[icon].width + 1);
    BlitIcon(icon, x, 0, kStatusIconOpacity);
  }
}

// A pulse one tick on: up from 3 past 32 to 45, then from 3 again.
BYTE Pulse(BYTE counter) { return counter + 1 > kPulseHigh ? kPulseLow : static_cast<BYTE>(counter + 1); }

}  // namespace

void PaintTopBarStatus() {
  const Surface& name = TopBar.operatorSurface;
  const int32_t afterName = TopBar.operatorX + name.width + S(1);
  BlitSurface(&name, Screen(), TopBar.operatorX, (S(16) - name.height) / 2, BLEND_KEYED, kOpaque);
  if (IsOperatorNameShown()) {
    PaintDataIcon(afterName, true);
    PaintSignalBars();
  } else {
    PaintDataIcon(afterName, false);  // in flight mode only the connections icon
  }
  PaintBattery();
  PaintStatusIcons();
}

void StepBlinkCounters() {
  if (Panels.BatteryPowerState == Power_External) TopBar.batteryPulse = Pulse(TopBar.batteryPulse);
  BYTE& sync = TopBar.syncPulse;
  // When synchronising ends, the counter walks back to 29 by one a tick from wherever it stood, so
  // the icon settles without a jump.
  if (Kept.ActiveSyncFlag == 1)
    sync = Pulse(sync);
  else if (sync < kPulseRest)
    ++sync;
  else if (sync > kPulseRest)
    --sync;
}
