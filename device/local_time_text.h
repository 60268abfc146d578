// The phone's wall-clock times as control commands write them: "YYYY-MM-DDTHH:MM[:SS]" (a
// blank in place of the T is taken too), local time, to and from milliseconds since
// 1 January 1601 (a FILETIME / 10000).
#pragma once

#include <cstdint>
#include <string>

namespace device {

// False for a text of another form or a field out of its range (a day the month does not
// have, an hour above 23, a year before 1601 or after 30827).
bool ParseLocalTime(const std::string& text, int64_t* ms1601);
// "YYYY-MM-DDTHH:MM:SS".
std::string FormatLocalTime(int64_t ms1601);

}  // namespace device
