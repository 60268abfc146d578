// DefaultIncomingText and ReadPhoneTitleWord.
#include "watcher/phone_texts.h"

#include "library/config_values.h"
#include "library/log_file.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/text/wide_strings.h"
#include "watcher/watcher_state.h"

namespace {

// Reads the phone's notification text from the registry for two uses. One function hands the
// caller the whole text or a fallback; the other cuts out its leading word and keeps it in
// Watcher, where a failed read changes nothing.
constexpr const char16_t* kNoIncomingText = u"Nothing";

}  // namespace

void DefaultIncomingText(WCHAR* incomingText) {
  WCHAR text[MAX_PATH] = {};
  RegistryGetString(HKEY_CURRENT_USER, kPhoneNotificationKey, kPhoneNotificationValue, text, MAX_PATH);
  text[MAX_PATH - 1] = 0;
  if (text[0] == 0) wcsncpy(text, kNoIncomingText, MAX_PATH - 1);
  wcsncpy(incomingText, text, MAX_PATH - 1);
  incomingText[MAX_PATH - 1] = 0;
}

void ReadPhoneTitleWord() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kPhoneNotificationKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    WCHAR text[MAX_PATH] = {};
    if (ReadConfigText(key, kPhoneNotificationValue, text, MAX_PATH - 1, TextOverflow::Cut)) {
      WCHAR* end = wcschr(text, u':');
      // The blank counts only when there is no colon: "Missed call: 2" gives "Missed call", while
      // "Missed call" gives "Missed".
      if (!end) end = wcschr(text, u' ');
      if (end) {
        *end = 0;
        wcsncpy(Watcher.PhoneTitleWord, text, MAX_PATH - 1);
        Watcher.PhoneTitleWord[MAX_PATH - 1] = 0;
      }
    }
    RegCloseKey(key);
  }
  LogPrintf(u"PT (%s)", Watcher.PhoneTitleWord);
}
