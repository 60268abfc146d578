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
// The map as rows to show, one a phone key (the digits in one row): the keyboard key, the
// phone key's name, what it is.
struct DesktopKeyRow {
  std::string desktop, phone, what;
};
std::vector<DesktopKeyRow> DesktopKeyRows();

}  // namespace device
