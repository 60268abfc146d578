// The four held windows: their replacing procedures, holding and letting go, BringSlideToFront.
#include "watcher/held_windows.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "platform/kernel/errors.h"
#include "platform/time/clock.h"
#include "platform/shell/full_screen.h"
#include "platform/windows/window_interception.h"
#include "watcher/task_bar.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

constexpr UINT kManilaReopenedMs = 6000;
constexpr UINT kRecountRemindersMs = 1000;
constexpr DWORD kFullScreenLocked = 0x2A;  // no task bar, input button or start icon

// One held window: the window as found and the procedure it had (0 while not held).
struct HeldWindow {
  // Both pointers lead into the shared watcher state, so the descriptors can be built afresh and
  // passed around by value while still acting on the same window and saved procedure.
  WatcherWindow* window;
  std::atomic<LONG_PTR>* saved;
  WNDPROC procedure;
  const char16_t* logName;  // the log's "NAME OK" and "NAME fail:%d"
};

HeldWindow Desktop() {
  return {&Watcher.DesktopWindow, &Watcher.DesktopSavedProc, DesktopWndProc, u"SCDesktop"};
}
HeldWindow Manila() {
  return {&Watcher.ManilaWindow, &Watcher.ManilaSavedProc, ManilaWndProc, u"SCManila"};
}
HeldWindow Bubble() {
  return {&Watcher.NotifyBubbleWindow, &Watcher.NotifyBubbleSavedProc, NotifyBubbleWndProc, u"SCNotify"};
}
HeldWindow Incoming() {
  return {&Watcher.IncomingHookedWindow, &Watcher.IncomingSavedProc, IncomingDialogWndProc, u"SC WMIncoming"};
}

// A nonzero saved procedure is the sign that a window is held. Holding again must stop here: the
// replacement would otherwise be saved as the previous procedure, and PassOn would make it call
// itself without end. The window is recorded even if replacing its procedure then fails; only the
// saved procedure tells whether it is held.
bool Hold(const HeldWindow& held, HWND window) {
  if (held.saved->load()) return false;
  *held.window = window;
  if (!window) return false;
  LONG_PTR previous = SetWindowLongPtrW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(held.procedure));
  bool debug = Watcher.DebugOn;
  if (!previous) {
    if (debug) LogPrintf(u"%s fail:%d", held.logName, static_cast<int>(GetLastError()));
    return false;
  }
  *held.saved = previous;
  if (debug) LogPrintf(u"%s OK", held.logName);
  return true;
}

// `now` is the window as the caller finds it at this moment, null when it is gone. The exchange
// takes and clears the saved procedure in one step, so a second call does nothing and a later Hold
// can start afresh.
void LetGo(const HeldWindow& held, HWND now) {
  LONG_PTR saved = held.saved->exchange(0);
  if (!saved) return;
  // A new window of the same class keeps its own procedure; only the saved one is forgotten.
  if (now && now == held.window->load()) SetWindowLongPtrW(now, GWL_WNDPROC, saved);
}

// Hands the message to the procedure the window had before Hold, so whatever a replacement does
// not swallow behaves as usual.
LRESULT PassOn(const std::atomic<LONG_PTR>& saved, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcW(reinterpret_cast<WNDPROC>(saved.load()), hwnd, msg, wParam, lParam);
}

bool PaintOrKey(UINT msg) { return msg == WM_PAINT || msg == WM_KEYDOWN || msg == WM_KEYUP; }
bool Activation(UINT msg) { return msg == WM_ACTIVATE || msg == WM_NCACTIVATE; }
// While locked, or while a call comes in with the caller screen, the home screens keep still.
bool KeepStill() { return Watcher.Locked || (Watcher.CallerID && Watcher.Incoming); }

}  // namespace

bool SubclassDesktop() {
  MoveTaskBarOff();
  return Hold(Desktop(), GetDesktopWindow());
}

void UnsubclassDesktop() {
  MoveTaskBarBack();
  LetGo(Desktop(), GetDesktopWindow());
}

bool SubclassManila() {
  if (Watcher.NoManilaLock) return false;
  return Hold(Manila(), FindWindowW(kManilaClass, nullptr));
}

// The search by class runs only while a procedure is saved; without one LetGo has nothing to undo
// and the null is never looked at.
void UnsubclassManila() { LetGo(Manila(), Watcher.ManilaSavedProc ? FindWindowW(kManilaClass, nullptr) : nullptr); }

bool SubclassNotifyBubble() { return Hold(Bubble(), FindWindowW(kNotifyBubbleName, kNotifyBubbleName)); }

