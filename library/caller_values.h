// The caller values: REG_SZ values under the configuration key that the watcher writes for
// each incoming call and the lock screen's caller screen and busy-SMS reply read.
#pragma once

// The caller's name; empty when no contact and no SIM entry matched. Kept between calls.
inline constexpr char16_t kIncomingNameValue[] = u"IncomingName";
// The caller's number as the network gave it (at most 29 characters), or kUnknownCaller.
inline constexpr char16_t kIncomingNumberValue[] = u"IncomingNumber";
// The title of the phone's incoming-call window.
inline constexpr char16_t kIncomingTextValue[] = u"IncomingText";
// The number of a withheld caller; readers compare its first seven characters.
inline constexpr char16_t kUnknownCaller[] = u"unknown";
inline constexpr int kUnknownCallerCompared = 7;
