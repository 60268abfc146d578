// The registry's keys and values, their text file and its atomic rewrite.
#include "device/registry_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "base/error_codes.h"
#include "base/error_texts.h"
#include "base/utf.h"

namespace device {

// Sub-keys and values are kept under their folded names, so that lookups ignore case and
// the maps' order is the case-insensitive name order of the listings.
struct RegistryStore::Key {
  std::u16string name;  // as first written
  // The keys are held by pointer in a map, so a Key* stays valid while other keys are added around
  // it. It ends when the key itself or one above it is erased.
  std::map<std::u16string, std::unique_ptr<Key>> subKeys;
  std::map<std::u16string, RegValue> values;

  // Copies the whole subtree, since the map of unique_ptr cannot be copied by itself. The copy
  // shares nothing with the original, which is what lets Mutate change it and throw it away on an
  // error.
  std::unique_ptr<Key> Clone() const {
    auto copy = std::make_unique<Key>();
    copy->name = name;
    copy->values = values;
    for (const auto& [folded, sub] : subKeys) copy->subKeys.emplace(folded, sub->Clone());
    return copy;
  }
};

struct RegistryStore::Tree {
  // Both roots exist from the start and have no name of their own, so stored paths begin with the
  // first key below the root.
  std::unique_ptr<Key> currentUser = std::make_unique<Key>();
  std::unique_ptr<Key> localMachine = std::make_unique<Key>();

