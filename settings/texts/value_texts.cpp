// Rendering the value texts and keeping the items that follow them in step.
#include "settings/texts/value_texts.h"

#include <algorithm>
#include <initializer_list>

#include "library/debug_on.h"
#include "library/file_helpers.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "platform/gdi/gdi.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/time/time_conversion.h"
#include "platform/time/locales.h"
#include "platform/time/time_format.h"
#include "settings/layout/text_colours.h"
#include "settings/pages/settings_items.h"
#include "settings/skin/settings_skin.h"
#include "settings/store/config_values.h"
#include "settings/store/password_time.h"
#include "settings/store/store_state.h"
#include "settings/texts/common_texts.h"
#include "settings/texts/format_lists.h"
#include "settings/window/settings_state.h"

// Turns configuration values into pictures held in ValueTexts, so that a text is rendered when its
// value changes. The Set functions limit an index, store it and render its name; the path
// functions first read the registry again, and some then adjust the items that depend on the path.
// The sample functions format the present date or time and pair it with the format string.
// CommonTexts, FormatLists, the screen width and the skin's row height must be in place before the
// functions that use them run.
ValueTextsValues ValueTexts = {};

// The position is the stored ShowWeather value, so a new name belongs at the end, with
// kWeatherProviderCount raised to match.
const char16_t* const kWeatherProviderNames[kWeatherProviderCount] = {
    u"",           u"Spb Weather 1.x", u"Weather Panel",       u"Pocket Weather",
    u"HTC Home Weather", u"UserWeather", u"TouchFLO 2D Weather", u"TouchFLO 3D Weather"};
const char16_t* const kDisplayModeNames[kDisplayModeCount] = {u"RawBuffer", u"DirectDraw", u"GDI"};

namespace {

int32_t s(int32_t n) { return ScalePixels(n); }
Display* D() { return &SettingsState.SettingsDisplay; }

constexpr int32_t kValueTextHeight = 14;
constexpr int32_t kNormal = 400;
// The last index of both the display modes and the alignments; SetDisplayMode and
// SetAppointmentAlignment share it as their limit.
constexpr BYTE kLastThreeWay = 2;
constexpr UINT kSampleUnits = 20;
constexpr UINT kDateSampleUnits = MAX_PATH;
constexpr UINT kSampleTextUnits = 2 * MAX_PATH;

// Dark type on the key: the folders, the provider, the grace time.
void RenderPlain(Surface* text, const WCHAR* value) {
  RenderText(text, D(), s(kValueTextHeight), kNormal, kDarkText, value, DT_SINGLELINE, 0, 0, 0, kKeyBackground, 0, 0);
}

// White on the stepper's blue, glowing with the texts: the display mode and the alignment.
void RenderPill(Surface* text, const WCHAR* value) {
  // The glow becomes part of the picture, so a change of GlowText shows only after the text is
  // rendered again.
  const uint8_t shadow = StoreState.GlowText ? 1 : 0;
  RenderText(text, D(), s(kValueTextHeight), kNormal, kWhiteText, value, DT_SINGLELINE, 0, 0, 0, kPillBackground,
             shadow, shadow);
}

// A path fills the second row of its item: centred and wrapped, W - s(8) by two rows.
void RenderPath(Surface* text, const WCHAR* path) {
  RenderText(text, D(), s(kValueTextHeight), kNormal, kDarkText, path, DT_CENTER | DT_WORDBREAK,
             SettingsState.ScreenWidth - s(8), 2 * SettingsSkin.RowHeight, 0, kKeyBackground, 0, 0);
}

// The value of the key into its buffer; a value that cannot be read leaves it empty.
void ReadPath(const char16_t* name, WCHAR* buffer) {
  // Clearing the whole buffer first leaves no tail of a longer earlier path behind a shorter new
  // one.
  std::fill(buffer, buffer + kPathUnits, u'\0');
  if (FAILED(RegistryGetString(HKEY_CURRENT_USER, kConfigurationKey, name, buffer, kPathUnits))) buffer[0] = 0;
}

int32_t SetWhen(const WCHAR* path) { return path[0] != 0 ? 1 : 0; }

}  // namespace