void UnsubclassNotifyBubble() {
  LetGo(Bubble(), Watcher.NotifyBubbleSavedProc ? FindWindowW(kNotifyBubbleName, kNotifyBubbleName) : nullptr);
}

bool SubclassIncomingDialog(HWND dialog) { return Hold(Incoming(), dialog); }

// Compares with the dialog the watcher currently knows instead of searching. If that has been
// cleared or replaced, the saved procedure is dropped without being written to any window.
void UnsubclassIncomingDialog() { LetGo(Incoming(), Watcher.IncomingDialog); }

// Nothing is written back, as the window no longer exists. Clearing the value matters because Hold
// refuses a new home window while the old procedure is still recorded.
void ForgetManilaProcedure() { Watcher.ManilaSavedProc = 0; }

// The two tests differ during an offered call. Locked with a call coming in, a paint is still
// swallowed by KeepStill, but an activation passes on to the desktop and Kelo is not pulled
// forward.
LRESULT DesktopWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (PaintOrKey(msg) && KeepStill()) return 0;
  if (Activation(msg) && Watcher.Locked && !Watcher.Incoming) {
    if (Watcher.DebugOn) LogPrintf(u"Set Kelo Foreground (DT)");
    BringSlideToFront();
    return 0;
  }
  return PassOn(Watcher.DesktopSavedProc, hwnd, msg, wParam, lParam);
}

LRESULT ManilaWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (PaintOrKey(msg) && KeepStill()) return 0;
  // Unlike the desktop, activation here follows KeepStill as well. With the caller screen on and a
  // call coming in, Kelo is brought back even when the phone is not locked.
  if (Activation(msg) && KeepStill()) {
    if (Watcher.DebugOn) LogPrintf(u"Set Kelo Foreground (Man)");
    BringSlideToFront();
    return 0;
  }
  // The saved procedure is not cleared here, because the destroy message still has to reach it
  // below. The timer, set only while locked, leaves 6 seconds before WM_ManilaReopened is handled.
  if (msg == WM_DESTROY) {
    if (Watcher.Locked) SetTimer(Watcher.OwnWindow, WM_ManilaReopened, kManilaReopenedMs, nullptr);
    if (Watcher.DebugOn) LogPrintf(u"Manila closing");
  }
  return PassOn(Watcher.ManilaSavedProc, hwnd, msg, wParam, lParam);
}

// Only watches: every message still goes on to the bubble. For a WM_NOTIFY with Kelo in front and
// locked, `LockNotification` off stamps the reminder tick, on without a password schedules a
// recount, and on with a password does neither.
LRESULT NotifyBubbleWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  bool debug = Watcher.DebugOn;
  if (msg == WM_NOTIFY) {
    if (debug)
      LogPrintf(u"Notify Msg %d BL=%d", static_cast<int>(Watcher.ReminderTick.load()),
                static_cast<int>(Watcher.PasswordOn.load()));
    HWND kelo = Watcher.KeloWindow;
    if (Watcher.Locked && kelo && GetForegroundWindow() == kelo) {
      if (!Watcher.LockNotification)
        Watcher.ReminderTick = GetTickCount();
      else if (!Watcher.PasswordOn)
        SetTimer(Watcher.OwnWindow, WM_RecountReminders, kRecountRemindersMs, nullptr);
    }
  } else if (msg == WM_COMMAND) {
    if (debug) LogPrintf(u"Notify Command");
    // Setting a timer that is already running restarts it, so several commands in quick succession
    // lead to one recount, a second after the last.
    SetTimer(Watcher.OwnWindow, WM_RecountReminders, kRecountRemindersMs, nullptr);
  }
  return PassOn(Watcher.NotifyBubbleSavedProc, hwnd, msg, wParam, lParam);
}

LRESULT IncomingDialogWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The dialog is hidden again at each activation of its frame while a call is offered, as one
  // hiding would not last if it is shown again. The message still passes on, so the dialog's own
  // handling goes ahead.
  if (msg == WM_NCACTIVATE && Watcher.Incoming) {
    ShowWindow(hwnd, SW_HIDE);
    if (Watcher.DebugOn) LogPrintf(u"Hide WMIncoming");
  }
  return PassOn(Watcher.IncomingSavedProc, hwnd, msg, wParam, lParam);
}

void BringSlideToFront() {
  MoveTaskBarOff();
  // Read once, so that the three calls below act on the same window even if the shared state
  // changes between them.
  HWND kelo = Watcher.KeloWindow;
  SHFullScreen(kelo, kFullScreenLocked);
  ShowWindow(kelo, SW_SHOW);
  SetForegroundWindow(kelo);
}
