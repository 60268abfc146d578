// The registry text file writer.
#include "settings/export/reg_file.h"

#include <string>

#include "platform/files/files.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "settings/window/settings_state.h"

namespace {

void WriteUnits(RegFile* holder, const char16_t* units, size_t count) {
  if (!holder || !holder->file || count == 0) return;
  DWORD written = 0;
  WriteFile(holder->file, units, static_cast<DWORD>(count * sizeof(char16_t)), &written, nullptr);
}

}  // namespace

RegFile* OpenRegFile(RegFile* holder, const WCHAR* name) {
  if (!holder) return holder;
  holder->file = nullptr;
  if (!name) return holder;
  std::u16string full = wcslen(name) >= 4 && name[1] != u':'
                            ? platform::Format(u"%s\\%s", SettingsState.ProgramFolder, name)
                            : std::u16string(name);
  if (full.size() >= MAX_PATH) return holder;
  HANDLE file = CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return holder;
  holder->file = file;
  const char16_t mark = 0xFEFF;
  WriteUnits(holder, &mark, 1);
  return holder;
}

void WriteTextLine(RegFile* holder, const WCHAR* text) {
  if (!holder || !holder->file) return;
  if (text) WriteUnits(holder, text, wcslen(text));
  WriteUnits(holder, u"\r\n", 2);
}

void WriteRegLine(RegFile* holder, const WCHAR* text) { WriteTextLine(holder, text); }

void WriteRegByte(RegFile* holder, const WCHAR* name, DWORD value) {
  WriteTextLine(holder, platform::Format(u"\"%s\"=hex:%02x", name, static_cast<unsigned>(value & 0xFF)).c_str());
}

void WriteRegDword(RegFile* holder, const WCHAR* name, DWORD value) {
  WriteTextLine(holder, platform::Format(u"\"%s\"=dword:%08x", name, static_cast<unsigned>(value)).c_str());
}

void WriteRegString(RegFile* holder, const WCHAR* name, const WCHAR* text) {
  WriteTextLine(holder, platform::Format(u"\"%s\"=\"%s\"", name, text ? text : u"").c_str());
}

void CloseRegFile(RegFile* holder) {
  if (!holder || !holder->file) return;
  FlushFileBuffers(holder->file);
  CloseHandle(holder->file);
  holder->file = nullptr;  // a later write or close must not reach a closed handle
}

void ReleaseRegFile(RegFile* holder) { CloseRegFile(holder); }
