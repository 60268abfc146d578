// StartWatcher: the watcher's start-up steps in their order.
#include "watcher/watcher_startup.h"

#include "library/log_file.h"
#include "library/service_checks.h"
#include "library/skin_recovery.h"
#include "library/vibrate.h"
#include "messages/command_lines.h"
#include "messages/message_numbers.h"
#include "messages/named_events.h"
#include "platform/kernel/events.h"
#include "platform/kernel/system_info.h"
#include "platform/power/power_states.h"
#include "platform/registry/registry.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "watcher/held_windows.h"
#include "watcher/incoming_window.h"
#include "watcher/phone_texts.h"
#include "watcher/radio_switch.h"
#include "watcher/sleep_timer.h"
#include "watcher/slide_wake.h"
#include "watcher/unattended_mode.h"
#include "watcher/unread_counts.h"
#include "watcher/watcher_command_line.h"
#include "watcher/watcher_settings.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"
#include "watcher/watcher_window.h"

namespace {

// The start values of two state notifications; a missing value leaves 0.
void ReadStateStartValues() {
  DWORD bluetooth = 0;
  RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"System\\State\\Hardware", u"Bluetooth", &bluetooth);
  Watcher.BluetoothOn = static_cast<BYTE>(bluetooth & 1);
  DWORD connections = 0;
  RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"System\\State\\Connections", u"Count", &connections);
  Watcher.ConnectionsCount = connections;
}

void LogOemInfo() {
  WCHAR oem[128] = {};
  SystemParametersInfoW(SPI_GETOEMINFO, sizeof oem, oem, 0);
  oem[127] = 0;
  LogPrintf(u"%s", oem);
}

// The phone's incoming-call window as it stands at start, and its skin.
void FindPhoneWindowsAtStart() {
  Watcher.SkinEnabled = IsPhoneSkinEnabled() ? 1 : 0;
  if (!Watcher.CallerID) return;
  Watcher.IncomingDialog = FindIncomingWindow();
  if (Watcher.SkinEnabled)
    FindIncomingSkin();
  else
    Watcher.SkinSearchDone = 1;
  if (Watcher.DebugOn) LogPrintf(u"Incoming Wnd %0X", HwndToId(Watcher.IncomingDialog));
}

}  // namespace

bool IsBootStart(DWORD tick) { return tick < kBootStartMs; }

void StartKelo(const WCHAR* commandLine, bool bootStart) {
  HWND own = Watcher.OwnWindow;
  if (HasSwitch(commandLine, kSwitchShow)) {
    WakeSlide(0, 0);
    PostMessageW(own, WM_Locked, 0, 0);
  } else if (bootStart && Watcher.PasswordLock) {
    DWORD delay = Watcher.DelayBootUpMS;
    if (Watcher.DebugOn) LogPrintf(u"WM_BootLock %d", static_cast<int>(delay));
    SetTimer(own, WM_BootLock, delay, nullptr);
  } else {
    WakeSlide(0, 1);
  }
}

bool StartWatcher(HINSTANCE instance, const WCHAR* commandLine) {
  OpenLogFile(&ProgramLog, u"Pexo2.log", LOG_WITHOUT_MEMORY);
  if (!RegisterWatcherClass(instance)) return false;
  LogPrintf(u"%s", kWatcherVersion);
  VibrationLED = FindVibrationLed();
  if (Watcher.DebugOn) LogPrintf(u"Get Vibrate LED %d", static_cast<int>(VibrationLED));
  ReadWatcherSettings();  // also the program paths
  // A theme load cut short by a power loss may have left the skin only in its staging folder;
  // without it the lock screen the watcher starts could not show.
  RestoreSkinFolder(Watcher.InstallFolder);
  if (!FileExistsLogged(Watcher.KeloPath)) return false;
  ReadStateStartValues();
  LogOemInfo();
  if (!CreateWatcherWindow(instance)) return false;
  LoadRadioFunctions();
  ReadPhoneTitleWord();
  StartUnattendedMode();
  ClearTimerNotifications(kSleepTimerEventName);

  // The sleep timer's events: the notification engine sets the first at the timer's end,
  // the second ends the listener.
  Watcher.SleepTimerEvent = CreateEventW(nullptr, TRUE, FALSE, kSleepTimerEventName);
  Watcher.SleepTimerStopEvent = CreateEventW(nullptr, TRUE, FALSE, kSleepTimerStopEventName);
  if (StartTimerEventListener() < 0) return false;
  AddTimer(kSleepTimerEventName);

  DWORD tick = GetTickCount();
  bool bootStart = IsBootStart(tick);
  LogPrintf(u"Boot Tick %d", static_cast<int>(tick));
  StartKelo(commandLine, bootStart);
  SetTimer(Watcher.OwnWindow, WM_SubscribePoom, bootStart ? Watcher.DelayBootUpMS.load() : 0, nullptr);
  ReadInitialState();
  FindPhoneWindowsAtStart();
  SubclassNotifyBubble();
  SystemIdleTimerReset();  // the start counts as activity, so the idle time-out begins now
  return true;
}

void RunWatcherLoop() {
  MSG msg;
  for (;;) {
    BOOL result = GetMessageW(&msg, nullptr, 0, 0);
    if (result == 0) return;
    if (result < 0) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}
