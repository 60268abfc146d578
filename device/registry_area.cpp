// The registry area: the Reg* requests of the programs, the `reg` control commands
// and the system values a new phone starts with.
#include "device/registry_area.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include <cstdio>

#include "base/error_codes.h"
#include "base/error_texts.h"
#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/fault_table.h"
#include "device/reg_file.h"
#include "device/registry_store.h"
#include "device/window_server.h"

namespace device {
namespace {

using Type = wire::RegistryType;

// The state values of a phone at rest (see SeedSystemValues).
struct SeedValue {
  wire::RegistryRoot root;
  const char16_t* key;
  const char16_t* name;
  // Chooses how SeedSystemValues builds the bytes: Dword stores `number` as four bytes, and the
  // other type used below, Sz, becomes an empty text with its terminator and ignores `number`.
  uint32_t type;
  uint32_t number;  // dword values
};
constexpr wire::RegistryRoot HKCU = wire::RegistryRoot::CurrentUser;
constexpr wire::RegistryRoot HKLM = wire::RegistryRoot::LocalMachine;
constexpr SeedValue kSeedValues[] = {
    {HKLM, u"System\\State\\Phone", u"Status", Type::Dword, 0},
    {HKCU, u"System\\State\\Phone", u"Missed Call Count", Type::Dword, 0},
    {HKCU, u"System\\State\\Messages\\SMS\\Unread", u"Count", Type::Dword, 0},
    {HKCU, u"System\\State\\Messages\\MMS\\Unread", u"Count", Type::Dword, 0},
    {HKCU, u"System\\State\\Messages\\VMail\\Total\\Unread", u"Count", Type::Dword, 0},
    {HKCU, u"System\\State\\Messages\\TotalEmail\\Unread", u"Count", Type::Dword, 0},
    {HKCU, u"ControlPanel\\Owner", u"Name", Type::Sz, 0},       // empty, terminated
    {HKCU, u"ControlPanel\\Owner", u"Telephone", Type::Sz, 0},  // empty, terminated
    {HKCU, u"ControlPanel\\Keybd", u"StylusOutStatus", Type::Dword, 0},
    {HKCU, u"ControlPanel\\SoundCategories\\Ring", u"InitVol", Type::Dword, 3},
    {HKCU, u"ControlPanel\\Notifications\\ShellOverrides", u"Mode", Type::Dword, 0},  // sound on
};

// Splits the number by shifts, low byte first, whatever the host's own byte order: 0x12345678
// becomes 78 56 34 12. FormatValue puts the bytes together in the same order.
std::vector<uint8_t> DwordBytes(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

// Each UTF-16 unit becomes two bytes, low byte first, and `terminated` adds one zero unit: "A"
// gives 41 00, or 41 00 00 00 with the terminator. An empty text gives no bytes at all or just 00
// 00, and FormatValue shows the two differently (sz and sz0).
std::vector<uint8_t> TextBytes(const std::u16string& text, bool terminated) {
  std::vector<uint8_t> out;
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  if (terminated) out.insert(out.end(), {0, 0});
  return out;
}

// ---- control commands ----

bool EqualsAsciiNoCase(const std::string& a, const char* b) {
  return base::EqualsNoCase(base::Utf8ToUtf16(a), base::Utf8ToUtf16(b));
}

// KEY: HKCU\path, HKLM\path, HKEY_CURRENT_USER\path or HKEY_LOCAL_MACHINE\path.
const char* const kKeyForms = "KEY is HKCU\\path, HKLM\\path, HKEY_CURRENT_USER\\path or HKEY_LOCAL_MACHINE\\path";
bool ParseKey(const std::string& text, wire::RegistryRoot* root, std::u16string* path) {
  // Without a backslash find gives npos, so the whole text is taken as the root's name and the
  // path stays empty, which the store reads as the root itself. "HKLM\System\State" splits into
  // HKLM and System\State.
  size_t slash = text.find('\\');
  std::string rootName = text.substr(0, slash);
  if (EqualsAsciiNoCase(rootName, "HKCU") || EqualsAsciiNoCase(rootName, "HKEY_CURRENT_USER"))
    *root = wire::RegistryRoot::CurrentUser;
  else if (EqualsAsciiNoCase(rootName, "HKLM") || EqualsAsciiNoCase(rootName, "HKEY_LOCAL_MACHINE"))
    *root = wire::RegistryRoot::LocalMachine;
  else
    return false;
  *path = slash == std::string::npos ? std::u16string() : base::Utf8ToUtf16(text.substr(slash + 1));
  return true;
}

std::string HexList(const std::vector<uint8_t>& data) {
  std::string out;
  // Exactly enough for one step: a space, two hex digits and the closing zero. The first byte goes
  // without the space, so 01 02 prints as "01 02".
  char buf[4];
  for (uint8_t b : data) {
    std::snprintf(buf, sizeof buf, "%s%02X", out.empty() ? "" : " ", b);
    out += buf;
  }
  return out;
}

std::string TypeWord(uint32_t type) {
  // A type without a name in the store's table shows its number, so that type 7 reads as "type7"
  // unless the table has a name for it.
  const char* name = RegistryTypeName(type);
  return name ? name : "type" + std::to_string(type);
}

// How `reg get` shows a value: "dword 0x0000002A 42", "sz TEXT" (stored without a
// terminator), "sz0 TEXT" (stored with one), "binary 01 02"; any other form as
// "TYPE:hex 01 02 ..." so that the exact bytes are always visible.
std::string FormatValue(const RegValue& v) {
  // A dword whose data is not four bytes long has no number to show, so it falls through to the
  // hex form at the end, for example "dword:hex 01 02".
  if (v.type == Type::Dword && v.data.size() == 4) {
    // The bytes are promoted to int before the shift. The top byte is cast first because a value
    // of 0x80 or more, shifted by 24, would not fit a signed int. 2A 00 00 00 gives 42.
    uint32_t n = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<uint32_t>(v.data[3]) << 24);
    char buf[48];
    std::snprintf(buf, sizeof buf, "dword 0x%08X %u", n, n);
    return buf;
  }
  if (v.type == Type::Binary) return v.data.empty() ? "binary" : "binary " + HexList(v.data);
  // An odd byte count cannot be whole UTF-16 units, so such data is shown as hex.
  if ((v.type == Type::Sz || v.type == Type::ExpandSz) && v.data.size() % 2 == 0) {
    std::u16string text;
    for (size_t i = 0; i < v.data.size(); i += 2) text += static_cast<char16_t>(v.data[i] | (v.data[i + 1] << 8));
    // Only one final zero unit is taken as the terminator. 41 00 shows as "sz A" and 41 00 00 00
    // as "sz0 A"; with no data the answer is the bare word "sz".
    bool terminated = !text.empty() && text.back() == 0;
    if (terminated) text.pop_back();
    // A zero that is still in the text would be invisible when printed, so the value goes to the
    // hex form instead: 41 00 00 00 00 00 has two zero units, one is removed, and the other leads
    // to "sz:hex 41 00 00 00 00 00".
    if (text.find(u'\0') == std::u16string::npos) {
      std::string word = TypeWord(v.type) + (terminated ? "0" : "");
      return text.empty() ? word : word + " " + base::Utf16ToUtf8(text);
    }
  }
  return TypeWord(v.type) + ":hex" + (v.data.empty() ? "" : " " + HexList(v.data));
}

std::string ErrorText(uint32_t err) {
  // The words follow what the store means by each code. A read or write of a value gives
  // ERROR_KEY_DELETED when its key is missing and ERROR_FILE_NOT_FOUND when only the value is;
  // opening or deleting a missing key gives ERROR_FILE_NOT_FOUND too. ERROR_INVALID_PARAMETER is
  // the store's answer to data over its size limit.
  switch (err) {
    case ERROR_FILE_NOT_FOUND: return "not found";
    case ERROR_KEY_DELETED: return "key not found";
    case ERROR_INVALID_NAME: return "bad key name";
    case ERROR_ACCESS_DENIED: return "a root cannot be deleted";
    case ERROR_INVALID_PARAMETER: return "value too large";
    case ERROR_DISK_FULL: return "registry file: disk full";
    case ERROR_WRITE_FAULT: return "registry file cannot be written";
    default: return base::DescribeError(err);
  }
}

std::string Join(const Args& a, size_t from, const char* sep) {
  std::string out;
  for (size_t i = from; i < a.size(); ++i) {
    if (i > from) out += sep;
    out += a[i];
  }
  return out;
}

// binary DATA: hex bytes "01 02" or "0102" (spaces anywhere between pairs).
bool ParseHexBytes(const std::string& text, std::vector<uint8_t>* out) {
  // Blanks are dropped before the digits are paired, so "0 1 02" reads the same as "0102". An odd
  // number of digits is refused, and empty text is accepted as no bytes.
  std::string digits;
  for (char c : text)
    if (c != ' ' && c != '\t') digits += c;
  if (digits.size() % 2) return false;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < digits.size(); i += 2) {
    int hi = digit(digits[i]), lo = digit(digits[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // Bytes are appended as they are read, so after a false return *out may hold the first part of
    // the data and must be dropped.
    out->push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

CtlResult Get(RegistryStore& store, const Args& a) {
  wire::RegistryRoot root;
  std::u16string path;
  if (!ParseKey(a[2], &root, &path)) return CtlResult::Usage(kKeyForms);
  RegValue v;
  // Needs four words in `a`: the command, get, KEY and VALUE. The value name goes to the store as
  // typed and the store folds its letters. An empty VALUE names the key's default value.
  uint32_t err = store.QueryValue(root, path, base::Utf8ToUtf16(a[3]), &v);
  if (err) return CtlResult::Error(a[2] + " \"" + a[3] + "\": " + ErrorText(err));
  return CtlResult::Ok(FormatValue(v));
}

CtlResult Set(RegistryStore& store, const Args& a) {
  wire::RegistryRoot root;
  std::u16string path;
  if (!ParseKey(a[2], &root, &path)) return CtlResult::Usage(kKeyForms);
  const std::string& kind = a[4];
  uint32_t type;
  std::vector<uint8_t> data;
  // The words of DATA are joined without a separator here, but with single blanks for sz below,
  // since blanks mean nothing in hex but belong to a text. With no DATA, binary stores zero bytes
  // and sz an empty text.
  if (kind == "binary") {
    type = Type::Binary;
    if (!ParseHexBytes(Join(a, 5, ""), &data))
      return CtlResult::Error("binary DATA is hex bytes, \"01 02\" or \"0102\"");
  } else if (kind == "dword") {
    uint32_t n;
    if (a.size() != 6 || !ParseU32(a[5], &n)) return CtlResult::Usage("dword DATA is one decimal or 0x hex number");
    type = Type::Dword;
    data = DwordBytes(n);
  } else if (kind == "sz" || kind == "sz0") {
    type = Type::Sz;
    data = TextBytes(base::Utf8ToUtf16(Join(a, 5, " ")), kind == "sz0");
  } else {
    return CtlResult::Error("unknown type '" + kind + "' (binary, dword, sz, sz0)");
  }
  uint32_t disposition;
  // SetValue does not create a missing key, so the key is made first; for a key that exists this
  // only opens it. These are two changes to the store, and each one that alters something is
  // written and announced on its own.
  uint32_t err = store.CreateKey(root, path, &disposition);
  if (!err) err = store.SetValue(root, path, base::Utf8ToUtf16(a[3]), type, std::move(data));
  if (err) return CtlResult::Error(a[2] + " \"" + a[3] + "\": " + ErrorText(err));
  return CtlResult::Ok();
}

CtlResult Delete(RegistryStore& store, const Args& a) {
  wire::RegistryRoot root;
  std::u16string path;
  if (!ParseKey(a[2], &root, &path)) return CtlResult::Usage(kKeyForms);
  // The number of words picks the action: with a fourth word that value is deleted, without it the
  // whole key goes, together with its sub-keys.
  uint32_t err = a.size() == 4 ? store.DeleteValue(root, path, base::Utf8ToUtf16(a[3])) : store.DeleteKey(root, path);
  if (err) return CtlResult::Error(a[2] + (a.size() == 4 ? " \"" + a[3] + "\"" : std::string()) + ": " + ErrorText(err));
  return CtlResult::Ok();
}

// One line per sub-key ("Name\"), then one per value ("\"Name\" " and its `reg get` form).
CtlResult List(RegistryStore& store, const Args& a) {
  wire::RegistryRoot root;
  std::u16string path;
  if (!ParseKey(a[2], &root, &path)) return CtlResult::Usage(kKeyForms);
  // The loops below end at the first error of any kind, so without this check a missing key would
  // look like an empty one.
  if (uint32_t err = store.OpenKey(root, path)) return CtlResult::Error(a[2] + ": " + ErrorText(err));
  std::string out;
  auto line = [&out](const std::string& s) {
    // The line end is put before each further line, so the answer has none at its end.
    if (!out.empty()) out += '\n';
    out += s;
  };
  std::u16string name;
  for (uint32_t i = 0; store.EnumKey(root, path, i, &name) == ERROR_SUCCESS; ++i) line(base::Utf16ToUtf8(name) + "\\");
  RegValue v;
  for (uint32_t i = 0; store.EnumValue(root, path, i, &v) == ERROR_SUCCESS; ++i)
    line("\"" + base::Utf16ToUtf8(v.name) + "\" " + FormatValue(v));
  return CtlResult::Ok(out);
}

CtlResult Reg(RegistryStore& store, const Args& a) {
  const std::string& sub = a[1];
  if (sub == "get") return Get(store, a);
  if (sub == "set") return Set(store, a);
  if (sub == "delete") return Delete(store, a);
  if (sub == "list") return List(store, a);
  if (sub == "dump") {
    std::string text = StandardRegText(store);
    // The standard form ends its lines with CR LF; the command's answer uses plain LF as `list`
    // does, and drops the line ends at the end of the text.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return CtlResult::Ok(text);
  }
  return CtlResult::Usage();
}

// The fault kind of a program's change to the registry.
const char* const kWriteFault = "registry.write";

// What a registry.write fault's pattern is matched against: "HKCU\path" for a key,
// "HKCU\path\name" for one of its values.
std::u16string FaultSubject(const wire::RegistryKey& key, const std::u16string* name = nullptr) {
  // Example: HKLM, "System\State" and the name "Count" give "HKLM\System\State\Count". The path
  // and name keep the caller's spelling. An empty path adds nothing, so a value directly below a
  // root reads "HKCU\Name".
  std::u16string subject = key.root == wire::RegistryRoot::LocalMachine ? u"HKLM" : u"HKCU";
  if (!key.path.empty()) subject += u"\\" + key.path;
  if (name) subject += u"\\" + *name;
  return subject;
}

// The programs' registry requests and the `reg` command, over the device's store. A
// program's change fails with ERROR_WRITE_FAULT, and changes nothing, while a
// registry.write fault matches it.
// A key path as the store joins it, for comparing: no backslash at either end, letters folded.
std::u16string ComparablePath(std::u16string_view path) {
  while (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
  return base::FoldLower(path);
}

// A value's number for a notification's wParam: its DWORD, 0 for another type or none.
constexpr uint32_t kDwordType = 4;
uint32_t NotifiedNumber(const std::optional<RegValue>& value) {
  uint32_t number = 0;
  // Both the type and the length must fit: DwordOf looks only at the length, so without the type
  // test a four-byte binary value would be sent as a number.
  if (!value || value->type != kDwordType || !DwordOf(*value, &number)) return 0;
  return number;
}

// One program's watch on one value (RegistryNotifyWindow).
struct ValueWatch {
  uint32_t process;
  uint32_t window;
  wire::RegistryRoot root;
  // Both names are stored in the comparable form once, at registration, so that Notify can use
  // plain == and has to fold only the names of the change.
  std::u16string keyPath;  // ComparablePath
  std::u16string name;     // folded
  // A mask of 0 asks for every change of the value; otherwise a change counts only when it flips
  // at least one bit of the mask.
  uint32_t message, data, mask;
};

class RegistryArea {
 public:
  RegistryArea(DeviceCore& core, FaultTable& faults) : core_(core), store_(core.registry()), faults_(faults) {
    faults_.Offer(kWriteFault);
    store_.SetChangeHook([this](const RegChange& change) { Notify(change); });
    // The watches of a program go with its session, so no message is posted for a process that has
    // ended.
    core.OnSessionEnded([this](Session& s) { DropWatchesOf(s.processId); });
  }

  wire::RegNotifyAnswer OnRegNotify(Session& from, const wire::RegNotifyRequest& r) {
    const Window* w = core_.windows().Find(r.window);
    // A program may name only a window of its own process. The window of another process is
    // refused in the same way as one that does not exist.
    if (!w || w->process != from.processId) return {ERROR_INVALID_PARAMETER, 0};
    std::lock_guard<std::mutex> lock(mutex_);
    // Handles count up from 1 under the lock, so two registrations at the same time cannot get the
    // same one. The key and value need not exist yet; nothing here asks the store for them.
    const uint32_t handle = nextHandle_++;
    watches_[handle] = ValueWatch{from.processId, r.window, r.key.root, ComparablePath(r.key.path),
                                  base::FoldLower(r.name), r.message, r.data, r.mask};
    return {0, handle};
  }
  wire::RegNotifyCloseAnswer OnRegNotifyClose(Session& from, const wire::RegNotifyCloseRequest& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = watches_.find(r.handle);
    // A handle of another process gets the same answer as an unknown one, so a program cannot
    // close a watch it did not make.
    if (it == watches_.end() || it->second.process != from.processId) return {ERROR_INVALID_HANDLE};
    watches_.erase(it);
    return {0};
  }

  wire::RegOpenKeyAnswer OnRegOpenKey(Session&, const wire::RegOpenKeyRequest& r) {
    return {store_.OpenKey(r.key.root, r.key.path)};
  }
  wire::RegCreateKeyAnswer OnRegCreateKey(Session&, const wire::RegCreateKeyRequest& r) {
    wire::RegCreateKeyAnswer answer;
    // Opening a key that is there changes nothing; only making one is a write.
    if (store_.OpenKey(r.key.root, r.key.path) != ERROR_SUCCESS && faults_.Fails(kWriteFault, FaultSubject(r.key))) {
      // The disposition is left as the answer type initialises it, because the store was not asked
      // to create anything.
      answer.error = ERROR_WRITE_FAULT;
      return answer;
    }
    answer.error = store_.CreateKey(r.key.root, r.key.path, &answer.disposition);
    return answer;
  }
  wire::RegQueryValueAnswer OnRegQueryValue(Session&, const wire::RegQueryValueRequest& r) {
    RegValue v;
    uint32_t err = store_.QueryValue(r.key.root, r.key.path, r.name, &v);
    // On an error the type is 0 and the data empty, so only the error code carries meaning.
    if (err) return {err, 0, {}};
    return {err, v.type, std::move(v.data)};
  }
  wire::RegSetValueAnswer OnRegSetValue(Session&, const wire::RegSetValueRequest& r) {
    // The fault is tested before the store is called, so a matching fault leaves the tree, the
    // file and the watches untouched.
    if (faults_.Fails(kWriteFault, FaultSubject(r.key, &r.name))) return {ERROR_WRITE_FAULT};
    return {store_.SetValue(r.key.root, r.key.path, r.name, r.type, r.data)};
  }
  wire::RegDeleteValueAnswer OnRegDeleteValue(Session&, const wire::RegDeleteValueRequest& r) {
    if (faults_.Fails(kWriteFault, FaultSubject(r.key, &r.name))) return {ERROR_WRITE_FAULT};
    return {store_.DeleteValue(r.key.root, r.key.path, r.name)};
  }
  wire::RegDeleteKeyAnswer OnRegDeleteKey(Session&, const wire::RegDeleteKeyRequest& r) {
    if (faults_.Fails(kWriteFault, FaultSubject(r.key))) return {ERROR_WRITE_FAULT};
    return {store_.DeleteKey(r.key.root, r.key.path)};
  }
  wire::RegEnumKeyAnswer OnRegEnumKey(Session&, const wire::RegEnumKeyRequest& r) {
    wire::RegEnumKeyAnswer answer;
    answer.error = store_.EnumKey(r.key.root, r.key.path, r.index, &answer.name);
    return answer;
  }
  wire::RegEnumValueAnswer OnRegEnumValue(Session&, const wire::RegEnumValueRequest& r) {
    RegValue v;
    uint32_t err = store_.EnumValue(r.key.root, r.key.path, r.index, &v);
    // The store does not touch `v` when it fails, so past the last index the answer carries the
    // error with an empty name and no data.
    return {err, std::move(v.name), v.type, std::move(v.data)};
  }

  // reg import|export FILE: the standard .reg form, the host path taken against the
  // caller's working folder.
  CtlResult Reg(const Args& a) {
    // Import and export are handled here because they need the core to resolve the host path. The
    // other sub-commands need only the store; device:: is required there, since the member's own
    // name would hide the free function.
    if (a[1] != "import" && a[1] != "export") return device::Reg(store_, a);
    std::string error, file = core_.HostPathOf(a[2]);
    bool ok = a[1] == "import" ? ImportStandardRegFile(store_, file, &error) : ExportStandardRegFile(store_, file, &error);
    return ok ? CtlResult::Ok() : CtlResult::Error(error);
  }

 private:
  // A value changed: each watch on it whose mask the change touches gets its message.
  void Notify(const RegChange& change) {
    // Events about keys are skipped without losing anything: when a key is deleted, the store also
    // reports a ValueDeleted for each value below it, and those reach the watches.
    if (change.kind != RegChangeKind::ValueSet && change.kind != RegChangeKind::ValueDeleted) return;
    const std::u16string path = ComparablePath(change.keyPath), name = base::FoldLower(change.valueName);
    const uint32_t before = NotifiedNumber(change.before), after = NotifiedNumber(change.after);
    // The due watches are copied under the lock and posted after it is released, so mutex_ is not
    // held while the window server works, and a watch closed meanwhile does not disturb the loop.
    std::vector<ValueWatch> due;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const auto& [handle, watch] : watches_)
        if (watch.root == change.root && watch.keyPath == path && watch.name == name &&
            (watch.mask == 0 || ((before ^ after) & watch.mask) != 0))
          due.push_back(watch);
    }
    for (const ValueWatch& watch : due) {
      uint32_t error = 0;
      // wParam is the number after the change, 0 for a deleted value, and lParam is the
      // registration's own data. Example for the mask: going from 2 to 3 flips bit 0, so mask 1
      // gets the message and mask 2 does not.
      core_.windows().Post(nullptr, watch.window, watch.message, after, static_cast<int32_t>(watch.data), &error);
    }
  }

  void DropWatchesOf(uint32_t process) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = watches_.begin(); it != watches_.end();)
      it = it->second.process == process ? watches_.erase(it) : std::next(it);
  }

  DeviceCore& core_;
  RegistryStore& store_;
  FaultTable& faults_;
  std::mutex mutex_;
  std::map<uint32_t, ValueWatch> watches_;  // by handle
  uint32_t nextHandle_ = 1;
};

}  // namespace

void SeedSystemValues(RegistryStore& store) {
  for (const auto& s : kSeedValues) {
    // A null result pointer asks only whether the value is there. Whatever a phone already holds
    // is kept, even when it differs from the seed, so running this again changes nothing.
    if (store.QueryValue(s.root, s.key, s.name, nullptr) == ERROR_SUCCESS) continue;
    // The key must come first, because SetValue fails on a missing key. A key that exists is only
    // opened, without a rewrite of the file.
    store.CreateKey(s.root, s.key, nullptr);
    store.SetValue(s.root, s.key, s.name, s.type, s.type == Type::Dword ? DwordBytes(s.number) : TextBytes(u"", true));
  }
}

void InstallRegistryArea(DeviceCore& core) {
  // One object serves all the requests and the `reg` command, so they share the same store,
  // watches and fault table.
  RegistryArea& area = core.Keep<RegistryArea>(core, DeviceFaults(core));
  core.Serve(area, &RegistryArea::OnRegOpenKey);
  core.Serve(area, &RegistryArea::OnRegCreateKey);
  core.Serve(area, &RegistryArea::OnRegQueryValue);
  core.Serve(area, &RegistryArea::OnRegSetValue);
  core.Serve(area, &RegistryArea::OnRegDeleteValue);
  core.Serve(area, &RegistryArea::OnRegDeleteKey);
  core.Serve(area, &RegistryArea::OnRegEnumKey);
  core.Serve(area, &RegistryArea::OnRegEnumValue);
  core.Serve(area, &RegistryArea::OnRegNotify);
  core.Serve(area, &RegistryArea::OnRegNotifyClose);
  core.AddCommand({"reg",
                   {"get KEY VALUE", "set KEY VALUE binary|dword|sz|sz0 [DATA...]", "delete KEY [VALUE]", "list KEY",
                    "dump", "import FILE.reg", "export FILE.reg"},
                   "the phone's registry; dump, import and export in the standard .reg form"},
                  area, &RegistryArea::Reg);
}

}  // namespace device
