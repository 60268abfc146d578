// ReadSettings and the values the lock screen reads again later: the PIN lock and the
// wallpaper names.
#include "lockscreen/settings/lock_settings.h"

#include <cstring>
#include <sodium.h>

#include "library/clock_folder.h"
#include "library/config_values.h"
#include "library/debug_on.h"
#include "library/file_helpers.h"
#include "library/log_file.h"
#include "library/platform_type.h"
#include "library/scale_pixels.h"
#include "library/text_helpers.h"
#include "lockscreen/window/lock_state.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

// Holds the lock screen's single settings record and fills it from the registry. ReadSettings lays
// down defaults, then passes the record through ReadByteValues, DeriveByteValues and ReadTexts in
// that order, because derived values need the bytes and a missing value keeps the default already
// in its field. ReadPasswordLock and ReadWallpaperNames later refresh parts of the same record.
// StoredPinMatches checks against whatever the last ReadPasswordLock left there, so that call has
// to come first.
LockSettingsValues LockSettings = {};

namespace {

// The most a clamped value may hold.
constexpr BYTE kShowAppointmentMax = 6;
constexpr BYTE kThreeWayMax = 2;     // AlignAppointment, TopCurtain, TextShadow, DisplayMode
constexpr BYTE kTenStepsMax = 10;    // GifSpeed, SliderInertia
constexpr BYTE kOpacityMax = 32;     // CurtainAlpha
constexpr BYTE kOffLcdMin = 5;       // OffLCD and ACOffLCD of 1 to 4 become 5
constexpr DWORD kPasswordTimeMax = 86400;
constexpr DWORD kCanonicalPrefixMax = 998;

constexpr const char16_t* kDefaultTimeFormat = u"H':'mm";
constexpr const char16_t* kDefaultDateFormat = u"dddd', 'd MMMM";
constexpr const char16_t* kDefaultAppointmentTimeFormat = u"h':'mmt";
constexpr const char16_t* kDefaultClockPath = u"clock\\";

// Copies a constant text into a field of `units` units.
template <size_t N>
void SetText(WCHAR (&field)[N], const char16_t* text) {
  // A text that is too long is cut to N - 1 units so that the terminator fits: a 20-unit field
  // takes at most 19 characters. The six characters of the default time format put the terminator
  // at index 6, and the units after it keep their old content.
  size_t length = wcslen(text);
  if (length >= N) length = N - 1;
  std::memcpy(field, text, length * sizeof(WCHAR));
  field[length] = 0;
}

template <size_t N>
bool ReadText(HKEY key, LPCWSTR name, WCHAR (&field)[N], TextOverflow overflow = TextOverflow::Cut) {
  // The capacity comes from the array type, so a caller cannot pass a wrong one. One unit is held
  // back for the terminator: a 20-unit field reads with a limit of 19.
  return ReadConfigText(key, name, field, static_cast<UINT>(N - 1), overflow);
}

// An excessive value becomes the highest allowed one, not the default: AlignAppointment 7 turns
// into 2, although its default is 1. BYTE is unsigned, so no lower bound is needed.
void Clamp(BYTE* value, BYTE highest) {
  if (*value > highest) *value = highest;
}

// Zeroes the whole record first, so a field not named below defaults to 0 or an empty text. That
// includes the PIN fields, which ReadSettings therefore has to put back.
void SetDefaults(LockSettingsValues* s) {
  *s = LockSettingsValues{};
  s->OffLCD = 17;
  s->AlignAppointment = 1;
  s->ShowAlarm = 1;
  s->QxAEndKey = 1;
  s->DisplayMode = 2;
  s->TopmostCurtain = 1;
  s->TopCurtain = 1;
  s->BottomCurtain = 1;
  s->FenuControl = 1;
  s->FenuAlbum = 1;
  s->ShowBattery = 1;
  s->CanonicalPrefix = 1;
  s->CurtainAlpha = 15;
  s->BatteryOnTop = 1;
  SetText(s->TimeFormat, kDefaultTimeFormat);
  SetText(s->Time2Format, kDefaultTimeFormat);
  SetText(s->DateFormat, kDefaultDateFormat);
  SetText(s->AppointmentTimeFormat, kDefaultAppointmentTimeFormat);
  SetText(s->ClockPath, kDefaultClockPath);
}

// The one-byte values, in their order, each clamped right after it is read.
void ReadByteValues(HKEY key, LockSettingsValues* s, BYTE* showTask) {
  ReadConfigByte(key, u"OffLCD", &s->OffLCD);
  ReadConfigByte(key, u"BlankScreen", &s->BlankScreen);
  ReadConfigByte(key, u"ACOffLCD", &s->ACOffLCD);
  ReadConfigByte(key, u"ACBlankScreen", &s->ACBlankScreen);
  ReadConfigByte(key, u"DpadOn", &s->DpadOn);
  // ShowTask has no field in the record. It goes to the caller's variable and serves only to
  // choose LastIconIndex in DeriveByteValues.
  ReadConfigByte(key, u"ShowTask", showTask);
  // This value and GifSpeed stay unclamped until DeriveByteValues runs, so neither may be used as
  // a count or factor before then.
  ReadConfigByte(key, u"ShowAppointment", &s->ShowAppointment);
  ReadConfigByte(key, u"AppointmentLine", &s->AppointmentLine);
  ReadConfigByte(key, u"AlignAppointment", &s->AlignAppointment);
  Clamp(&s->AlignAppointment, kThreeWayMax);
  ReadConfigByte(key, u"ShowAlarm", &s->ShowAlarm);
  ReadConfigByte(key, u"ShowWeather", &s->ShowWeather);
  ReadConfigByte(key, u"CallerID", &s->CallerID);
  ReadConfigByte(key, u"Slide2Answer", &s->Slide2Answer);
  ReadConfigByte(key, u"Slide2End", &s->Slide2End);
  ReadConfigByte(key, u"QxAEndKey", &s->QxAEndKey);
  ReadConfigByte(key, u"QxAAnsKey", &s->QxAAnsKey);
  ReadConfigByte(key, u"SendBusySMS", &s->SendBusySMS);
  ReadConfigByte(key, u"DisplayMode", &s->DisplayMode);
  Clamp(&s->DisplayMode, kThreeWayMax);  // there is no fourth back-end
  ReadConfigByte(key, u"NoSoftKey", &s->NoSoftKey);
  ReadConfigByte(key, u"GifSpeed", &s->GifSpeed);
  ReadConfigByte(key, u"GifEndless", &s->GifEndless);
  ReadConfigByte(key, u"WallpaperRandom", &s->WallpaperRandom);
  ReadConfigByte(key, u"TopmostCurtain", &s->TopmostCurtain);
  ReadConfigByte(key, u"TopCurtain", &s->TopCurtain);
  Clamp(&s->TopCurtain, kThreeWayMax);  // the layout has no height for other kinds
  ReadConfigByte(key, u"BottomCurtain", &s->BottomCurtain);
  ReadConfigByte(key, u"VolumeControl", &s->VolumeControl);
  ReadConfigByte(key, u"TransparentVC", &s->TransparentVC);
  ReadConfigByte(key, u"NoFenu", &s->NoFenu);
  ReadConfigByte(key, u"FenuControl", &s->FenuControl);
  ReadConfigByte(key, u"FenuAlbum", &s->FenuAlbum);
  ReadConfigByte(key, u"ShowMMS", &s->ShowMMS);
  ReadConfigByte(key, u"ShowBattery", &s->ShowBattery);
  ReadConfigByte(key, u"Unlock2Home", &s->Unlock2Home);
  ReadConfigByte(key, u"IgnoreScreenRotation", &s->IgnoreScreenRotation);
  ReadConfigByte(key, u"DigitalBattery", &s->DigitalBattery);
  ReadConfigByte(key, u"SliderInertia", &s->SliderInertia);
  Clamp(&s->SliderInertia, kTenStepsMax);
  ReadConfigByte(key, u"HapticFeedback", &s->HapticFeedback);
  ReadConfigByte(key, u"LockNotification", &s->LockNotification);
  ReadConfigByte(key, u"AutoDismissNotification", &s->AutoDismissNotification);
  ReadConfigByte(key, u"AutoMarkReadSMS", &s->AutoMarkReadSMS);
  ReadConfigByte(key, u"AutoMarkReadEmail", &s->AutoMarkReadEmail);
  // This has to follow the three reads, otherwise a stored 1 would switch an option back on while
  // LockNotification is off.
  if (!s->LockNotification) {
    s->AutoDismissNotification = 0;
    s->AutoMarkReadSMS = 0;
    s->AutoMarkReadEmail = 0;
  }
  // The field has 64 bits but the registry value has four bytes, so it is read into a DWORD and
  // then widened. A missing value gives 0, and 100000 is cut to 86400, one day.
  DWORD passwordTime = 0;
  ReadConfigDword(key, u"PasswordTime", &passwordTime);
  if (passwordTime > kPasswordTimeMax) passwordTime = kPasswordTimeMax;
  s->PasswordTime = passwordTime;
  if (s->DebugOn) LogPrintf(u"PasswordTime %d", static_cast<int>(passwordTime));
  ReadConfigByte(key, u"ShowOwnerInfo", &s->ShowOwnerInfo);
  ReadConfigByte(key, u"CanonicalFormat", &s->CanonicalFormat);
  ReadConfigDword(key, u"CanonicalPrefix", &s->CanonicalPrefix);
  if (s->CanonicalPrefix > kCanonicalPrefixMax) s->CanonicalPrefix = kCanonicalPrefixMax;
  s->TextColor = 0xFFFFFF;
  s->ShadowColor = 0x000000;
  ReadConfigByte(key, u"TextShadow", &s->TextShadow);
  Clamp(&s->TextShadow, kThreeWayMax);
  // Both flags are 1 only when a shadow kind is chosen and one pixel scales to more than one.
  // Kinds 1 and 2 give the same flags; on an unscaled screen both flags are 0.
  BYTE effects = s->TextShadow != 0 && ScalePixels(1) > 1 ? 1 : 0;
  s->TextEffectShadow = effects;
  s->TextEffectOffset = effects;
  ReadConfigByte(key, u"CurtainAlpha", &s->CurtainAlpha);
  Clamp(&s->CurtainAlpha, kOpacityMax);  // the blend takes opacities up to 32
  ReadConfigByte(key, u"BatteryOnTop", &s->BatteryOnTop);
  ReadConfigByte(key, u"DontHideTaskBar", &s->DontHideTaskBar);
}

// The values derived from the one-byte values, after the last of them.
void DeriveByteValues(LockSettingsValues* s, BYTE showTask) {
  s->LastIconIndex = showTask ? 8 : 7;
  // DontHideTaskBar leaves these as they are: hiding the task bar is what locking needs.
  s->FullScreenHideSet = kFullScreenHideSet;
  s->FullScreenShowSet = kFullScreenShowSet;
  // The clamp comes before the copy so that both fields agree: a stored 9 gives 6 in each.
  Clamp(&s->ShowAppointment, kShowAppointmentMax);
  s->AppointmentLines = s->ShowAppointment;
  Clamp(&s->GifSpeed, kTenStepsMax);
  // Dividing by 10.0 keeps the fraction that an integer division would lose: 5 gives 0.5. After
  // the clamp the factor lies between 0 and 1.
  s->GifSpeedFactor = s->GifSpeed / 10.0;
  // These overrides replace what the registry said, so they must run after ReadByteValues.
  if (s->NoSoftKey) {
    s->Slide2Answer = 0;
    s->DpadOn = 1;
  }
  if (IsSmartphonePlatform()) s->DpadOn = 1;
  // Zero stays zero because it means no switching off. A 3 becomes 5, and 17 is left alone.
  if (s->OffLCD >= 1 && s->OffLCD < kOffLcdMin) s->OffLCD = kOffLcdMin;
  if (s->ACOffLCD >= 1 && s->ACOffLCD < kOffLcdMin) s->ACOffLCD = kOffLcdMin;
}

// A clock folder read with its rule: an invalid value counts as not read.
template <size_t N>
void ReadClockFolder(HKEY key, LPCWSTR name, WCHAR (&field)[N], const char16_t* fallback, bool emptyAllowed) {
  // The value goes into a scratch buffer first, so a folder name that fails the check never
  // reaches the settings field.
  WCHAR value[N] = {};
  if (ReadText(key, name, value) && IsValidClockFolder(value, emptyAllowed))
    SetText(field, value);
  else
    SetText(field, fallback);
}

void ReadTexts(HKEY key, LockSettingsValues* s) {
  if (!ReadText(key, u"TimeFormat", s->TimeFormat)) SetText(s->TimeFormat, kDefaultTimeFormat);
  // Trimming comes before the two copies, so the small and the large clock start with the trimmed
  // format as well.
  TrimSpaces(s->TimeFormat);
  SetText(s->SmallTimeFormat, s->TimeFormat);
  SetText(s->ClockFormat, s->TimeFormat);
  if (!ReadText(key, u"Time2Format", s->Time2Format)) SetText(s->Time2Format, kDefaultTimeFormat);
  TrimSpaces(s->Time2Format);
  if (!ReadText(key, u"DateFormat", s->DateFormat)) SetText(s->DateFormat, kDefaultDateFormat);
  if (!ReadText(key, u"AppointmentTimeFormat", s->AppointmentTimeFormat))
    SetText(s->AppointmentTimeFormat, kDefaultAppointmentTimeFormat);
  TrimSpaces(s->AppointmentTimeFormat);
  // The earlier fallback covers only a failed read. This one catches a value that was read but is
  // empty once trimmed, so it has to stay after TrimSpaces.
  if (!s->AppointmentTimeFormat[0]) SetText(s->AppointmentTimeFormat, kDefaultAppointmentTimeFormat);
  if (!ReadText(key, u"AppointmentDateFormat", s->AppointmentDateFormat)) SetText(s->AppointmentDateFormat, u"");
  TrimSpaces(s->AppointmentDateFormat);
  // A cut path could name a different file, so one that is too long is refused and the name
  // becomes empty.
  if (!ReadText(key, u"Wallpaper", s->Wallpaper, TextOverflow::Refuse)) SetText(s->Wallpaper, u"");
  if (!ReadText(key, u"WallpaperL", s->WallpaperL, TextOverflow::Refuse)) SetText(s->WallpaperL, u"");
  ReadClockFolder(key, u"ClockPath", s->ClockPath, kDefaultClockPath, false);
  // Copied only after ReadClockFolder has settled ClockPath, so the folder in force is a checked
  // name or the default.
  SetText(s->ClockFolder, s->ClockPath);
  ReadClockFolder(key, u"Clock2Path", s->Clock2Path, u"", true);
}

// The size is cleared along with the bytes, and a size of 0 makes StoredPinMatches answer false
// without calling VerifyPin.
void ForgetStoredPin() {
  std::memset(LockSettings.SavedPassword, 0, sizeof LockSettings.SavedPassword);
  LockSettings.SavedPasswordSize = 0;
}

// The pad's pictures are needed to ask for the PIN at all.
bool PadPictureMissing(const char16_t* name) {
  WCHAR path[MAX_PATH] = {};
  if (_snwprintf(path, MAX_PATH, u"%s\\gfx\\%s", LockState.InstallFolder, name) < 0 || !FileExists(path)) {
    if (LockSettings.DebugOn) LogPrintf(u"PasswordLock off: %s is missing", path);
    return true;
  }
  return false;
}

}  // namespace

