// OnBatteryInfo, OnPowerTransition and HandlePowerMessage.
#include "watcher/power_messages.h"

#include <cstring>
#include <string>

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/input/virtual_keys.h"
#include "platform/power/power_notifications.h"
#include "platform/power/power_states.h"
#include "platform/text/wide_strings.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "watcher/battery_broadcast.h"
#include "watcher/call_tests.h"
#include "watcher/delay_sums.h"
#include "watcher/delay_unlock.h"
#include "watcher/lock_tests.h"
#include "watcher/process_checks.h"
#include "watcher/slide_access.h"
#include "watcher/slide_control.h"
#include "watcher/slide_wake.h"
#include "watcher/unattended_mode.h"
#include "watcher/wallpaper_timing.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

// Turns messages of the power manager into decisions about locking and waking the slide.
// HandlePowerMessage checks and splits a message, then calls OnBatteryInfo or OnPowerTransition;
// the latter picks a handler by the state name first and by the flags second. The handlers share
// `DisplayOff`: idle, suspend and unattended set it, and OnDisplayOn acts only when it finds it
// set, so repeated "on" messages do nothing more. Work that must wait either sleeps on the calling
// thread or arms a timer on `OwnWindow`.
constexpr DWORD kOnRepeatMs = 2000;           // an "on" this soon after the last is dropped
constexpr DWORD kAfterDisconnectMs = 1500;    // an "on" this soon after a call ended is dropped
constexpr UINT kStartOverScreenMs = 500;      // the volume control or power-off screen closes first
constexpr DWORD kFlagsIdle = POWER_STATE_IDLE;
constexpr DWORD kFlagsSuspend = POWER_STATE_SUSPEND;
constexpr DWORD kFlagsUnattended = POWER_STATE_UNATTENDED;
constexpr DWORD kFlagsOnWithPassword = POWER_STATE_ON | POWER_STATE_PASSWORD;
// Three DWORDs of four bytes: the kind, the flags and the length of what follows.
constexpr size_t kHeaderBytes = 12;
// Offsets of the two bytes in the battery block.
constexpr size_t kAcLineOffset = 20;
// Counted from the start of the body, not of the message. It is the highest offset read, so the
// length check in HandlePowerMessage rests on it.
constexpr size_t kPercentOffset = 22;

// Compares only the first characters, letter case aside, so a longer name that starts with the
// word matches too. The length is tested first because a shorter name cannot hold the word.
bool NameBegins(const WCHAR* name, size_t units, const char16_t* word) {
  size_t n = std::char_traits<char16_t>::length(word);
  return units >= n && _wcsnicmp(name, word, n) == 0;
}

// The AC line is read once, so both halves of the rule judge the same value. The process list is
// walked only when the setting already holds, which spares the snapshot in the common "off" case.
bool StartRuleHolds(BYTE onBattery, BYTE onAc) {
  BYTE ac = Watcher.AcOnline;
  bool setting = (onBattery && ac == 0) || (onAc && ac == 1);
  return setting && !ExceptionIsRunning();
}

// Blocks the calling thread. On the power thread, further messages wait in the queue meanwhile.
void SleepWakeUpDelay() { Sleep(WaitMs(Watcher.WakeUpDelayMS.load())); }

