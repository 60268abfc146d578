// Reading the programs' UTF-16 LE log files.
#include "tests/support/log_files.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/text/utf.h"

namespace testing_support {

namespace {

// Joins byte pairs into UTF-16 units, from which both public functions build their UTF-8 results.
// A byte-order mark is not removed and stays as the first unit.
std::u16string ReadUtf16Units(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string text;
  for (size_t i = 0; i + 1 < raw.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8)));
  return text;
}

}  // namespace

std::string ReadUtf16Text(const std::string& hostPath) { return platform::Utf16ToUtf8(ReadUtf16Units(hostPath)); }

std::vector<std::string> LogLineTexts(const std::string& hostPath) {
  const std::u16string text = ReadUtf16Units(hostPath);
  std::vector<std::string> lines;
  size_t start = 0;
  // A final CR LF adds no empty line, because start then equals the size; an empty line in the
  // middle is kept.
  while (start < text.size()) {
    size_t end = text.find(u"\r\n", start);
    std::u16string line = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    // Searching from the end skips earlier separators: "12:00 \t5 \tStart" gives "Start".
    size_t tab = line.rfind(u" \t");
    lines.push_back(platform::Utf16ToUtf8(tab == std::u16string::npos ? line : line.substr(tab + 2)));
    if (end == std::u16string::npos) break;
    start = end + 2;
  }
  return lines;
}

}  // namespace testing_support
