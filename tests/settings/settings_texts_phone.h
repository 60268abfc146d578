// The settings tests' phone with the program folder set for the texts: `lang.ini` written
// beside the program in UTF-16 LE (or as raw bytes, to damage it).
#pragma once

#include <fstream>
#include <string>

#include "platform/text/wide_strings.h"
#include "settings/window/settings_state.h"
#include "tests/settings/store_phone.h"

namespace settings_tests {

inline constexpr const char* kLangPath = "\\Program Files\\Kelo\\lang.ini";

// Points the program folder at the install folder of the test phone.
inline void UseInstallFolder() { wcscpy(SettingsState.ProgramFolder, u"\\Program Files\\Kelo"); }

inline void WriteLangBytes(StorePhone& phone, const std::string& bytes) {
  phone.MakeFile(kLangPath);
  std::ofstream(phone.device().HostPath(kLangPath), std::ios::binary | std::ios::trunc) << bytes;
}

// `lines` (each ending in "\r\n") as UTF-16 LE with a byte-order mark.
inline void WriteLang(StorePhone& phone, const std::u16string& lines) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : lines) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  WriteLangBytes(phone, bytes);
}

}  // namespace settings_tests
