// The lock time record of the lock screen.
#include "lockscreen/settings/lock_time.h"

#include <cstring>

#include "library/debug_on.h"
#include "library/log_file.h"
#include "lockscreen/settings/lock_settings.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/time/time_conversion.h"

namespace {

// Measures how long ago the screen was locked, across restarts. A count from GetCurrentSeconds is
// stored by SaveLastLockTime and returned by ReadLastLockTime, and IsPasswordTimePassed compares
// it with a newer count. Both counts must be local time, since mixing in UTC would shift the
// difference by the zone offset.
const WCHAR* const kLastLockTimeValue = u"LastLockTime";

}  // namespace

uint64_t GetCurrentSeconds() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  FILETIME local{};
  SystemTimeToFileTime(&now, &local);
  // The halves are joined in 64 bits before dividing, as FILETIME counts steps of 100 nanoseconds.
  uint64_t seconds = ((static_cast<uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime) / 10000000u;
  if (LockSettings.DebugOn) LogPrintf(u"Current Sec %0I64X", seconds);
  return seconds;
}

void SaveLastLockTime(uint64_t seconds) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kConfigurationKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, &disposition) != ERROR_SUCCESS)
    return;
  BYTE bytes[8];
  // Byte i takes bits 8*i upwards, so 0x0102 is stored as 02 01 and six zeros, whatever the
  // processor's byte order.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<BYTE>(seconds >> (8 * i));
  RegSetValueExW(key, kLastLockTimeValue, 0, REG_BINARY, bytes, sizeof bytes);
  RegFlushKey(key);
  RegCloseKey(key);
  if (LockSettings.DebugOn) LogPrintf(u"SaveLastLockTime %0X", static_cast<uint32_t>(seconds));
}

uint64_t ReadLastLockTime() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kConfigurationKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  BYTE bytes[8] = {};
  DWORD size = sizeof bytes;
  DWORD type = 0;
  LONG result = RegQueryValueExW(key, kLastLockTimeValue, nullptr, &type, bytes, &size);
  RegCloseKey(key);
  // The buffer starts zeroed, so a shorter value reads as its bytes; a longer one fails.
  if (result != ERROR_SUCCESS) return 0;
  uint64_t seconds = 0;
  for (int i = 7; i >= 0; --i) seconds = (seconds << 8) | bytes[i];
  return seconds;
}

bool IsPasswordTimePassed(uint64_t nowSeconds, uint64_t lastLockSeconds, uint64_t passwordTimeSeconds) {
  // Must come before the subtraction, which would wrap around. With a lock at 1000 and a limit of
  // 60, 1060 is not yet due and 1061 is.
  if (nowSeconds < lastLockSeconds) return true;
  return nowSeconds - lastLockSeconds > passwordTimeSeconds;
}
