// The settings export.
#include "settings/export/export_settings.h"

#include "library/debug_on.h"
#include "library/vibrate.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "settings/store/config_table.h"
#include "settings/store/config_values.h"

namespace {

// Writes the program's settings as registry text in two passes over one RegFile. The first creates
// the file and walks a fixed table of names: each row's line kind picks the writer, and its value
// is looked up by name in the store's tables and taken from memory. The second reads the sub-keys
// straight from the registry, appends their sections and closes the file. The first pass leaves
// the file open, so the second has to follow with the same holder; when the file could not be
// created, both run through without writing.
enum class Line : BYTE { Byte, Dword, Text };

// The name is both the key for the lookup in the store's tables and the text printed in the file,
// so it must match the store's spelling exactly, case included.
struct ExportRow {
  const char16_t* name;
  // Chooses only the printed form. How the value is stored comes from the store's own row, so a
  // value above 255 needs Dword here: the byte form keeps its low 8 bits alone.
  Line line;
};

// The main values in the order of the pages.
const ExportRow kMainValues[] = {
    {u"Autostart", Line::Byte}, {u"PasswordLock", Line::Byte}, {u"PasswordTime", Line::Dword},
    {u"LockNotification", Line::Byte}, {u"AutoDismissNotification", Line::Byte}, {u"ShowSMSPreview", Line::Byte},
    {u"ShowMMSPreview", Line::Byte}, {u"ShowEmailPreview", Line::Byte}, {u"AutoMarkReadSMS", Line::Byte},
    {u"AutoMarkReadEmail", Line::Byte}, {u"BlankStart", Line::Byte}, {u"IdleStart", Line::Byte},
    {u"OffLCD", Line::Byte}, {u"BlankScreen", Line::Byte}, {u"BlankOnTalk", Line::Byte},
    {u"ACBlankStart", Line::Byte}, {u"ACIdleStart", Line::Byte}, {u"ACOffLCD", Line::Byte},
    {u"ACBlankScreen", Line::Byte}, {u"ACBlankOnTalk", Line::Byte}, {u"DateFormat", Line::Text},
    {u"TimeFormat", Line::Text}, {u"ClockPath", Line::Text}, {u"Time2Format", Line::Text},
    {u"Clock2Path", Line::Text}, {u"ShowAlarm", Line::Byte}, {u"ShowTask", Line::Byte}, {u"ShowMMS", Line::Byte},
    {u"ShowWeather", Line::Byte}, {u"ShowOwnerInfo", Line::Byte}, {u"DigitalBattery", Line::Byte},
    {u"ShowAppointment", Line::Byte}, {u"AppointmentDays", Line::Byte}, {u"ShowAllDay", Line::Byte},
    {u"AppointmentLine", Line::Byte}, {u"AlignAppointment", Line::Byte}, {u"AppointmentDateFormat", Line::Text},
    {u"AppointmentTimeFormat", Line::Text}, {u"CallerID", Line::Byte}, {u"Slide2Answer", Line::Byte},
    {u"Slide2End", Line::Byte}, {u"QxAAnsKey", Line::Byte}, {u"QxAEndKey", Line::Byte},
    {u"PowerButtonEndCall", Line::Byte}, {u"SendBusySMS", Line::Byte}, {u"CanonicalFormat", Line::Byte},
    {u"CanonicalPrefix", Line::Dword}, {u"VolumeControl", Line::Byte}, {u"TransparentVC", Line::Byte},
    {u"InCallVolumeControl", Line::Byte}, {u"Wallpaper", Line::Text}, {u"WallpaperL", Line::Text},
    {u"ShowBattery", Line::Byte}, {u"BatteryOnTop", Line::Byte}, {u"GifSpeed", Line::Byte},
    {u"GifEndless", Line::Byte}, {u"WallpaperChangeTime", Line::Byte}, {u"WallpaperRandom", Line::Byte},
    {u"NoSoftKey", Line::Byte}, {u"TopmostCurtain", Line::Byte}, {u"TopCurtain", Line::Byte},
    {u"BottomCurtain", Line::Byte}, {u"CurtainAlpha", Line::Byte}, {u"TextShadow", Line::Byte},
    {u"FenuControl", Line::Byte}, {u"HPstartFenu", Line::Byte}, {u"HPcloseFenu", Line::Byte},
    {u"NoFenu", Line::Byte}, {u"FenuAlbum", Line::Byte}, {u"LockSound", Line::Text}, {u"UnlockSound", Line::Text},
    {u"SliderInertia", Line::Byte}, {u"VibrationLED", Line::Byte}, {u"HapticFeedback", Line::Byte},
    {u"VibrateOnConnect", Line::Byte}, {u"DpadOn", Line::Byte}, {u"UnlockOnRotate", Line::Byte},
    {u"ActionOnAC", Line::Byte}, {u"StylusOutUnlock", Line::Byte}, {u"StylusInLock", Line::Byte},
    {u"UnlockRunEXE", Line::Text}, {u"Unlock2Home", Line::Byte}, {u"IgnoreScreenRotation", Line::Byte},
    {u"NoPowerSuspend", Line::Byte}, {u"DisplayMode", Line::Byte}, {u"KoreanSMSpatch", Line::Byte},
    {u"NoKeyBoardHook", Line::Byte}, {u"NoManilaLock", Line::Byte}, {u"ExceptionEXEisFG", Line::Byte},
    {u"WakeupDelayMS", Line::Dword}, {u"BlankOnTalkDelayMS", Line::Dword}, {u"DelayBootUpMS", Line::Dword},
};
// A row added or dropped stops the build until this count is changed as well.
static_assert(sizeof kMainValues / sizeof kMainValues[0] == 92);

constexpr int kExceptionValues = 20;
constexpr int kQuickViewPrograms = 9;
// The longest name built here, such as ExceptionEXE19, takes 14 units and its terminator.
constexpr UINT kNameUnits = 32;
// A sub-key value of more than 259 characters does not fit and is left out.
constexpr DWORD kScratchUnits = MAX_PATH;

// The number of a main value from the store's table.
DWORD NumberOf(const char16_t* name) {
  size_t count = 0;
  const ConfigRow* rows = ConfigRows(&count);
  for (size_t i = 0; i < count; ++i) {
    const ConfigRow& row = rows[i];
    if (wcscmp(row.name, name) != 0) continue;
    switch (row.form) {
      // The row holds a pointer to a member, so the table only says which field is meant and the
      // value is read from ConfigValues at this moment.
      case ValueForm::Byte: return ConfigValues.*row.byte;
      case ValueForm::Dword: return ConfigValues.*row.dword;
      // This value lives in a variable of its own outside ConfigValues, hence a form without a
      // member pointer.
      case ValueForm::Led: return VibrationLED;
    }
  }
  // A name that no row has is exported as 0, which looks the same as a stored 0.
  return 0;
}

// Null means that this table lacks the name and the caller should try the next; an empty text
// still counts as found and ends the search.
const WCHAR* FindText(const TextRow* rows, size_t count, const char16_t* name) {
  for (size_t i = 0; i < count; ++i)
    if (wcscmp(rows[i].name, name) == 0) return rows[i].field(ConfigValues);
  return nullptr;
}

// The text of a main value: a format or clock folder, or one of the five paths.
const WCHAR* TextOf(const char16_t* name) {
  using RowsOf = const TextRow* (*)(size_t*);
  // Each function returns its rows and sets their count. The first table that knows the name
  // decides.
  for (RowsOf rowsOf : {SavedTextRows, PathRows, EmptiedByDefaultRows}) {
    size_t count = 0;
    const TextRow* rows = rowsOf(&count);
    if (const WCHAR* text = FindText(rows, count, name)) return text;
  }
  // WriteRegString appends the text to a string and so needs a real pointer, even for an unknown
  // name.
  return u"";
}

// The line of a sub-key's value when it exists and fits.
void WriteSubKeyValue(RegFile& holder, HKEY key, const WCHAR* name) {
  WCHAR text[kScratchUnits] = {};
  DWORD type = 0;
  // The registry counts in bytes: 260 units are 520 bytes. The call replaces this with the size of
  // the value it found.
  DWORD bytes = sizeof text;
  // A missing value and one too long for the buffer both end here, without a line in the file.
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) != ERROR_SUCCESS) return;
  const DWORD units = bytes / sizeof(WCHAR);
  if (units >= kScratchUnits && text[kScratchUnits - 1] != 0) return;  // 260 units without a terminator
  // Stored strings may lack their terminator. "a.exe" without one is 10 bytes, so text[5] is set
  // to 0; with one it is 12 bytes, and setting text[6] changes nothing.
  if (units < kScratchUnits) text[units] = 0;
  WriteRegString(holder, name, text);
}