void SetWeatherProvider(int index) {
  // The cast keeps the low byte: -1 becomes 255, which is stored as it is and shown with an empty
  // name, while 256 becomes 0.
  const BYTE i = static_cast<BYTE>(index);
  ConfigValues.ShowWeather = i;
  RenderPlain(&ValueTexts.WeatherProviderText, i < kWeatherProviderCount ? kWeatherProviderNames[i] : u"");
}

void SetDisplayMode(int index) {
  // The limit applies after the cast, so 5 and -1 (255 as a byte) both give 2, the GDI back-end.
  const BYTE i = std::min<BYTE>(static_cast<BYTE>(index), kLastThreeWay);
  ConfigValues.DisplayMode = i;
  RenderPill(&ValueTexts.DisplayModeText, kDisplayModeNames[i]);
}

void SetAppointmentAlignment(int index) {
  const BYTE i = std::min<BYTE>(static_cast<BYTE>(index), kLastThreeWay);
  ConfigValues.AlignAppointment = i;
  // Built on each call because these words are filled at run time; LoadCommonTexts or
  // ReadCommonTexts must have run, or the pill is blank.
  const WCHAR* names[] = {CommonTexts.Left, CommonTexts.Center, CommonTexts.Right};
  RenderPill(&ValueTexts.AlignmentText, names[i]);
}

void SetPasswordTime(int index) {
  BYTE i = static_cast<BYTE>(index);
  // Beyond the steps the choice falls back to the first one, not the last as with the display
  // mode.
  if (i >= kPasswordTimeStepCount) i = 0;
  // The configuration holds seconds, not the index, so the index cannot be read back from it
  // directly.
  ConfigValues.PasswordTime = PasswordTimeSeconds(i);
  // The text list has its own count, still 0 before LoadPasswordTimeTexts; the time is then stored
  // but its text is empty.
  RenderPlain(&ValueTexts.PasswordTimeText, i < FormatLists.passwordTimes.count ? FormatLists.passwordTimes.entries[i] : u"");
}

// Unlike the path texts below, this reads no registry value: ClockPath must already hold the
// folder to show.
void RenderClockFolderText() { RenderPlain(&ValueTexts.ClockFolderText, ConfigValues.ClockPath); }
void RenderClock2FolderText() { RenderPlain(&ValueTexts.Clock2FolderText, ConfigValues.Clock2Path); }

void RenderWallpaperText() {
  ReadPath(u"Wallpaper", ConfigValues.Wallpaper);
  RenderPath(&ValueTexts.WallpaperText, ConfigValues.Wallpaper);
}

void RenderWallpaperLText() {
  ReadPath(u"WallpaperL", ConfigValues.WallpaperL);
  RenderPath(&ValueTexts.WallpaperLText, ConfigValues.WallpaperL);
}

void RenderLockSoundText() {
  ReadPath(u"LockSound", ConfigValues.LockSound);
  RenderPath(&ValueTexts.LockSoundText, ConfigValues.LockSound);
  // Follows ReadPath, which may have emptied the path; an unreadable sound therefore switches its
  // item off.
  ItemAt(SettingsItems.lockSound).value = SetWhen(ConfigValues.LockSound);
}

void RenderUnlockSoundText() {
  ReadPath(u"UnlockSound", ConfigValues.UnlockSound);
  RenderPath(&ValueTexts.UnlockSoundText, ConfigValues.UnlockSound);
  ItemAt(SettingsItems.unlockSound).value = SetWhen(ConfigValues.UnlockSound);
}

void RenderUnlockRunText() {
  ReadPath(u"UnlockRunEXE", ConfigValues.UnlockRunEXE);
  RenderPath(&ValueTexts.UnlockRunText, ConfigValues.UnlockRunEXE);
  const bool set = ConfigValues.UnlockRunEXE[0] != 0;
  ItemAt(SettingsItems.unlockProgram).value = set ? 1 : 0;
  // A program to run on unlock rules out Unlock to Home: while a path is set that item is never
  // enabled, and clearing the path lifts this.
  ItemAt(SettingsItems.unlock2Home).dependsOn = set ? kNeverEnabled : 0;
}