void OnDisplayOn(DWORD flags) {
  bool debug = Watcher.DebugOn;
  Watcher.PasswordOn = 0;
  if (Watcher.DisplayOff == 0) {
    if (debug) LogPrintf(u"LCD is ON");
    return;
  }
  // Cleared before the tests below, so an "on" that they drop still counts as the display being
  // on. The next "on" then stops at the first test until the display has gone off again.
  Watcher.DisplayOff = 0;
  DWORD now = GetTickCount();
  DWORD lastOn = Watcher.LastOnTick;
  if (TicksWithin(now, lastOn, kOnRepeatMs)) {
    if (debug) LogPrintf(u"PS: %0X ignored (%d - %d)", flags, static_cast<int>(now), static_cast<int>(lastOn));
    // A dropped "on" restarts the window. With handled ticks at 10000, then "on" at 11500 and
    // 13000, both are dropped: the second is 3000 after the first but only 1500 after the last.
    Watcher.LastOnTick = now;
    return;
  }
  Watcher.LastOnTick = now;
  DWORD disconnect = Watcher.LastDisconnectTick;
  if (TicksWithin(now, disconnect, kAfterDisconnectMs)) {
    if (debug) LogPrintf(u"DS: %0X ignored (%d - %d)", flags, static_cast<int>(now), static_cast<int>(disconnect));
    return;
  }
  if (TicksWithin(now, Watcher.LastUnlockTick, UnlockQuietMs())) return;
  if (Watcher.DelayUnlockPending) {
    if (debug) LogPrintf(u"DelayUnlocking");
    return;
  }
  if (IsCallActive()) {
    if (debug) LogPrintf(u"Phone is running");
    return;
  }
  // With `AutoStart` the wait is a timer, so this thread returns to its queue at once; the branch
  // below sleeps instead.
  if (Watcher.AutoStart) {
    if (IsAlreadyLocked()) PostMessageW(Watcher.KeloWindow, WM_ACTIVATE, 1, 0);
    SetTimer(Watcher.OwnWindow, WM_WakeUpDelay, WaitMs(Watcher.WakeUpDelayMS.load()), nullptr);
    return;
  }
  SleepWakeUpDelay();
  HWND kelo = Watcher.KeloWindow;
  // Kelo is told to take the focus only when it is already in front, so another program's window
  // is not disturbed.
  if (kelo && GetForegroundWindow() == kelo) {
    PostMessageW(kelo, WM_ACTIVATE, 1, 0);
    PostMessageW(kelo, WM_SETFOCUS, 1, 0);
  }
  CheckWallpaperDue();
}

void OnIdle() {
  // Set before the call test, so the display counts as off even during a call and the next "on" is
  // looked at.
  Watcher.DisplayOff = 1;
  if (IsCallActive()) return;
  if (Watcher.VolumeKeyMode) PostToSlide(WM_VolumeControl, 0);
  if (IsAlreadyLocked()) return;
  // Tested before the sleep, so there is no delay when the rule does not hold.
  if (BlankRuleHolds()) {
    SleepWakeUpDelay();
    WakeSlide(1, 0);
  }
}

void OnUnattended() {
  bool debug = Watcher.DebugOn;
  if (Watcher.DelayUnlockPending) {
    if (debug) LogPrintf(u"DelayUnlocking");
    // The display counts as on while a delayed unlock is pending, so an "on" that follows ends at
    // OnDisplayOn's first test.
    Watcher.DisplayOff = 0;
    return;
  }
  // Idle and suspend set the flag as well, so an unattended state that follows them does nothing
  // here.
  if (Watcher.DisplayOff == 1) return;
  Watcher.DisplayOff = 1;
  // Comes before the call test below, whose early return could otherwise skip the hang-up.
  if (Watcher.CallerID && Watcher.Incoming && Watcher.PowerButtonEndCall) {
    PostMessageW(Watcher.OwnWindow, WM_PhoneKey, VK_F2, 0);
    if (HWND kelo = Watcher.KeloWindow) PostMessageW(kelo, WM_PowerButtonEndCall, 0, 0);
    if (debug) LogPrintf(u"Power button hang up");
    return;
  }
  if (IsCallActive()) return;
  if (MusicIsRunning()) {
    StopUnattendedMode();
    SetSystemPowerState(nullptr, POWER_STATE_IDLE, 0);
    return;
  }
  // Copied once, so the log line and the branches below agree even if a setting changes in
  // between.
  BYTE volume = Watcher.VolumeKeyMode, powerOff = Watcher.PowerOffScreen;
  if (debug) LogPrintf(u"Set WM_BGAutoStart VC=%d SD=%d", static_cast<int>(volume), static_cast<int>(powerOff));
  UINT delay = 0;
  if (volume) {
    SendToSlide(WM_VolumeControl, 0);
    delay = kStartOverScreenMs;
  } else if (powerOff) {
    SendToSlide(WM_ShutDown, 1);
    delay = kStartOverScreenMs;
  }
  // Armed even with a delay of 0, so the next step always comes through the window's messages. The
  // 500 ms apply only when a screen was asked to close first.
  SetTimer(Watcher.OwnWindow, WM_BGAutoStart, delay, nullptr);
}

