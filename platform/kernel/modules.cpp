// The table of emulated modules and their exports, and the loaded modules of the process.
#include "platform/kernel/modules.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/display/direct_draw.h"
#include "platform/files/files.h"
#include "platform/input/key_capture.h"
#include "platform/input/keyboard_hook.h"
#include "platform/kernel/errors.h"
#include "platform/pim/contacts.h"
#include "platform/power/power_states.h"
#include "platform/processes/toolhelp.h"
#include "platform/radio/radio.h"
#include "platform/sensors/nav_wheel.h"
#include "platform/sim/sim.h"
#include "platform/sound/sound.h"
#include "platform/text/utf.h"

namespace platform::modules {
namespace {

// Emulates library loading: a table maps each module's file name to function pointers by name and
// by ordinal, and a handle is the entry's index turned into an address-like number. The table is
// built on first use and can be extended by the Register functions. LoadLibraryW finds the entry,
// checks that the module is present and counts a reference; GetProcAddressW and FreeLibrary accept
// the handle only while that count is above zero. One mutex guards the entries, and pointers to
// them are used only while it is held.
struct Module {
  std::u16string name;        // as the table spells it ("GX.dll")
  PresenceTest present = nullptr;
  std::map<std::u16string, FARPROC> byName;  // exact, case-sensitive as on the platform
  std::map<WORD, FARPROC> byOrdinal;
  int loads = 0;  // references held by this process
};

// Module handles: distinct, page-aligned values above the program's own.
constexpr uintptr_t kFirstModuleHandle = 0x7A000000;
// Entry 2, ddraw.dll, gets 0x7A000000 + 2 * 0x10000 = 0x7A020000.
constexpr uintptr_t kModuleHandleStep = 0x10000;

struct Table {
  std::mutex m;
  std::vector<Module> modules;  // index i has handle kFirstModuleHandle + i * step; never removed
};

// A repeated name or ordinal replaces the earlier one. `present` stays null, so the module depends
// on its marker file unless the caller sets a test afterwards.
Module MakeModule(const char16_t* name, std::initializer_list<std::pair<const char16_t*, FARPROC>> exports,
                  std::initializer_list<std::pair<WORD, FARPROC>> ordinals = {}) {
  Module m;
  m.name = name;
  for (const auto& [exportName, function] : exports) m.byName[exportName] = function;
  for (const auto& [ordinal, function] : ordinals) m.byOrdinal[ordinal] = function;
  return m;
}

Table& T() {
  // Built once, on the first call, so static initialisers in other units can already register
  // modules. The table is not deleted, so it can still be used while static objects are being
  // destroyed.
  static auto* t = [] {
    auto* table = new Table();
    table->modules.push_back(MakeModule(u"GX.dll", {{u"?GXOpenInput@@YAHXZ", AsExport(&platform::gx::GXOpenInput)},
                                                    {u"?GXCloseInput@@YAHXZ", AsExport(&platform::gx::GXCloseInput)}}));
    // The system's core library is on every phone.
    table->modules.push_back(MakeModule(u"coredll.dll", {{u"SetWindowsHookExW", AsExport(&SetWindowsHookExW)},
                                                         {u"UnhookWindowsHookEx", AsExport(&UnhookWindowsHookEx)},
                                                         {u"CallNextHookEx", AsExport(&CallNextHookEx)}}));
    // back() is the entry just pushed, so this line must directly follow the push of coredll.dll.
    // The test replaces the marker file check.
    table->modules.back().present = [] { return true; };
    table->modules.push_back(MakeModule(u"ddraw.dll", {{u"DirectDrawCreate", AsExport(&DirectDrawCreate)}}));
    table->modules.push_back(MakeModule(u"toolhelp.dll",
                                        {{u"CreateToolhelp32Snapshot", AsExport(&CreateToolhelp32Snapshot)},
                                         {u"Process32First", AsExport(&Process32First)},
                                         {u"Process32Next", AsExport(&Process32Next)},
                                         {u"CloseToolhelp32Snapshot", AsExport(&CloseToolhelp32Snapshot)}}));
    table->modules.push_back(MakeModule(u"ossvcs.dll", {},
                                        {{OSSVCS_GET_WIRELESS_DEVICES, AsExport(&GetWirelessDevices)},
                                         {OSSVCS_CHANGE_RADIO_STATE, AsExport(&ChangeRadioState)},
                                         {OSSVCS_FREE_DEVICE_LIST, AsExport(&FreeDeviceList)}}));
    table->modules.push_back(
        MakeModule(u"pimstore.dll", {}, {{PIMSTORE_FIND_MATCHING_CONTACT, AsExport(&FindMatchingContact)}}));
    table->modules.push_back(MakeModule(u"cellcore.dll", {},
                                        {{CELLCORE_SIM_INITIALIZE, AsExport(&SimInitialize)},
                                         {CELLCORE_SIM_DEINITIALIZE, AsExport(&SimDeinitialize)},
                                         {CELLCORE_SIM_READ_PHONEBOOK_ENTRY, AsExport(&SimReadPhonebookEntry)},
                                         {CELLCORE_SIM_GET_PHONEBOOK_STATUS, AsExport(&SimGetPhonebookStatus)}}));
    table->modules.push_back(MakeModule(u"HTCUtil.dll", {{u"HTCUtilDeviceOff", AsExport(&HTCUtilDeviceOff)}}));
    table->modules.push_back(MakeModule(u"HTCAPI.dll", {{u"HTCNavOpen", AsExport(&HTCNavOpen)},
                                                        {u"HTCNavSetMode", AsExport(&HTCNavSetMode)},
                                                        {u"HTCNavClose", AsExport(&HTCNavClose)}}));
    // The shell's sound functions: of them only the stop is offered.
    table->modules.push_back(MakeModule(u"aygshell.dll", {{u"SndStop", AsExport(&SndStop)}}));
    return table;
  }();
  return *t;
}

// The file name of a module name or path, with ".dll" when it has no extension.
std::u16string ModuleFileName(LPCWSTR name) {
  std::u16string s(name);
  size_t slash = s.find_last_of(u"\\/");
  // The directory goes before the search for a dot; otherwise a dot in a folder name would pass
  // for an extension. "\Windows\ddraw" becomes "ddraw", then "ddraw.dll".
  if (slash != std::u16string::npos) s.erase(0, slash + 1);
  if (s.find(u'.') == std::u16string::npos) s += u".dll";
  return s;
}

// The caller holds t.m and must drop the pointer before releasing it, as a later push_back can
// move the entries. `index` may be null and is written only on a match.
Module* FindByNameLocked(Table& t, const std::u16string& fileName, size_t* index) {
  for (size_t i = 0; i < t.modules.size(); ++i)
    if (EqualsNoCase(t.modules[i].name, fileName)) {
      if (index) *index = i;
      return &t.modules[i];
    }
  return nullptr;
}

Module* FindByHandleLocked(Table& t, HMODULE module) {
  uintptr_t h = reinterpret_cast<uintptr_t>(module);
  // The lower bound comes first because the unsigned subtraction would wrap. 0x7A020004 leaves a
  // remainder of 4 and is refused; KELO_PROGRAM_MODULE lies below the range, so it does not
  // resolve here either.
  if (h < kFirstModuleHandle || (h - kFirstModuleHandle) % kModuleHandleStep != 0) return nullptr;
  size_t i = (h - kFirstModuleHandle) / kModuleHandleStep;
  // An entry without references counts as not loaded, even though its handle value is fixed.
  if (i >= t.modules.size() || t.modules[i].loads == 0) return nullptr;
  return &t.modules[i];
}

HMODULE HandleOf(size_t index) { return reinterpret_cast<HMODULE>(kFirstModuleHandle + index * kModuleHandleStep); }

// Only the existence of the path matters; the file's content is not read here.
bool MarkerPresent(const std::u16string& name) {
  std::u16string marker = u"\\Windows\\" + name;
  return GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

void RegisterModule(const std::u16string& name, PresenceTest present) {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.m);
  if (Module* m = FindByNameLocked(t, name, nullptr)) {
    // Exports and the load count are kept. Passing null brings back the marker file test.
    m->present = present;
    return;
  }
  Module m;
  m.name = name;
  m.present = present;
  // Appended at the end, so the index of every earlier entry, and with it its handle, stays the
  // same.
  t.modules.push_back(std::move(m));
}

bool RegisterExport(const std::u16string& module, const std::u16string& name, FARPROC function) {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.m);
  Module* m = FindByNameLocked(t, module, nullptr);
  if (!m) return false;
  m->byName[name] = function;
  return true;
}

// Ordinals and names are separate maps: an export added here is not found by name unless
// RegisterExport adds it too.
bool RegisterOrdinal(const std::u16string& module, WORD ordinal, FARPROC function) {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.m);
  Module* m = FindByNameLocked(t, module, nullptr);
  if (!m) return false;
  m->byOrdinal[ordinal] = function;
  return true;
}

}  // namespace platform::modules

