// The texts of the Win32 error codes the platform reports, written once: FormatMessageW
// gives them to the programs and the device's control commands print them.
#pragma once

#include <cstdint>
#include <string>

namespace base {

// The sentence of an error code ("The system cannot find the file specified."), or null
// for a code the table lacks.
const char* SystemErrorText(uint32_t code);
// The sentence and the number, "The system cannot find the file specified. (error 2)";
// "error N" for a code without a sentence.
std::string DescribeError(uint32_t code);

}  // namespace base
