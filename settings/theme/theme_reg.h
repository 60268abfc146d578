// theme.reg, the look of the lock screen inside a theme archive: fifteen values of the
// configuration key as registry text lines (clock formats and folders, wallpapers, curtains,
// text shadow, appointment look, lock and unlock sounds). The save writes it from the
// settings as they stand; the load reads it back into a record, every value checked, and
// only then writes the record's values into the key.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"
#include "settings/store/config_values.h"
#include "zip/archive.h"

inline constexpr const char16_t* kThemeRegName = u"theme.reg";
inline constexpr int kThemeRegTextCount = 8;
inline constexpr int kThemeRegByteCount = 7;

// What a theme.reg gave: each value with whether its line was there and valid. Texts hold
// at most their configuration capacity.
struct ThemeRegValues {
  bool hasText[kThemeRegTextCount] = {};
  WCHAR text[kThemeRegTextCount][kPathUnits] = {};
  bool hasByte[kThemeRegByteCount] = {};
  BYTE byte[kThemeRegByteCount] = {};
};

// The value names, texts in the order the load applies them (TimeFormat, ClockPath,
// Time2Format, Clock2Path, Wallpaper, WallpaperL, LockSound, UnlockSound), bytes in theirs
// (TopmostCurtain, TopCurtain, BottomCurtain, CurtainAlpha, TextShadow, AppointmentLine,
// AlignAppointment).
const char16_t* ThemeRegTextName(int index);
const char16_t* ThemeRegByteName(int index);
inline constexpr int kThemeClockPathText = 1;
inline constexpr int kThemeClock2PathText = 3;

// Writes "<folder>\theme.reg" from `values`: the head lines and the fifteen value lines.
// False when the file cannot be created.
bool SaveThemeReg(const ConfigValueSet& values);

// The largest value the settings item of a theme byte takes.
BYTE ThemeByteLimit(int index);
// Writes the values the record holds into the configuration key (texts as REG_SZ without a
// terminator, bytes as one-byte REG_BINARY). False when the key cannot be opened or created.
bool ApplyThemeReg(const ThemeRegValues& values);
// Reads the theme.reg that is item `index` of an open archive into `values` (emptied first),
// in one pass as it unpacks. A text line counts when its value ends in its closing quote and
// fits: the two time formats are cut to 19 characters, a clock folder must be one folder name
// and "\" of at most 49 (the second may be empty), a path at most 259 characters (one that
// does not fit is not taken: cut, it would name another file). A byte line counts when its
// value begins with a hexadecimal number, held to its settings item's range. False when the
// item does not unpack whole; nothing is then taken.
bool ReadThemeRegItem(ArchiveHandle archive, int32_t index, ThemeRegValues* values);
// The bytes of theme.reg unpacked at a time.
inline constexpr uint32_t kThemeRegPieceBytes = 32768;
