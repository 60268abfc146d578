// Writing and reading theme.reg.
#include "settings/theme/theme_reg.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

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

// The text of one line as the load takes it from its value as found (empty when the line is
// missing); false when the line is missing or not taken.
bool TakeThemeText(int index, WCHAR* value, WCHAR* out) {
  const TextLine& line = kTexts[index];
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

bool TakeThemeByte(int index, const WCHAR* value, BYTE* out) {
  int high = HexDigit(value[0]);
  if (high < 0) return false;
  int low = HexDigit(value[1]);
  int number = low < 0 ? high : high * 16 + low;
  if (ConfigValues.DebugOn) LogPrintf(u"LoadThemeReg %s=%d", kByteNames[index], number);
  *out = static_cast<BYTE>(std::min<int>(number, ThemeByteLimit(index)));
  return true;
}

// The lines of one theme.reg as found: each text value as long as a piece (so that a cut one
// is seen), each byte value's first characters.
struct ThemeRegLines {
  WCHAR textPrefix[kThemeRegTextCount][40] = {};
  WCHAR text[kThemeRegTextCount][kMaxPieceUnits + 1] = {};
  WCHAR bytePrefix[kThemeRegByteCount][40] = {};
  WCHAR byte[kThemeRegByteCount][50] = {};
};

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

bool ReadThemeRegItem(ArchiveHandle archive, int32_t index, ThemeRegValues* values) {
  if (ConfigValues.DebugOn) LogPrintf(u"LoadThemeReg");
  *values = ThemeRegValues{};
  ArchiveItemInfo info{};
  if (GetArchiveItemInfo(archive, index, &info) != ArchiveSuccess) return false;
  // Every line in one pass over the item as it unpacks, each value as it follows its
  // line's prefix.
  auto lines = std::make_unique<ThemeRegLines>();
  LineLookup lookups[kThemeRegTextCount + kThemeRegByteCount];
  for (int i = 0; i < kThemeRegTextCount; ++i) {
    _snwprintf(lines->textPrefix[i], 40, u"\"%s\"=\"", kTexts[i].name);
    lookups[i] = {lines->textPrefix[i], lines->text[i], u"", kMaxPieceUnits + 1};
  }
  for (int i = 0; i < kThemeRegByteCount; ++i) {
    _snwprintf(lines->bytePrefix[i], 40, u"\"%s\"=hex:", kByteNames[i]);
    lookups[kThemeRegTextCount + i] = {lines->bytePrefix[i], lines->byte[i], u"", 50};
  }
  LineValueScan scan(lookups, kThemeRegTextCount + kThemeRegByteCount, kMaxPieceUnits, true);
  // The item is unpacked to its end whatever the lines hold, so that one that does not
  // unpack whole (damaged, or running past its size) is not taken. Every piece but the
  // last comes full; the last holds what the item's size leaves.
  std::vector<uint8_t> piece(kThemeRegPieceBytes);
  uint64_t taken = 0;
  for (;;) {
    const ArchiveResult result = ExtractItemToMemory(archive, index, piece.data(), kThemeRegPieceBytes);
    if (result != ArchiveSuccess && result != ArchiveMoreData) return false;
    uint64_t size = kThemeRegPieceBytes;
    if (result == ArchiveSuccess) {
      const uint64_t left = info.uncompressedSize > taken ? info.uncompressedSize - taken : 0;
      size = std::min(size, left);
    }
    scan.Feed(piece.data(), static_cast<size_t>(size));
    taken += size;
    if (result == ArchiveSuccess) break;
  }
  scan.Finish();
  for (int i = 0; i < kThemeRegTextCount; ++i)
    values->hasText[i] = TakeThemeText(i, lines->text[i], values->text[i]);
  for (int i = 0; i < kThemeRegByteCount; ++i)
    values->hasByte[i] = TakeThemeByte(i, lines->byte[i], &values->byte[i]);
  return true;
}