// Works on LockSettings in place, so code that looked at the record during the call would see
// defaults or half-read values. A repeated call also resets ClockFormat and ClockFolder to the
// configured ones.
void ReadSettings() {
  LockSettingsValues& s = LockSettings;
  // The PIN lock is read on demand (ReadPasswordLock), not here: it keeps what it holds.
  LockSettingsValues pin = s;
  // Wipes the PIN fields too; the next three statements restore them from the copy taken above.
  SetDefaults(&s);
  s.PasswordLock = pin.PasswordLock;
  std::memcpy(s.SavedPassword, pin.SavedPassword, sizeof s.SavedPassword);
  s.SavedPasswordSize = pin.SavedPasswordSize;
  // The copy holds the stored PIN bytes. A plain memset on a local that is not used again may be
  // optimised away, while sodium_memzero is not.
  sodium_memzero(&pin, sizeof pin);
  // Read after the defaults, which would clear it, and before ReadByteValues, which already logs
  // depending on it.
  s.DebugOn = ReadDebugOn();
  ProgramDebugOn = s.DebugOn;
  // A key that cannot be opened reads as a key without values: every default applies and
  // the derived and fixed values are set all the same.
  HKEY key = OpenConfigurationKey();
  // Starts at 1, so a missing ShowTask gives a LastIconIndex of 8.
  BYTE showTask = 1;
  ReadByteValues(key, &s, &showTask);
  DeriveByteValues(&s, showTask);
  ReadTexts(key, &s);
  if (key) RegCloseKey(key);
}

