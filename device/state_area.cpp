// The phone's system state values: the registry trees `System\State` of HKLM and HKCU,
// which the phone's own services keep current (calls, signal, operator, unread counts,
// radios, headsets, alarms, reminders, synchronisation), and the few values outside them that
// the shell and the Bluetooth stack keep (the sound profile, the stack's profiles), which the
// system reads and watches. `set-state` writes one of them as those services would, so that a
// test can put the phone in a state: it takes the key with or without its root (a value the
// system reads has a known root and type; a value of the table must be written with its type),
// or one of the named states ("signal 80", "bluetooth on", "ringer-mode vibrate"), and writes
// through the registry, so readers and watchers see it as any other change. `set-state list`
// names the values the system reads and the named states. `alarm next` sets the next alarm,
// `profile` the sound profile.
#include <cstdio>
#include <string>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/local_time_text.h"
#include "device/registry_store.h"

namespace device {
namespace {

struct StateValue {
  const char* root;  // "HKLM" or "HKCU"
  const char* key;
  const char* name;
  const char* type;  // dword, sz (text) or binary
};

// The state values the system reads, with the root and type the phone keeps them in.
// Where a key exists under both roots the usual one comes first.
constexpr StateValue kStateValues[] = {
    {"HKLM", "System\\State\\Phone", "Status", "dword"},  // 0x10 radio off, 0x4000 on hold, 0x10000 incoming
    {"HKLM", "System\\State\\Phone", "Signal Strength Raw", "dword"},
    {"HKLM", "System\\State\\Phone", "Cellular System Connected", "dword"},
    {"HKLM", "System\\State\\Phone", "Current Operator Name", "sz"},
    {"HKLM", "System\\State\\Phone", "Active Call Count", "dword"},
    {"HKLM", "System\\State\\Phone", "Incoming Caller Number", "sz"},
    {"HKLM", "System\\State\\Phone", "Incoming Caller Name", "sz"},
    {"HKLM", "System\\State\\Phone", "Incoming Caller PropName", "sz"},
    {"HKCU", "System\\State\\Phone", "Missed Call Count", "dword"},
    {"HKCU", "System\\State\\Messages\\SMS\\Unread", "Count", "dword"},
    {"HKLM", "System\\State\\Messages\\SMS\\Unread", "Count", "dword"},  // the SMS patch's root
    {"HKCU", "System\\State\\Messages\\MMS\\Unread", "Count", "dword"},
    {"HKCU", "System\\State\\Messages\\VMail\\Total\\Unread", "Count", "dword"},
    {"HKCU", "System\\State\\Messages\\TotalEmail\\Unread", "Count", "dword"},
    {"HKCU", "System\\State\\Messages", "Last Received Account", "sz"},
    {"HKLM", "System\\State\\Hardware", "Bluetooth", "dword"},  // bit 0 on, 2 stereo, 4 hands-free
    {"HKLM", "System\\State\\Hardware", "Wifi", "dword"},       // bit 1 on
    {"HKLM", "System\\State\\Hardware", "Headset", "dword"},
    {"HKLM", "System\\State\\Connections", "Count", "dword"},
    {"HKLM", "System\\State\\ActiveSync", "Synchronizing", "dword"},
    {"HKLM", "System\\State", "Lock", "dword"},
    {"HKLM", "System\\State\\Samsung\\Mouse", "ActionMethod", "dword"},
    {"HKCU", "System\\State\\Shell\\Alarms", "Next", "binary"},  // a FILETIME of local time, 8 bytes
    {"HKCU", "System\\State\\Shell\\Reminders", "Active", "sz"},
    {"HKCU", "System\\State\\Shell", "Active Application", "sz"},
    {"HKCU", "System\\State\\Tasks", "Active", "dword"},
    {"HKCU", "System\\State\\Tasks", "Due Today", "dword"},
    {"HKCU", "System\\State\\Appointments", "Current", "sz"},
    {"HKCU", "System\\State\\Appointments\\HomeScreen", "Subject", "sz"},
    // Kept in step with the phone's state by its shell and its Bluetooth stack, outside
    // System\State: the sound profile (0 sound, 1 vibrate, 2 silent) and the stack's profiles.
    {"HKCU", "ControlPanel\\Notifications\\ShellOverrides", "Mode", "dword"},
    {"HKLM", "SOFTWARE\\WIDCOMM\\BTConfig\\Platform\\PowerMode", "ActiveProfileMask", "dword"},
};

// The named states: one value of the table, set whole (a number or a text) or by one bit.
enum class StateForm { Number, Text, Bit, Choice, TechIndex };
struct NamedState {
  const char* name;
  const char* key;  // HKLM or HKCU and the key, as in the table
  const char* value;
  StateForm form;
  uint32_t bit;                 // Bit: the bit the state sets or clears
  const char* choices[3];       // Choice: the words for 0, 1 and 2
  const char* help;
};

constexpr NamedState kNamedStates[] = {
    {"signal", "HKLM\\System\\State\\Phone", "Signal Strength Raw", StateForm::Number, 0, {}, "0..100"},
    {"operator", "HKLM\\System\\State\\Phone", "Current Operator Name", StateForm::Text, 0, {},
     "NAME|none (none: no service)"},
    {"radio-off", "HKLM\\System\\State\\Phone", "Status", StateForm::Bit, 0x10, {}, "on|off (flight mode)"},
    {"data-tech", "HKLM\\System\\State\\Phone", "Cellular System Connected", StateForm::TechIndex, 0, {},
     "0..7 (0 none; N sets bit N-1)"},
    {"bluetooth", "HKLM\\System\\State\\Hardware", "Bluetooth", StateForm::Bit, 0x01, {}, "on|off"},
    {"bt-stereo", "HKLM\\System\\State\\Hardware", "Bluetooth", StateForm::Bit, 0x04, {}, "on|off"},
    {"bt-handsfree", "HKLM\\System\\State\\Hardware", "Bluetooth", StateForm::Bit, 0x10, {}, "on|off"},
    {"wifi", "HKLM\\System\\State\\Hardware", "Wifi", StateForm::Bit, 0x02, {}, "on|off"},
    {"headset", "HKLM\\System\\State\\Hardware", "Headset", StateForm::Bit, 0x01, {}, "on|off (wired)"},
    {"connections", "HKLM\\System\\State\\Connections", "Count", StateForm::Number, 0, {}, "N"},
    {"sync", "HKLM\\System\\State\\ActiveSync", "Synchronizing", StateForm::Bit, 0x01, {}, "on|off"},
    {"ringer-mode", "HKCU\\ControlPanel\\Notifications\\ShellOverrides", "Mode", StateForm::Choice, 0,
     {"sound", "vibrate", "silent"}, "sound|vibrate|silent"},
};

bool SameText(const std::string& a, const std::string& b) {
  return base::EqualsNoCase(base::Utf8ToUtf16(a), base::Utf8ToUtf16(b));
}

bool StartsWithText(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// Splits "HKLM\path" (or HKEY_LOCAL_MACHINE, HKCU, HKEY_CURRENT_USER) into the root's
// short name and the path; a path without a root leaves `root` empty.
void SplitRoot(const std::string& text, std::string* root, std::string* path) {
  size_t slash = text.find('\\');
  std::string first = text.substr(0, slash);
  if (SameText(first, "HKLM") || SameText(first, "HKEY_LOCAL_MACHINE"))
    *root = "HKLM";
  else if (SameText(first, "HKCU") || SameText(first, "HKEY_CURRENT_USER"))
    *root = "HKCU";
  else
    root->clear();
  *path = root->empty() ? text : (slash == std::string::npos ? std::string() : text.substr(slash + 1));
  while (!path->empty() && path->back() == '\\') path->pop_back();
}

bool IsStatePath(const std::string& path) {
  return SameText(path, "System\\State") || StartsWithText(path, "System\\State\\");
}

bool IsKnownKey(const std::string& path) {
  for (const auto& v : kStateValues)
    if (SameText(path, v.key)) return true;
  return false;
}

// The table's entry for the key and value; with an empty root the first of either root.
const StateValue* FindStateValue(const std::string& root, const std::string& path, const std::string& name) {
  for (const auto& v : kStateValues)
    if ((root.empty() || root == v.root) && SameText(path, v.key) && SameText(name, v.name)) return &v;
  return nullptr;
}

// `sz0` (as `reg set` names terminated text) is text too.
bool SameKindOfType(const std::string& given, const std::string& known) {
  return given == known || (given == "sz0" && known == "sz");
}

CtlResult ListStateValues() {
  std::string out;
  for (const auto& v : kStateValues) {
    if (!out.empty()) out += '\n';
    out += std::string(v.root) + "\\" + v.key + " \"" + v.name + "\" " + v.type;
  }
  for (const auto& n : kNamedStates) out += std::string("\n") + n.name + " " + n.help;
  return CtlResult::Ok(out);
}

const NamedState* FindNamedState(const std::string& name) {
  for (const auto& n : kNamedStates)
    if (name == n.name) return &n;
  return nullptr;
}

// The DWORD value as stored now; 0 when it is missing or not four bytes.
uint32_t CurrentDword(DeviceCore& core, const std::string& key, const std::string& name) {
  std::string root, path;
  SplitRoot(key, &root, &path);
  RegValue v;
  wire::RegistryRoot r = root == "HKCU" ? wire::RegistryRoot::CurrentUser : wire::RegistryRoot::LocalMachine;
  if (core.registry().QueryValue(r, base::Utf8ToUtf16(path), base::Utf8ToUtf16(name), &v) != 0 || v.data.size() != 4)
    return 0;
  return static_cast<uint32_t>(v.data[0]) | (static_cast<uint32_t>(v.data[1]) << 8) |
         (static_cast<uint32_t>(v.data[2]) << 16) | (static_cast<uint32_t>(v.data[3]) << 24);
}

// set-state NAME SETTING: the named state written as the phone's services write it.
CtlResult SetNamedState(DeviceCore& core, const NamedState& n, const std::string& setting) {
  const CtlResult usage = CtlResult::Usage(std::string(n.name) + " takes " + n.help + ", not " + setting);
  uint32_t number = 0;
  switch (n.form) {
    case StateForm::Text:
      if (setting == "none") return core.RunCommandNow({"reg", "delete", n.key, n.value});
      return core.RunCommandNow({"reg", "set", n.key, n.value, "sz0", setting});
    case StateForm::Number:
      if (!ParseU32(setting, &number)) return usage;
      break;
    case StateForm::TechIndex:
      if (!ParseU32(setting, &number) || number > 7) return usage;
      number = number ? 1u << (number - 1) : 0;
      break;
    case StateForm::Bit: {
      if (setting != "on" && setting != "off") return usage;
      const uint32_t now = CurrentDword(core, n.key, n.value);
      number = setting == "on" ? (now | n.bit) : (now & ~n.bit);
      break;
    }
    case StateForm::Choice: {
      bool found = false;
      for (uint32_t i = 0; i < 3; ++i)
        if (n.choices[i] && setting == n.choices[i]) {
          number = i;
          found = true;
        }
      if (!found) return usage;
      break;
    }
  }
  return core.RunCommandNow({"reg", "set", n.key, n.value, "dword", std::to_string(number)});
}

CtlResult SetState(DeviceCore& core, const Args& a) {
  if (a.size() == 2 && a[1] == "list") return ListStateValues();
  if (a.size() == 3)
    if (const NamedState* named = FindNamedState(a[1])) return SetNamedState(core, *named, a[2]);
  if (a.size() < 4) return CtlResult::Usage();
  std::string root, path;
  SplitRoot(a[1], &root, &path);
  if (!IsStatePath(path) && !IsKnownKey(path))
    return CtlResult::Error(a[1] + " is not a system state key (System\\State...); other values: reg set");
  const std::string& name = a[2];
  const std::string& type = a[3];
  const StateValue* known = FindStateValue(root, path, name);
  if (root.empty()) {
    if (!known) return CtlResult::Error("\"" + name + "\" of " + path + " is not a value the system reads: give its root (HKLM\\ or HKCU\\)");
    root = known->root;
  }
  if (known && !SameKindOfType(type, known->type))
    return CtlResult::Error(root + "\\" + path + " \"" + name + "\" is read as " + known->type);
  // The value itself is written as `reg set` writes it, with the same data forms; text
  // always with its terminator, as the phone's services write it.
  Args reg = {"reg", "set", root + "\\" + path, name, type == "sz" ? std::string("sz0") : type};
  reg.insert(reg.end(), a.begin() + 4, a.end());
  return core.RunCommandNow(reg);
}

// alarm next TIME|none: the system's next alarm, as the clock program leaves it: HKCU
// System\State\Shell\Alarms "Next", the alarm's local time as an 8-byte FILETIME; none
// deletes it (no alarm set).
CtlResult SetNextAlarm(DeviceCore& core, const Args& a) {
  const std::string key = "HKCU\\System\\State\\Shell\\Alarms";
  if (a[2] == "none") return core.RunCommandNow({"reg", "delete", key, "Next"});
  int64_t ms = 0;
  if (!ParseIsoLocal(a[2], &ms))
    return CtlResult::Usage("TIME is a local time YYYY-MM-DD[THH:MM[:SS[.mmm]]] in 1601 to 30827, not " + a[2]);
  const uint64_t fileTime = static_cast<uint64_t>(ms) * 10000u;
  std::string hex;
  for (int i = 0; i < 8; ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02x ", static_cast<unsigned>((fileTime >> (8 * i)) & 0xFF));
    hex += byte;
  }
  CtlResult r = core.RunCommandNow({"reg", "set", key, "Next", "binary", hex});
  return r.ok ? CtlResult::Ok(IsoText(ms)) : r;
}

// profile sound|vibrate|silent: the phone's sound profile, as the ringer-mode state; profile
// alone answers it.
CtlResult SoundProfile(DeviceCore& core, const Args& a) {
  const NamedState* ringer = FindNamedState("ringer-mode");
  if (a.size() == 2) return SetNamedState(core, *ringer, a[1]);
  const uint32_t mode = CurrentDword(core, ringer->key, ringer->value);
  return CtlResult::Ok(mode < 3 ? ringer->choices[mode] : "silent");
}

}  // namespace

void InstallStateArea(DeviceCore& core) {
  core.AddCommand({"set-state",
                   {"KEY VALUE dword|sz|binary [DATA...]", "NAME SETTING", "list"},
                   "a system state value (KEY [HKLM\\|HKCU\\]System\\State\\...) as the phone's services write "
                   "it, or a named state of `set-state list`"},
                  [&core](const Args& a) { return SetState(core, a); });
  core.AddCommand({"alarm", {"next TIME", "next none"}, "the system's next alarm: a local time, or none"},
                  [&core](const Args& a) { return SetNextAlarm(core, a); });
  core.AddCommand({"profile", {"", "sound|vibrate|silent"}, "the phone's sound profile: answered, or set"},
                  [&core](const Args& a) { return SoundProfile(core, a); });
}

}  // namespace device