void OnWithPassword() {
  // Stays set until the next transition named "on", where OnDisplayOn clears it before anything
  // else.
  Watcher.PasswordOn = 1;
  if (IsCallActive()) return;
  if (IsAlreadyLocked()) {
    PostToSlide(WM_BACKLIGHT_OFF, 0);
    return;
  }
  if (IdleRuleHolds()) WakeSlide(1, 0);
}

}  // namespace

bool BlankRuleHolds() { return StartRuleHolds(Watcher.BlankStart, Watcher.ACBlankStart); }

bool IdleRuleHolds() { return StartRuleHolds(Watcher.IdleStart, Watcher.ACIdleStart); }

void OnBatteryInfo(BYTE acLine, BYTE percent) {
  // Only a change of the line can unlock or lock. From 0 to 1 runs the action; further messages
  // with 1 just bring a new percent.
  if (acLine != Watcher.AcOnline) {
    Watcher.AcOnline = acLine;
    if (acLine != 0) {
      Watcher.PowerConnected = 1;
      if (Watcher.ActionOnAC == 1)
        DelayUnlock();
      else if (Watcher.ActionOnAC == 2)
        LockNow();
    }
  }
  Watcher.BatteryPercent = percent;
  if (Watcher.DebugOn)
    LogPrintf(u"Battery: %d(%d)", static_cast<int>(percent), static_cast<int>(Watcher.AcOnline.load()));
  // Sent for each battery message, changed or not, and after both values are stored.
  BroadcastBattery();
}

void OnPowerTransition(DWORD flags, const WCHAR* name, size_t nameUnits) {
  if (Watcher.DebugOn) {
    std::u16string shown(name, nameUnits);
    LogPrintf(u"Power State: 0x%0X %s LCDOff=%d", flags, shown.c_str(), static_cast<int>(Watcher.DisplayOff.load()));
  }
  // The names are tested before the flags, so a state named "on" goes to OnDisplayOn whatever bits
  // it carries.
  if (NameBegins(name, nameUnits, u"resuming")) {
    if (Watcher.DelayUnlockPending) Watcher.DisplayOff = 0;
    return;
  }
  if (NameBegins(name, nameUnits, u"on")) {
    OnDisplayOn(flags);
    return;
  }
  // Whole values are compared, not single bits: flags with one more bit set match no case and are
  // ignored.
  switch (flags) {
    case kFlagsIdle: OnIdle(); break;
    case kFlagsSuspend: Watcher.DisplayOff = 1; break;
    case kFlagsUnattended: OnUnattended(); break;
    case kFlagsOnWithPassword: OnWithPassword(); break;
    default: break;
  }
}

void HandlePowerMessage(const uint8_t* message, DWORD bytes) {
  if (!message || bytes < kHeaderBytes) return;
  DWORD header[3];
  std::memcpy(header, message, kHeaderBytes);
  const DWORD kind = header[0], flags = header[1], length = header[2];
  // The message is known to hold at least 12 bytes, so the subtraction cannot wrap. For 44 bytes
  // read, a length up to 32 is accepted.
  if (length == 0 || length > bytes - kHeaderBytes) return;
  const uint8_t* body = message + kHeaderBytes;
  if (kind == PBT_POWERINFOCHANGE) {
    // Offset 22 is read below, so at least 23 bytes are needed.
    if (length <= kPercentOffset) return;
    OnBatteryInfo(body[kAcLineOffset], body[kPercentOffset]);
  } else if (kind == PBT_TRANSITION) {
    // The name's units, up to its terminating zero or the end of the message.
    size_t units = length / 2;
    // The bytes are copied into a string of their own, which gives a terminating zero even when
    // the message has none. For "on" with its zero the length is 6: three units, the zero found at
    // 2, a name of two characters. An odd last byte is dropped.
    std::u16string name(units, u'\0');
    std::memcpy(name.data(), body, units * 2);
    size_t end = name.find(u'\0');
    if (end != std::u16string::npos) name.resize(end);
    OnPowerTransition(flags, name.c_str(), name.size());
  }
}
