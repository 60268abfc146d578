// ChooserWndProc: a private message is first checked against the senders its row names
// (chooser_senders.h); the window, key and pen messages are handled here, the timers in
// chooser_timers.cpp, the watcher's status messages by the status values of the top bar.
// Every message handled returns 0 (WM_ERASEBKGND 1); any other goes to the default procedure.
#include "chooser/window/chooser_window.h"

#include "chooser/chrome/status_bar.h"
#include "chooser/lists/grid_menu.h"
#include "chooser/window/choose_request.h"
#include "chooser/window/chooser_senders.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/chooser_timers.h"
#include "chooser/window/drag_tracking.h"
#include "chooser/window/screen_turn.h"
#include "chooser/zoom/zoom_view.h"
#include "chooser/viewer/viewer_state.h"
#include "library/display.h"
#include "library/log_file.h"
#include "library/phone_status.h"
#include "library/rotate_input.h"
#include "library/sound_profile.h"
#include "messages/message_numbers.h"
#include "platform/time/clock.h"
#include "platform/input/input_method.h"
#include "platform/input/virtual_keys.h"
#include "platform/shell/full_screen.h"

namespace {

// A held left or right key slides fast after this long.
constexpr DWORD kHeldKeyMs = 500;

constexpr DWORD kFullScreenHide = SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON;
constexpr DWORD kFullScreenShow = SHFS_SHOWTASKBAR | SHFS_SHOWSTARTICON;
// Both are compared after masking with 0xF00, so the other bits of the wheel message play no part.
constexpr UINT kWheelClockwise = 0x800;
constexpr UINT kWheelAntiClockwise = 0x900;

bool DebugOn() { return ChooserState.DebugOn != 0; }

void OnChooserClose() {
  // The close and the window's destruction both end the program: the links close once.
  if (ChooserState.Closed) return;
  // Set before CloseChooser, so a close or destroy message arriving while the links are being
  // closed returns at once.
  ChooserState.Closed = 1;
  CloseChooser(0);
  PostQuitMessage(0);
  // CloseChooser has killed the frame timer by now; the display is closed after it because the
  // frame step draws on that display.
  CloseDisplay(&ChooserState.ChooserDisplay);
}

// Takes the screen back on a focus gain. With a start pending only the taskbar is hidden:
// StartOrShow resumes the display itself once the first list is loaded.
void OnChooserSetFocus() {
  if (DebugOn()) LogPrintf(u"WM_SETFOCUS %d", static_cast<int>(ChooserState.StartPending));
  SHFullScreen(ChooserState.MainWindow, kFullScreenHide);
  if (ChooserState.StartPending) return;
  ResumeDisplay(&ChooserState.ChooserDisplay);
  ShowWindow(ChooserState.MainWindow, SW_SHOW);
  SetForegroundWindow(ChooserState.MainWindow);
  UpdateClockText();
  // The grid waits 80 ms on the start timer. StartPending is already 0 here, so StartOrShow then
  // does no more than set the frame and clock timers.
  if (ChooserState.ChooserMode == ThumbnailGrid) SetTimer(ChooserState.MainWindow, kStartTimer, kGridFocusStartMs, nullptr);
  else SetAllTimer();
}

// Undoes the focus gain: the taskbar returns, the display is suspended and the frame and clock
// timers stop. The hide timer is left alone, so a hide already asked for still runs.
void OnChooserKillFocus() {
  if (DebugOn()) LogPrintf(u"WM_KILLFOCUS");
  SHFullScreen(ChooserState.MainWindow, kFullScreenShow);
  SuspendDisplay(&ChooserState.ChooserDisplay);
  KillAllTimer();
}

void OnChooserKeyDown(WPARAM key) {
  // The input method took the key and replaced its code; ImmGetVirtualKey gives back the real one,
  // which the tests below need.
  if (key == VK_PROCESSKEY) {
    ImmDisableIME(0);
    key = ImmGetVirtualKey(ChooserState.MainWindow);
  }
  // Turns the arrows to the picture's orientation first, so that up and left below mean what the
  // user sees on a turned screen.
  RotateArrowKey(&key, ChooserState.CurrentAngle, ChooserState.LayoutAngle);
  if (key == VK_F3 || key == VK_F4 || key == VK_LWIN || key == VK_RWIN) {
    RequestHide();
    return;
  }
  switch (ChooserState.ChooserMode) {
    case ThumbnailGrid:
      if (ChooserState.Hiding) return;
      // Up passes a negative delta because ScrollList subtracts it: at normal resolution a
      // position of -100 becomes -66, nearer the top at 0.
      if (key == VK_UP && ChooserState.Scroll.position < 0) {
        ChooserState.KeyScroll = 1;
        ScrollList(-S(34));
      } else if (key == VK_DOWN && ChooserState.Scroll.position >= ChooserState.Scroll.limit) {
        ChooserState.KeyScroll = 1;
        ScrollList(S(34));
      }
      return;
    case Viewer:
    case ZoomView:
      // Whichever key arrives in the viewer or the zoom, the menu and both bars go away before the
      // key is looked at.
      ChooserState.MenuOpen = 0;
      ChooserState.StatusBarShown = 0;
      ChooserState.BottomBarShown = 0;
      if (ChooserState.ChooserMode == Viewer && (key == VK_LEFT || key == VK_RIGHT)) {
        // Held: the normal slide for the first half second, then the fast one.
        DragTracking& d = ChooserState.Drag;
        const DWORD now = GetTickCount();
        bool fast = false;
        // A zero tick means that no key is held yet, and the key's release sets it back to zero.
        // With a first press at tick 1000, a repeat at 1500 is still slow and one at 1501 is fast.
        // The unsigned subtraction stays right when the tick count wraps.
        if (d.keyHoldTick == 0) d.keyHoldTick = now;
        else fast = now - d.keyHoldTick > kHeldKeyMs;
        if (key == VK_LEFT) ShowPreviousPicture(fast, false);
        else ShowNextPicture(fast, false);
        return;
      }
      if (ChooserState.ChooserMode == Viewer) {
        if (key == VK_UP || key == VK_DOWN) StartZoom(key);
        return;
      }
      if (key == VK_RETURN) {
        LeaveZoom();
      } else if (key == VK_LEFT || key == VK_RIGHT) {
        // Left and right change the picture and then leave the zoom, with the normal slide even
        // while the key is held; keys other than these and Return go to ZoomStep.
        key == VK_LEFT ? ShowPreviousPicture(false, false) : ShowNextPicture(false, false);
        LeaveZoom();
      } else {
        ZoomStep(key);
      }
      return;
    default: return;
  }
}

void OnChooserKeyUp() {
  // PenDown is cleared only after a key scroll, so releasing some other key does not end a
  // finger's drag.
  if (ChooserState.ChooserMode == ThumbnailGrid && ChooserState.KeyScroll) {
    ChooserState.PenDown = 0;
    ChooserState.KeyScroll = 0;
  }
  ChooserState.Drag.keyHoldTick = 0;
}

// Turns a wheel notch into an up or down key for the zoom: 0x801 masks to 0x800 and gives VK_UP.
// The key skips RotateArrowKey, so a turn means the same at every screen angle. The list modes
// ignore the wheel.
void OnNavWheel(WPARAM wParam) {
  const UINT turn = static_cast<UINT>(wParam) & 0xF00;
  WPARAM key = 0;
  if (turn == kWheelClockwise) {
    if (DebugOn()) LogPrintf(u"Rotate Clockwise");
    key = VK_UP;
  } else if (turn == kWheelAntiClockwise) {
    if (DebugOn()) LogPrintf(u"Rotate AntiClockwise");
    key = VK_DOWN;
  } else {
    return;
  }
  if (ChooserState.ChooserMode == Viewer) StartZoom(key);
  else if (ChooserState.ChooserMode == ZoomView) ZoomStep(key);
}

// The watcher's status messages: only the values the status bar shows change; the frame
// timer draws them.
bool OnStatusMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  ChooserStateValues& c = ChooserState;
  int slot = 0;
  BYTE icon = 0;
  // The messages that map straight to an icon slot are settled here; the switch below sees only
  // the rest.
  if (StatusIconOfMessage(msg, wParam, &slot, &icon)) {
    c.StatusIcons[slot] = icon;
    if (slot == kIconConnections) BuildOperatorLine();
    return true;
  }
  switch (msg) {
    case WM_UpdateBattery:
      // Only 1 is external power; 0 and 255 (unknown) are not.
      SetBatteryState(static_cast<BYTE>(wParam & 0xFF), (lParam & 0xFF) == 1 ? 1 : 0);
      return true;
    case WM_ChangeSignalStrength: c.SignalBars = SignalBarsOf(static_cast<BYTE>(wParam)); return true;
    case WM_CHANGE_SN_PHONEOPERATORNAME: BuildOperatorLine(); return true;
    // The message serves only as a signal: the profile is read afresh instead of being taken from
    // its parameters.
    case WM_CHANGE_SN_PHONERINGER: c.StatusIcons[kIconSoundProfile] = ReadSoundProfileIcon(); return true;
    case WM_CHANGE_CELLSYSTEMCONNECTED:
      c.DataLevel = static_cast<BYTE>(wParam & 0xFF);
      BuildOperatorLine();
      return true;
    default: return false;
  }
}

