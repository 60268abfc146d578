// The phone's registry: two roots (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE), keys with
// sub-keys and values, kept in one text file in the device folder.
//
// Names compare case-insensitively (base::FoldLower) and keep the case they were
// first written with; listings are in case-insensitive name order. A value's type and
// bytes are kept exactly as written, nothing added or dropped.
//
// Every change is on disk before the call returns: the whole registry is written to
// "<file>.new", synced and renamed over the file. A change whose write fails is not
// made at all (the call returns the error and the registry is as before).
//
// The file, UTF-8, line by line:
//   ; comment
//   [HKEY_CURRENT_USER\Software\Dovra\Kelo]     a key (created if missing)
//   "DebugOn"=binary:01                         a value: type, then its bytes in hex, in stored order
//   ""=sz:                                      the key's default (unnamed) value, here 0 bytes
// Types are none, sz, expand_sz, binary, dword, multi_sz or a decimal number. In value
// names \\ and \" stand for \ and ", and \uXXXX for a control character or a lone
// surrogate. Imports also take [-KEY] (delete the key with its sub-keys) and "Name"=-
// (delete the value); roots may be written HKCU and HKLM there.
//
// Results are the Win32 error codes (base/error_codes.h): 0, 2 missing key or value,
// 259 past the end of a listing, 1018 an operation inside a key that is not there (the
// key of an open handle was deleted), 123 a bad key name, 87 a value too large,
// 6 an unknown root, 5 deleting a root, 29/112 the file could not be written.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wire/values.h"

namespace device {

// The word of a value type in the registry file and `reg` commands ("sz", "dword", ...); null
// for a type of no name, which is written as its number.
const char* RegistryTypeName(uint32_t type);

// A value as stored: its name as first written, its type and its bytes.
struct RegValue {
  std::u16string name;
  uint32_t type = 0;
  std::vector<uint8_t> data;
};

// A DWORD value's four little-endian bytes, and the number a value of four bytes holds
// (false for a value of another size).
std::vector<uint8_t> DwordData(uint32_t value);
// A text value's UTF-16LE units with their terminator, as the phone's programs write it.
std::vector<uint8_t> TextData(const std::u16string& text);
bool DwordOf(const RegValue& value, uint32_t* out);

enum class RegChangeKind { ValueSet, ValueDeleted, KeyCreated, KeyDeleted };

// One change, reported to the change hook after it is on disk. A key deleted with its
// sub-keys reports each value and each key that went, deepest first.
struct RegChange {
  RegChangeKind kind;
  wire::RegistryRoot root;
  std::u16string keyPath;          // the key's path as stored, components joined by '\'
  std::u16string valueName;        // value changes only
  std::optional<RegValue> before;  // value changes: the value before (none when it is new)
  std::optional<RegValue> after;   // value changes: the value now (none when it was deleted)
};
using RegChangeHook = std::function<void(const RegChange&)>;

// Writes `bytes` to "<path>.new", syncs it and renames it over `path`, so that the file
// holds either the old or the new bytes whatever happens; 0 or errno's value.
int WriteFileAtomically(const std::string& path, const std::string& bytes);
// Reads a whole file; false with errno's value in *err.
bool ReadWholeFile(const std::string& path, std::string* bytes, int* err);

class RegistryStore {
 public:
  // Largest value the store takes: a value must fit in one frame of the device socket.
  static constexpr size_t kMaxValueBytes = 1u << 20;
  // Longest key name (one path component), as on the phone.
  static constexpr size_t kMaxKeyNameLength = 255;

  // `file` is the host path of the registry file; empty keeps the registry in memory only.
  explicit RegistryStore(std::string file);
  ~RegistryStore();
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  // Reads the file; a missing file is an empty registry. On a damaged file returns false
  // with *error naming the file and the line, and keeps the registry empty.
  bool Load(std::string* error);
  const std::string& file() const { return file_; }
  // Writes the registry as it is (a new phone folder gets its file even when empty);
  // false with *error naming the file.
  bool Save(std::string* error) const;

  uint32_t OpenKey(wire::RegistryRoot root, std::u16string_view path) const;
  // Creates the key and any missing keys above it; *disposition 1 created, 2 opened.
  uint32_t CreateKey(wire::RegistryRoot root, std::u16string_view path, uint32_t* disposition);
  uint32_t QueryValue(wire::RegistryRoot root, std::u16string_view path, std::u16string_view name, RegValue* out) const;
  uint32_t SetValue(wire::RegistryRoot root, std::u16string_view path, std::u16string_view name, uint32_t type,
                    std::vector<uint8_t> data);
  uint32_t DeleteValue(wire::RegistryRoot root, std::u16string_view path, std::u16string_view name);
  // Deletes the key with all its sub-keys.
  uint32_t DeleteKey(wire::RegistryRoot root, std::u16string_view path);
  // The index-th sub-key name / value in case-insensitive name order; 259 past the end.
  uint32_t EnumKey(wire::RegistryRoot root, std::u16string_view path, uint32_t index, std::u16string* name) const;
  uint32_t EnumValue(wire::RegistryRoot root, std::u16string_view path, uint32_t index, RegValue* out) const;

  // The whole registry in the file's form.
  std::string ExportText() const;
  // Applies a text in the file's form as one change: all of it, or on a syntax error
  // (named with `sourceName` and the line) or a failed write nothing.
  bool ImportText(std::string_view text, const std::string& sourceName, std::string* error);

  // Called after each change is on disk (outside the store's lock, so it may read the store).
  void SetChangeHook(RegChangeHook hook);

  // The key nodes and the two roots; defined in registry_store.cpp.
  struct Key;
  struct Tree;

 private:
  // Runs `change` on a copy of the registry; when it succeeded and changed something,
  // writes the copy to disk, makes it the registry and reports its changes.
  uint32_t Mutate(const std::function<uint32_t(Tree&, std::vector<RegChange>&)>& change);
  uint32_t WriteTree(const Tree& tree) const;

  std::string file_;
  mutable std::mutex mutex_;
  std::unique_ptr<Tree> tree_;
  RegChangeHook hook_;
};

}  // namespace device
