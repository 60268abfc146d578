// The phone's wall-clock times as control commands write them (`time set-local`, `alarm
// next`): local time, to and from milliseconds since 1 January 1601 (a FILETIME / 10000).
#pragma once

#include <cstdint>
#include <string>

namespace device {

// "YYYY-MM-DD[THH:MM[:SS[.mmm]]]" (a space also separates the date and the time); years 1601
// to 30827, as the phone's calendar takes them. False for another form or a field out of its
// range (a day the month does not have, an hour above 23).
bool ParseIsoLocal(const std::string& text, int64_t* ms1601);
// "YYYY-MM-DDTHH:MM:SS.mmm".
std::string IsoText(int64_t ms1601);

}  // namespace device
