// The names of the phone's keys, as `ctl key` takes them and the desktop window's key map
// (desktop_keys.h) names them: each with its virtual key code.
#pragma once

#include <cstdint>
#include <string>

namespace device {

// The key code of a key name (any case): a name of the list, a digit 0-9 or letter a-z,
// f1-f24, numpad0-9, or a key code 1-255 as a number. False for anything else.
bool KeyCode(const std::string& name, uint32_t* vk);
// The names KeyCode takes, for an error that lists them.
std::string KeyNameList();

}  // namespace device
