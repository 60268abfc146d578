// The phone's key names and their virtual key codes.
#include "device/key_names.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "device/ctl_args.h"

namespace device {
namespace {

// Turns a key name into a virtual key code by trying the table, then f1 to f24, then a single
// letter or digit, then a number. KeyNameList reads the same table, so an entry marked listed also
// appears in the error text.
struct KeyName {
  const char* name;
  uint32_t vk;
  bool listed;  // shown in the list of names; the others are other spellings
};

constexpr KeyName kKeys[] = {
    {"left", 0x25, true},       {"up", 0x26, true},           {"right", 0x27, true},
    {"down", 0x28, true},       {"action", 0x0D, true},       {"enter", 0x0D, false},
    {"return", 0x0D, false},    {"softkey1", 0x70, true},     {"softkey2", 0x71, true},
    {"talk", 0x72, true},       {"end", 0x73, true},          {"volume-up", 0x75, true},
    {"volumeup", 0x75, false},  {"volume-down", 0x76, true},  {"volumedown", 0x76, false},
    {"star", 0x77, true},       {"hash", 0x78, true},         {"pound", 0x78, false},
    {"home", 0x5B, true},       {"lwin", 0x5B, false},        {"back", 0x1B, true},
    {"backspace", 0x08, true},  {"power", 0xDF, true},        {"ime", 0xE5, true},
    {"space", 0x20, true},      {"cancel", 0x03, true},       {"clear", 0x0C, true},
    {"pageup", 0x21, true},     {"prior", 0x21, false},       {"pagedown", 0x22, true},
    {"next", 0x22, false},      {"numpad0", 0x60, false},     {"numpad1", 0x61, false},
    {"numpad2", 0x62, false},   {"numpad3", 0x63, false},     {"numpad4", 0x64, false},
    {"numpad5", 0x65, false},   {"numpad6", 0x66, false},     {"numpad7", 0x67, false},
    {"numpad8", 0x68, false},   {"numpad9", 0x69, false},
};

}  // namespace

bool KeyCode(const std::string& name, uint32_t* vk) {
  std::string n = name;
  // The table is in lower case, so the copy is lowered before comparing. The unsigned char
  // parameter keeps negative char values out of tolower, where they are undefined.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& k : kKeys)
    if (n == k.name) {
      *vk = k.vk;
      return true;
    }
  // A lone "f" is too short for this branch and becomes the letter key below.
  if (n.size() >= 2 && n[0] == 'f' && std::all_of(n.begin() + 1, n.end(), [](unsigned char c) { return std::isdigit(c); })) {
    int f = std::atoi(n.c_str() + 1);
    // f1 gives 0x6F + 1 = 0x70, the same code as softkey1; f25 is refused.
    if (f >= 1 && f <= 24) {
      *vk = 0x6F + static_cast<uint32_t>(f);
      return true;
    }
    return false;
  }
  // Letters and digits use their upper-case character as the code: "a" gives 0x41. "5" gives 0x35,
  // not key code 5, because this test comes before the number.
  if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0]))) {
    *vk = static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(n[0])));
    return true;
  }
  uint32_t v;
  // Parsed into v first, so *vk stays untouched when the number is out of range.
  if (ParseCount(name, &v) && v > 0 && v < 256) {
    *vk = v;
    return true;
  }
  return false;
}

std::string KeyNameList() {
  std::string out;
  for (const auto& k : kKeys)
    if (k.listed) out += std::string(out.empty() ? "" : ", ") + k.name;
  // These ranges are written by hand: the numpad names are unlisted in the table, and the others
  // come from the rules in KeyCode.
  return out + ", 0-9, a-z, numpad0-9, f1-f24 or a key code 1-255";
}

}  // namespace device
