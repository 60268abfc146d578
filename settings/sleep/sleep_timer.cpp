// Setting, showing and deleting the music sleep timer.
#include "settings/sleep/sleep_timer.h"

#include <cstdint>

#include "library/date_helpers.h"
#include "library/debug_on.h"
#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "messages/message_table.h"
#include "messages/program_names.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "settings/links/program_links.h"
#include "settings/pages/settings_items.h"
#include "settings/store/config_values.h"
#include "settings/texts/common_texts.h"
#include "settings/texts/value_texts.h"
#include "settings/touch/time_wheels.h"

namespace {

// Turns the hours and minutes picked on the wheels into an end in local time and carries that end
// through memory, the registry and the watcher. Starting goes in that order: compute, write,
// announce, then render the item. Stopping clears the memory first, then deletes the value,
// announces and renders. ConfigValues.SleepTimer is the state both share, and a zero FILETIME
// there stands for no timer.
constexpr int64_t kFileTimePerHour = 36000000000LL;
constexpr int64_t kFileTimePerMinute = 600000000LL;
constexpr int64_t kFileTimePerSecond = 10000000LL;
constexpr int64_t kMinutesPerHour = 60, kSecondsPerMinute = 60;
const char16_t* const kSleepTimerValue = u"SleepTimer";

// The configuration key, created when missing; null when it cannot be opened.
HKEY OpenConfigurationKey() {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kConfigurationKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, &disposition) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

// The singular below 2, the plural from 2 on.
const WCHAR* Unit(int64_t count, const WCHAR* one, const WCHAR* many) { return count < 2 ? one : many; }

// The watcher told that SleepTimer changed; false when it has no window.
bool AnnounceSleepTimer() {
  if (ConfigValues.DebugOn) LogPrintf(u"%s", MessageName(kWatcherWindowName, WM_ADD_SLEEPTIMER));
  return PostWatcherMessage(WM_ADD_SLEEPTIMER, 0);
}

}  // namespace

void SleepTimeLeftText(int64_t left, WCHAR* text) {
  const CommonTextsValues& t = CommonTexts;
  // Each division drops the fraction: 1 h 5 min 30 s is 39,300,000,000 units, which gives 1 hour,
  // 65 % 60 = 5 minutes and 3930 % 60 = 30 seconds. A negative `left` gives no positive part, so
  // the text stays empty.
  const int hours = static_cast<int>(left / kFileTimePerHour);
  const int minutes = static_cast<int>((left / kFileTimePerMinute) % kMinutesPerHour);
  const int seconds = static_cast<int>((left / kFileTimePerSecond) % kSecondsPerMinute);
  text[0] = 0;
  if (hours > 0) {
    // The text is built by turns in `part` and `text`, because _snwprintf must not read from the
    // buffer it is writing to.
    WCHAR part[kSleepTextUnits] = {};
    _snwprintf(part, kSleepTextUnits, u"%s %d ", t.In, hours);
    _snwprintf(text, kSleepTextUnits, u"%s%s", part, Unit(hours, t.Hour, t.Hours));
    if (minutes > 0) {
      _snwprintf(part, kSleepTextUnits, u"%s %d ", text, minutes);
      _snwprintf(text, kSleepTextUnits, u"%s%s", part, Unit(minutes, t.Min, t.Mins));
    }
  } else if (minutes > 0) {
    _snwprintf(text, kSleepTextUnits, u"%s %d %s", t.In, minutes, Unit(minutes, t.Min, t.Mins));
  } else if (seconds > 0) {
    _snwprintf(text, kSleepTextUnits, u"%s %d s", t.In, seconds);
  }
}

// The end is local time, as the watcher reads it: a change of daylight saving time before the
// end moves it with the clock on both sides.
bool ComputeSleepTimerEnd() {
  const int64_t hours = SelectedHour(), minutes = SelectedMinute();
  const int64_t end = FileTimeValue(LocalFileTimeNow()) + hours * kFileTimePerHour + minutes * kFileTimePerMinute;
  // Stored even when both wheels stand at zero; the end is then simply now, and the result tells
  // the caller not to use it.
  ConfigValues.SleepTimer = FileTimeOfValue(end);
  return hours >= 1 || minutes >= 1;
}

HRESULT WriteSleepTimer() {
  HKEY key = OpenConfigurationKey();
  if (!key) return E_FAIL;
  const FILETIME& end = ConfigValues.SleepTimer;
  BYTE data[sizeof(FILETIME)] = {};
  // Written byte by byte, low half first and lowest byte first: a low half of 0x01020304 is stored
  // as 04 03 02 01.
  for (int i = 0; i < 4; ++i) {
    data[i] = static_cast<BYTE>(end.dwLowDateTime >> (8 * i));
    data[4 + i] = static_cast<BYTE>(end.dwHighDateTime >> (8 * i));
  }
  const LONG result = RegSetValueExW(key, kSleepTimerValue, 0, REG_BINARY, data, sizeof data);
  RegFlushKey(key);
  RegCloseKey(key);
  // Registry error codes are positive numbers, which FAILED would take for success; a caller has
  // to compare the result with 0, as StartSleepTimer does.
  return static_cast<HRESULT>(result);
}

HRESULT DeleteSleepTimer() {
  HKEY key = OpenConfigurationKey();
  if (!key) return E_FAIL;
  RegDeleteValueW(key, kSleepTimerValue);
  RegCloseKey(key);
  return 0;
}

void FormatSleepTimer() {
  if (!SettingsItems.built) return;
  SettingsItem& item = ItemAt(SettingsItems.sleepTimer);
  WCHAR text[kSleepTextUnits] = {};
  const int64_t end = FileTimeValue(ConfigValues.SleepTimer);
  // With no timer set the text stays empty, and rendering it clears what the item showed before.
  if (end != 0) SleepTimeLeftText(end - FileTimeValue(LocalFileTimeNow()), text);
  RenderSleepTimerText(text);
  // The item follows the text, so it already goes off in the last fraction of a second, when whole
  // seconds come to 0.
  item.value = text[0] != 0 ? 1 : 0;
}

bool StartSleepTimer() {
  if (!ComputeSleepTimerEnd()) return false;
  if (WriteSleepTimer() != 0) {
    // Nothing was stored: the item must not show a timer that does not run.
    ConfigValues.SleepTimer = FILETIME{};
    return false;
  }
  if (!AnnounceSleepTimer()) return false;
  FormatSleepTimer();
  return true;
}

void StopSleepTimer() {
  // Cleared before FormatSleepTimer runs, which would otherwise render the old end again.
  ConfigValues.SleepTimer = FILETIME{};
  if (DeleteSleepTimer() == 0) AnnounceSleepTimer();
  FormatSleepTimer();
  ItemAt(SettingsItems.sleepTimer).value = 0;
}