  Key* Root(wire::RegistryRoot root) const {
    if (root == wire::RegistryRoot::CurrentUser) return currentUser.get();
    if (root == wire::RegistryRoot::LocalMachine) return localMachine.get();
    // An unknown root gives null, which the store's methods turn into ERROR_INVALID_HANDLE. The
    // result is a non-const Key* even from a const tree, so the reading methods must take care not
    // to change what they get.
    return nullptr;
  }
  std::unique_ptr<Tree> Clone() const {
    auto copy = std::make_unique<Tree>();
    copy->currentUser = currentUser->Clone();
    copy->localMachine = localMachine->Clone();
    return copy;
  }
};

namespace {

using Key = RegistryStore::Key;
using Parts = std::vector<std::u16string_view>;

struct TypeName {
  uint32_t type;
  const char* name;
};
using Type = wire::RegistryType;
// One table for both directions: RegistryTypeName writes these words into the file and ParseType
// reads them back. Renaming one makes files that already hold it fail to load with "unknown type".
// Types without an entry are written as decimal numbers.
constexpr TypeName kTypeNames[] = {{Type::None, "none"},     {Type::Sz, "sz"},       {Type::ExpandSz, "expand_sz"},
                                   {Type::Binary, "binary"}, {Type::Dword, "dword"}, {Type::MultiSz, "multi_sz"}};

// Serialize relies on this order, current user first. Both names must stay among those that
// ApplyText accepts, or the store could not read its own file.
constexpr const char* kRootNames[] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

// Each header line starts with ';' so that ApplyText skips it. A line without it would be a syntax
// error at the next Load.
constexpr const char* kFileHeader =
    "; Kelo device registry (UTF-8). [ROOT\\key] starts a key; \"Name\"=type:hex is a value of that key,\n"
    "; its bytes in stored order (a dword's low byte first).\n";

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A key name is 1..255 printable units of well-formed UTF-16 without a backslash.
bool ValidKeyName(std::u16string_view name) {
  // The length counts UTF-16 units, so a character outside the basic plane uses two of the 255.
  if (name.empty() || name.size() > RegistryStore::kMaxKeyNameLength) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    // WriteKey puts key names into the [ROOT\key] line without any escapes, unlike value names. A
    // line break in a name would cut that line in two, and a backslash would read back as another
    // level.
    if (c < 0x20 || c == 0x7F || c == u'\\') return false;
    // A high surrogate directly followed by a low one is a whole character, and both units are
    // stepped over. A surrogate left alone is refused below, because it has no valid UTF-8 form
    // for the file.
    if (IsHighSurrogate(c) && i + 1 < name.size() && IsLowSurrogate(name[i + 1])) {
      ++i;
      continue;
    }
    if (IsSurrogate(c)) return false;
  }
  return true;
}

// Splits a key path; trailing backslashes are ignored and the empty path is the root.
uint32_t SplitPath(std::u16string_view path, Parts* parts) {
  // The parts are views into `path`, not copies, so the string behind it must live as long as they
  // are used.
  parts->clear();
  while (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
  if (path.empty()) return ERROR_SUCCESS;
  size_t start = 0;
  for (;;) {
    size_t end = path.find(u'\\', start);
    std::u16string_view part = path.substr(start, end == std::u16string_view::npos ? path.npos : end - start);
    // A leading backslash or two in a row leave an empty part and are refused. "A\B\" gives A and
    // B, because the end was trimmed above.
    if (part.empty()) return ERROR_INVALID_NAME;
    parts->push_back(part);
    if (end == std::u16string_view::npos) return ERROR_SUCCESS;
    start = end + 1;
  }
}

// Every lookup and insertion in the maps must use this form. A name put in unfolded would not be
// found again, and could stand beside its twin in other letter case.
std::u16string Fold(std::u16string_view s) { return base::FoldLower(s); }

void AppendPath(std::u16string* path, const std::u16string& name) {
  if (!path->empty()) *path += u'\\';
  *path += name;
}

// The key at `parts` below `root`, or null; *storedPath gets its path as stored.
Key* Walk(Key* root, const Parts& parts, std::u16string* storedPath = nullptr) {
  // With no parts the loop does not run and the root itself is the answer.
  Key* key = root;
  for (auto part : parts) {
    auto it = key->subKeys.find(Fold(part));
    if (it == key->subKeys.end()) return nullptr;
    key = it->second.get();
    // The path is built from the names as stored, not as asked for, so changes are reported in one
    // spelling whatever the caller typed. *storedPath is appended to, so it must start empty;
    // after a miss it holds the part that was found.
    if (storedPath) AppendPath(storedPath, key->name);
  }
  return key;
}

// The existing key below a root (null: no such root) that a read names: *key, or the error that says why there is none.
uint32_t FindKeyToRead(Key* rootKey, std::u16string_view path, Key** key) {
  // *key is set only once the root and the path are accepted, so callers start it as null and use
  // it only on success.
  if (!rootKey) return ERROR_INVALID_HANDLE;
  Parts parts;
  if (uint32_t err = SplitPath(path, &parts)) return err;
  *key = Walk(rootKey, parts);
  // ERROR_KEY_DELETED sets a missing key apart from a missing value, for which QueryValue answers
  // ERROR_FILE_NOT_FOUND.
  return *key ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// ---- changes on a tree (the store runs them on a copy, see Mutate) ----

uint32_t CreateKeyIn(Key* root, wire::RegistryRoot rootId, const Parts& parts, uint32_t* disposition,
                     std::vector<RegChange>* changes, std::u16string* storedPath = nullptr) {
  // All names are checked before the first key is made, so a bad name deep in the path does not
  // leave its parents behind.
  for (auto part : parts)
    if (!ValidKeyName(part)) return ERROR_INVALID_NAME;
  Key* key = root;
  std::u16string path;
  bool created = false;
  for (auto part : parts) {
    // The index operator puts an empty pointer into the map for a new name. It is filled in the
    // branch right below, since the other functions follow these pointers without a null test.
    auto& slot = key->subKeys[Fold(part)];
    if (!slot) {
      slot = std::make_unique<Key>();
      slot->name = std::u16string(part);
      created = true;
      AppendPath(&path, slot->name);
      // Each new level is reported on its own, parents first. With "Software" present, creating
      // "software\A\B" reports Software\A and then Software\A\B, keeping the stored spelling of
      // the existing part.
      changes->push_back({RegChangeKind::KeyCreated, rootId, path, {}, std::nullopt, std::nullopt});
    } else {
      AppendPath(&path, slot->name);
    }
    key = slot.get();
  }
  // 1 means that at least the last key was made, 2 that the whole path was already there; these
  // are the registry's usual disposition values. The empty path, the root, gives 2.
  if (disposition) *disposition = created ? 1 : 2;
  if (storedPath) *storedPath = path;
  return ERROR_SUCCESS;
}

uint32_t SetValueIn(Key* key, wire::RegistryRoot rootId, const std::u16string& keyPath, std::u16string_view name,
                    uint32_t type, std::vector<uint8_t> data, std::vector<RegChange>* changes) {
  // Tested before try_emplace, so a refused value does not leave an empty entry under its name.
  if (data.size() > RegistryStore::kMaxValueBytes) return ERROR_INVALID_PARAMETER;
  auto [it, isNew] = key->values.try_emplace(Fold(name));
  RegValue& value = it->second;
  std::optional<RegValue> before;
  if (isNew) {
    // The spelling of the name is fixed when the value is first made. Later writes in other letter
    // case find the same entry and keep it.
    value.name = std::u16string(name);
  } else {
    // With no record added, Mutate sees an empty list and neither rewrites the file nor calls the
    // hook. A new value is always recorded, even with no bytes.
    if (value.type == type && value.data == data) return ERROR_SUCCESS;  // nothing changes
    before = value;
  }
  value.type = type;
  value.data = std::move(data);
  // The change carries copies of the old and the new value, so it stays valid after the lock is
  // released and the tree has moved on.
  changes->push_back({RegChangeKind::ValueSet, rootId, keyPath, value.name, std::move(before), value});
  return ERROR_SUCCESS;
}

uint32_t DeleteValueIn(Key* key, wire::RegistryRoot rootId, const std::u16string& keyPath, std::u16string_view name,
                       std::vector<RegChange>* changes) {
  auto it = key->values.find(Fold(name));
  if (it == key->values.end()) return ERROR_FILE_NOT_FOUND;
  // The record is taken from the entry, so it must be made before the erase.
  changes->push_back({RegChangeKind::ValueDeleted, rootId, keyPath, it->second.name, it->second, std::nullopt});
  key->values.erase(it);
  return ERROR_SUCCESS;
}

void RecordDeletedKey(const Key& key, wire::RegistryRoot rootId, const std::u16string& path,
                      std::vector<RegChange>* changes) {
  // Goes from the bottom up: sub-keys first, then the key's values, then the key. Deleting A with
  // a sub-key B that holds value V reports V in A\B, the key A\B, the values of A, and last A.
  for (const auto& [folded, sub] : key.subKeys) {
    std::u16string subPath = path;
    AppendPath(&subPath, sub->name);
    RecordDeletedKey(*sub, rootId, subPath, changes);
  }
  for (const auto& [folded, value] : key.values)
    changes->push_back({RegChangeKind::ValueDeleted, rootId, path, value.name, value, std::nullopt});
  changes->push_back({RegChangeKind::KeyDeleted, rootId, path, {}, std::nullopt, std::nullopt});
}

uint32_t DeleteKeyIn(Key* root, wire::RegistryRoot rootId, const Parts& parts, std::vector<RegChange>* changes) {
  if (parts.empty()) return ERROR_ACCESS_DENIED;  // a root stays
  // Erasing needs the map that owns the key, so the walk stops one level above it. For a key
  // directly below the root this list is empty and Walk returns the root.
  Parts parentParts(parts.begin(), parts.end() - 1);
  std::u16string parentPath;
  Key* parent = Walk(root, parentParts, &parentPath);
  if (!parent) return ERROR_FILE_NOT_FOUND;
  auto it = parent->subKeys.find(Fold(parts.back()));
  if (it == parent->subKeys.end()) return ERROR_FILE_NOT_FOUND;
  std::u16string path = parentPath;
  AppendPath(&path, it->second->name);
  // Must run before the erase, which destroys the key and everything below it that the records are
  // copied from.
  RecordDeletedKey(*it->second, rootId, path, changes);
  parent->subKeys.erase(it);
  return ERROR_SUCCESS;
}

// ---- the text form ----

std::string HexBytes(const std::vector<uint8_t>& data) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(data.size() * 2);
  for (uint8_t b : data) {
    // High half first: 0x2A gives "2a". No separator is written, and ParseHex accepts its absence.
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string HexUnit(char16_t c) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out = "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(c >> shift) & 15];
  return out;
}

// A value name between quotes: \\, \" and \uXXXX for what UTF-8 text cannot carry plainly.
std::string QuoteName(const std::u16string& name) {
  std::string out = "\"";
  // Plain characters are gathered and converted in one run, so both halves of a surrogate pair
  // reach the UTF-8 conversion together.
  std::u16string plain;
  auto flush = [&] {
    out += base::Utf16ToUtf8(plain);
    plain.clear();
  };
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    if (IsHighSurrogate(c) && i + 1 < name.size() && IsLowSurrogate(name[i + 1])) {
      plain += c;
      plain += name[++i];
    } else if (c == u'\\' || c == u'"') {
      flush();
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F || IsSurrogate(c)) {
      // A control character goes out as an escape because a line break would end the value line. A
      // lone surrogate has no UTF-8 form, and the escape keeps its exact unit for the next load.
      flush();
      out += HexUnit(c);
    } else {
      plain += c;
    }
  }
  flush();
  out += '"';
  return out;
}

void WriteKey(std::string* out, const std::string& path, const Key& key, bool isRoot) {
  // A root gets a section only when it has values of its own. Any other key gets one even when it
  // is empty, since the section line is all that brings an empty key back at the next load.
  if (!isRoot || !key.values.empty()) {
    *out += "\n[" + path + "]\n";
    // The default value has an empty name and is written as "", which ApplyText reads the same as
    // @.
    for (const auto& [folded, value] : key.values) {
      *out += QuoteName(value.name) + "=";
      if (const char* name = RegistryTypeName(value.type))
        *out += name;
      else
        *out += std::to_string(value.type);
      *out += ":" + HexBytes(value.data) + "\n";
    }
  }
  // Sub-keys follow after the key's own values, each with its full path, because a value line
  // belongs to the last section line before it.
  for (const auto& [folded, sub] : key.subKeys) WriteKey(out, path + "\\" + base::Utf16ToUtf8(sub->name), *sub, false);
}

std::string Serialize(const RegistryStore::Tree& tree) {
  std::string out = kFileHeader;
  WriteKey(&out, kRootNames[0], *tree.currentUser, true);
  WriteKey(&out, kRootNames[1], *tree.localMachine, true);
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Folds only A to Z; bytes of other characters must match exactly. That is enough for the root and
// type words it is used on.
bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool ParseType(std::string_view token, uint32_t* type) {
  for (const auto& t : kTypeNames)
    if (EqualsAsciiNoCase(token, t.name)) {
      *type = t.type;
      return true;
    }
  // Not a known word, so it must be a plain decimal number. Ten digits are enough for 4294967295,
  // and the limit keeps the sum below from overflowing its 64 bits.
  if (token.empty() || token.size() > 10) return false;
  uint64_t v = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > 0xFFFFFFFFu) return false;
  *type = static_cast<uint32_t>(v);
  return true;
}

// Reads the quoted name at the start of `s` (just past the opening quote); *rest gets what follows.
bool ParseQuotedName(std::string_view s, std::u16string* name, std::string_view* rest, std::string* problem) {
  // Collects raw UTF-8 bytes and converts them only at an escape or at the closing quote.
  // Converting byte by byte would break characters that take several bytes.
  std::string plain;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == '"') {
      *name += base::Utf8ToUtf16(plain);
      *rest = s.substr(i + 1);
      return true;
    }
    if (c != '\\') {
      plain += c;
      ++i;
      continue;
    }
    // A backslash as the last byte has nothing to escape, and is reported as a missing closing
    // quote.
    if (i + 1 >= s.size()) break;
    char e = s[i + 1];
    if (e == '\\' || e == '"') {
      plain += e;
      i += 2;
    } else if (e == 'u' && i + 6 <= s.size()) {
      uint32_t v = 0;
      for (size_t k = 0; k < 4; ++k) {
        int d = HexDigit(s[i + 2 + k]);
        if (d < 0) {
          *problem = "bad \\u escape in a value name";
          return false;
        }
        v = v * 16 + static_cast<uint32_t>(d);
      }
      *name += base::Utf8ToUtf16(plain);
      plain.clear();
      *name += static_cast<char16_t>(v);
      i += 6;
    } else {
      *problem = "unknown escape in a value name (\\\\, \\\" and \\uXXXX are known)";
      return false;
    }
  }
  *problem = "value name without its closing quote";
  return false;
}

