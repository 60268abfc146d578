// SettingsWndProc: a private message is first checked against the senders its row names
// (settings_senders.h); the window messages are handled below, the watcher's status
// messages by the status model and the timers in settings_timers.cpp. Every message handled
// returns 0 (WM_ERASEBKGND 1); any other goes to the default procedure.
#include "settings/window/settings_window.h"

#include <cstdint>

#include "library/display.h"
#include "library/display_angle.h"
#include "library/log_file.h"
#include "library/rotate_input.h"
#include "messages/message_numbers.h"
#include "platform/input/input_method.h"
#include "platform/input/virtual_keys.h"
#include "platform/shell/full_screen.h"
#include "settings/layout/about_page.h"
#include "settings/layout/backgrounds.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/special_pages.h"
#include "settings/lists/exceptions_list.h"
#include "settings/pad/password_pad.h"
#include "settings/pages/settings_items.h"
#include "settings/paint/frame_state.h"
#include "settings/status/status_values.h"
#include "settings/status/clock_texts.h"
#include "settings/status/setting_notifications.h"
#include "settings/store/config_values.h"
#include "settings/store/store_state.h"
#include "settings/texts/value_texts.h"
#include "settings/theme/theme_jobs.h"
#include "settings/touch/kinetic_scroll.h"
#include "settings/touch/pen_handlers.h"
#include "settings/window/settings_senders.h"
#include "settings/window/settings_shutdown.h"
#include "settings/window/settings_state.h"
#include "settings/window/settings_timers.h"
#include "settings/window/task_bar.h"
#include "settings/window/ui_state.h"