void RenderPathTexts() {
  RenderWallpaperText();
  RenderWallpaperLText();
  RenderLockSoundText();
  RenderUnlockSoundText();
  RenderUnlockRunText();
}

void UpdateGifItems() {
  // Looks at the paths already in ConfigValues, and the wallpaper functions do not call this, so
  // call it after them when a wallpaper changes. One GIF of the two is enough.
  const BYTE dependsOn = EndsWithGif(ConfigValues.Wallpaper) || EndsWithGif(ConfigValues.WallpaperL) ? 0 : kNeverEnabled;
  ItemAt(SettingsItems.gifSpeed).dependsOn = dependsOn;
  // The second GIF item is found by position, so it must stay directly after gifSpeed on the same
  // page.
  ItemAt({SettingsItems.gifSpeed.page, static_cast<BYTE>(SettingsItems.gifSpeed.item + 1)}).dependsOn = dependsOn;
}

void RenderSleepTimerText(const WCHAR* text) {
  // With no time left the picture is released instead of rendering an empty string.
  if (text[0] == 0) ReleaseSurface(&ValueTexts.SleepTimerText, false);
  else RenderPlain(&ValueTexts.SleepTimerText, text);
}

void RenderFormatSample(FormatSample which, const WCHAR* format, const WCHAR* sample) {
  WCHAR text[kSampleTextUnits] = {};
  _snwprintf(text, kSampleTextUnits, u"%s\n%s", format, sample);
  // DT_SINGLELINE is left out here because the newline has to split format and sample into two
  // lines.
  RenderText(&ValueTexts.Samples[which], D(), s(kValueTextHeight), kNormal, kDarkText, text, DT_CENTER,
             SettingsState.ScreenWidth, SettingsSkin.RowHeight, 0, kKeyBackground, 0, 0);
}

void RenderDateSample() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  WCHAR sample[kDateSampleUnits] = {};
  // A result of 0 means the format was refused or the sample did not fit; the sample line then
  // stays empty while the format is still shown.
  if (GetDateFormatW(LOCALE_SYSTEM_DEFAULT, 0, &now, ConfigValues.DateFormat, sample, kDateSampleUnits) == 0)
    sample[0] = 0;
  SetDirty();
  RenderFormatSample(Sample_Date, ConfigValues.DateFormat, sample);
}

void RenderAppointmentTimeSample() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // The terminator counts, so a time of more than 19 characters makes the call fail and leaves the
  // sample empty.
  WCHAR sample[kSampleUnits] = {};
  if (GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, 0, &now, ConfigValues.AppointmentTimeFormat, sample, kSampleUnits) == 0)
    sample[0] = 0;
  RenderFormatSample(Sample_AppointmentTime, ConfigValues.AppointmentTimeFormat, sample);
}

void RenderAppointmentDateSample() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  WCHAR sample[kDateSampleUnits] = {};
  const WCHAR* format = ConfigValues.AppointmentDateFormat;
  // The short-date flag is valid only with a null format, so the empty format needs a call of its
  // own, which also takes the user's locale instead of the system's.
  const int written = format[0] ? GetDateFormatW(LOCALE_SYSTEM_DEFAULT, 0, &now, format, sample, kDateSampleUnits)
                                : GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, sample,
                                                 kDateSampleUnits);
  if (written == 0) sample[0] = 0;
  // For the empty format the upper line is blank and only the date appears below it.
  RenderFormatSample(Sample_AppointmentDate, format, sample);
}

void ReleaseValueTexts() {
  ValueTextsValues& v = ValueTexts;
  // The single surfaces are listed by hand, so one added to ValueTextsValues must be added here
  // too or its picture is never given back.
  for (Surface* t : {&v.ClockFolderText, &v.Clock2FolderText, &v.WeatherProviderText, &v.DisplayModeText,
                     &v.AlignmentText, &v.PasswordTimeText, &v.WallpaperText, &v.WallpaperLText, &v.LockSoundText,
                     &v.UnlockSoundText, &v.UnlockRunText, &v.SleepTimerText})
    ReleaseSurface(t, true);
  // Covers the Time and Time2 samples too, which RenderFormatSample fills for callers outside
  // these functions.
  for (Surface& t : v.Samples) ReleaseSurface(&t, true);
}
