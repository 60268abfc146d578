// Loadable modules of the phone, emulated: each module is a table of exports by
// name and by ordinal, present when the device's file tree has its marker file
// under \Windows (the device lays them out from its profile).
#pragma once

#include <string>

#include "platform/kernel/types.h"

// The generic function type: callers cast it to the export's own type.
using FARPROC = void (*)();

#ifndef MAKEINTRESOURCEW
// An ordinal or resource number passed where a name is expected.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define IS_INTRESOURCE(p) ((reinterpret_cast<uintptr_t>(p) >> 16) == 0)
#endif

// The program's own module (GetModuleHandleW(NULL)); the program entry passes it to WinMain.
#define KELO_PROGRAM_MODULE (reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x00010000)))

// name: a file name or path ("GX.dll", "\Windows\ddraw.dll"); ".dll" is added when the name
// has no extension. Each load counts a reference. NULL with ERROR_MOD_NOT_FOUND when the
// module is unknown or its marker file is missing.
HMODULE LoadLibraryW(LPCWSTR name);
BOOL FreeLibrary(HMODULE module);
// A loaded module by name (no reference counted); NULL: the program's own module.
HMODULE GetModuleHandleW(LPCWSTR name);
// name: the export's name, or MAKEINTRESOURCE(ordinal). NULL with ERROR_PROC_NOT_FOUND.
FARPROC GetProcAddressW(HMODULE module, LPCWSTR name);
inline FARPROC GetProcAddress(HMODULE module, LPCWSTR name) { return GetProcAddressW(module, name); }

namespace platform::modules {

// Adds a module to the table (or replaces its presence test); `present` NULL means the
// marker file \Windows\<name>. The built-in modules are in the table of modules.cpp.
using PresenceTest = bool (*)();
void RegisterModule(const std::u16string& name, PresenceTest present = nullptr);
// Adds or replaces an export of a registered module; false when the module is unknown.
bool RegisterExport(const std::u16string& module, const std::u16string& name, FARPROC function);
bool RegisterOrdinal(const std::u16string& module, WORD ordinal, FARPROC function);

// Casts a function to the export type and back.
template <typename F>
FARPROC AsExport(F* function) {
  return reinterpret_cast<FARPROC>(function);
}

}  // namespace platform::modules