namespace {

// Routes the main window's messages to the touch, key, timer, status and layout code once the
// accept check has let them through. Size, activation and focus gain have no effect until
// SettingsState.Started is set. Gaining the focus resumes the display and the tick and clock
// timers, and losing it suspends the display and stops both. Pen points and arrow keys are turned
// from the current angle to the drawing angle before a handler sees them.
constexpr DWORD kFullScreenHide = SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON;
constexpr DWORD kFullScreenShow = SHFS_SHOWTASKBAR | SHFS_SHOWSTARTICON;

bool DebugOn() { return ConfigValues.DebugOn != 0; }

// The layout and the backgrounds for the turned screen; false when one cannot be built.
bool RebuildAfterTurn() {
  // Has to come first: the main background takes the list's bottom from the layout.
  ComputeSettingsLayout();
  if (!BuildMainBackground()) return false;
  switch (SettingsState.UiState) {
    case State_Page: {
      const int page = SettingsItems.currentPage;
      return page == kAboutPage ? BuildAboutPage() : BuildPageBackground(page);
    }
    // The password pad is not rebuilt for the turned screen; it is unloaded and the current page
    // is shown in its place. The timer screen below is treated the same way.
    case State_Password:
      UnloadPasswordPage();
      SettingsState.UiState = State_Page;
      return BuildPageBackground(SettingsItems.currentPage);
    case State_Timer:
      UnloadTimerPage();
      SettingsState.UiState = State_Page;
      return BuildPageBackground(SettingsItems.currentPage);
    case State_Theme:
      LoadThemePage();
      return true;
    // The main list needs nothing more, as its background was built above.
    default: return true;
  }
}

// WM_SIZE after start-up: a turned screen takes the new angle; the task bar is given back
// and hidden again a little later.
void OnSettingsSize() {
  if (!SettingsState.Started) return;
  int32_t angle = GetDisplayAngle();
  // Only a changed angle rebuilds anything; a size message with the same angle still resets the
  // scroll offset and the task bar below.
  if (angle != SettingsState.CurrentAngle) {
    SettingsState.CurrentAngle = angle;
    SettingsState.DrawingAngle = angle;
    ApplyOrientationUnlessGdi(&SettingsState.SettingsDisplay, static_cast<uint8_t>(angle));
    // Without its backgrounds the turned screen cannot be drawn, so the program ends.
    if (!RebuildAfterTurn()) {
      ExitSettings();
      return;
    }
  }
  SettingsState.ScrollOffset = 0;
  UnHideTaskBar();
  // Uses the same identifier as the timer set on activation, so a size message soon after one
  // replaces the 100 ms wait with 500 ms.
  SetTimer(SettingsState.MainWindow, kTaskBarTimer, kTaskBarAfterSizeMs, nullptr);
}

void OnSettingsActivate(WPARAM wParam, LPARAM lParam) {
  if (DebugOn())
    LogPrintf(u"WM_ACTIVATE %d 0x%0X S=%d", static_cast<int>(wParam), static_cast<uint32_t>(lParam),
              static_cast<int>(SettingsState.UiState));
  if (!SettingsState.Started) return;
  // The low word is 0 when the window is being deactivated.
  if (LOWORD(wParam) != 0) {
    SHFullScreen(SettingsState.MainWindow, kFullScreenHide);
    SetTimer(SettingsState.MainWindow, kTaskBarTimer, kTaskBarAfterActivateMs, nullptr);
  } else if (!SettingsState.ChooserStarted) {
    // Skipped while ChooserStarted is set, so the task bar stays hidden when the window loses
    // activation to the chooser.
    UnHideTaskBar();
    SHFullScreen(SettingsState.MainWindow, kFullScreenShow);
  }
}

void OnSettingsSetFocus(WPARAM wParam) {
  if (DebugOn()) LogPrintf(u"WM_SETFOCUS %d", static_cast<int>(wParam));
  if (!SettingsState.Started) return;
  // Marks the frame as out of date, so the first tick after SetAllTimer redraws the whole screen.
  SetDirty();
  SettingsState.ChooserStarted = 0;
  ResumeDisplay(&SettingsState.SettingsDisplay);
  ShowWindow(SettingsState.MainWindow, SW_SHOW);
  SetForegroundWindow(SettingsState.MainWindow);
  SetAllTimer();
  UpdateClockTexts();
}

void OnSettingsKillFocus() {
  if (DebugOn()) LogPrintf(u"WM_KILLFOCUS");
  SuspendDisplay(&SettingsState.SettingsDisplay);
  // No tick may draw on the suspended display; the next focus starts both timers again.
  KillAllTimer();
}

void OnSettingsKeyDown(WPARAM key) {
  // The input method has taken the key and reports only this placeholder, so the real key code is
  // fetched from it before anything below compares it.
  if (key == VK_PROCESSKEY) {
    ImmDisableIME(0);
    key = ImmGetVirtualKey(SettingsState.MainWindow);
  }
  RotateArrowKey(&key, SettingsState.CurrentAngle, SettingsState.DrawingAngle);
  // Keys typed on the password pad never reach the log.
  if (DebugOn()) {
    if (SettingsState.UiState == State_Password) LogPrintf(u"WM_KEYDOWN");
    else LogPrintf(u"WM_KEYDOWN %0X", static_cast<uint32_t>(key));
  }
  // Tested before the scroll and pad handling, so these keys end the program on every screen.
  if (key == VK_F4 || key == VK_F3 || key == VK_LWIN) {
    ExitSettings();
    return;
  }
  // A key used for scrolling stops here; the password pad gets only what is left.
  if (OnScrollKeyDown(key)) return;
  if (SettingsState.UiState == State_Password) PadKeyDown(key);
}

void OnSettingsKeyUp(WPARAM key) {
  RotateArrowKey(&key, SettingsState.CurrentAngle, SettingsState.DrawingAngle);
  if (SettingsState.UiState == State_Password) {
    PadKeyUp(key);
    return;
  }
  OnScrollKeyUp();
}

// The pen's point turned into the drawing orientation.
POINT PenPoint(LPARAM lParam) {
  // The cast to 16 signed bits keeps points left of or above the window negative: 0xFFFB becomes
  // -5, not 65531.
  int32_t x = static_cast<int16_t>(LOWORD(lParam));
  int32_t y = static_cast<int16_t>(HIWORD(lParam));
  RotateTouchPoint(&x, &y, SettingsState.CurrentAngle, SettingsState.DrawingAngle, SettingsState.ScreenWidth,
                   SettingsState.ScreenHeight);
  return POINT{x, y};
}

void OnSettingsButtonDown(WPARAM wParam, LPARAM lParam) {
  const POINT p = PenPoint(lParam);
  const int32_t x = p.x, y = p.y;
  if (DebugOn()) {
    // A touch on the password pad is logged without its point.
    if (SettingsState.UiState == State_Password) LogPrintf(u"x=, y=, wParam=%d", static_cast<int>(wParam));
    else LogPrintf(u"x=%d, y=%d, wParam=%d", x, y, static_cast<int>(wParam));
  }
  // Clears the row lit by an earlier touch before CheckPress handles the new one.
  FrameState.HighlightRow = kNoRow;
  CheckPress(x, y);
}

// The watcher's status messages and the registry notifications of the program's own values.
bool OnPrivateMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Status messages are tried first; one that is applied marks the screen dirty, and the next tick
  // draws it.
  if (ApplyStatusMessage(msg, wParam, lParam)) {
    SetDirty();
    return true;
  }
  switch (msg) {
    case WM_LockSoundChanged: RenderLockSoundText(); return true;
    case WM_UnlockSoundChanged: RenderUnlockSoundText(); return true;
    case WM_WallpaperSettingChanged:
      RenderWallpaperText();
      UpdateGifItems();
      return true;
    case WM_WallpaperLSettingChanged:
      RenderWallpaperLText();
      UpdateGifItems();
      return true;
    case WM_UnlockRunExeChanged: RenderUnlockRunText(); return true;
    case WM_ExceptionChosen: AddException(); return true;
    case WM_ThemeChosen: RequestThemeLoad(); return true;
    default:
      return false;
  }
}

}  // namespace

