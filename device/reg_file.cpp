// The standard registry text form: written from the store's listings, read by turning each
// line into a line of the store's own form so that the store applies the whole file as one
// change (and names the line of a fault).
#include "device/reg_file.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/utf.h"
#include "device/registry_store.h"
#include "wire/values.h"

namespace device {
namespace {

using Type = wire::RegistryType;

// The export writes this header. The import takes it or the older one below, compared as a whole
// line once blanks at its ends are trimmed, so a different case or extra text is refused.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00";
constexpr const char* kOldHeader = "REGEDIT4";

// Pairs a store root with the name it has in the text form. The export walks the table in order,
// so the current user's keys come before the machine's.
struct Root {
  wire::RegistryRoot root;
  const char* name;
};
constexpr Root kRoots[] = {{wire::RegistryRoot::CurrentUser, "HKEY_CURRENT_USER"},
                           {wire::RegistryRoot::LocalMachine, "HKEY_LOCAL_MACHINE"}};

// ---- writing ----

// Well-formed UTF-16: every surrogate in a pair.
bool IsWellFormed(const std::u16string& text) {
  // The index skips the low half once a pair is recognised, so D83D DE00 passes while DE00 alone,
  // or D83D at the end of the text, fails.
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
    else if (c >= 0xD800 && c <= 0xDFFF) return false;
  }
  return true;
}


// Escaping byte by byte after the conversion to UTF-8 is sound because the bytes of a multi-byte
// character are all 0x80 or above and can't be mistaken for a backslash or quote. C:\a becomes
// "C:\\a".
std::string QuotedText(const std::u16string& text) {
  std::string out = "\"";
  for (char c : base::Utf16ToUtf8(text)) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string HexList(const std::vector<uint8_t>& data) {
  std::string out;
  char b[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(b, sizeof b, "%02x", data[i]);
    out += (i ? "," : "") + std::string(b);
  }
  return out;
}

// A string value written as "text": whole UTF-16 units ending in one terminator, with no
// other zero and no line break or control character, which the quoted form cannot carry.
bool AsQuotedString(const std::vector<uint8_t>& data, std::u16string* text) {
  // The last two bytes must both be zero, as the import appends exactly one terminator to a quoted
  // text. Data without it would come back two bytes longer, so it goes out as hex instead.
  if (data.size() < 2 || data.size() % 2 || data[data.size() - 1] || data[data.size() - 2]) return false;
  text->clear();
  // Stops before the terminator: 41 00 00 00 gives "A", and a lone 00 00 gives the empty text.
  for (size_t i = 0; i + 2 < data.size(); i += 2) {
    char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    // This also catches a zero unit inside the text, since 0 is below 0x20.
    if (c < 0x20 || c == 0x7F) return false;
    *text += c;
  }
  // An unpaired surrogate has no UTF-8 form, so such a text must keep its exact units as hex.
  return IsWellFormed(*text);
}

// Picks the most readable form that still brings the same type and bytes back on import. A string
// that can't be quoted and a dword that isn't four bytes long fall through to the hex(TYPE) form,
// which carries any data.
std::string ValueLine(const RegValue& v) {
  std::string line = v.name.empty() ? "@" : QuotedText(v.name);
  line += "=";
  std::u16string text;
  char type[24];
  if (v.type == Type::Sz && AsQuotedString(v.data, &text)) return line + QuotedText(text);
  if (v.type == Type::Dword && v.data.size() == 4) {
    // The bytes are little-endian, so 1f 00 00 00 is written as dword:0000001f. The top byte is
    // cast before its shift because it would otherwise be promoted to a signed int, and 0x80 or
    // more would reach the sign bit.
    uint32_t n = v.data[0] | v.data[1] << 8 | v.data[2] << 16 | static_cast<uint32_t>(v.data[3]) << 24;
    std::snprintf(type, sizeof type, "dword:%08x", n);
    return line + type;
  }
  if (v.type == Type::Binary) return line + "hex:" + HexList(v.data);
  std::snprintf(type, sizeof type, "hex(%x):", v.type);
  return line + type + HexList(v.data);
}

// Writes one key and then, by recursion, its subkeys. `path` is relative to the root and addresses
// the store; `shownPath` is the same place in UTF-8 with the root's name in front, as it appears
// between the brackets.
void WriteKey(const RegistryStore& store, wire::RegistryRoot root, const std::u16string& path,
              const std::string& shownPath, bool isRoot, std::string* out) {
  std::vector<std::string> values;
  RegValue v;
  for (uint32_t i = 0; store.EnumValue(root, path, i, &v) == 0; ++i) values.push_back(ValueLine(v));
  // A key without values still gets its section, or an import would lose it. Only a root is left
  // out when it has no values of its own.
  if (!isRoot || !values.empty()) {
    *out += "[" + shownPath + "]\r\n";
    for (const std::string& line : values) *out += line + "\r\n";
    *out += "\r\n";
  }
  std::u16string name;
  for (uint32_t i = 0; store.EnumKey(root, path, i, &name) == 0; ++i)
    WriteKey(store, root, path.empty() ? name : path + u"\\" + name, shownPath + "\\" + base::Utf16ToUtf8(name),
             false, out);
}

// ---- reading ----

// The file's bytes as UTF-8 text: UTF-16LE after its mark, or UTF-8 with or without one.
bool DecodeFile(const std::string& bytes, std::string* text, std::string* problem) {
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) {
    // An odd count would leave half a unit at the end, which the loop below would drop silently.
    if (bytes.size() % 2) {
      *problem = "UTF-16 text of an odd number of bytes";
      return false;
    }
    std::u16string units;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      units += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
    if (!IsWellFormed(units)) {
      *problem = "not valid UTF-16";
      return false;
    }
    *text = base::Utf16ToUtf8(units);
    return true;
  }
  // A byte FE is never valid in UTF-8, so this file would be refused further down anyway; the
  // check is here to give a message that says what to do.
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFE && static_cast<uint8_t>(bytes[1]) == 0xFF) {
    *problem = "big-endian UTF-16 (write it little-endian, as registry editors do)";
    return false;
  }
  *text = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
  if (!base::IsValidUtf8(*text)) {
    *problem = "neither UTF-16 with a byte-order mark nor UTF-8";
    return false;
  }
  return true;
}