void ReadPasswordLock() {
  HKEY key = OpenConfigurationKey();
  ReadConfigByte(key, u"PasswordLock", &LockSettings.PasswordLock);
  // Clearing the old PIN before any check means that every path that ends with the lock off also
  // ends with no PIN in memory.
  ForgetStoredPin();
  if (LockSettings.PasswordLock) {
    // Without the pad's pictures no pad can be drawn: the lock stays off for this run
    // rather than locking the user out.
    if (PadPictureMissing(u"pwbox.png") || PadPictureMissing(u"pwkey.png")) {
      // Changes only the copy in memory. The next call reads PasswordLock again and can turn the
      // lock on once the pictures exist.
      LockSettings.PasswordLock = 0;
    } else {
      DWORD size = 0;
      if (!ReadConfigBytes(key, u"SavedPassword", LockSettings.SavedPassword, kStoredPinMaxBytes, &size) ||
          StoredPinFormOf(LockSettings.SavedPassword, size) == StoredPinForm::None) {
        // The read may have filled the buffer with bytes of no known form, so they are wiped a
        // second time.
        ForgetStoredPin();
        LockSettings.PasswordLock = 0;
        if (LockSettings.DebugOn) LogPrintf(u"PasswordLock off: no saved PIN");
      } else {
        // The size is stored only after the form is accepted, so a size other than 0 marks a
        // usable PIN.
        LockSettings.SavedPasswordSize = size;
      }
    }
  }
  if (key) RegCloseKey(key);
}

// False means either a wrong PIN or no PIN lock at all, so a caller has to look at PasswordLock to
// tell them apart.
bool StoredPinMatches(const char* entered) {
  if (!LockSettings.PasswordLock || !LockSettings.SavedPasswordSize) return false;
  return VerifyPin(LockSettings.SavedPassword, LockSettings.SavedPasswordSize, entered);
}

void ReadWallpaperNames() {
  HKEY key = OpenConfigurationKey();
  // Unlike in ReadTexts, no empty name is put in after a failed read.
  ReadText(key, u"Wallpaper", LockSettings.Wallpaper, TextOverflow::Refuse);
  ReadText(key, u"WallpaperL", LockSettings.WallpaperL, TextOverflow::Refuse);
  if (key) RegCloseKey(key);
}