LRESULT SettingsWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A refused message ends here with 0 and does not even reach the default procedure.
  if (!AcceptSettingsMessage(msg, wParam, lParam, platform::CurrentMessageSender())) return 0;
  switch (msg) {
    case WM_CREATE:
      // WM_CREATE arrives inside CreateWindowExW, before start-up can store the returned handle,
      // so it is stored here for code that runs during creation.
      SettingsState.MainWindow = hwnd;
      OpenSettingNotifications();
      return 0;
    // Both may arrive in one run; ExitSettings does its work only the first time. WM_CLOSE is not
    // passed on, so the default procedure does not destroy the window.
    case WM_DESTROY:
    case WM_CLOSE:
      ExitSettings();
      return 0;
    case WM_SIZE: OnSettingsSize(); return 0;
    case WM_ACTIVATE: OnSettingsActivate(wParam, lParam); return 0;
    case WM_SETFOCUS: OnSettingsSetFocus(wParam); return 0;
    case WM_KILLFOCUS: OnSettingsKillFocus(); return 0;
    case WM_PAINT:
      // Frames are presented by the tick; a paint only validates.
      ValidateRect(hwnd, nullptr);
      return 0;
    // Reports the background as erased, so the black class brush is not painted over the last
    // frame.
    case WM_ERASEBKGND: return 1;
    case WM_KEYDOWN: OnSettingsKeyDown(wParam); return 0;
    case WM_KEYUP: OnSettingsKeyUp(wParam); return 0;
    case WM_TIMER: OnSettingsTimer(wParam); return 0;
    case WM_MOUSEMOVE: {
      const POINT p = PenPoint(lParam);
      OnTouchMove(p.x, p.y);
      return 0;
    }
    case WM_LBUTTONDOWN: OnSettingsButtonDown(wParam, lParam); return 0;
    case WM_LBUTTONUP: {
      const POINT p = PenPoint(lParam);
      OnPenUp(p.x, p.y);
      return 0;
    }
    default:
      // Private messages are looked up only after the window messages, and what they do not claim
      // goes to the default procedure.
      if (OnPrivateMessage(msg, wParam, lParam)) return 0;
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}
