// The personal store's contacts as the phone's own caller identification reads them: the
// phone program names an incoming caller, and labels the number with its kind, from them.
#pragma once

#include <string>

namespace device {

class DeviceCore;

// The first contact with a number that matches `number` (the store's contact search):
// its display name and the kind of the number ("mobile", "work", ...). False when none.
bool FindContactByNumber(DeviceCore& core, const std::u16string& number, std::u16string* name, std::u16string* kind);

}  // namespace device
