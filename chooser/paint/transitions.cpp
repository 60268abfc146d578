/*
 * Runs screen changes as loops that compose a frame, present it and sleep, and that return only
 * when the movement is over. SlideInChooser captures the screen into PreviousScreen before it
 * draws, and SlideOutChooser later draws that same picture, so the opening has to come first.
 * SlideScreens and BounceAtListEnd stop the frame timer while they run and start it again at the
 * end. Drawing lies between BeginFrame and Present; in the hide, the bounce and SlideScreens a
 * refused frame is skipped while the movement goes on.
 */
#include "chooser/paint/transitions.h"

#include <algorithm>

#include "chooser/chrome/bottom_bar.h"
#include "chooser/chrome/status_bar.h"
#include "chooser/paint/list_screens.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/chooser_timers.h"
#include "library/blit.h"
#include "library/display.h"
#include "library/surface_transforms.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

SelectionBox ChooserSelection;
Surface PreviousScreen = {};

namespace {

// Tied to the fifths and the fade in the loops below: a seventh opening frame would give an
// opacity of 30 - 36 = -6, which the cast turns into 250.
constexpr int kOpeningFrames = 5;
constexpr DWORD kOpeningFrameMs = 50;
// Twice the four steps to the turning point in BounceAtListEnd, so that the offset ends at 0.
constexpr int kBounceFrames = 8;
constexpr uint8_t kSelectionOpacity = 15;

Display* D() { return &ChooserState.ChooserDisplay; }

void Present() {
  EndFrame(D());
  PresentFrame(D());
}

// What the screen shows now, turned from the display's layout to the logical one on a
// landscape screen.
void CaptureLogicalScreen(Surface* surface) {
  const uint8_t code = D()->rotation;
  if (code != 1 && code != 4) {
    CaptureScreen(surface, D());
    return;
  }
  // With a quarter turn width and height are swapped, so the capture goes to a temporary first,
  // which is freed once the turned copy is made.
  Surface physical{};
  CaptureScreen(&physical, D());
  RotateSurfaceCopy(surface, &physical, code);
  DestroySurface(&physical);
}

// Sleeps what is left of `ms` since `start`.
void HoldUntil(DWORD start, DWORD ms) {
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
  // 32. A frame that overran must not sleep, as ms - spent would wrap to a huge wait.
  const DWORD spent = GetTickCount() - start;
  if (spent < ms) Sleep(ms - spent);
}

}  // namespace

void SlideScreens(const Surface* left, const Surface* right, int32_t leftX, int32_t leftY, int32_t rightX,
                  int32_t rightY, int direction, bool moveSelection, uint32_t frameDelay, bool fast) {
  const int32_t w = ChooserState.ScreenWidth, h = ChooserState.ScreenHeight;
  KillTimer(ChooserState.MainWindow, kFrameTimer);
  const int frames = fast ? 4 : 8;
  const int32_t step = w / frames;
  const int32_t gap = S(2);
  const bool leftEnters = direction == kSlideRight;
  const int32_t leftCentre = (w - left->width) >> 1, rightCentre = (w - right->width) >> 1;
  if (leftX == 0) leftX = leftEnters ? leftCentre - (w + gap) : leftCentre;
  if (rightX == 0) rightX = leftEnters ? rightCentre : rightCentre + (w + gap);
  if (leftY == 0) leftY = (h - left->height) >> 1;
  if (rightY == 0) rightY = (h - right->height) >> 1;
  const Surface* entering = leftEnters ? left : right;
  const Surface* leaving = leftEnters ? right : left;
  // References to the by-value parameters, so the loop moves both screens by role, whichever side
  // enters. The y values are copied, so the defaults above have to be settled first.
  int32_t& enterX = leftEnters ? leftX : rightX;
  int32_t& leaveX = leftEnters ? rightX : leftX;
  const int32_t enterY = leftEnters ? leftY : rightY, leaveY = leftEnters ? rightY : leftY;
  const int32_t final = leftEnters ? leftCentre : rightCentre;
  for (int i = 0; i < frames; ++i) {
    Sleep(frameDelay);
    if (direction == kSlideLeft) {
      enterX = std::max(enterX - step, final);
      leaveX -= step;
    } else {
      enterX = std::min(enterX + step, final);
      leaveX += step;
    }
    // The whole-number step and the gap leave the entering screen short: at width 480 and a gap of
    // 4, eight steps of 60 cover 480 of 484. The last frame puts it exactly on its place.
    if (i == frames - 1) enterX = final;
    if (BeginFrame(D())) {
      FillBackBuffer(D(), 0);
      // Drawn before the entering screen, which therefore covers any overlap, and left out once
      // that screen has arrived.
      if (enterX != final) BlitSurface(leaving, D(), leaveX, leaveY, SRCCOPY, kOpaque);
      BlitSurface(entering, D(), enterX, enterY, SRCCOPY, kOpaque);
      if (moveSelection && direction == kSlideLeft) {
        // The shared box itself is shifted, so after the slide it no longer holds the place of the
        // tap.
        ChooserSelection.left -= step;
        ChooserSelection.right -= step;
        SelectDrawObject(D(), &ChooserSkin.blueBrush.header);
        FillRectangle(D(), ChooserSelection.left, ChooserSelection.top, ChooserSelection.right,
                      ChooserSelection.bottom, kSelectionOpacity);
      }
      DrawChrome();
      Present();
    }
    // A start position given nearer to the centre arrives in fewer frames and ends the loop early.
    if (enterX == final) break;
  }
  SetTimer(ChooserState.MainWindow, kFrameTimer, kFrameMs, nullptr);
}

