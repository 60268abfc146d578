// The registry text files the settings program writes (theme.reg beside the theme archive):
// UTF-16 little-endian with a byte-order mark, one line per entry ended by CR LF, in the
// line forms of a registry editor export. Strings are written between double quotes as they
// are, without escapes, and every line is written whole however long it is.
#pragma once

#include "platform/kernel/types.h"

// The holder of an open file; `file` is null when none is open (then every write does
// nothing). The caller owns it and releases it.
struct RegFile {
  HANDLE file = nullptr;
};

// Creates the file anew (not shared) and writes the byte-order mark. A name of at least four
// characters whose second is not ':' lies in the program's folder; any other is taken as it
// is. A full name over MAX_PATH - 1 characters is not created. Returns the holder.
RegFile* OpenRegFile(RegFile* holder, const WCHAR* name);
// One line: the text's units, then CR LF.
void WriteTextLine(RegFile* holder, const WCHAR* text);
void WriteRegLine(RegFile* holder, const WCHAR* text);
// "\"name\"=hex:%02x" of the low 8 bits.
void WriteRegByte(RegFile* holder, const WCHAR* name, DWORD value);
// "\"name\"=dword:%08x".
void WriteRegDword(RegFile* holder, const WCHAR* name, DWORD value);
// "\"name\"=\"text\"".
void WriteRegString(RegFile* holder, const WCHAR* name, const WCHAR* text);
// Flushes and closes the file and empties the holder.
void CloseRegFile(RegFile* holder);
// The same.
void ReleaseRegFile(RegFile* holder);