using namespace platform::modules;

HMODULE LoadLibraryW(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::u16string fileName = ModuleFileName(name);
  Table& t = T();
  size_t index = 0;
  PresenceTest present = nullptr;
  std::u16string tableName;
  {
    std::lock_guard<std::mutex> g(t.m);
    Module* m = FindByNameLocked(t, fileName, &index);
    if (!m) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    // Copied while locked, since the Module pointer may no longer hold once the lock is released.
    present = m->present;
    tableName = m->name;
  }
  // The presence test reads files; it runs outside the table's lock.
  if (present ? !present() : !MarkerPresent(tableName)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::mutex> g(t.m);
  // The index is still right after relocking because entries are neither removed nor reordered.
  // Repeated loads return the same handle and need as many FreeLibrary calls.
  ++t.modules[index].loads;
  return HandleOf(index);
}

BOOL FreeLibrary(HMODULE module) {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.m);
  Module* m = FindByHandleLocked(t, module);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The lookup refuses a count of 0, so this cannot go negative. After the last release the handle
  // stops resolving until the next load, which gives the same value again.
  --m->loads;
  return TRUE;
}

HMODULE GetModuleHandleW(LPCWSTR name) {
  if (!name) return KELO_PROGRAM_MODULE;
  std::u16string fileName = ModuleFileName(name);
  Table& t = T();
  std::lock_guard<std::mutex> g(t.m);
  size_t index = 0;
  Module* m = FindByNameLocked(t, fileName, &index);
  // A module that is in the table but not loaded is reported like an unknown one.
  if (!m || m->loads == 0) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return HandleOf(index);
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR name) {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.m);
  Module* m = FindByHandleLocked(t, module);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Must precede the ordinal test, which would take a null name for ordinal 0.
  if (!name) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  // A value below 0x10000 is an ordinal and must not be read as a string pointer. Neither lookup
  // falls back to the other.
  if (IS_INTRESOURCE(name)) {
    auto it = m->byOrdinal.find(static_cast<WORD>(reinterpret_cast<uintptr_t>(name)));
    if (it != m->byOrdinal.end()) return it->second;
  } else {
    auto it = m->byName.find(name);
    if (it != m->byName.end()) return it->second;
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}
