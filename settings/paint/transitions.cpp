// The screen transitions.
#include "settings/paint/transitions.h"

#include <cstdint>

#include "library/blit.h"
#include "library/display.h"
#include "library/image_loading.h"
#include "platform/kernel/waits.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/special_pages.h"
#include "settings/paint/bottom_bar.h"
#include "settings/paint/frame_composition.h"
#include "settings/paint/frame_state.h"
#include "settings/paint/main_list.h"
#include "settings/paint/page_drawing.h"
#include "settings/paint/state_screens.h"
#include "settings/status/status_bar.h"
#include "settings/touch/touch_state.h"
#include "settings/window/settings_state.h"
#include "settings/window/settings_timers.h"

namespace {

// Plays the slides between screens and returns only when the last frame has been shown. A Slide
// names a background painter and a moving layer; Run draws both afresh for each frame, then the
// bars, presents the result and waits out the frame's time. The painters read the scroll from
// SettingsState, so AtOffset lends them another value for one call. Page slides must set
// PageOffset before Run, while the menu layer takes its scroll from TouchState. SlidePadPrompt has
// its own loop, because its content changes halfway.
constexpr int kSlideFrames = 5;
constexpr DWORD kSlideFrameMs = 50;

Display* D() { return &SettingsState.SettingsDisplay; }
int32_t W() { return SettingsState.ScreenWidth; }

enum class Way : BYTE { Leaves, ComesBack };  // leaves to the left from 0; comes back from -W
enum class Bar : BYTE { Fixed, WithLayer };

struct Slide {
  void (*background)();
  void (*layer)(int32_t x, uint8_t opacity);
  Way way;
  // Run reads one entry for each frame, so the table needs kSlideFrames of them.
  const uint8_t* opacity;  // one a frame
  Bar bar;
};

// The frame's remaining 50 ms.
void Pace(DWORD begin) {
  const DWORD spent = GetTickCount() - begin;
  // A frame that took 50 ms or longer must not get here, since the unsigned difference would wrap
  // into a huge sleep.
  if (spent < kSlideFrameMs) Sleep(kSlideFrameMs - spent);
}

void Run(const Slide& slide) {
  KillTimer(SettingsState.MainWindow, kTickTimer);
  BeginFrame(D());
  const int32_t step = W() / kSlideFrames;
  for (int k = 0; k < kSlideFrames; ++k) {
    const DWORD begin = GetTickCount();
    // With a width of 480 the step is 96: leaving runs from 0 to -384, coming back from -480 to
    // -96. Neither reaches its end position; the next ordinary frame completes the move.
    const int32_t x = slide.way == Way::Leaves ? -k * step : -W() + k * step;
    const uint8_t opacity = slide.opacity[k];
    slide.background();
    slide.layer(x, opacity);
    // The bar either travels and fades with the layer or stays whole in its place.
    if (slide.bar == Bar::WithLayer) DrawBottomBar(x, opacity);
    else DrawBottomBar(0, kOpaque);
    DrawAboutTicker();
    DrawStatusBar();
    EndFrame(D());
    PresentFrame(D());
    Pace(begin);
  }
  SetTickTimer();
}

// A screen drawn at a scroll offset, the offset given back after it.
template <typename Draw>
void AtOffset(int32_t offset, Draw draw) {
  // The painters see the lent offset through the shared state, so it has to be put back before
  // anything else reads it.
  int32_t& scroll = SettingsState.ScrollOffset;
  const int32_t kept = scroll;
  scroll = offset;
  draw();
  scroll = kept;
}

// The main list and the page offset the layers are drawn at.
int32_t MenuOffset() { return TouchState.SavedMenuScroll; }
// Slide holds plain function pointers, which cannot carry a captured value, so PageLayer gets its
// offset through this variable.
int32_t PageOffset = 0;

void MenuLayer(int32_t x, uint8_t opacity) { AtOffset(MenuOffset(), [&] { DrawMainList(x, opacity); }); }
void PageLayer(int32_t x, uint8_t opacity) { AtOffset(PageOffset, [&] { DrawPageItems(x, opacity); }); }

void NewPage() { AtOffset(0, [] { DrawPageItems(0, kOpaque); }); }
void NewScreen() { AtOffset(0, [] { DrawState(0, kOpaque); }); }
void ThemePage() { DrawThemePage(); }
void LastFrame() { CopyToBackBuffer(&PageSurfaces.ScratchSurface, D(), kOpaque); }
void TimerPage() { DrawTimerPage(); }
void PadPage() { DrawPasswordPage(0); }
void ExceptionsPage() { AtOffset(0, [] { DrawExceptionsPage(); }); }

// The moving layer's opacity, frame by frame.
constexpr uint8_t kMenuLeaves[kSlideFrames] = {30, 24, 18, 12, 6};
constexpr uint8_t kMenuComesBack[kSlideFrames] = {2, 8, 14, 20, 26};
constexpr uint8_t kPageLeaves[kSlideFrames] = {32, 28, 24, 20, 16};
// The first frame is wholly off the screen at -W, so its opacity of 0 costs nothing.
constexpr uint8_t kPageComesBack[kSlideFrames] = {0, 6, 12, 18, 24};

// Leaving or entering the main list: no drag goes on and the thumb starts dark.
void StillList() {
  FrameState.Dragging = 0;
  FrameState.ThumbOpacity = 0;
}

}  // namespace