bool ParseHex(std::string_view s, std::vector<uint8_t>* out, std::string* problem) {
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    // Separators are optional between pairs but not inside one: "0102" and "01,02" are both two
    // bytes, while "0 1" is refused because the second digit must follow at once.
    if (c == ' ' || c == ',' || c == '\t') {
      ++i;
      continue;
    }
    int hi = HexDigit(c);
    int lo = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
    if (hi < 0 || lo < 0) {
      *problem = "value bytes must be pairs of hex digits";
      return false;
    }
    out->push_back(static_cast<uint8_t>(hi * 16 + lo));
    // Checked after each byte, so an overlong line stops right after the limit instead of being
    // read in full. Exactly kMaxValueBytes is still accepted.
    if (out->size() > RegistryStore::kMaxValueBytes) {
      *problem = "value larger than " + std::to_string(RegistryStore::kMaxValueBytes) + " bytes";
      return false;
    }
    i += 2;
  }
  return true;
}

// The carriage return counts as blank, so files with CR LF line ends are read the same way.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Applies the text form to `tree`; on a syntax error *error names `source` and the line.
// The tree may be partly changed then; callers work on a copy.
bool ApplyText(RegistryStore::Tree& tree, std::string_view text, const std::string& source,
               std::vector<RegChange>* changes, std::string* error) {
  // Points into the tree that is being changed. Creating other keys does not move it, but a
  // deletion can destroy it, so every deletion section resets it.
  Key* current = nullptr;  // the key of the current section
  wire::RegistryRoot currentRoot{};
  std::u16string currentPath;
  // Changes only the message for a value line that has no current key.
  bool inDeletedSection = false;
  size_t lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? text.npos : end - pos);
    // A last line without a line end moves the position to the end of the text, which stops the
    // loop after that line.
    pos = end == std::string_view::npos ? text.size() : end + 1;
    ++lineNo;
    auto fail = [&](const std::string& what) {
      *error = source + " line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    // Comments are skipped before the UTF-8 test below, so their bytes are not checked.
    if (line.empty() || line.front() == ';') continue;
    if (!base::IsValidUtf8(line)) return fail("not valid UTF-8");

    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 2) return fail("a key line must end with ']'");
      std::string_view body = line.substr(1, line.size() - 2);
      bool deletion = !body.empty() && body.front() == '-';
      if (deletion) body.remove_prefix(1);
      size_t slash = body.find('\\');
      std::string_view rootName = body.substr(0, slash);
      wire::RegistryRoot root{};
      if (EqualsAsciiNoCase(rootName, "HKEY_CURRENT_USER") || EqualsAsciiNoCase(rootName, "HKCU"))
        root = wire::RegistryRoot::CurrentUser;
      else if (EqualsAsciiNoCase(rootName, "HKEY_LOCAL_MACHINE") || EqualsAsciiNoCase(rootName, "HKLM"))
        root = wire::RegistryRoot::LocalMachine;
      else
        return fail("unknown root '" + std::string(rootName) + "'");
      std::u16string path = slash == std::string_view::npos ? std::u16string()
                                                            : base::Utf8ToUtf16(body.substr(slash + 1));
      Parts parts;
      // The parts point into `path`, which lives until the end of this line's turn; neither may be
      // kept for the next line.
      if (SplitPath(path, &parts) != ERROR_SUCCESS) return fail("empty key name in the path");
      // Checked here so that the error can name the line. It is also why the result of CreateKeyIn
      // further down needs no test: a bad name is its only way to fail.
      for (auto part : parts)
        if (!ValidKeyName(part)) return fail("bad key name '" + base::Utf16ToUtf8(part) + "'");
      Key* rootKey = tree.Root(root);
      if (deletion) {
        if (parts.empty()) return fail("a root cannot be deleted");
        DeleteKeyIn(rootKey, root, parts, changes);  // a key that is not there is already deleted
        // The current key may be the deleted one or lie below it, so the pointer must not be used
        // again. Value lines are refused until the next key line that is not a deletion.
        current = nullptr;
        inDeletedSection = true;
        continue;
      }
      // The section line alone creates the key, even without values after it. It also fills
      // currentPath with the stored spelling, which the changes of the value lines below report.
      CreateKeyIn(rootKey, root, parts, nullptr, changes, &currentPath);
      current = Walk(rootKey, parts);
      currentRoot = root;
      inDeletedSection = false;
      continue;
    }

    if (line.front() == '"' || line.front() == '@') {
      if (!current)
        return fail(inDeletedSection ? "value line in the section of a deleted key" : "value line before any key");
      std::u16string name;
      std::string_view rest;
      std::string problem;
      // The name stays empty for @, so @ and "" address the same default value.
      if (line.front() == '@') {
        rest = line.substr(1);
      } else if (!ParseQuotedName(line.substr(1), &name, &rest, &problem)) {
        return fail(problem);
      }
      if (rest.empty() || rest.front() != '=') return fail("expected '=' after the value name");
      rest.remove_prefix(1);
      if (rest == "-") {
        DeleteValueIn(current, currentRoot, currentPath, name, changes);  // a missing value is already deleted
        continue;
      }
      size_t colon = rest.find(':');
      // Example of a whole line: "Count"=dword:2a000000 splits at the colon into the type word and
      // the bytes 2a 00 00 00, which is 42, since the low byte comes first.
      if (colon == std::string_view::npos) return fail("expected type:bytes after '='");
      uint32_t type = 0;
      if (!ParseType(rest.substr(0, colon), &type)) return fail("unknown type '" + std::string(rest.substr(0, colon)) + "'");
      std::vector<uint8_t> data;
      if (!ParseHex(rest.substr(colon + 1), &data, &problem)) return fail(problem);
      // The result needs no test: the size limit is the only error, and ParseHex has already
      // applied it.
      SetValueIn(current, currentRoot, currentPath, name, type, std::move(data), changes);
      continue;
    }
    return fail("expected a [key] line or a \"name\"=type:bytes line");
  }
  return true;
}

