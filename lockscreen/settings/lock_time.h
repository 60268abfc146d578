// The lock time: `LastLockTime` under the configuration key, the local time of the last
// lock in whole seconds since 1601 (8 bytes, little-endian); 0 or a missing value means no
// lock time is stored. The PIN is due at an unlock when more than `PasswordTime` seconds
// have passed since it.
#pragma once

#include <cstdint>

// The local time now in whole seconds since 1 January 1601 (the local FILETIME divided by
// 10,000,000). With `DebugOn` it logs "Current Sec %0I64X" (all 64 bits).
uint64_t GetCurrentSeconds();
// Writes `LastLockTime` (creating the configuration key when missing); logs
// "SaveLastLockTime %0X" with the low 32 bits. A key that cannot be created writes nothing.
void SaveLastLockTime(uint64_t seconds);
// The stored lock time; 0 when the key or the value is missing or longer than 8 bytes.
uint64_t ReadLastLockTime();
// The PIN is due: more than `PasswordTime` seconds have passed since `lastLockSeconds` at
// `nowSeconds`. A lock time later than now (the clock was set back since the lock) counts
// as due, so that turning the clock back never skips the PIN.
bool IsPasswordTimePassed(uint64_t nowSeconds, uint64_t lastLockSeconds, uint64_t passwordTimeSeconds);
