// The phone's system state values: the registry trees `System\State` of HKLM and HKCU,
// which the phone's own services keep current (calls, signal, operator, unread counts,
// radios, headsets, alarms, reminders, synchronisation) and which the system reads and
// watches. `set-state` writes one of them as those services would, so that a test can put
// the phone in a state: it takes the key with or without its root (a value the system
// reads has a known root and type; a value of the table must be written with its type),
// and writes through the registry, so readers and watchers see it as any other change.
// `set-state list` names the values the system reads.
#include <string>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"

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
  return CtlResult::Ok(out);
}

CtlResult SetState(DeviceCore& core, const Args& a) {
  if (a.size() == 2 && a[1] == "list") return ListStateValues();
  if (a.size() < 4) return CtlResult::Usage();
  std::string root, path;
  SplitRoot(a[1], &root, &path);
  if (!IsStatePath(path))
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

}  // namespace

void InstallStateArea(DeviceCore& core) {
  core.AddCommand({"set-state",
                   {"KEY VALUE dword|sz|binary [DATA...]", "list"},
                   "a system state value (KEY [HKLM\\|HKCU\\]System\\State\\...) as the phone's services write it"},
                  [&core](const Args& a) { return SetState(core, a); });
}

}  // namespace device