// ---- files ----

uint32_t ErrorFromErrno(int e) { return (e == ENOSPC || e == EDQUOT) ? ERROR_DISK_FULL : ERROR_WRITE_FAULT; }

}  // namespace

// Writes `text` to "<path>.new", syncs it and renames it over `path`, so that the file
// holds either the old or the new text whatever happens, and the new one once we return.
int WriteFileAtomically(const std::string& path, const std::string& text) {
  // The new file lies in the same folder because a rename replaces the old one in a single step
  // only within one file system. The name is fixed, and the store calls this with its mutex held,
  // so its own writes do not meet in it.
  std::string tmp = path + ".new";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  const char* p = text.data();
  size_t left = text.size();
  int e = 0;
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      // A signal may interrupt the write before anything is written; that is no failure, and the
      // same bytes are tried again. A short write is handled below by moving on by what was taken.
      if (errno == EINTR) continue;
      e = errno;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  // The data must reach the disk before the rename. Otherwise a crash could leave the final name
  // on a file whose contents were not yet written.
  if (!e && ::fsync(fd) != 0) e = errno;
  // Closed on success and on error alike, but the first error is the one reported. Close itself
  // can fail on a late write error, and then the rename is not done.
  if (::close(fd) != 0 && !e) e = errno;
  if (!e && std::rename(tmp.c_str(), path.c_str()) != 0) e = errno;
  // Any error up to here leaves the old file as it was, and only the temporary one is removed.
  if (e) {
    ::unlink(tmp.c_str());
    return e;
  }
  // The rename itself is made durable by syncing the folder; the file is already whole.
  size_t slash = path.rfind('/');
  // "a/b.txt" gives "a", "/b.txt" gives "/", and a bare name gives the working folder.
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return 0;
}