// The digit's value from 0 to 15, or -1 for any other character; callers test for -1 before they
// shift.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A quoted text at the start of `s` (past its opening quote), \\ and \" unescaped.
bool ParseQuoted(std::string_view s, std::string* text, std::string_view* rest) {
  text->clear();
  // A backslash takes the next character as it stands, whichever it is, so an escaped quote
  // doesn't end the text. For a"=1 the text is a and `rest` is =1. `rest` is set only when the
  // closing quote is found.
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      *text += s[++i];
    } else if (s[i] == '"') {
      *rest = s.substr(i + 1);
      return true;
    } else {
      *text += s[i];
    }
  }
  return false;
}

// Reads pairs such as "01, 02,ff", with blanks allowed around the commas but not inside a pair. An
// empty list is valid and means a value of no bytes. On false, `out` may hold the bytes read so
// far.
bool ParseHexList(std::string_view s, std::vector<uint8_t>* out) {
  out->clear();
  size_t i = 0;
  auto blank = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  blank();
  while (i < s.size()) {
    if (i + 1 >= s.size() || HexDigit(s[i]) < 0 || HexDigit(s[i + 1]) < 0) return false;
    out->push_back(static_cast<uint8_t>(HexDigit(s[i]) << 4 | HexDigit(s[i + 1])));
    i += 2;
    blank();
    if (i < s.size()) {
      if (s[i] != ',') return false;
      ++i;
      blank();
      if (i == s.size()) return false;  // a list may not end in a comma
    }
  }
  return true;
}

