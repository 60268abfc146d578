// The emergency call's states on the dialer.
#include "lockscreen/pad/dialer_calls.h"

#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "lockscreen/pad/pad_values.h"
#include "lockscreen/pad/password_pad.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

namespace {

// Turns the watcher's call reports into what the dialer shows: the status line, the End button or
// the Call and Cancel pair, and the call state. The handlers do nothing unless the dialer is the
// current screen. DialerState decides which buttons the painter draws, while CallPlaced and
// HangUpPending hold back repeated requests and are cleared here once the watcher has answered.
constexpr UINT kStatusUnits = 64;
constexpr int32_t kButtonLabelUnits = 18;
constexpr UINT kCallTimeMs = 1000;
constexpr UINT kDialerRepeatLockMs = 200;
constexpr DWORD kDisconnectedShownMs = 3000;

bool OnDialer() { return LockState.ScreenState == Screen_EmergencyDialer; }

void ShowStatus(const WCHAR* format, const WCHAR* text) {
  WCHAR line[kStatusUnits] = {};
  _snwprintf(line, kStatusUnits, format, text);
  DrawPinMessage(line);
}

// The End button replaces Call and Cancel for the call.
void ShowEndButton() {
  LoadPanelButton(u"buttonR.png");
  RenderText(&PinPad.EndCallLabel, &LockState.LockDisplay, ScalePixels(kButtonLabelUnits), 700,
             LockSettings.TextColor, LangTexts.EndCall, DT_SINGLELINE, 0, 0, 0, LockSettings.ShadowColor,
             LockSettings.TextEffectShadow, LockSettings.TextEffectOffset);
  // The new button fades in from nothing.
  PinPad.DialerButtonFade = 0;
  LockState.CallPlaced = 0;
}

// The call is over: Call and Cancel come back, and a new request can be made.
void ShowCallButtons() {
  ReleaseSurface(&PinPad.EndCallLabel, true);
  LoadPanelButton(u"buttonB.png");
  PinPad.DialerButtonFade = 0;
  LockState.CallPlaced = 0;
  // Left set, it would keep the End button drawn as pressed and block the next call's hang-up.
  PinPad.HangUpPending = 0;
}

void KeepDialerInFront() {
  SetTimer(LockState.LockWindow, kTimerRepeatLock, kDialerRepeatLockMs, nullptr);
  // The repeat timer stops when its count is exactly 8, so the count restarts at 0 to give nine
  // ticks, about 1.8 seconds at 200 ms.
  Kept.RepeatTicks = 0;
  RequestRedraw(0);
  SetOffLCD(0, 0);  // no screen-off during the call
}

}  // namespace

void OnEmergencyDialing() {
  if (!OnDialer()) return;
  LockState.DialerState = Dialer_Dialing;
  ShowStatus(u" - %s...", LangTexts.Calling);
  ShowEndButton();
  KeepDialerInFront();
}

void OnEmergencyConnected() {
  if (!OnDialer()) return;
  // Tested before the state is overwritten: after a dialling report the End button is already up,
  // and setting it again would restart its fade.
  if (LockState.DialerState != Dialer_Dialing) ShowEndButton();
  LockState.DialerState = Dialer_Connected;
  ShowStatus(u" - %s", LangTexts.Connected);
  SetTimer(LockState.LockWindow, kTimerCallTime, kCallTimeMs, nullptr);
  KeepDialerInFront();
}

void OnEmergencyDisconnected() {
  if (!OnDialer()) return;
  LockState.DialerState = Dialer_Ended;
  // A call that never counted a second has no time worth keeping; otherwise the last time stays on
  // the line.
  if (LockState.DialerCallSeconds == 0) ClearDialerStatus();
  ShowCallButtons();
  // The call's last state stays a moment before anything else is drawn.
  Sleep(kDisconnectedShownMs);
  RequestRedraw(0);
  SetAllTimer();
}

void OnEmergencyLineBusy() {
  if (!OnDialer()) return;
  // A busy report can arrive while the state is still Dialer_Ended, before any dialling report.
  // Call and Cancel are then still up, so only the flags are cleared and the buttons do not fade
  // in again.
  const bool endButtonShown = LockState.DialerState != Dialer_Ended;
  LockState.DialerState = Dialer_Ended;
  ShowStatus(u" - %s", LangTexts.Busy);
  if (endButtonShown) {
    ShowCallButtons();
  } else {
    LockState.CallPlaced = 0;
    PinPad.HangUpPending = 0;
  }
  RequestRedraw(0);
}

void ShowCallTime(uint32_t seconds) {
  WCHAR time[16] = {};
  // Sixteen units are enough for any value: the largest 32-bit count gives 13 characters,
  // 1193046:28:15.
  FormatCallTime(seconds, time, 16);
  ShowStatus(u" - %s", time);
}

void ClearDialerStatus() { ReleaseSurface(&PinPad.StatusLine, false); }

void FormatCallTime(uint32_t seconds, WCHAR* buffer, UINT size) {
  // 3725 seconds give 1, 2 and 5, shown as 01:02:05; 605 seconds give 10:05.
  const uint32_t h = seconds / 3600;
  const uint32_t m = (seconds - 3600 * h) / 60;
  const uint32_t s = seconds - 3600 * h - 60 * m;
  if (h > 0)
    _snwprintf(buffer, size, u"%02d:%02d:%02d", static_cast<int>(h), static_cast<int>(m), static_cast<int>(s));
  else
    _snwprintf(buffer, size, u"%02d:%02d", static_cast<int>(m), static_cast<int>(s));
}
