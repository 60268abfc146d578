// The PIN pad's frame and its painter.
#include "lockscreen/pad/pad_frames.h"

#include <algorithm>

#include "library/blit.h"
#include "library/display.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/pad/dialer_painter.h"
#include "lockscreen/pad/pad_values.h"
#include "lockscreen/paint/about_line.h"
#include "lockscreen/paint/lock_background.h"
#include "lockscreen/paint/opacities.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/top_bar_layers.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/transition_frames.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/topbar/top_bar_status.h"
#include "lockscreen/window/lock_state.h"

namespace {

// Draws the PIN pad or the dialer into the lock display and moves their fades on. DrawPadSliding
// is the shared painter: it picks the screen by LockState.ScreenState, lays the background first
// and the top bar last. PresentPadFrame wraps it into one timed animation frame and steps the
// fades after drawing. The pad's painters read PinPad, Touch and the clock's cells, so the pad's
// pictures and labels have to be in place before their opacity rises.
constexpr uint8_t kPadStripOpacity = 18;  // the background strip, at most
constexpr uint8_t kPadKeyOpacity = 20;    // the key pictures, at most
constexpr uint8_t kPressedKeyOpacity = 16;
constexpr uint8_t kWrongTintMax = 16;
constexpr uint8_t kPadTopCurtain = 12;

Display* Screen() { return &LockState.LockDisplay; }

void Keyed(const Surface& s, int32_t x, int32_t y, uint8_t o) { BlitSurface(&s, Screen(), x, y, BLEND_KEYED, o); }

}  // namespace

void DrawPadKeys(int32_t x0, uint8_t opacity, uint8_t textOpacity) {
  const Surface& key = Panels.PinKeyPicture;
  // Without the key picture there is no grid (nor a key to hit, PadKeyAt): no labels either.
  if (key.width <= 0 || key.height <= 0) return;
  const int32_t left = x0 + (ScreenLayout.screenWidth - 3 * key.width) / 2;
  for (int row = 0; row < 4; ++row) {
    // Row 0 is the bottom row, in the order of PadKeyTable: index 9 is row 3, column 0, the
    // top-left key, which holds the digit 1.
    const int32_t y = ScreenLayout.PadBottomRowY - row * key.height;
    for (int col = 0; col < 3; ++col) {
      const int index = col + 3 * row;
      const int32_t x = left + col * key.width;
      BlitSurface(&key, Screen(), x, y, BLEND_ALL, std::min(opacity, kPadKeyOpacity));
      if (textOpacity) {
        // Cells are picked by key value, not by key index, so the bottom-right label changes by
        // itself when its table entry goes from 11 to 13.
        const Surface& label = ClockFace.cells[PinPad.PadKeyTable[index]];
        Keyed(label, x + (key.width - label.width) / 2, y + (key.height - label.height) / 2, textOpacity);
      }
      if (Touch.PadKeyPressed[index]) {
        SelectDrawObject(Screen(), &SkinBrushes.padBlue.header);
        FillRectangle(Screen(), x, y, x + key.width, y + key.height, kPressedKeyOpacity);
      }
    }
  }
}

void DrawPasswordPad(int32_t x0, int32_t slide, uint8_t opacity, uint8_t textOpacity) {
  const int32_t w = ScreenLayout.screenWidth;
  const int32_t top = LayoutConstants.topBarHeight;
  BlitSurfacePart(&PinPad.Background, Screen(), x0, top, w, 0, BLEND_ALL, std::min(opacity, kPadStripOpacity));
  if (PinPad.WrongPinShown) {
    SelectDrawObject(Screen(), &SkinBrushes.padRed.header);
    FillRectangle(Screen(), x0, 0, x0 + w, top + PinPad.Background.height, std::min(PinPad.WrongTint, opacity));
  }
  int32_t y = top + PinPad.PadSpacing;
  const Surface& box = PinPad.PinBox;
  // Seven gaps share what four boxes leave: two at each side and three between. A 480 pixel screen
  // with 60 pixel boxes gives 34, so the boxes start at 68, 162, 256 and 350. ShowWrongPassword
  // computes the same gap for its offsets; change both together.
  const int32_t gap = (w - 4 * box.width) / 7;
  Keyed(PinPad.Prompt, x0 + slide + (w - PinPad.Prompt.width) / 2, y, textOpacity);
  y += PinPad.Prompt.height + PinPad.PadSpacing;
  const Surface& mark = ClockFace.cells[kPadMarkCell];
  for (int slot = 0; slot < kPinSlots; ++slot) {
    const int32_t x = x0 + 2 * gap + slide + slot * (box.width + gap);
    BlitSurface(&box, Screen(), x, y, BLEND_ALL, opacity);
    if (PinPad.EnteredPin[slot])
      Keyed(mark, x + (box.width - mark.width) / 2, y + (box.height - mark.height) / 2, textOpacity);
  }
  DrawPadKeys(x0, opacity, textOpacity);
}

void DrawPadSliding(int32_t offset, uint8_t opacity, uint8_t brightness) {
  DrawLockBackground(brightness);
  if (LockState.ScreenState == Screen_EmergencyDialer)
    DrawEmergencyDialer(0, offset, opacity);
  else
    DrawPasswordPad(0, offset, opacity, std::min(opacity, PinPad.PadFade));
  // From here on the layers cover the pad, so a tall or moving pad cannot paint over the top bar.
  DrawTopCurtain(kPadTopCurtain);
  PaintTopBarStatus();
  DrawTopBarCentre();
  ScrollAboutLine();
}

void StepPadFrame() {
  StepLockBackground();
  StepAboutLine();
  PinPad.PadFade = FadeUp(PinPad.PadFade, 8);
  // Starting at 0, the band reaches 16 after eight steps and stays there until WrongTint is reset.
  if (PinPad.WrongPinShown && PinPad.WrongTint < kWrongTintMax) PinPad.WrongTint = static_cast<BYTE>(PinPad.WrongTint + 2);
  if (LockState.ScreenState == Screen_EmergencyDialer) StepDialerFrame();
}

void PresentPadFrame(int32_t offset, bool last) {
  const DWORD start = BeginTransitionFrame();
  BeginFrame(Screen());
  DrawPadSliding(offset, kOpaque, kOpaque);
  // Stepping after the drawing means a frame shows the values from before its step: with PadFade
  // at 0, the first frame has no texts.
  StepPadFrame();
  EndFrame(Screen());
  PresentFrame(Screen());
  if (!last) WaitRestOfTransitionFrame(start);
}
