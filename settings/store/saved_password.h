// The PIN in the configuration store. The key holds it as `SavedPassword` in its protected
// form (library/pin_hash.h) or, from an earlier installation, as four ASCII digits; the
// store accepts both and writes only the protected form. Nothing here logs the PIN.
#pragma once

#include "platform/registry/registry.h"

// While `PasswordLock` is on: reads `SavedPassword` into ConfigValues; a value that is
// absent or of neither form turns `PasswordLock` off. While it is off (read so or turned
// off), the PIN bytes in memory are wiped.
void LoadSavedPassword(HKEY key);

// While `PasswordLock` is on: writes the protected form as REG_BINARY without a
// terminator: a loaded hash unchanged, four digits (new, or of an earlier installation)
// hashed anew. Without a PIN of either form the lock cannot hold: `PasswordLock` becomes 0
// and the PIN is treated as off. While it is off: deletes `SavedPassword` (an absent value
// is no error). When hashing fails the stored value is left as it was.
void SaveSavedPassword(HKEY key);

// The code in force as the PIN pad changes it in memory (written only by the next Save):
// whether one is held (a loaded hash or new digits), none any more (its bytes wiped), or
// four new ASCII digits, which Save hashes.
bool HasSavedPassword();
void ForgetSavedPassword();
void KeepNewPassword(const BYTE* digits);
