// OnIncomingChanged and the look-up of the phone's incoming-call windows.
#include "watcher/incoming_call.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "watcher/call_state_handlers.h"
#include "watcher/call_tests.h"
#include "watcher/held_windows.h"
#include "watcher/incoming_window.h"
#include "watcher/slide_control.h"
#include "watcher/slide_wake.h"
#include "watcher/task_bar.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

enum class SearchStep {
  Dialog,          // the incoming-call dialog, every 100 ms
  SkinMenuWorker,  // the skinned phone's soft-key window, every 200 ms
  MenuWorker,      // the soft-key window, every 100 ms
};

// The look-up of one offered call; the window thread's only.
struct IncomingSearch {
  bool running = false;
  DWORD deadline = 0;
  SearchStep step = SearchStep::Dialog;
};

IncomingSearch Search;

void Debug(const char16_t* line) {
  if (Watcher.DebugOn) LogPrintf(u"%s", line);
}

bool PastDeadline() { return static_cast<int32_t>(GetTickCount() - Search.deadline) > 0; }

// The phone's incoming-call dialog looked for into `IncomingDialog`.
void LookForIncomingDialog() { Watcher.IncomingDialog = FindIncomingWindow(); }

// The skin window of the dialog's process looked for; true when one is known.
bool LookForIncomingSkin() {
  FindIncomingSkin();
  return IncomingSkin.SkinWindow != nullptr;
}

// The soft-key window of the dialog's process looked for into `MenuWorker`.
void LookForMenuWorker() { FindMenuWorker(Watcher.IncomingDialog); }

void StopSearch() {
  Search.running = false;
  KillTimer(Watcher.OwnWindow, WM_IncomingSearch);
}

void TryAgainIn(UINT ms) { SetTimer(Watcher.OwnWindow, WM_IncomingSearch, ms, nullptr); }

// The end of the look-up: the dialog goes behind everything, out of sight, but only when
// its soft keys were found, since without them Kelo's caller screen cannot answer for it
// and the user would see no caller screen at all.
void FinishSearch() {
  StopSearch();
  HWND dialog = Watcher.IncomingDialog;
  if (!dialog || !Watcher.MenuWorker) return;
  SetWindowPos(dialog, HWND_BOTTOM, -1, -1, 0, 0, SWP_NOACTIVATE);
  Debug(u"hidden incoming");
}

// The soft-key window found: moved out of sight with no size, without a repaint.
void MoveMenuWorkerAway() {
  if (HWND worker = Watcher.MenuWorker) SetWindowPos(worker, nullptr, -1, -1, 0, 0, SWP_NOZORDER | SWP_NOREDRAW);
}

// The dialog is known (or given up): on to its soft keys.
void AfterDialog() {
  if (Watcher.SkinEnabled) {
    Debug(u"Phone is skin");
    if (LookForIncomingSkin() && !Watcher.MenuWorker) {
      Watcher.SkinSearchDone = 1;
      Debug(u"Finding incoming menu_worker...");
      Search.step = SearchStep::SkinMenuWorker;
      OnIncomingSearchTick();
      return;
    }
    FinishSearch();
    return;
  }
  if (!Watcher.MenuWorker) {
    Debug(u"Finding incoming menu_worker...");
    Search.step = SearchStep::MenuWorker;
    OnIncomingSearchTick();
    return;
  }
  Watcher.SkinSearchDone = 1;
  FinishSearch();
}

void MenuWorkerTick(UINT pause) {
  if (!Watcher.MenuWorker && PastDeadline()) {
    Debug(u"Incoming no menu_worker!");
  } else {
    if (!Watcher.MenuWorker) LookForMenuWorker();
    if (!Watcher.MenuWorker) {
      TryAgainIn(pause);
      return;
    }
    MoveMenuWorkerAway();
  }
  if (Search.step == SearchStep::MenuWorker) Watcher.SkinSearchDone = 1;
  FinishSearch();
}

void OnCallOffered() {
  if (Watcher.DebugOn)
    LogPrintf(u"WM Phone is incoming IWnd=%0X MWnd=%0X", HwndToId(Watcher.IncomingDialog),
              HwndToId(Watcher.MenuWorker));
  if (!Watcher.CallerID || IsSystemLockIncoming()) {
    HideSlide();  // the phone's own window is used
    return;
  }
  MoveTaskBarOff();
  Search.running = true;
  Search.deadline = GetTickCount() + kIncomingSearchMs;
  Search.step = SearchStep::Dialog;
  OnIncomingSearchTick();
}

void SetKeloNotTopmost() {
  if (HWND kelo = Watcher.KeloWindow) SetWindowLongW(kelo, GWL_EXSTYLE, kKeloNotTopmostStyle);
}

void EndCaller(WPARAM stayLocked) { PostMessageW(Watcher.KeloWindow, WM_EndCaller, stayLocked, 0); }

void OnOfferedCallEnded() {
  StopSearch();
  if (Watcher.DebugOn)
    LogPrintf(u"EndCaller: lk=%d cw=%d nh=%d", static_cast<int>(Watcher.Locked.load()),
              static_cast<int>(Watcher.CallWaiting.load()), 0);
  bool answered = IsTalkingOrOnHold() != 0;
  if (Watcher.CallerID && answered && !IsSystemLockIncoming()) MoveTaskBarBack();
  if (answered) {
    UnsubclassManila();
    UnsubclassDesktop();
    if (Watcher.CallerID) {
      Watcher.CallerPending = 0;
      SetKeloNotTopmost();
      EndCaller(0);
    }
    return;
  }
  if (Watcher.CallerID) {
    SetKeloNotTopmost();
    Watcher.CallerPending = 0;
    switch (Watcher.CallType.load()) {
      case kCallIncomingLocked:
        Watcher.Locked = 1;
        SubclassManila();
        SubclassDesktop();
        EndCaller(1);
        break;
      case kCallWaiting: EndCaller(0); break;
      default:
        Watcher.Locked = 0;
        EndCaller(0);
        break;
    }
    return;
  }
  if (Watcher.Locked) {
    SubclassManila();
  SubclassDesktop();
    Sleep(kRelockNoCallerMs);
    WakeSlide(0, 0);
  }
}

}  // namespace

void OnIncomingChanged() {
  if (Watcher.Incoming)
    OnCallOffered();
  else
    OnOfferedCallEnded();
}

bool IncomingSearchRunning() { return Search.running; }

void OnIncomingSearchTick() {
  if (!Search.running) {
    KillTimer(Watcher.OwnWindow, WM_IncomingSearch);
    return;
  }
  if (!Watcher.Incoming) {
    StopSearch();
    return;
  }
  switch (Search.step) {
    case SearchStep::Dialog:
      if (!Watcher.IncomingDialog) LookForIncomingDialog();
      if (!Watcher.IncomingDialog) {
        if (Watcher.MenuWorker || !PastDeadline()) {
          TryAgainIn(kDialogSearchPauseMs);
          return;
        }
        Debug(u"Incoming no menu_worker!");
      }
      AfterDialog();
      return;
    case SearchStep::SkinMenuWorker: MenuWorkerTick(kSkinSearchPauseMs); return;
    case SearchStep::MenuWorker: MenuWorkerTick(kDialogSearchPauseMs); return;
  }
}
