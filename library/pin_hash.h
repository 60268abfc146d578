// The unlock PIN's stored forms (the configuration value `SavedPassword`), made by the
// settings program and checked by the lock screen.
//
// The protected form is the text of an Argon2id hash with the interactive limits and a
// random salt (algorithm, limits, salt and hash in one string), stored as REG_BINARY
// without a terminator. A text of that string form made elsewhere (Argon2i, or other limits
// up to the algorithm's moderate ones) is a protected PIN too; larger limits count as damaged. Earlier installations stored exactly four ASCII digits; that form
// is still accepted and compared digit by digit. Any other value means that no PIN is set.
//
// A limit to keep in mind: a PIN has only 10^4 values, so anyone who can read the stored
// hash can try them all offline at little cost. The hash keeps the digits out of plain
// sight in the registry, logs and exports; it does not make the PIN strong.
//
// Nothing here logs, and the digits are wiped from the scratch copies made while hashing.
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"

inline constexpr size_t kPinDigits = 4;
// The longest protected form, without its terminator.
inline constexpr size_t kStoredPinMaxBytes = 127;

enum class StoredPinForm {
  None,    // absent, damaged or of another form: no PIN is set
  Digits,  // four ASCII digits of an earlier installation
  Hash,    // the protected form
};

// True when `digits` holds exactly `count` == kPinDigits ASCII digits.
bool IsPinDigits(const char* digits, size_t count);
// The form of the stored bytes. A hash counts only with limits up to the moderate ones, so
// that a damaged value cannot make a check slow or huge.
StoredPinForm StoredPinFormOf(const BYTE* data, size_t size);
// Makes the protected form of four digits into `out` (room for kStoredPinMaxBytes) and its
// length into *size. False when `digits` is not four ASCII digits or hashing failed.
bool HashPin(const char* digits, BYTE* out, size_t* size);
// True when the four entered digits match the stored PIN in either form; false for a
// stored value of neither form and for entered text that is not four digits.
bool VerifyPin(const BYTE* stored, size_t size, const char* entered);
