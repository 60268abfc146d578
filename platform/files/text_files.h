// Wide-character stream files as the phone's C library offers them: _wfopen and the f*
// functions over a stream of our own type, KFILE, so that they sit beside the host C
// library's FILE functions as overloads (they take char16_t paths and KFILE pointers).
//
// The stream moves 16-bit units (UTF-16 little-endian), in every mode: "b" and "t" are
// accepted and change nothing, there is no CR LF translation (a line read keeps its CR) and a
// byte-order mark is data like any other unit (the first line read starts with it).
// Modes: "r" read an existing file, "w" create or empty it for writing, "a" create or open it
// for writing at its end (every write goes to the end), each with "+" to read and write.
// Files are opened through CreateFileW, sharing reading and writing with other opens.
// Each call is one step per stream: threads may share a stream.
#pragma once

#include <cstddef>
// The host C library's stream headers come first: their declarations name fclose, which must
// not yet have our overload beside it.
#include <cstdio>
#include <cwchar>

#include "platform/kernel/types.h"

struct KFILE;

// Null (errno and the last error set) when the file cannot be opened or the mode is not one above.
KFILE* _wfopen(const char16_t* path, const char16_t* mode);
// Flushes and closes; 0, or EOF when the flush failed. The stream is gone either way.
int fclose(KFILE* stream);

// Reads at most n - 1 units, stopping after a line feed (0x000A), which is kept; terminates.
// Null at the end of the file when nothing was read, on a read error, or when n <= 0.
char16_t* fgetws(char16_t* buffer, int n, KFILE* stream);
// Writes the units of a terminated string (without the terminator); non-negative, or -1.
int fputws(const char16_t* text, KFILE* stream);

size_t fread(void* buffer, size_t size, size_t count, KFILE* stream);
size_t fwrite(const void* buffer, size_t size, size_t count, KFILE* stream);

// Positions are in bytes. SEEK_SET, SEEK_CUR, SEEK_END; 0 or -1. Clears the end-of-file mark.
int fseek(KFILE* stream, long offset, int origin);
long ftell(KFILE* stream);
void rewind(KFILE* stream);
int feof(KFILE* stream);
int ferror(KFILE* stream);
void clearerr(KFILE* stream);
// There is no fflush overload: the host library's fflush(NULL) must stay unambiguous for every
// file that includes this header. fclose and fseek hand buffered writes over.
