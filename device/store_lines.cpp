// The line form of the phone's own store files.
#include "device/store_lines.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/utf.h"

namespace device {

// Text fields are kept as UTF-8 with tab, newline and backslash escaped.
std::string Escape(const std::u16string& text) {
  std::string out;
  for (char c : base::Utf16ToUtf8(text)) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// Decodes in one pass from left to right, so an escaped backslash followed by `t` stays a
// backslash and a `t` and does not become a tab. An unknown escape gives its second character; a
// lone backslash at the end is kept.
std::u16string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return base::Utf8ToUtf16(out);
}

// Gives at least one field: an empty line yields one empty field, and a trailing tab an empty last
// one.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

bool ToU64(const std::string& s, uint64_t* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  *out = std::strtoull(s.c_str(), &end, 10);
  return *end == '\0';
}

bool ToU32(const std::string& s, uint32_t* out) {
  uint64_t v = 0;
  // `*out` is written only on success here, while ToU64 stores the parsed number before it checks
  // for trailing text.
  if (!ToU64(s, &v) || v > 0xFFFFFFFFull) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

bool ReplaceStoreFile(const std::string& file, const std::string& text) {
  const std::string temporary = file + ".new";
  {
    // The stream has its own block so that the file is closed before the rename.
    std::ofstream f(temporary, std::ios::trunc);
    if (!(f << text) || !f.flush()) return false;
  }
  return std::rename(temporary.c_str(), file.c_str()) == 0;
}

}  // namespace device
