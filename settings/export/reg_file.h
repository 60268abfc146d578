// The writer of registry text files in the system's own dialect: UTF-16LE with a byte-order
// mark, each line followed by CR LF, value lines as
//   "NAME"=hex:0a          (a byte, two lowercase digits)
//   "NAME"=dword:00000052  (32 bits, eight lowercase digits)
//   "NAME"="TEXT"          (the text exactly as it is: nothing inside it is escaped)
// Lines are written whole however long they are. A holder that holds no file (its create
// failed) makes every write and the close do nothing. Used by the settings export and by the
// theme archive's theme.reg.
#pragma once

#include "platform/kernel/types.h"

struct RegFile {
  HANDLE file = nullptr;  // null while no file is open
};

// The full name of `name`: a name of at least 4 characters whose second is not ':' lies in
// the running program's folder (its module path up to and including the last backslash; the
// name alone when that path has none); any other name is taken as it is. False when the full
// name does not fit MAX_PATH - 1 units.
bool RegFileFullName(const WCHAR* name, WCHAR* fullName);
// Creates the file anew (replacing one there, not shared, normal attributes) and writes the
// byte-order mark FF FE; the holder then holds it. A name too long or a file that cannot be
// created leaves the holder empty (logged with DebugOn).
RegFile& OpenRegFile(RegFile& holder, const WCHAR* name);
// The text's code units, then CR LF.
void WriteTextLine(RegFile& holder, const WCHAR* text);
// A line of its own: the text as it stands.
void WriteRegLine(RegFile& holder, const WCHAR* text);
void WriteRegByte(RegFile& holder, const WCHAR* name, DWORD value);  // the value's low 8 bits
void WriteRegDword(RegFile& holder, const WCHAR* name, DWORD value);
void WriteRegString(RegFile& holder, const WCHAR* name, const WCHAR* text);
// Flushes and closes the file; the holder keeps the handle it had.
void CloseRegFile(RegFile& holder);
// Closes as CloseRegFile and empties the holder.
void ReleaseRegFile(RegFile& holder);
