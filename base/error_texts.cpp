// The table of error texts.
#include "base/error_texts.h"

namespace base {
namespace {

// Lookup scans from the top, so the order is free, but each code must stay unique: a second entry
// for one would never be reached.
const struct {
  uint32_t code;
  const char* text;
} kTexts[] = {
    {0, "The operation completed successfully."},
    {1, "Incorrect function."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough storage is available to process this command."},
    {14, "Not enough storage is available to complete this operation."},
    {18, "There are no more files."},
    {31, "A device attached to the system is not functioning."},
    {32, "The process cannot access the file because it is being used by another process."},
    {50, "The request is not supported."},
    {80, "The file exists."},
    {87, "The parameter is incorrect."},
    {120, "This function is not supported on this system."},
    {122, "The data area passed to a system call is too small."},
    {123, "The filename, directory name, or volume label syntax is incorrect."},
    {126, "The specified module could not be found."},
    {127, "The specified procedure could not be found."},
    {183, "Cannot create a file when that file already exists."},
    {206, "The filename or extension is too long."},
    {234, "More data is available."},
    {258, "The wait operation timed out."},
    {259, "No more data is available."},
    {1400, "Invalid window handle."},
    {1407, "Cannot find window class."},
    {1410, "Class already exists."},
    {1460, "This operation returned because the timeout period expired."},
};

}  // namespace

// Zero has an entry too, so success yields a sentence rather than null. The pointer is to a string
// literal: it stays valid for the whole run and must not be freed.
const char* SystemErrorText(uint32_t code) {
  for (const auto& t : kTexts)
    if (t.code == code) return t.text;
  // Gaps in the table end here, 4 for example, so callers have to test the result.
  return nullptr;
}

std::string DescribeError(uint32_t code) {
  const char* text = SystemErrorText(code);
  std::string number = "error " + std::to_string(code);
  // The test comes before the std::string is built, since constructing one from null is undefined.
  // Code 5 gives "Access is denied. (error 5)", code 4 just "error 4".
  return text ? std::string(text) + " (" + number + ")" : number;
}

}  // namespace base
