// The registry text writer.
#include "settings/export/reg_file.h"

#include <string>

#include "library/debug_on.h"
#include "library/log_file.h"
#include "platform/files/files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/shell/special_folders.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

// Turns lines of registry text into UTF-16 in the file a RegFile holds. Opening resolves the name,
// creates the file and writes the mark; the line writers then compose their text and pass it
// through WriteTextLine to WriteUnits, which skips the write when the holder is empty.
constexpr UINT kNumberLineUnits = 300;
constexpr int kMinNameForFolder = 4;
const char16_t kLineEnd[] = u"\r\n";

void WriteUnits(RegFile& holder, const char16_t* units, size_t count) {
  if (!holder.file || count == 0) return;
  DWORD written = 0;
  WriteFile(holder.file, units, static_cast<DWORD>(count * sizeof(char16_t)), &written, nullptr);
}

}  // namespace

// fullName needs room for MAX_PATH units and is left empty when the answer is false.
bool RegFileFullName(const WCHAR* name, WCHAR* fullName) {
  fullName[0] = 0;
  std::u16string full;
  if (wcslen(name) >= kMinNameForFolder && name[1] != u':') {
    WCHAR module[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    // A length of MAX_PATH means the path was cut off, so the folder is then left out.
    if (length > 0 && length < MAX_PATH) {
      const WCHAR* slash = wcsrchr(module, u'\\');
      if (slash) full.assign(module, static_cast<size_t>(slash - module) + 1);
    }
  }
  full += name;
  if (full.size() >= MAX_PATH) return false;
  wcscpy(fullName, full.c_str());
  return true;
}

RegFile& OpenRegFile(RegFile& holder, const WCHAR* name) {
  // Emptied before anything can fail. A file still held is not closed here, so release it first.
  holder.file = nullptr;
  WCHAR fullName[MAX_PATH] = {};
  if (!RegFileFullName(name, fullName)) {
    if (ProgramDebugOn) LogPrintf(u"OpenRegFile: the full name of %s is too long; nothing is written", name);
    return holder;
  }
  HANDLE file = CreateFileW(fullName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // INVALID_HANDLE_VALUE is not null and would pass the writers' test for an open file.
  if (file == INVALID_HANDLE_VALUE || !file) {
    if (ProgramDebugOn) LogPrintf(u"OpenRegFile: %s cannot be created (%d)", fullName, static_cast<int>(GetLastError()));
    return holder;
  }
  holder.file = file;
  const unsigned char mark[2] = {0xFF, 0xFE};
  DWORD written = 0;
  WriteFile(file, mark, sizeof mark, &written, nullptr);
  return holder;
}

void WriteTextLine(RegFile& holder, const WCHAR* text) {
  WriteUnits(holder, text, wcslen(text));
  WriteUnits(holder, kLineEnd, 2);
}

void WriteRegLine(RegFile& holder, const WCHAR* text) { WriteTextLine(holder, text); }

void WriteRegByte(RegFile& holder, const WCHAR* name, DWORD value) {
  WCHAR line[kNumberLineUnits] = {};
  // %02x sets only a minimum width: without the mask 300 would print as 12c, with it as 2c.
  _snwprintf(line, kNumberLineUnits, u"\"%s\"=hex:%02x", name, static_cast<unsigned>(value & 0xFF));
  WriteTextLine(holder, line);
}

void WriteRegDword(RegFile& holder, const WCHAR* name, DWORD value) {
  WCHAR line[kNumberLineUnits] = {};
  _snwprintf(line, kNumberLineUnits, u"\"%s\"=dword:%08x", name, static_cast<unsigned>(value));
  WriteTextLine(holder, line);
}

void WriteRegString(RegFile& holder, const WCHAR* name, const WCHAR* text) {
  // A growing string, because a text can be longer than the fixed buffer of the number lines.
  std::u16string line = u"\"";
  line += name;
  line += u"\"=\"";
  line += text;
  line += u"\"";
  WriteTextLine(holder, line.c_str());
}

void CloseRegFile(RegFile& holder) {
  if (!holder.file) return;
  FlushFileBuffers(holder.file);
  CloseHandle(holder.file);
}

void ReleaseRegFile(RegFile& holder) {
  CloseRegFile(holder);
  // Makes later writes and a second release do nothing.
  holder.file = nullptr;
}