// Opens a sub-key of the configuration key; null when it cannot be opened.
HKEY OpenSubKey(const WCHAR* subKey) {
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\%s", kConfigurationKey, subKey);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return nullptr;
  // The caller owns the key and must close it with RegCloseKey.
  return key;
}

void WriteSectionHead(RegFile& holder, const WCHAR* subKey) {
  WCHAR line[MAX_PATH] = {};
  _snwprintf(line, MAX_PATH, u"[HKEY_CURRENT_USER\\%s\\%s]", kConfigurationKey, subKey);
  // The empty line sets the section apart from the values before it.
  WriteRegLine(holder, u"");
  WriteRegLine(holder, line);
}

}  // namespace

void ExportSettings(RegFile& holder) {
  // The result needs no test: a failed create leaves the holder empty, and the writers below then
  // do nothing.
  OpenRegFile(holder, kSettingsExportName);
  // Must stay the first line, since the Registry Editor recognises the file by it.
  WriteRegLine(holder, u"Windows Registry Editor Version 5.00");
  WriteRegLine(holder, u"");
  WCHAR line[MAX_PATH] = {};
  _snwprintf(line, MAX_PATH, u"[HKEY_CURRENT_USER\\%s]", kConfigurationKey);
  WriteRegLine(holder, line);
  for (const ExportRow& row : kMainValues) {
    // An Autostart of 1 gives "Autostart"=hex:01, and a WakeupDelayMS of 500 gives
    // "WakeupDelayMS"=dword:000001f4.
    switch (row.line) {
      case Line::Byte: WriteRegByte(holder, row.name, NumberOf(row.name)); break;
      case Line::Dword: WriteRegDword(holder, row.name, NumberOf(row.name)); break;
      case Line::Text: WriteRegString(holder, row.name, TextOf(row.name)); break;
    }
  }
}