// A value name in the store's form: \\ and \" escaped, \uXXXX for a control character.
std::string StoreName(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += u;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Unlike HexList, the pairs stand without commas, as the store's form has them.
std::string StoreHex(const std::vector<uint8_t>& data) {
  std::string out;
  char b[4];
  for (uint8_t v : data) {
    std::snprintf(b, sizeof b, "%02x", v);
    out += b;
  }
  return out;
}

// One value line of the standard form as a line of the store's form.
bool ConvertValue(std::string_view line, std::string* out, std::string* problem) {
  // The caller passes a trimmed line that starts with a quote or '@', so front() has a character
  // to read.
  std::string name;
  std::string_view rest;
  if (line.front() == '@') {
    rest = line.substr(1);
  } else if (!ParseQuoted(line.substr(1), &name, &rest)) {
    *problem = "the value's name has no closing quote";
    return false;
  }
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  if (rest.empty() || rest.front() != '=') {
    *problem = "expected '=' after the value's name";
    return false;
  }
  rest.remove_prefix(1);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  std::string head = (line.front() == '@' ? std::string("@") : StoreName(name)) + "=";
  // A lone '-' in place of the data is passed on as it is, with no type or bytes.
  if (rest == "-") {
    *out = head + "-";
    return true;
  }
  uint32_t type = 0;
  std::vector<uint8_t> data;
  if (!rest.empty() && rest.front() == '"') {
    std::string text;
    std::string_view after;
    if (!ParseQuoted(rest.substr(1), &text, &after) || !after.empty()) {
      *problem = "a string value is one quoted text";
      return false;
    }
    type = Type::Sz;
    // The store keeps UTF-16LE bytes, so each unit goes in low byte first and the terminator
    // follows: "A" becomes 41 00 00 00.
    for (char16_t c : base::Utf8ToUtf16(text)) {
      data.push_back(static_cast<uint8_t>(c));
      data.push_back(static_cast<uint8_t>(c >> 8));
    }
    data.push_back(0);
    data.push_back(0);
  } else if (rest.substr(0, 6) == "dword:") {
    std::string_view digits = rest.substr(6);
    uint32_t n = 0;
    // Eight digits fill 32 bits, so the shifts below can't push a digit out. Fewer digits count as
    // the low ones: dword:1f is 0x1f.
    if (digits.empty() || digits.size() > 8) {
      *problem = "dword: takes one to eight hex digits";
      return false;
    }
    for (char c : digits) {
      if (HexDigit(c) < 0) {
        *problem = "dword: takes hex digits, not '" + std::string(digits) + "'";
        return false;
      }
      n = n << 4 | static_cast<uint32_t>(HexDigit(c));
    }
    type = Type::Dword;
    data = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
            static_cast<uint8_t>(n >> 24)};
  } else if (rest.substr(0, 3) == "hex") {
    std::string_view after = rest.substr(3);
    // Plain hex: means binary; a type in parentheses replaces it.
    type = Type::Binary;
    if (!after.empty() && after.front() == '(') {
      size_t close = after.find(')');
      // `close` is the index of ')' with '(' at 0, so 1 means no digits and 9 means eight, the
      // most that fit 32 bits.
      if (close == std::string_view::npos || close == 1 || close > 9) {
        *problem = "hex(TYPE): takes the type as a hex number";
        return false;
      }
      type = 0;
      for (char c : after.substr(1, close - 1)) {
        if (HexDigit(c) < 0) {
          *problem = "hex(TYPE): takes the type as a hex number";
          return false;
        }
        type = type << 4 | static_cast<uint32_t>(HexDigit(c));
      }
      after = after.substr(close + 1);
    }
    // The bytes are taken as written whatever the type, so no terminator is added to a string
    // given as hex.
    if (after.empty() || after.front() != ':' || !ParseHexList(after.substr(1), &data)) {
      *problem = "hex: takes bytes as hex pairs separated by commas";
      return false;
    }
  } else {
    *problem = "a value is \"text\", dword:, hex:, hex(TYPE): or -";
    return false;
  }
  // A type without a name in the store's form is written as its decimal number: hex(20): gives 32.
  const char* typeName = RegistryTypeName(type);
  *out = head + (typeName ? std::string(typeName) : std::to_string(type)) + ":" + StoreHex(data);
  return true;
}

// Also removes the '\r' that a CRLF line keeps after the split at '\n'. The result points into the
// caller's text and lives no longer than it.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

}  // namespace

