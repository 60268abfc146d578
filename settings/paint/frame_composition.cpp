// Composing and presenting the settings program's frames.
#include "settings/paint/frame_composition.h"

#include "library/blit.h"
#include "library/display.h"
#include "platform/kernel/waits.h"
#include "platform/time/clock.h"
#include "settings/layout/page_surfaces.h"
#include "settings/paint/bottom_bar.h"
#include "settings/paint/frame_state.h"
#include "settings/paint/main_list.h"
#include "settings/paint/page_drawing.h"
#include "settings/paint/state_screens.h"
#include "settings/status/status_bar.h"
#include "settings/theme/theme_panel.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"

namespace {

// Puts whole frames together from the screens, the status bar, the bottom bar and the ticker, and
// presents them. RedrawAll draws a resting frame and DrawSlideInFrame one step of the slide-in;
// both go through DrawState, which picks the screen by UiState. Later parts paint over earlier
// ones, so the order of the calls matters.
constexpr DWORD kSlideFrameMs = 50;
constexpr uint32_t kDialogDarkness = 16;

Display* D() { return &SettingsState.SettingsDisplay; }

}  // namespace

// The offset reaches only the list, item and password screens, and the opacity only the first two;
// the others draw in place.
void DrawState(int32_t x, uint8_t opacity) {
  switch (SettingsState.UiState) {
    case State_Menu:
      DrawMainList(x, opacity);
      DrawScrollIndicator(x);
      break;
    case State_Page:
      DrawPageItems(x, opacity);
      DrawScrollIndicator(x);
      break;
    case State_Password: DrawPasswordPage(x); break;
    case State_Timer: DrawTimerPage(); break;
    case State_Theme: DrawThemePage(); break;
    case State_Language: DrawLanguagePage(); break;
    case State_Exception: DrawExceptionsPage(); break;
    default: break;
  }
}

void RedrawAll() {
  BeginFrame(D());
  DrawState(0, kOpaque);
  DrawStatusBar();
  // Darkening comes after the screen and the status bar but before the bottom bar, so the dialog
  // itself stays bright.
  if (FrameState.DialogMode != Dialog_None || ThemePanel.ThemeJob != ThemeJob_None) DarkenBackBuffer(D(), kDialogDarkness);
  if (SettingsState.UiState != State_Password) DrawBottomBar(0, kOpaque);
  DrawThemeProgress();
  DrawAboutTicker();
  EndFrame(D());
  PresentFrame(D());
}

void DrawSlideInFrame(int32_t move, uint8_t opacity) {
  const DWORD begin = GetTickCount();
  // The moves add up in ScrollOffset and are not undone here, so the caller's steps must sum to
  // the wanted rest position.
  SettingsState.ScrollOffset += move;
  // No page is built at start-up: this draws nothing then, and the frame keeps what the back
  // buffer held above the rising list.
  const Surface& page = PageSurfaces.PageBackground;
  BlitSurface(&page, D(), 0, 0, SourceRect{0, 0, page.width, SettingsState.ScreenHeight / 2}, SRCCOPY, kOpaque);
  DrawState(0, opacity);
  DrawBottomBar(0, opacity);
  DrawAboutTicker();
  DrawStatusBar();
  PresentFrame(D());
  // A frame that took 20 ms sleeps 30 more; one that took 70 does not sleep, and the test keeps
  // the unsigned subtraction from wrapping.
  const DWORD spent = GetTickCount() - begin;
  if (spent < kSlideFrameMs) Sleep(kSlideFrameMs - spent);
}