// Reads a whole file; false with errno's value in *err.
bool ReadWholeFile(const std::string& path, std::string* text, int* err) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *err = errno;
    return false;
  }
  text->clear();
  char buf[65536];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      ::close(fd);
      return false;
    }
    if (r == 0) break;
    text->append(buf, static_cast<size_t>(r));
  }
  ::close(fd);
  return true;
}


// Reads nothing yet: the store is empty until Load. With an empty file name it lives in memory
// only, as Load, Save and WriteTree then skip the disk.
RegistryStore::RegistryStore(std::string file) : file_(std::move(file)), tree_(std::make_unique<Tree>()) {}
// Defined here and not in the class, because destroying the unique_ptr needs the full Tree type,
// which only this file has.
RegistryStore::~RegistryStore() = default;

bool RegistryStore::Load(std::string* error) {
  // The new tree is built without the lock and swapped in under it at the end, so other threads
  // see the old contents or the new, not a half-read file.
  auto fresh = std::make_unique<Tree>();
  if (!file_.empty()) {
    std::string text;
    int err = 0;
    if (!ReadWholeFile(file_, &text, &err)) {
      // A file that does not exist is the normal first start: the tree stays empty and Load
      // succeeds. Other read errors also leave an empty tree, but return false.
      if (err != ENOENT) {
        if (error) *error = file_ + ": cannot be read (" + std::strerror(err) + ")";
        std::lock_guard<std::mutex> g(mutex_);
        tree_ = std::move(fresh);
        return false;
      }
    } else {
      // Loading is not a change in the hook's sense, so the records are dropped and no one is
      // notified.
      std::vector<RegChange> ignored;
      std::string problem;
      if (!ApplyText(*fresh, text, file_, &ignored, &problem)) {
        if (error) *error = problem;
        std::lock_guard<std::mutex> g(mutex_);
        // `fresh` may already hold the lines before the error, so an empty tree is taken in its
        // place.
        tree_ = std::make_unique<Tree>();
        return false;
      }
    }
  }
  std::lock_guard<std::mutex> g(mutex_);
  tree_ = std::move(fresh);
  return true;
}