void SlideInChooser() {
  CaptureLogicalScreen(&PreviousScreen);
  ChooserState.IndicatorOpacity = 0;
  ChooserState.PenDown = 0;
  const int32_t w = ChooserState.ScreenWidth;
  const int32_t step = w / 5;
  if (!BeginFrame(D())) return;
  for (int k = 1; k <= kOpeningFrames; ++k) {
    const DWORD start = GetTickCount();
    ChooserState.Scroll.position = 0;
    ComposeListContent();
    BlitSurface(&PreviousScreen, D(), -k * step, 0, BLEND_ALL, static_cast<uint8_t>(30 - 6 * (k - 1)));
    DrawChrome();
    Present();
    if (k < kOpeningFrames) {
      HoldUntil(start, kOpeningFrameMs);
      // Opens the frame for the next pass; the last pass opens none, so each opened frame is
      // closed by one Present.
      BeginFrame(D());
    }
  }
}

void SlideOutChooser() {
  const int32_t w = ChooserState.ScreenWidth;
  const DWORD start = GetTickCount();
  for (int frame = 0; frame < kOpeningFrames; ++frame) {
    if (BeginFrame(D())) {
      ChooserState.Scroll.position = 0;
      ComposeListContent();
      DrawChooserBottomBar();
      // At width 480 x runs -384, -288, -192, -96, 0. The picture covers the list and the bottom
      // bar drawn before it, while the status bar drawn after it stays on top.
      BlitSurface(&PreviousScreen, D(), (frame + 1) * (w / 5) - w, 0, SRCCOPY, kOpaque);
      DrawStatusBar();
      Present();
    }
    // Measured from the start of the whole slide, so a slow frame is made up by shorter waits
    // after it.
    if (frame < kOpeningFrames - 1) HoldUntil(start, static_cast<DWORD>(frame + 1) * kOpeningFrameMs);
  }
}

void BounceAtListEnd(int slot, int direction) {
  if (slot < 0 || slot > 2) return;
  const int32_t w = ChooserState.ScreenWidth, h = ChooserState.ScreenHeight;
  KillTimer(ChooserState.MainWindow, kFrameTimer);
  int32_t step = direction == kSlideRight ? w / 10 : -(w / 10);
  const int32_t turn = 4 * step;
  int32_t offset = 0;
  const Surface& picture = ChooserSkin.viewer[slot];
  for (int frame = 0; frame < kBounceFrames; ++frame) {
    Sleep(kSlideFrameMs);
    offset += step;
    if (BeginFrame(D())) {
      FillBackBuffer(D(), 0);
      BlitSurface(&picture, D(), ((w - picture.width) >> 1) + offset, (h - picture.height) >> 1, SRCCOPY, kOpaque);
      DrawChrome();
      Present();
    }
    // The offset is a whole multiple of the step, so it meets the turn exactly: at width 480 it
    // runs 48, 96, 144, 192, 144, 96, 48, 0.
    if (offset == turn) step = -step;
  }
  SetTimer(ChooserState.MainWindow, kFrameTimer, kFrameMs, nullptr);
}
