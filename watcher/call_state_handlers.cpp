// OnCallStateChanged, OnDialingChanged, OnUnknownCallerTimeout and OnCheckCaller.
#include "watcher/call_state_handlers.h"

#include "library/debug_on.h"
#include "library/log_file.h"
#include "library/vibrate.h"
#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "platform/registry/registry.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "watcher/call_tests.h"
#include "watcher/display_power.h"
#include "watcher/held_windows.h"
#include "watcher/slide_access.h"
#include "watcher/slide_control.h"
#include "watcher/slide_wake.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

// Reacts to call and dialling changes by switching the display, posting to Kelo's window and
// taking the lock screen away or bringing it back. The handlers work from flags in Watcher and
// choose by Locked, CallerID and DialedID. An ended call runs through OnCallEnded and, if the
// phone is locked with no call on hold, through RelockAfterCall.
constexpr DWORD kConnectVibrationMs = 150;

WPARAM WindowParam(HWND window) { return static_cast<WPARAM>(HwndToId(window)); }

// The call ended while locked: the lock screen comes back over the phone's dialog.
void RelockAfterCall() {
  PostToSlide(WM_CallEndedLocked, 0);
  SubclassManila();
  SubclassDesktop();
  // Gives the posted message and the phone's dialog time to take effect before the foreground
  // window is examined.
  Sleep(kRelockPauseMs);
  HWND front = GetForegroundWindow();
  // Minimises only a window that is both in front and the first one found of the dialog class;
  // another program in front stays.
  if (front && front == FindWindowW(kDialogClass, nullptr)) ShowWindow(front, SW_MINIMIZE);
  Sleep(kRelockPauseMs);
  WakeSlide(0, 0);
}

void OnCallEnded() {
  if (TalkBlankOption()) SetDisplayPower(0);
  if (Watcher.DebugOn) LogPrintf(u"UpdateLastCall? %d", static_cast<int>(Watcher.Locked.load()));
  if (Watcher.Locked && Watcher.CallerID && Watcher.IncomingDialog) {
    // FindPhoneDialog runs first because the post carries Watcher.PhoneDialog; a call of kind
    // kCallNone is not reported.
    if (FindPhoneDialog() && Watcher.CallType != kCallNone)
      PostMessageW(Watcher.KeloWindow, WM_UpdateLastCall, WindowParam(Watcher.PhoneDialog), Watcher.CallType.load());
  }
  // A held call keeps the phone in use, so the relock waits for a later end.
  if (IsCallOnHold() || !Watcher.Locked) return;
  RelockAfterCall();
}

}  // namespace

bool TalkBlankOption() { return Watcher.AcOnline != 0 ? Watcher.ACBlankOnTalk != 0 : Watcher.BlankOnTalk != 0; }

void OnCallStateChanged() {
  if (!Watcher.Talking) {
    OnCallEnded();
    return;
  }
  if (TalkBlankOption()) {
    // The delay blocks this handler, and the display goes off only after it.
    Sleep(Watcher.BlankOnTalkDelayMS);
    SetDisplayPower(1);
  }
  if (Watcher.VibrateOnConnect) Vibrate(kConnectVibrationMs);
}

void OnDialingChanged() {
  bool dialing = Watcher.Dialing != 0;
  if (Watcher.DebugOn)
    LogPrintf(u"Dialing %d %d", static_cast<int>(Watcher.Dialing.load()), static_cast<int>(Watcher.Locked.load()));
  if (Watcher.EmergencyPad) return;  // Kelo's own dialer is in use
  if (!Watcher.DialedID) {
    Watcher.CallType = kCallNone;
    if (dialing) {
      if (Watcher.Locked) HideSlide();
    } else if (IsTalkingOrOnHold()) {
      UnsubclassManila();
      UnsubclassDesktop();
    } else if (Watcher.Locked) {
      SetSlideForeground();
    }
    return;
  }
  BYTE found = FindPhoneDialog();
  FindSlideWnd();
  HWND kelo = Watcher.KeloWindow;
  if (!Watcher.CallerID || !found || !kelo) return;
  if (dialing) {
    Watcher.CallType = kCallOutgoing;
    PostMessageW(kelo, WM_RunCaller, WindowParam(Watcher.PhoneDialog), kCallOutgoing);
    // Cleared for each outgoing call; if it is nonzero when dialling ends, WM_EndCaller is not
    // posted.
    Watcher.PhoneKeyTyped = 0;
  } else if (!Watcher.PhoneKeyTyped) {
    PostMessageW(kelo, WM_EndCaller, 0, 0);
  }
}

void OnUnknownCallerTimeout() {
  // A window timer repeats until killed, so it is stopped before any early return.
  KillTimer(Watcher.OwnWindow, WM_UnknownCallerTimeout);
  if (!Watcher.Incoming || Watcher.CallerShown || IsSystemLockIncoming() || !Watcher.MenuWorker) return;
  Watcher.UnknownCaller = 1;
  // Waiting outranks the lock state: a waiting call while locked gives 3, not 1; without it,
  // locked gives 1 and unlocked 2.
  Watcher.CallType = Watcher.CallWaiting ? kCallWaiting : Watcher.Locked ? kCallIncomingLocked : kCallIncomingUnlocked;
  // Both values are replaced before RunCaller, so nothing of an earlier caller remains in them.
  RegistrySetString(HKEY_CURRENT_USER, kConfigurationKey, u"IncomingName", u"");
  RegistrySetString(HKEY_CURRENT_USER, kConfigurationKey, u"IncomingNumber", u"unknown");
  RunCaller(1);
}

void OnCheckCaller() {
  FindSlideWnd();
  if (Watcher.CallerPending && !IsSystemLockIncoming()) RunCaller(1);
}
