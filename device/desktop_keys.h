// The desktop window's key map: which key of the computer's keyboard presses which key of
// the phone, named as `ctl key` names them. The one table serves the window, its F1
// overlay and the README's list.
#pragma once

#include <string>
#include <vector>

namespace device {

struct DesktopKey {
  const char* desktop;  // the keyboard key as the window names it: "F5", "Shift+3", "Keypad *"
  const char* phone;    // the phone's key (key_names.h), or "" for the window's own keys
  const char* what;     // what it is on the phone
};

// The map, phone key by phone key.
const std::vector<DesktopKey>& DesktopKeyMap();
// The phone key of a keyboard key, or null when the key has none.
const DesktopKey* DesktopKeyFor(const std::string& desktop);
// The map as lines: "F5            softkey1   the left soft key".
std::vector<std::string> DesktopKeyLines();

}  // namespace device
