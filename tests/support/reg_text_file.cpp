// Reading registry text files of the system's dialect.
#include "tests/support/reg_text_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/text/utf.h"

namespace testing_support {

namespace {

// Reads a registry text file strictly into sections of values. ReadRegTextFile checks the
// encoding, cuts the text into lines and hands value lines to ParseValue; the first problem ends
// the reading, with ok set only at the very end. Sections read before a problem stay in the
// result, so callers should look at ok first. Find and AsRegGet then serve the comparisons. Hex
// digits count only in lower case and in the exact number.
bool AllHex(const std::string& digits, size_t count) {
  if (digits.size() != count) return false;
  for (char c : digits)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// One value line, or false when it is none of the three forms.
bool ParseValue(const std::string& line, RegTextValue* value) {
  if (line.size() < 4 || line[0] != '"') return false;
  // The first quote followed by an equals sign ends the name. In "Size"=dword:0000000a it is found
  // at 5, so the name is the 4 characters before it and the rest starts at 7.
  const size_t nameEnd = line.find("\"=", 1);
  if (nameEnd == std::string::npos) return false;
  value->name = line.substr(1, nameEnd - 1);
  const std::string rest = line.substr(nameEnd + 2);
  if (rest.rfind("hex:", 0) == 0) {
    value->form = "hex";
    value->data = rest.substr(4);
    // Exactly one byte is accepted; a list such as 01,02 is refused.
    return AllHex(value->data, 2);
  }
  if (rest.rfind("dword:", 0) == 0) {
    value->form = "dword";
    value->data = rest.substr(6);
    return AllHex(value->data, 8);
  }
  // The size check keeps a single quote from counting as both the opening and the closing one.
  // Nothing inside the quotes is unescaped.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
    value->form = "text";
    value->data = rest.substr(1, rest.size() - 2);
    return true;
  }
  return false;
}

}  // namespace

std::string RegTextValue::AsRegGet() const {
  char buf[48];
  if (form == "hex") {
    // Data "0a" gives "binary 0A".
    std::snprintf(buf, sizeof buf, "binary %02X", static_cast<unsigned>(std::strtoul(data.c_str(), nullptr, 16)));
    return buf;
  }
  if (form == "dword") {
    const unsigned long n = std::strtoul(data.c_str(), nullptr, 16);
    // Data "0000000a" gives "dword 0x0000000A 10".
    std::snprintf(buf, sizeof buf, "dword 0x%08lX %lu", n, n);
    return buf;
  }
  return data.empty() ? "sz" : "sz " + data;
}

// The pointer leads into sections, so it holds only while the file object lives and its sections
// do not change. Of two sections with the same key the first is found.
const RegTextSection* RegTextFile::Find(const std::string& key) const {
  for (const RegTextSection& s : sections)
    if (s.key == key) return &s;
  return nullptr;
}

RegTextFile ReadRegTextFile(const std::string& hostPath) {
  RegTextFile file;
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) {
    file.problem = "no file";
    return file;
  }
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (raw.size() < 2 || static_cast<uint8_t>(raw[0]) != 0xFF || static_cast<uint8_t>(raw[1]) != 0xFE ||
      raw.size() % 2 != 0) {
    file.problem = "no byte-order mark or an odd size";
    return file;
  }
  std::u16string text;
  // Starts at 2 to leave out the byte-order mark.
  for (size_t i = 2; i + 1 < raw.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8)));
  file.endsWithLineEnd = text.size() >= 2 && text.compare(text.size() - 2, 2, u"\r\n") == 0;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find(u"\r\n", start);
    if (end == std::u16string::npos) {
      file.problem = "a last line without CR LF";
      return file;
    }
    const std::u16string line = text.substr(start, end - start);
    if (line.find(u'\r') != std::u16string::npos || line.find(u'\n') != std::u16string::npos) {
      file.problem = "a lone CR or LF";
      return file;
    }
    lines.push_back(platform::Utf16ToUtf8(line));
    start = end + 2;
  }
  if (lines.empty()) {
    file.problem = "empty";
    return file;
  }
  // The first line is kept as it stands, without a check of its content.
  file.version = lines[0];
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    if (line.front() == '[' && line.back() == ']') {
      file.sections.push_back({line.substr(1, line.size() - 2), {}});
      continue;
    }
    RegTextValue value;
    // The test for sections comes first: it refuses a value before any key, and the back() call
    // below relies on it.
    if (file.sections.empty() || !ParseValue(line, &value)) {
      file.problem = "line " + std::to_string(i + 1) + " is not a value: " + line;
      return file;
    }
    file.sections.back().values.push_back(value);
  }
  file.ok = true;
  return file;
}

}  // namespace testing_support