std::string StandardRegText(const RegistryStore& store) {
  std::string out = std::string(kHeader) + "\r\n\r\n";
  for (const Root& r : kRoots) WriteKey(store, r.root, u"", r.name, true, &out);
  return out;
}

std::string StandardRegFileBytes(const RegistryStore& store) {
  std::u16string text = base::Utf8ToUtf16(StandardRegText(store));
  // The byte-order mark goes first because DecodeFile recognises UTF-16 only by it.
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

// The store is touched only by the last call, after every line has been converted, so a fault
// found here leaves it unchanged.
bool ImportStandardReg(RegistryStore& store, const std::string& bytes, const std::string& source, std::string* error) {
  std::string text, problem;
  if (!DecodeFile(bytes, &text, &problem)) {
    *error = source + ": " + problem;
    return false;
  }
  // Line by line into the store's form, one line for one, so that line numbers stay.
  std::string converted;
  std::string_view all(text);
  size_t lineNo = 0, pos = 0;
  bool headerSeen = false;
  while (pos < all.size()) {
    size_t end = all.find('\n', pos);
    std::string_view raw = all.substr(pos, end == std::string_view::npos ? all.npos : end - pos);
    pos = end == std::string_view::npos ? all.size() : end + 1;
    ++lineNo;
    // Faults in a continued value are reported at the line where it begins.
    size_t firstLine = lineNo;
    std::string logical(Trimmed(raw));
    int continued = 0;
    // A hex list goes on past a trailing backslash.
    while (!logical.empty() && logical.back() == '\\' && logical.find("=hex") != std::string::npos &&
           pos < all.size()) {
      // Drops the backslash and joins the trimmed next line: "hex:01,\" followed by "  02" becomes
      // "hex:01,02".
      logical.pop_back();
      end = all.find('\n', pos);
      std::string_view next = all.substr(pos, end == std::string_view::npos ? all.npos : end - pos);
      pos = end == std::string_view::npos ? all.size() : end + 1;
      ++lineNo;
      ++continued;
      logical += std::string(Trimmed(next));
    }
    auto fail = [&](const std::string& what) {
      *error = source + " line " + std::to_string(firstLine) + ": " + what;
      return false;
    };
    std::string out;
    if (!headerSeen) {
      if (logical.empty()) {
        converted += "\n";
        continue;
      }
      if (logical != kHeader && logical != kOldHeader)
        return fail(std::string("the file does not begin with \"") + kHeader + "\"");
      headerSeen = true;
      // The header becomes an empty comment, so it still takes up one line of the converted text.
      out = ";";
    } else if (logical.empty() || logical.front() == ';' || logical.front() == '[') {
      out = logical;
    } else if (logical.front() == '"' || logical.front() == '@') {
      if (!ConvertValue(logical, &out, &problem)) return fail(problem);
    } else {
      return fail("expected [KEY], \"name\"=value or @=value");
    }
    converted += out + "\n";
    for (int i = 0; i < continued; ++i) converted += "\n";
  }
  if (!headerSeen) {
    *error = source + ": empty (a registry file begins with \"" + kHeader + "\")";
    return false;
  }
  return store.ImportText(converted, source, error);
}

bool ExportStandardRegFile(const RegistryStore& store, const std::string& hostPath, std::string* error) {
  // The result is an errno value, 0 on success; `error` is left alone in that case.
  int e = WriteFileAtomically(hostPath, StandardRegFileBytes(store));
  if (e) *error = hostPath + ": cannot be written (" + std::strerror(e) + ")";
  return e == 0;
}

bool ImportStandardRegFile(RegistryStore& store, const std::string& hostPath, std::string* error) {
  std::string bytes;
  int e = 0;
  if (!ReadWholeFile(hostPath, &bytes, &e)) {
    *error = hostPath + ": cannot be read (" + std::strerror(e) + ")";
    return false;
  }
  // The path doubles as the source name, so faults in the text are reported under the file they
  // came from.
  return ImportStandardReg(store, bytes, hostPath, error);
}

}  // namespace device
