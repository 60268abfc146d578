// The settings export and theme.reg read back by the tests: a UTF-16 LE file with a byte-order
// mark whose lines each end in CR LF, made of a version line, empty lines, "[KEY]" section
// lines and value lines "NAME"=hex:XX, "NAME"=dword:XXXXXXXX or "NAME"="TEXT" (TEXT as it
// stands, to the line's last double quote). Anything else makes the file malformed.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct RegTextValue {
  std::string name;
  std::string form;  // "hex", "dword" or "text"
  std::string data;  // the digits, or the text
  // The value as `ctl reg get` shows it ("binary 0A", "dword 0x00000052 82", "sz TEXT"); a
  // text without its type word's terminator mark, as the export cannot tell it.
  std::string AsRegGet() const;
};

struct RegTextSection {
  std::string key;
  std::vector<RegTextValue> values;
};

struct RegTextFile {
  bool ok = false;      // read and well formed
  std::string problem;  // what was wrong, when not ok
  std::string version;  // the first line
  std::vector<RegTextSection> sections;
  bool endsWithLineEnd = false;
  const RegTextSection* Find(const std::string& key) const;
};

RegTextFile ReadRegTextFile(const std::string& hostPath);

}  // namespace testing_support