// Takes the values from the registry, not from ConfigValues, so it exports what is stored there at
// the time of the call. Once past the first test, each way out releases the holder.
void ExportSettingsSections(RegFile& holder) {
  if (!holder.file) return;
  HKEY exceptions = OpenSubKey(u"Exceptions");
  if (!exceptions) {
    ReleaseRegFile(holder);
    return;
  }
  WriteSectionHead(holder, u"Exceptions");
  WCHAR name[kNameUnits] = {};
  for (int n = 0; n < kExceptionValues; ++n) {
    // Two digits with a leading zero: 7 gives ExceptionEXE07.
    _snwprintf(name, kNameUnits, u"ExceptionEXE%02d", n);
    WriteSubKeyValue(holder, exceptions, name);
  }
  // Closed before the next sub-key is tried, so the early return below has no key left to close.
  RegCloseKey(exceptions);
  HKEY programs = OpenSubKey(u"QxVEXE");
  if (!programs) {
    ReleaseRegFile(holder);
    return;
  }
  WriteSectionHead(holder, u"QxVEXE");
  // The two values of a program are looked up separately; when one is missing the other is still
  // written.
  for (int n = 0; n < kQuickViewPrograms; ++n) {
    _snwprintf(name, kNameUnits, u"%dFile", n);
    WriteSubKeyValue(holder, programs, name);
    _snwprintf(name, kNameUnits, u"%dParameters", n);
    WriteSubKeyValue(holder, programs, name);
  }
  RegCloseKey(programs);
  ReleaseRegFile(holder);
}
