// Writing and reading theme.reg.
#include "settings/theme/theme_reg.h"

#include <algorithm>
#include <cstddef>

#include "base/error_codes.h"
#include "library/clock_folder.h"
#include "library/config_values.h"
#include "library/lang_file.h"
#include "library/log_file.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "settings/export/reg_file.h"
#include "settings/pages/item_kind.h"
#include "settings/pages/page_table.h"
#include "settings/window/settings_state.h"

namespace {

enum class TextRule { Format, ClockFolder, SecondClockFolder, Path };

struct TextLine {
  const char16_t* name;
  TextRule rule;
  UINT maxChars;
};
const TextLine kTexts[kThemeRegTextCount] = {
    {u"TimeFormat", TextRule::Format, kShortFormatUnits - 1},
    {u"ClockPath", TextRule::ClockFolder, kClockFolderMaxChars},
    {u"Time2Format", TextRule::Format, kShortFormatUnits - 1},
    {u"Clock2Path", TextRule::SecondClockFolder, kClockFolderMaxChars},
    {u"Wallpaper", TextRule::Path, kPathUnits - 1},
    {u"WallpaperL", TextRule::Path, kPathUnits - 1},
    {u"LockSound", TextRule::Path, kPathUnits - 1},
    {u"UnlockSound", TextRule::Path, kPathUnits - 1},
};

BYTE ConfigValueSet::*const kByteFields[kThemeRegByteCount] = {
    &ConfigValueSet::TopmostCurtain, &ConfigValueSet::TopCurtain, &ConfigValueSet::BottomCurtain,
    &ConfigValueSet::CurtainAlpha,   &ConfigValueSet::TextShadow, &ConfigValueSet::AppointmentLine,
    &ConfigValueSet::AlignAppointment,
};
const char16_t* const kByteNames[kThemeRegByteCount] = {
    u"TopmostCurtain", u"TopCurtain", u"BottomCurtain", u"CurtainAlpha", u"TextShadow", u"AppointmentLine",
    u"AlignAppointment",
};

const WCHAR* TextOf(const ConfigValueSet& v, int index) {
  switch (index) {
    case 0: return v.TimeFormat;
    case 1: return v.ClockPath;
    case 2: return v.Time2Format;
    case 3: return v.Clock2Path;
    case 4: return v.Wallpaper;
    case 5: return v.WallpaperL;
    case 6: return v.LockSound;
    default: return v.UnlockSound;
  }
}

// The line order of theme.reg: the four clock values, the two wallpapers, the seven bytes,
// the two sounds.
void WriteThemeLines(RegFile& reg, const ConfigValueSet& values) {
  for (int i = 0; i < 6; ++i) WriteRegString(reg, kTexts[i].name, TextOf(values, i));
  for (int i = 0; i < kThemeRegByteCount; ++i) WriteRegByte(reg, kByteNames[i], values.*kByteFields[i]);
  for (int i = 6; i < kThemeRegTextCount; ++i) WriteRegString(reg, kTexts[i].name, TextOf(values, i));
}

int HexDigit(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The text of one line as the load takes it; false when the line is missing or not taken.
bool ReadThemeText(KFILE* file, int index, WCHAR* out) {
  const TextLine& line = kTexts[index];
  WCHAR prefix[40] = {};
  _snwprintf(prefix, 40, u"\"%s\"=\"", line.name);
  WCHAR value[kMaxPieceUnits + 1] = {};
  FindThemeRegValue(file, prefix, value, kMaxPieceUnits + 1);
  size_t length = wcslen(value);
  if (length == 0) return false;
  if (ConfigValues.DebugOn) LogPrintf(u"LoadThemeReg %s=%s", line.name, value);
  // The closing quote ends the value; without it the line was cut and is not taken.
  if (value[length - 1] != u'"') return false;
  value[--length] = 0;
  if (length > line.maxChars) {
    if (line.rule != TextRule::Format) return false;
    length = line.maxChars;
    value[length] = 0;
  }
  if (line.rule == TextRule::ClockFolder && !IsValidClockFolder(value, false)) return false;
  if (line.rule == TextRule::SecondClockFolder && !IsValidClockFolder(value, true)) return false;
  for (size_t i = 0; i <= length; ++i) out[i] = value[i];
  return true;
}

bool ReadThemeByte(KFILE* file, int index, BYTE* out) {
  WCHAR prefix[40] = {};
  _snwprintf(prefix, 40, u"\"%s\"=hex:", kByteNames[index]);
  WCHAR value[50] = {};
  FindThemeRegValue(file, prefix, value, 50);
  int high = HexDigit(value[0]);
  if (high < 0) return false;
  int low = HexDigit(value[1]);
  int number = low < 0 ? high : high * 16 + low;
  if (ConfigValues.DebugOn) LogPrintf(u"LoadThemeReg %s=%d", kByteNames[index], number);
  *out = static_cast<BYTE>(std::min<int>(number, ThemeByteLimit(index)));
  return true;
}

}  // namespace

const char16_t* ThemeRegTextName(int index) { return kTexts[index].name; }
const char16_t* ThemeRegByteName(int index) { return kByteNames[index]; }

BYTE ThemeByteLimit(int index) {
  size_t count = 0;
  const ItemRow* rows = ItemRows(&count);
  for (size_t i = 0; i < count; ++i)
    if (rows[i].source == ItemSource::Byte && rows[i].byteValue == kByteFields[index])
      return static_cast<BYTE>(rows[i].kind == Kind_Switch ? 1 : rows[i].maximum);
  return 0xFF;
}

bool SaveThemeReg(const ConfigValueSet& values) {
  RegFile reg;
  OpenRegFile(reg, kThemeRegName);
  if (!reg.file) return false;
  WriteRegLine(reg, u"Windows Registry Editor Version 5.00");
  WriteRegLine(reg, u"");
  WriteRegLine(reg, u"[HKEY_CURRENT_USER\\Software\\Dovra\\Kelo]");
  WriteThemeLines(reg, values);
  ReleaseRegFile(reg);
  return true;
}

void FindThemeRegValue(KFILE* file, const WCHAR* prefix, WCHAR* buffer, UINT limit) {
  ReadLineValue(file, prefix, buffer, u"", limit, kMaxPieceUnits);
}

void ReadThemeReg(KFILE* file, ThemeRegValues* values) {
  for (int i = 0; i < kThemeRegTextCount; ++i) values->hasText[i] = ReadThemeText(file, i, values->text[i]);
  for (int i = 0; i < kThemeRegByteCount; ++i) values->hasByte[i] = ReadThemeByte(file, i, &values->byte[i]);
}

bool ApplyThemeReg(const ThemeRegValues& values) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Dovra\\Kelo", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) != ERROR_SUCCESS)
    return false;
  for (int i = 0; i < kThemeRegTextCount; ++i)
    if (values.hasText[i]) WriteConfigText(key, kTexts[i].name, values.text[i]);
  for (int i = 0; i < kThemeRegByteCount; ++i)
    if (values.hasByte[i]) WriteConfigByte(key, kByteNames[i], values.byte[i]);
  RegFlushKey(key);
  RegCloseKey(key);
  return true;
}

bool ReadThemeRegFile(const WCHAR* path, ThemeRegValues* values) {
  if (ConfigValues.DebugOn) LogPrintf(u"LoadThemeReg");
  *values = ThemeRegValues{};
  KFILE* file = _wfopen(path, u"rb");
  if (!file) return false;
  ReadThemeReg(file, values);
  fclose(file);
  return true;
}
