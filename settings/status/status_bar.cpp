// Drawing the status bar. Every size is in units (ScalePixels).
#include "settings/status/status_bar.h"

#include "library/blit.h"
#include "library/display.h"
#include "library/phone_status.h"
#include "library/scale_pixels.h"
#include "settings/layout/settings_layout.h"
#include "settings/skin/settings_skin.h"
#include "settings/status/status_values.h"
#include "settings/window/settings_state.h"

namespace {

// Paints the bar from back to front: the light fill and the line under it, then icons, operator
// line, clock and battery over them. Everything shown comes from SettingsStatus, the pictures and
// brushes from SettingsSkin and the fixed positions from SettingsLayout, so all three must be
// filled before DrawStatusBar runs.
constexpr uint8_t kIconOpacity = 28;
constexpr int kSignalBarCount = 5;
constexpr BYTE kLowBatteryPercent = 20;
constexpr BYTE kFullPercent = 100;
// The battery fill's place in stsystem.png: its column, and the low row below the normal one.
constexpr int32_t kFillX = 132;
constexpr int32_t kFillRowHeight = 8;

int32_t S(int32_t n) { return ScalePixels(n); }
Display* D() { return &SettingsState.SettingsDisplay; }

void BlitIcon(int icon, int32_t x, int32_t y) {
  // Keeps an index outside kStatusIconCells from reading past the table; such an icon is not
  // drawn.
  if (icon < 0 || icon >= kStatusIconCellCount) return;
  const StatusIconCell& cell = kStatusIconCells[icon];
  BlitSurface(&SettingsSkin.StatusIcons, D(), x, y, SourceRect{S(cell.x), 0, S(cell.width), 0}, BLEND_KEYED,
              kIconOpacity);
}

void DrawSignalBars() {
  SelectDrawObject(D(), &SettingsSkin.HighlightBrush.header);
  for (int i = 0; i < kSignalBarCount; ++i) {
    const int32_t x = S(1) + i * S(4);
    // A lit bar grows by 2 units per step, an unlit one is a stub of 1 unit. With three bars at
    // scale 1 the heights are 2, 4, 6, 1 and 1, all standing on 12.
    const int32_t top = i < SettingsStatus.signalBars ? S(10) - i * S(2) : S(11);
    FillRectangle(D(), x, top, x + S(3), S(12), kIconOpacity);
  }
}

// The operator line, with the data or connections icon after it and, while a name is shown,
// the signal bars before it.
void DrawOperatorLine() {
  const SettingsStatusValues& s = SettingsStatus;
  const Surface& line = s.operatorSurface;
  const int32_t h = SettingsLayout.StatusBarHeight;
  BlitSurface(&line, D(), s.operatorX, (h - line.height) / 2, BLEND_KEYED, kOpaque);
  const int32_t right = s.operatorX + line.width + S(1);
  // The x set by BuildOperatorLine doubles as the sign that no name is shown; both sides must keep
  // using s(1). The bars and the data icon are then left out.
  if (s.operatorX == S(1)) {
    if (s.icons[kIconConnections]) BlitIcon(kConnectionsIcon, right, 0);
    return;
  }
  // A data level takes the place of the connections icon. Levels count from 1 and pictures from 0:
  // level 3 with pictures 20 wide starts at 40.
  if (s.dataLevel != 0) {
    const int32_t w = SettingsSkin.ConnectionIconWidth;
    BlitSurface(&SettingsSkin.ConnectionIcons, D(), right, S(1), SourceRect{(s.dataLevel - 1) * w, 0, w, 0}, SRCCOPY,
                kIconOpacity);
  } else if (s.icons[kIconConnections]) {
    BlitIcon(kConnectionsIcon, right, 0);
  }
  DrawSignalBars();
}

void DrawBattery() {
  const SettingsStatusValues& s = SettingsStatus;
  const BYTE p = s.batteryPercent;
  // Above 100 the charge icon is left out along with the fill.
  if (p > kFullPercent) return;
  const int32_t x = SettingsLayout.StatusRight19;
  // Width of the fill in whole pixels: with s(8) = 8, 100 percent gives 102 * 8 / 50 = 16, 20
  // percent gives 3 and 4 percent gives 0, which the test below then skips.
  const int32_t f = (p + 2) * S(8) / 50;
  if (p > kLowBatteryPercent || f > 0) {
    // At 20 percent and below the fill comes from the second row of the picture.
    const int32_t row = p > kLowBatteryPercent ? 0 : S(kFillRowHeight);
    BlitSurface(&SettingsSkin.StatusIcons, D(), x, S(4), SourceRect{S(kFillX), row, f, S(kFillRowHeight)}, SRCCOPY,
                kOpaque);
  }
  if (s.externalPower) {
    const int32_t w = SettingsSkin.ChargeIconWidth;
    const int32_t picture = p == kFullPercent ? 1 : 0;
    BlitSurface(&SettingsSkin.ChargeIcons, D(), x + S(2), S(4), SourceRect{picture * w, 0, w, 0}, SRCCOPY, kOpaque);
  }
}

// From the battery leftwards: the sound profile first, the headset furthest left.
void DrawRightIcons() {
  int32_t x = SettingsLayout.StatusRight21 + S(1);
  for (int slot = kIconSoundProfile; slot <= kIconHeadset; ++slot) {
    const BYTE icon = SettingsStatus.icons[slot];
    // An empty slot takes no room, so the icons after it move up towards the battery.
    if (icon == 0 || icon >= kStatusIconCellCount) continue;
    // Moved before drawing, by the icon's width and a gap of 1. At scale 1, from a StatusRight21
    // of 200, icons 10 and 8 wide land at 190 and 181.
    x -= S(kStatusIconCells[icon].width + 1);
    BlitIcon(icon, x, 0);
  }
}

}  // namespace

void DrawStatusBar() {
  const int32_t w = SettingsState.ScreenWidth;
  const int32_t h = SettingsLayout.StatusBarHeight;
  SelectDrawObject(D(), &SettingsSkin.VeilBrush.header);
  FillRectangle(D(), 0, 0, w, h, kOpaque);
  DrawHorizontalLine(D(), 0, h, w, h, SettingsSkin.StatusLineColour, kOpaque);
  BlitIcon(0, SettingsLayout.StatusRight21, 0);
  DrawOperatorLine();
  const Surface& clock = SettingsStatus.clockSurface;
  BlitSurface(&clock, D(), w / 2 - clock.width / 2, (h - clock.height) / 2, BLEND_KEYED, kOpaque);
  DrawBattery();
  DrawRightIcons();
}
