// The phone program's notification texts that the watcher recognises its windows by.
#pragma once

#include "platform/kernel/types.h"

// The phone's notification key and its text value.
inline constexpr const char16_t* kPhoneNotificationKey = u"ControlPanel\\Notifications\\Phone";
inline constexpr const char16_t* kPhoneNotificationValue = u"Default";

// `IncomingText` (the text of MAX_PATH units given, the record's own or that of a reading
// of the settings) := the phone's notification text (at most 259 characters, cut there), or
// "Nothing" when it is missing or empty.
void DefaultIncomingText(WCHAR* incomingText);

// `PhoneTitleWord` := the notification text before its first colon, or, without a colon,
// before its first blank; a text with neither (or one that cannot be read) leaves the word
// as it was. Writes "PT (%s)" with the word to the log.
void ReadPhoneTitleWord();