void SlideMenuToPage() {
  StillList();
  // NewPage draws whatever page is current, so the caller must have switched to the new page
  // already.
  Run({NewPage, MenuLayer, Way::Leaves, kMenuLeaves, Bar::Fixed});
  // Until now only the painters were lent 0; the new page's own scroll starts here.
  SettingsState.ScrollOffset = 0;
}

void SlideMenuToLanguageList() {
  StillList();
  Run({NewScreen, MenuLayer, Way::Leaves, kMenuLeaves, Bar::Fixed});
  SettingsState.ScrollOffset = 0;
}

void SlideMenuToTheme() {
  StillList();
  SettingsState.ScrollOffset = TouchState.SavedMenuScroll;
  Run({ThemePage, MenuLayer, Way::Leaves, kMenuLeaves, Bar::Fixed});
}

void SlideToMenu() {
  StillList();
  // The last frame shown, once, as the unmoved background.
  LoadSurface(&PageSurfaces.ScratchSurface, D(), nullptr, 0, 0, 0, 0);
  SettingsState.ScrollOffset = TouchState.SavedMenuScroll;
  Run({LastFrame, MenuLayer, Way::ComesBack, kMenuComesBack, Bar::Fixed});
}

void SlidePageToTimer() {
  // Keeps the page at the scroll the user left it at while it slides away.
  PageOffset = SettingsState.ScrollOffset;
  Run({TimerPage, PageLayer, Way::Leaves, kPageLeaves, Bar::Fixed});
}

void SlideTimerToPage() {
  // The page's own scroll must be back in ScrollOffset by now, or the page would slide in at the
  // wrong place.
  PageOffset = SettingsState.ScrollOffset;
  Run({TimerPage, PageLayer, Way::ComesBack, kPageComesBack, Bar::Fixed});
}

void SlidePageToPad() {
  PageOffset = SettingsState.ScrollOffset;
  // The bottom bar leaves together with the page here, unlike in the slides to the timer and the
  // exceptions.
  Run({PadPage, PageLayer, Way::Leaves, kPageLeaves, Bar::WithLayer});
}

void SlidePadToPage() {
  PageOffset = SettingsState.ScrollOffset;
  Run({PadPage, PageLayer, Way::ComesBack, kPageComesBack, Bar::WithLayer});
}

void SlidePageToExceptions() {
  PageOffset = SettingsState.ScrollOffset;
  Run({ExceptionsPage, PageLayer, Way::Leaves, kPageLeaves, Bar::Fixed});
}

void SlideExceptionsToPage() {
  PageOffset = SettingsState.ScrollOffset;
  Run({ExceptionsPage, PageLayer, Way::ComesBack, kPageComesBack, Bar::Fixed});
}

void SlidePadPrompt(const WCHAR* prompt) {
  // Has to stay the same formula as PadGap in the pad's painter, as the travel below is measured
  // from it.
  const int32_t gap = (W() - 4 * SpecialPages.BoxSlot.width) / 7;
  const int32_t step = (W() - 2 * gap) / kSlideFrames;
  KillTimer(SettingsState.MainWindow, kTickTimer);
  BeginFrame(D());
  auto frame = [](int32_t offset) {
    const DWORD begin = GetTickCount();
    DrawPasswordPage(offset);
    DrawStatusBar();
    EndFrame(D());
    PresentFrame(D());
    Pace(begin);
  };
  for (int k = 0; k < kSlideFrames; ++k) frame(-k * step);
  // The old digits and prompt are needed through the first pass, so they are replaced only between
  // the two.
  ClearEnteredDigits();
  RenderPadPrompt(prompt);
  // The first box lies two gaps right of the offset, so starting at W - 2 * gap puts it exactly at
  // the right edge. With a width of 480 and a gap of 34 the offsets run 412, 330, 248, 166 and 84.
  for (int k = 0; k < kSlideFrames; ++k) frame(W() - 2 * gap - k * step);
  SetTickTimer();
}