// The single way to change the tree after loading. The change runs on a copy, which replaces the
// tree only once it has succeeded and been written to the file, so an error at any step leaves
// memory as it was. The lock is held from the copy to the swap, so two changes cannot start from
// the same tree and lose one of them.
uint32_t RegistryStore::Mutate(const std::function<uint32_t(Tree&, std::vector<RegChange>&)>& change) {
  std::vector<RegChange> changes;
  RegChangeHook hook;
  {
    std::lock_guard<std::mutex> g(mutex_);
    auto next = tree_->Clone();
    uint32_t err = change(*next, changes);
    if (err != ERROR_SUCCESS) return err;
    // A change that altered nothing costs no write and calls no hook.
    if (changes.empty()) return ERROR_SUCCESS;
    // Written before the swap: if the disk is full, readers go on seeing the tree that matches the
    // old file.
    err = WriteTree(*next);
    if (err != ERROR_SUCCESS) return err;
    tree_ = std::move(next);
    hook = hook_;
  }
  // Called after the lock is released, because the hook may ask the store again and this mutex
  // cannot be locked twice by one thread. It is a copy taken under the lock, so replacing the hook
  // meanwhile does not disturb the calls. Changes arrive in the order they were made.
  if (hook)
    for (const auto& c : changes) hook(c);
  return ERROR_SUCCESS;
}

