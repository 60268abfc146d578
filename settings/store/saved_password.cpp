// Loading and saving the PIN's stored forms.
#include "settings/store/saved_password.h"

#include <sodium.h>

#include "library/config_values.h"
#include "library/debug_on.h"
#include "library/log_file.h"
#include "library/pin_hash.h"
#include "settings/store/config_values.h"

namespace {

// The PIN lives in ConfigValues as bytes plus a size, and its form is worked out from those two
// whenever it is needed. Loading accepts a hash or plain digits, the pad replaces them with new
// digits, and saving turns digits into a hash, in the key and in memory. Loading and saving both
// clear PasswordLock when no usable PIN exists, so the lock is not left on without one.
StoredPinForm FormInMemory() {
  return StoredPinFormOf(ConfigValues.SavedPassword, ConfigValues.SavedPasswordSize);
}

}  // namespace

bool HasSavedPassword() { return ConfigValues.SavedPasswordSize != 0; }

void ForgetSavedPassword() {
  sodium_memzero(ConfigValues.SavedPassword, sizeof ConfigValues.SavedPassword);
  ConfigValues.SavedPasswordSize = 0;
}

void KeepNewPassword(const BYTE* digits) {
  // Wiping first matters because a loaded hash may be longer than the digits, and its remaining
  // bytes would otherwise stay behind them.
  ForgetSavedPassword();
  for (size_t i = 0; i < kPinDigits; ++i) ConfigValues.SavedPassword[i] = digits[i];
  ConfigValues.SavedPasswordSize = kPinDigits;
}

void LoadSavedPassword(HKEY key) {
  if (ConfigValues.PasswordLock) {
    DWORD size = 0;
    if (ReadConfigBytes(key, u"SavedPassword", ConfigValues.SavedPassword, kStoredPinMaxBytes, &size) &&
        StoredPinFormOf(ConfigValues.SavedPassword, size) != StoredPinForm::None) {
      // The size is set only once the form is accepted. A refused value falls through to
      // ForgetSavedPassword, which also wipes the bytes already read.
      ConfigValues.SavedPasswordSize = size;
      return;
    }
    ConfigValues.PasswordLock = 0;
    if (ProgramDebugOn) LogPrintf(u"PasswordLock off: no saved PIN");
  }
  ForgetSavedPassword();
}

void SaveSavedPassword(HKEY key) {
  if (ConfigValues.PasswordLock) {
    switch (FormInMemory()) {
      case StoredPinForm::Hash:
        RegSetValueExW(key, u"SavedPassword", 0, REG_BINARY, ConfigValues.SavedPassword,
                       ConfigValues.SavedPasswordSize);
        return;
      case StoredPinForm::Digits: {
        BYTE hash[kStoredPinMaxBytes];
        size_t size = 0;
        char digits[kPinDigits];
        for (size_t i = 0; i < kPinDigits; ++i) digits[i] = static_cast<char>(ConfigValues.SavedPassword[i]);
        bool hashed = HashPin(digits, hash, &size);
        sodium_memzero(digits, sizeof digits);
        // Returning here skips the deletion at the end. PasswordLock and the digits stay in
        // memory, so the next Save tries to hash them again.
        if (!hashed) {
          LogPrintf(u"SavedPassword: the PIN could not be protected; the stored value is kept");
          return;
        }
        RegSetValueExW(key, u"SavedPassword", 0, REG_BINARY, hash, static_cast<DWORD>(size));
        // From now on the store holds what the key holds.
        ForgetSavedPassword();
        // Holding the hash instead of the digits makes a second Save take the Hash case and write
        // the same bytes.
        for (size_t i = 0; i < size; ++i) ConfigValues.SavedPassword[i] = hash[i];
        ConfigValues.SavedPasswordSize = static_cast<DWORD>(size);
        return;
      }
      case StoredPinForm::None:
        // SaveAllSettings calls this before WriteNumbers, so the cleared lock is what that same
        // Save goes on to write. The break then leads to the wipe and the deletion below.
        ConfigValues.PasswordLock = 0;
        if (ProgramDebugOn) LogPrintf(u"PasswordLock off: no PIN to save");
        break;
    }
  }
  ForgetSavedPassword();
  RegDeleteValueW(key, u"SavedPassword");
}
