// The standard registry text form, as registry editors write and read it:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Dovra\Kelo]
//   "Text"="a string"                 REG_SZ (\\ and \" inside)
//   "Count"=dword:0000000c            REG_DWORD, eight hex digits
//   "DebugOn"=hex:01                  REG_BINARY, bytes as hex pairs with commas
//   "Path"=hex(2):25,00,00,00         any other type by its number, the stored bytes
//   @="..."                           the key's default (unnamed) value
//   "Old"=-                           (import) deletes the value; [-KEY] deletes the key
//
// A file is UTF-16LE with a byte-order mark; import also takes UTF-8 (with or without its
// mark) and REGEDIT4 files, and long hex lists continued with a trailing backslash. The
// device's own registry file keeps its own form (registry_store.h); these are its export,
// import and dump.
#pragma once

#include <string>

namespace device {

class RegistryStore;

// The whole registry in the standard form, as UTF-8 text with CR LF line ends.
std::string StandardRegText(const RegistryStore& store);
// The standard form as a file's bytes: UTF-16LE with its byte-order mark.
std::string StandardRegFileBytes(const RegistryStore& store);
// Applies a file's bytes in the standard form as one change (all of it, or on an error
// nothing); false with *error naming `source` and the line.
bool ImportStandardReg(RegistryStore& store, const std::string& bytes, const std::string& source, std::string* error);
// The same with a host file; false with *error naming the file.
bool ExportStandardRegFile(const RegistryStore& store, const std::string& hostPath, std::string* error);
bool ImportStandardRegFile(RegistryStore& store, const std::string& hostPath, std::string* error);

}  // namespace device
