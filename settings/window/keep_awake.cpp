// The keep-awake timer.
#include "settings/window/keep_awake.h"

#include <algorithm>

#include "library/log_file.h"
#include "platform/input/key_injection.h"
#include "platform/power/power_states.h"
#include "platform/registry/registry.h"
#include "platform/windows/window.h"
#include "settings/store/config_values.h"
#include "settings/window/settings_state.h"
#include "settings/window/settings_timers.h"

namespace {

// Holds off suspend and the backlight time-out for as long as a window timer runs. StartKeepAwake
// reads four time-outs from the registry, KeepAwakePeriod derives a period just below the
// shortest, and each expiry sends a key-up and resets the idle timer. The timer belongs to the
// main window and repeats until StopKeepAwake kills it.
constexpr DWORD kUnsetTimeout = 999;
constexpr uint64_t kMinPeriodMs = 1000;
constexpr uint64_t kMaxPeriodMs = 998000;
// The key whose key-up counts as user activity and does nothing else.
constexpr BYTE kActivityKey = 0xFC;

struct TimeoutValue {
  HKEY root;
  const char16_t* key;
  const char16_t* name;
};
const TimeoutValue kTimeouts[4] = {
    {HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Control\\Power\\Timeouts", u"BattSuspendTimeout"},
    {HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Control\\Power\\Timeouts", u"ACSuspendTimeout"},
    {HKEY_CURRENT_USER, u"ControlPanel\\BackLight", u"BatteryTimeout"},
    {HKEY_CURRENT_USER, u"ControlPanel\\BackLight", u"ACTimeout"},
};

}  // namespace

UINT KeepAwakePeriod(const DWORD timeoutsSeconds[4]) {
  uint64_t smallest = UINT64_MAX;
  // Time-outs of 30, 0, 60 and 0 are compared as 30, 999, 60 and 999 and give 29000 ms; four zeros
  // give 998000 ms.
  for (int i = 0; i < 4; ++i) smallest = std::min<uint64_t>(smallest, timeoutsSeconds[i] ? timeoutsSeconds[i] : kUnsetTimeout);
  uint64_t period = smallest * 1000 - 1000;
  return static_cast<UINT>(std::clamp(period, kMinPeriodMs, kMaxPeriodMs));
}

void StartKeepAwake() {
  DWORD seconds[4] = {};
  // A value that cannot be read is set to 0 and so counts as unset.
  for (int i = 0; i < 4; ++i)
    if (FAILED(RegistryGetDWORD(kTimeouts[i].root, kTimeouts[i].key, kTimeouts[i].name, &seconds[i]))) seconds[i] = 0;
  UINT period = KeepAwakePeriod(seconds);
  if (ConfigValues.DebugOn) LogPrintf(u"SuspendTimout %d", static_cast<int>(period));
  // The first expiry is a whole period away, so idle time already run up is cleared here.
  SystemIdleTimerReset();
  SetTimer(SettingsState.MainWindow, kKeepAwakeTimer, period, nullptr);
}

void StopKeepAwake() { KillTimer(SettingsState.MainWindow, kKeepAwakeTimer); }

void OnKeepAwakeTimer() {
  keybd_event(kActivityKey, 0, KEYEVENTF_KEYUP, 0);
  SystemIdleTimerReset();
}
