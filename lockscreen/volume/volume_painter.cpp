// The volume controls' frame: their background, the top bar, the bars and the buttons.
#include "lockscreen/volume/volume_painter.h"

#include "library/blit.h"
#include "library/sound_profile.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/top_bar_layers.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/topbar/top_bar_status.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/volume/in_call_phone.h"
#include "lockscreen/volume/volume_levels.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"

namespace {

// Paints a frame of either volume control from the levels read at that moment. Both painters lay
// down the background first, draw bars with DrawVolumeBar and place labels at the y it returns;
// the ring control adds the two profile buttons. The sizes come from the pictures
// StartVolumeControl loaded, so it has to run first.
constexpr int32_t kSegments = 15;
constexpr uint8_t kBarOpacity = 29, kButtonOpacity = 30, kPressedOpacity = 20, kOpaque = 32;
constexpr int kLabelVibrate = 0, kLabelSilent = 1, kLabelSystem = 2, kLabelRingtone = 3, kLabelVolume = 4;
// Row numbers in the bar picture, from the top. The cap is two rows high, 1 and 2, and row 2 also
// serves alone as its lower half.
constexpr int32_t kEmptyRow = 0, kCapRow = 1, kLowerCapRow = 2, kFilledRow = 3;

Display* Screen() { return &LockState.LockDisplay; }

// `count` rows of the bar picture's row `row` (of `rows` rows' height) from y down.
int32_t Rows(int32_t x, int32_t y, int32_t row, int32_t rows, int32_t count) {
  const int32_t h = Panels.VolumeSegmentHeight;
  const Surface& bar = Panels.VolumeBarPicture;
  for (int32_t i = 0; i < count; ++i, y += rows * h)
    BlitSurface(&bar, Screen(), x, y, SourceRect{0, row * h, bar.width, rows * h}, BLEND_ALL, kBarOpacity);
  // This is the y below the last row drawn, where the next run begins; with a count of 0 it is the
  // y passed in.
  return y;
}

// A label centred under a bar.
void LabelUnder(int label, int32_t barX, int32_t y) {
  const Surface& text = Panels.VolumeLabels[label];
  BlitSurface(&text, Screen(), barX + (Panels.VolumeBarPicture.width - text.width) / 2, y, BLEND_KEYED, kBarOpacity);
}

void Background() {
  CopyToBackBuffer(&Wallpapers.Picture, Screen(), kOpaque);
  // The captured screen is the whole background here, so no curtain, status row or clock is drawn
  // over it.
  if (LockSettings.TransparentVC) return;
  DrawTopCurtain(kOpaque);
  PaintTopBarStatus();
  const Surface& clock = Panels.SmallClockSurface;
  BlitSurface(&clock, Screen(), ScreenLayout.centreX - clock.width / 2, 1, BLEND_KEYED, kOpaque);
}

// A profile button: the lit cell when its profile is on, its label centred on the screen and
// on the button, and while pressed the unlit cell again over it, faint.
void Button(int32_t y, bool lit, bool pressed, int label) {
  const Surface& cells = Panels.VolumeButtonPicture;
  const int32_t c = Panels.VolumeHalfButtonWidth, x = ScreenLayout.volumeButtonX;
  // The left half of the picture is the unlit cell and the right half the lit one.
  BlitSurface(&cells, Screen(), x, y, SourceRect{lit ? c : 0, 0, c, cells.height}, BLEND_ALL, kButtonOpacity);
  const Surface& text = Panels.VolumeLabels[label];
  BlitSurface(&text, Screen(), (ScreenLayout.screenWidth - text.width) / 2, y + (cells.height - text.height) / 2,
              BLEND_KEYED, kOpaque);
  // Drawn last, so it dulls the label as well as the lit cell.
  if (pressed) BlitSurface(&cells, Screen(), x, y, SourceRect{0, 0, c, cells.height}, BLEND_ALL, kPressedOpacity);
}

}  // namespace

int32_t DrawVolumeBar(int32_t x, int32_t s) {
  int32_t y = ScreenLayout.volumeBarTop;
  if (s <= 0) return Rows(x, y, kEmptyRow, 1, kSegments);
  if (s >= kSegments) return Rows(x, y, kFilledRow, 1, kSegments);
  // At 14 only one row is free above the filled ones, so the cap's lower half stands alone.
  if (s == 14) {
    y = Rows(x, y, kLowerCapRow, 1, 1);
  } else {
    // The cap takes the place of two empty rows: s = 6 gives 7 empty, 2 cap and 6 filled rows, 15
    // together, and s = 13 leaves no empty row.
    y = Rows(x, y, kEmptyRow, 1, 13 - s);
    y = Rows(x, y, kCapRow, 2, 1);
  }
  return Rows(x, y, kFilledRow, 1, s);
}

void PaintInCallVolume() {
  Background();
  const int32_t x = ScreenLayout.inCallBarX;
  // The division rounds down: 0xFFFF gives 15 segments, 13107 gives 3, and a level below 4369
  // shows an empty bar.
  LabelUnder(kLabelVolume, x, DrawVolumeBar(x, static_cast<int32_t>(GetInCallVolume() / kVolumeSegment)));
}

void PaintRingVolume() {
  Background();
  const ScreenLayoutValues& l = ScreenLayout;
  // Both bars are 15 segments high from the same top, so this y serves both labels.
  const int32_t below = DrawVolumeBar(l.volumeLeftBarX, static_cast<int32_t>(GetSystemVolume() / kVolumeSegment));
  // Five ring steps spread over 15 segments make 3 segments a step.
  DrawVolumeBar(l.volumeRightBarX, static_cast<int32_t>(GetRingVolume() * 3));
  LabelUnder(kLabelSystem, l.volumeLeftBarX, below);
  LabelUnder(kLabelRingtone, l.volumeRightBarX, below);
  // The lit button follows the kept icon, so it changes when that icon is updated, not at the
  // press itself.
  const BYTE profile = Kept.StatusIcons[kIconSoundProfile];
  Button(l.volumeButtonRowY, profile == kVibrateIcon, Touch.VibrateButtonHeld, kLabelVibrate);
  Button(l.volumeLowerButtonRowY, profile == kSilentIcon, Touch.SilentButtonHeld, kLabelSilent);
}
