// The programs' log files read back by the tests: a UTF-16 LE file as UTF-8 text, and a
// log's lines without their time and memory fields.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The UTF-16 LE file at `hostPath` as UTF-8 text (empty when it is missing; a last odd
// byte is dropped).
std::string ReadUtf16Text(const std::string& hostPath);

// The text of every line of the log at `hostPath` after its time and memory fields (what
// follows the last " \t" of the line; a line without one as it stands).
std::vector<std::string> LogLineTexts(const std::string& hostPath);

}  // namespace testing_support