// Offers the message to the status values first, then to the chooser's own requests. False means
// that nobody took it, and the window procedure passes it to the default procedure.
bool OnPrivateMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (OnStatusMessage(msg, wParam, lParam)) return true;
  switch (msg) {
    case WM_NavWheel: OnNavWheel(wParam); return true;
    case WM_GSensorChanged: OnGSensorChanged(wParam); return true;
    case WM_ChooseItem: OnChooseItem(wParam); return true;
    case WM_FILECHANGEINFO:
      // A change in the folder rereads the grid only while the grid is shown; in the other modes
      // the message is consumed without effect.
      if (ChooserState.ChooserMode == ThumbnailGrid) RefreshGrid();
      return true;
    default: return false;
  }
}

}  // namespace

// The sender check stands before the switch so that a refused message changes nothing; it returns
// 0 and does not reach the default procedure either.
LRESULT ChooserWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!AcceptChooserMessage(msg, wParam, lParam, platform::CurrentMessageSender())) return 0;
  int32_t x = 0, y = 0;
  switch (msg) {
    case WM_CREATE:
      // Stored during creation, because handlers that run before the creating call returns already
      // use this handle.
      ChooserState.MainWindow = hwnd;
      return 0;
    case WM_DESTROY:
    case WM_CLOSE:
      OnChooserClose();
      return 0;
    case WM_SIZE: OnChooserSize(); return 0;
    case WM_SETFOCUS: OnChooserSetFocus(); return 0;
    case WM_KILLFOCUS: OnChooserKillFocus(); return 0;
    case WM_PAINT:
      // Drawing belongs to the frame timer, so the paint request is only marked as done. Without
      // this call Windows would keep sending WM_PAINT.
      ValidateRect(hwnd, nullptr);
      return 0;
    // Tells Windows that the background is already erased, so it does not fill the window between
    // two frames.
    case WM_ERASEBKGND: return 1;
    case WM_KEYDOWN: OnChooserKeyDown(wParam); return 0;
    case WM_KEYUP: OnChooserKeyUp(); return 0;
    case WM_TIMER: OnChooserTimer(wParam); return 0;
    case WM_MOUSEMOVE:
      TouchPoint(lParam, &x, &y);
      OnChooserMouseMove(x, y);
      return 0;
    case WM_LBUTTONDOWN:
      TouchPoint(lParam, &x, &y);
      OnChooserButtonDown(x, y);
      return 0;
    case WM_LBUTTONUP:
      TouchPoint(lParam, &x, &y);
      OnChooserButtonUp(x, y);
      return 0;
    default:
      if (OnPrivateMessage(msg, wParam, lParam)) return 0;
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}