// Takes the tree as an argument because Mutate must write the copy before it becomes tree_. It
// does not lock by itself; the caller holds the mutex.
uint32_t RegistryStore::WriteTree(const Tree& tree) const {
  if (file_.empty()) return ERROR_SUCCESS;
  int e = WriteFileAtomically(file_, Serialize(tree));
  return e ? ErrorFromErrno(e) : ERROR_SUCCESS;
}

bool RegistryStore::Save(std::string* error) const {
  if (file_.empty()) return true;
  // Keeps the raw errno value for the message, where WriteTree reduces it to two registry errors.
  int e;
  {
    std::lock_guard<std::mutex> g(mutex_);
    e = WriteFileAtomically(file_, Serialize(*tree_));
  }
  if (e && error) *error = file_ + ": cannot be written (" + std::strerror(e) + ")";
  return e == 0;
}

uint32_t RegistryStore::OpenKey(wire::RegistryRoot root, std::u16string_view path) const {
  std::lock_guard<std::mutex> g(mutex_);
  Key* rootKey = tree_->Root(root);
  if (!rootKey) return ERROR_INVALID_HANDLE;
  Parts parts;
  if (uint32_t err = SplitPath(path, &parts)) return err;
  // A missing key is ERROR_FILE_NOT_FOUND here, not the ERROR_KEY_DELETED that the value and
  // listing calls give, so FindKeyToRead cannot stand in for these lines.
  return Walk(rootKey, parts) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

uint32_t RegistryStore::CreateKey(wire::RegistryRoot root, std::u16string_view path, uint32_t* disposition) {
  if (disposition) *disposition = 0;
  Parts parts;
  if (uint32_t err = SplitPath(path, &parts)) return err;
  {
    // A key that is there already is only opened: no copy of the tree for it.
    std::lock_guard<std::mutex> g(mutex_);
    Key* rootKey = tree_->Root(root);
    // Bad names and unknown roots are not answered here; they fall through to Mutate, where the
    // errors are chosen.
    if (rootKey && std::all_of(parts.begin(), parts.end(), ValidKeyName) && Walk(rootKey, parts)) {
      if (disposition) *disposition = 2;
      return ERROR_SUCCESS;
    }
  }
  return Mutate([&](Tree& tree, std::vector<RegChange>& changes) -> uint32_t {
    Key* rootKey = tree.Root(root);
    if (!rootKey) return ERROR_INVALID_HANDLE;
    return CreateKeyIn(rootKey, root, parts, disposition, &changes);
  });
}

uint32_t RegistryStore::QueryValue(wire::RegistryRoot root, std::u16string_view path, std::u16string_view name,
                                   RegValue* out) const {
  std::lock_guard<std::mutex> g(mutex_);
  Key* key = nullptr;
  if (uint32_t err = FindKeyToRead(tree_->Root(root), path, &key)) return err;
  auto it = key->values.find(Fold(name));
  if (it == key->values.end()) return ERROR_FILE_NOT_FOUND;
  // A null `out` makes this a plain test for the value's presence.
  if (out) *out = it->second;
  return ERROR_SUCCESS;
}

uint32_t RegistryStore::SetValue(wire::RegistryRoot root, std::u16string_view path, std::u16string_view name,
                                 uint32_t type, std::vector<uint8_t> data) {
  // Checked before the tree is looked at, so oversized data is refused even when the key does not
  // exist.
  if (data.size() > kMaxValueBytes) return ERROR_INVALID_PARAMETER;
  Parts parts;
  if (uint32_t err = SplitPath(path, &parts)) return err;
  {
    // A value that already holds these bytes changes nothing: no copy of the tree for it.
    std::lock_guard<std::mutex> g(mutex_);
    Key* rootKey = tree_->Root(root);
    Key* key = rootKey ? Walk(rootKey, parts) : nullptr;
    if (key) {
      auto it = key->values.find(Fold(name));
      if (it != key->values.end() && it->second.type == type && it->second.data == data) return ERROR_SUCCESS;
    }
  }
  return Mutate([&](Tree& tree, std::vector<RegChange>& changes) -> uint32_t {
    Key* rootKey = tree.Root(root);
    if (!rootKey) return ERROR_INVALID_HANDLE;
    std::u16string stored;
    Key* key = Walk(rootKey, parts, &stored);
    // A missing key is not created on the way; the caller must have called CreateKey first.
    if (!key) return ERROR_KEY_DELETED;
    // The data may be moved out because Mutate runs the change once. The comparison above has
    // already finished with it.
    return SetValueIn(key, root, stored, name, type, std::move(data), &changes);
  });
}

uint32_t RegistryStore::DeleteValue(wire::RegistryRoot root, std::u16string_view path, std::u16string_view name) {
  Parts parts;
  if (uint32_t err = SplitPath(path, &parts)) return err;
  return Mutate([&](Tree& tree, std::vector<RegChange>& changes) -> uint32_t {
    Key* rootKey = tree.Root(root);
    if (!rootKey) return ERROR_INVALID_HANDLE;
    std::u16string stored;
    Key* key = Walk(rootKey, parts, &stored);
    if (!key) return ERROR_KEY_DELETED;
    return DeleteValueIn(key, root, stored, name, &changes);
  });
}

uint32_t RegistryStore::DeleteKey(wire::RegistryRoot root, std::u16string_view path) {
  Parts parts;
  if (uint32_t err = SplitPath(path, &parts)) return err;
  return Mutate([&](Tree& tree, std::vector<RegChange>& changes) -> uint32_t {
    Key* rootKey = tree.Root(root);
    if (!rootKey) return ERROR_INVALID_HANDLE;
    return DeleteKeyIn(rootKey, root, parts, &changes);
  });
}

uint32_t RegistryStore::EnumKey(wire::RegistryRoot root, std::u16string_view path, uint32_t index,
                                std::u16string* name) const {
  std::lock_guard<std::mutex> g(mutex_);
  Key* key = nullptr;
  if (uint32_t err = FindKeyToRead(tree_->Root(root), path, &key)) return err;
  // Callers count up from 0 until ERROR_NO_MORE_ITEMS. The index is a position in the order of
  // folded names, so adding or deleting a sub-key between two calls shifts the ones after it.
  if (index >= key->subKeys.size()) return ERROR_NO_MORE_ITEMS;
  if (name) *name = std::next(key->subKeys.begin(), index)->second->name;
  return ERROR_SUCCESS;
}

uint32_t RegistryStore::EnumValue(wire::RegistryRoot root, std::u16string_view path, uint32_t index,
                                  RegValue* out) const {
  std::lock_guard<std::mutex> g(mutex_);
  Key* key = nullptr;
  if (uint32_t err = FindKeyToRead(tree_->Root(root), path, &key)) return err;
  if (index >= key->values.size()) return ERROR_NO_MORE_ITEMS;
  if (out) *out = std::next(key->values.begin(), index)->second;
  return ERROR_SUCCESS;
}

std::string RegistryStore::ExportText() const {
  std::lock_guard<std::mutex> g(mutex_);
  return Serialize(*tree_);
}

bool RegistryStore::ImportText(std::string_view text, const std::string& sourceName, std::string* error) {
  std::string problem;
  uint32_t err = Mutate([&](Tree& tree, std::vector<RegChange>& changes) -> uint32_t {
    // ERROR_INVALID_DATA makes Mutate drop the copy, so an error on a late line also undoes the
    // lines before it.
    return ApplyText(tree, text, sourceName, &changes, &problem) ? ERROR_SUCCESS : ERROR_INVALID_DATA;
  });
  if (err == ERROR_SUCCESS) return true;
  // A filled `problem` is a syntax error with its source and line; if it is empty, the text was
  // fine and writing the file failed.
  if (error) *error = !problem.empty() ? problem : file_ + ": cannot be written: " + base::DescribeError(err);
  return false;
}

void RegistryStore::SetChangeHook(RegChangeHook hook) {
  std::lock_guard<std::mutex> g(mutex_);
  hook_ = std::move(hook);
}

const char* RegistryTypeName(uint32_t type) {
  for (const auto& t : kTypeNames)
    if (t.type == type) return t.name;
  // Null tells the caller to show the type's number instead.
  return nullptr;
}

std::vector<uint8_t> DwordData(uint32_t value) {
  std::vector<uint8_t> data(sizeof value);
  // Copies the number in the host's byte order, which on a little-endian host is the stored order,
  // low byte first. DwordOf reads it back in the same way.
  std::memcpy(data.data(), &value, sizeof value);
  return data;
}

std::vector<uint8_t> TextData(const std::u16string& text) {
  std::vector<uint8_t> data;
  for (char16_t c : text) {
    data.push_back(static_cast<uint8_t>(c));
    data.push_back(static_cast<uint8_t>(c >> 8));
  }
  // The terminator is always added, so an empty text is two bytes and "A" is 41 00 00 00.
  data.push_back(0);
  data.push_back(0);
  return data;
}

bool DwordOf(const RegValue& value, uint32_t* out) {
  // Only the length is tested, not the type, so four bytes of binary data also pass. A caller that
  // wants true dwords must compare the type itself. *out is left alone on false.
  if (value.data.size() != sizeof(uint32_t)) return false;
  std::memcpy(out, value.data.data(), sizeof(uint32_t));
  return true;
}

}  // namespace device
