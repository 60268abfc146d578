// The desktop window's key map.
#include "device/desktop_keys.h"

#include <algorithm>

namespace device {

// Holds the fixed table that pairs keyboard keys with phone keys, and serves it in two ways:
// DesktopKeyFor looks up one key by its exact name, and DesktopKeyRows turns the table into text
// rows for display. The table is built on the first call and never changed, so pointers into it
// stay valid while the program runs. An empty third field keeps an entry usable for lookup but out
// of the displayed rows.
const std::vector<DesktopKey>& DesktopKeyMap() {
  static const std::vector<DesktopKey> kMap = {
      {"F1", "", "shows and hides this key map"},
      {"F5", "softkey1", "the left soft key"},
      {"F6", "softkey2", "the right soft key"},
      {"F3", "talk", "the green call key"},
      {"F4", "end", "the red end key"},
      {"F12", "power", "the power key: the display off and on"},
      {"Home", "home", "the home key"},
      {"Escape", "back", "the back key (cancels a message box)"},
      {"Backspace", "backspace", "the backspace key"},
      {"PageUp", "volume-up", "volume up"},
      {"PageDown", "volume-down", "volume down"},
      {"Left", "left", "the pad's left"},
      {"Up", "up", "the pad's up"},
      {"Right", "right", "the pad's right"},
      {"Down", "down", "the pad's down"},
      {"Return", "action", "the pad's action (a message box's default button)"},
      {"Keypad Enter", "action", "the pad's action"},
      {"0", "0", "the digits 0 to 9 (also on the keypad)"},
      {"1", "1", ""}, {"2", "2", ""}, {"3", "3", ""}, {"4", "4", ""}, {"5", "5", ""},
      {"6", "6", ""}, {"7", "7", ""}, {"8", "8", ""}, {"9", "9", ""},
      {"Keypad 0", "0", ""}, {"Keypad 1", "1", ""}, {"Keypad 2", "2", ""}, {"Keypad 3", "3", ""},
      {"Keypad 4", "4", ""}, {"Keypad 5", "5", ""}, {"Keypad 6", "6", ""}, {"Keypad 7", "7", ""},
      {"Keypad 8", "8", ""}, {"Keypad 9", "9", ""},
      {"Shift+8", "star", "the star key"},
      {"Keypad *", "star", "the star key"},
      {"Shift+3", "hash", "the hash key"},
      {"Keypad /", "hash", "the hash key"},
  };
  return kMap;
}

// An entry that is found may still have an empty phone name, as "F1" does, so a caller must check
// for that as well as for null.
const DesktopKey* DesktopKeyFor(const std::string& desktop) {
  const auto& map = DesktopKeyMap();
  auto it = std::find_if(map.begin(), map.end(), [&](const DesktopKey& k) { return desktop == k.desktop; });
  return it == map.end() ? nullptr : &*it;
}

std::vector<DesktopKeyRow> DesktopKeyRows() {
  std::vector<DesktopKeyRow> rows;
  for (const DesktopKey& k : DesktopKeyMap()) {
    if (!*k.what) continue;  // the other digits go with the row of 0
    // The entry "0" stands for all the digits and becomes the row "0-9", "0-9"; it has to keep its
    // text, or the digits would vanish from the list. An entry without a phone key shows "-", as
    // F1 does.
    bool digits = std::string(k.desktop) == "0";
    rows.push_back({digits ? "0-9" : k.desktop, digits ? "0-9" : (*k.phone ? k.phone : "-"), k.what});
  }
  return rows;
}

}  // namespace device
