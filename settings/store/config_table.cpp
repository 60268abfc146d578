// The rows of the configuration store and the Missing values.
#include "settings/store/config_table.h"

#include <cstring>

#include "platform/text/wide_strings.h"

namespace {

using V = ConfigValueSet;

// Makes a row for a BYTE member. `missing` is what SetMissingValues puts in the member,
// `byDefault` the separate value that goes with DefaultRule::Set. The `dword` pointer stays null,
// so code walking the rows must look at `form` before it follows either pointer.
constexpr ConfigRow B(const char16_t* name, BYTE V::*field, BYTE missing, BYTE byDefault,
                      LoadRule rule = LoadRule::None, BYTE limit = 0) {
  return {name, ValueForm::Byte, field, nullptr, missing, DefaultRule::Set, byDefault, rule, limit};
}
// A BYTE row marked DefaultRule::Kept. It has no default of its own, so the row carries 0 there.
constexpr ConfigRow BKept(const char16_t* name, BYTE V::*field, BYTE missing) {
  return {name, ValueForm::Byte, field, nullptr, missing, DefaultRule::Kept, 0, LoadRule::None, 0};
}
// The DWORD counterpart of B, with `byte` null instead. It takes no load rule or limit, so a
// number that needs one cannot be described with it as it stands.
constexpr ConfigRow D(const char16_t* name, DWORD V::*field, DWORD missing, DWORD byDefault) {
  return {name, ValueForm::Dword, nullptr, field, missing, DefaultRule::Set, byDefault, LoadRule::None, 0};
}
// The DWORD counterpart of BKept, used for PasswordTime.
constexpr ConfigRow DKept(const char16_t* name, DWORD V::*field, DWORD missing) {
  return {name, ValueForm::Dword, nullptr, field, missing, DefaultRule::Kept, 0, LoadRule::None, 0};
}

// The largest values that index a table, feed a blend or choose a back-end; the pages never
// write more, so only a hand edit or an older installation can hold more.
constexpr BYTE kThreeWayMax = 2;   // AlignAppointment, TopCurtain, TextShadow, DisplayMode, ShowBattery
constexpr BYTE kTenStepsMax = 10;  // GifSpeed, SliderInertia
constexpr BYTE kOpacityMax = 32;   // CurtainAlpha
constexpr BYTE kWeatherProviders = 8;

// Each row ties a registry name to the member of the same name. The two values differ in just two
// rows, QxAEndKey and ShowBattery, which are 0 when missing and 1 by default. VibrationLED is
// written out by hand because it has no member pointer at all: its form is Led, and a loop that
// treated it as a Byte or Dword row would follow a null pointer.
const ConfigRow kRows[] = {
    B(u"Autostart", &V::Autostart, 1, 1),
    B(u"BlankStart", &V::BlankStart, 1, 1),
    B(u"ACBlankStart", &V::ACBlankStart, 0, 0),
    BKept(u"PasswordLock", &V::PasswordLock, 0),
    B(u"LockNotification", &V::LockNotification, 0, 0),
    B(u"AutoDismissNotification", &V::AutoDismissNotification, 0, 0),
    B(u"ShowSMSPreview", &V::ShowSMSPreview, 0, 0),
    B(u"ShowMMSPreview", &V::ShowMMSPreview, 0, 0),
    B(u"ShowEmailPreview", &V::ShowEmailPreview, 0, 0),
    B(u"AutoMarkReadSMS", &V::AutoMarkReadSMS, 0, 0),
    B(u"AutoMarkReadEmail", &V::AutoMarkReadEmail, 0, 0),
    B(u"IdleStart", &V::IdleStart, 1, 1),
    B(u"OffLCD", &V::OffLCD, 17, 17, LoadRule::FiveFromOne),
    B(u"BlankScreen", &V::BlankScreen, 0, 0),
    B(u"ACIdleStart", &V::ACIdleStart, 0, 0),
    B(u"ACOffLCD", &V::ACOffLCD, 0, 0, LoadRule::FiveFromOne),
    B(u"ACBlankScreen", &V::ACBlankScreen, 0, 0),
    B(u"ShowAppointment", &V::ShowAppointment, 0, 0, LoadRule::AtMost, 6),
    B(u"AppointmentDays", &V::AppointmentDays, 7, 7, LoadRule::AtMost, 100),
    B(u"ShowAllDay", &V::ShowAllDay, 1, 1),
    B(u"AppointmentLine", &V::AppointmentLine, 0, 0),
    B(u"AlignAppointment", &V::AlignAppointment, 1, 1, LoadRule::AtMost, kThreeWayMax),
    B(u"DpadOn", &V::DpadOn, 0, 0),
    B(u"ShowWeather", &V::ShowWeather, 0, 0, LoadRule::ZeroAbove, kWeatherProviders),
    B(u"BlankOnTalk", &V::BlankOnTalk, 0, 0),
    B(u"ACBlankOnTalk", &V::ACBlankOnTalk, 0, 0),
    B(u"CallerID", &V::CallerID, 0, 0),
    B(u"NoPowerSuspend", &V::NoPowerSuspend, 0, 0),
    B(u"Slide2Answer", &V::Slide2Answer, 0, 0),
    B(u"Slide2End", &V::Slide2End, 0, 0),
    B(u"QxAAnsKey", &V::QxAAnsKey, 0, 0),
    B(u"QxAEndKey", &V::QxAEndKey, 0, 1),
    B(u"PowerButtonEndCall", &V::PowerButtonEndCall, 1, 1),
    B(u"SendBusySMS", &V::SendBusySMS, 0, 0),
    B(u"CanonicalFormat", &V::CanonicalFormat, 0, 0),
    D(u"CanonicalPrefix", &V::CanonicalPrefix, 1, 1),
    B(u"ShowTask", &V::ShowTask, 1, 1),
    B(u"ShowAlarm", &V::ShowAlarm, 1, 1),
    B(u"DisplayMode", &V::DisplayMode, 2, 2, LoadRule::AtMost, kThreeWayMax),
    B(u"NoSoftKey", &V::NoSoftKey, 0, 0),
    B(u"GifSpeed", &V::GifSpeed, 0, 0, LoadRule::AtMost, kTenStepsMax),
    B(u"GifEndless", &V::GifEndless, 0, 0),
    B(u"WallpaperChangeTime", &V::WallpaperChangeTime, 0, 0),
    B(u"WallpaperRandom", &V::WallpaperRandom, 0, 0),
    B(u"KoreanSMSpatch", &V::KoreanSMSpatch, 0, 0),
    B(u"TopmostCurtain", &V::TopmostCurtain, 1, 1),
    B(u"TopCurtain", &V::TopCurtain, 1, 1, LoadRule::AtMost, kThreeWayMax),
    B(u"BottomCurtain", &V::BottomCurtain, 1, 1),
    B(u"TextShadow", &V::TextShadow, 0, 0, LoadRule::AtMost, kThreeWayMax),
    B(u"CurtainAlpha", &V::CurtainAlpha, 15, 15, LoadRule::AtMost, kOpacityMax),
    B(u"UnlockOnRotate", &V::UnlockOnRotate, 0, 0),
    B(u"ActionOnAC", &V::ActionOnAC, 1, 1),
    B(u"StylusOutUnlock", &V::StylusOutUnlock, 1, 1),
    B(u"StylusInLock", &V::StylusInLock, 0, 0),
    B(u"VolumeControl", &V::VolumeControl, 0, 0),
    B(u"TransparentVC", &V::TransparentVC, 0, 0),
    B(u"InCallVolumeControl", &V::InCallVolumeControl, 0, 0),
    B(u"NoFenu", &V::NoFenu, 0, 0),
    B(u"FenuControl", &V::FenuControl, 1, 1),
    B(u"FenuAlbum", &V::FenuAlbum, 1, 1),
    B(u"NoKeyBoardHook", &V::NoKeyBoardHook, 1, 1),
    B(u"NoManilaLock", &V::NoManilaLock, 0, 0),
    B(u"ShowMMS", &V::ShowMMS, 0, 0),
    B(u"ShowOwnerInfo", &V::ShowOwnerInfo, 0, 0),
    B(u"DigitalBattery", &V::DigitalBattery, 0, 0),
    B(u"ExceptionEXEisFG", &V::ExceptionEXEisFG, 1, 1),
    B(u"ShowBattery", &V::ShowBattery, 0, 1, LoadRule::AtMost, kThreeWayMax),
    B(u"BatteryOnTop", &V::BatteryOnTop, 0, 0),
    B(u"HPstartFenu", &V::HPstartFenu, 1, 1),
    B(u"HPcloseFenu", &V::HPcloseFenu, 0, 0),
    D(u"WakeupDelayMS", &V::WakeupDelayMS, 500, 500),
    D(u"BlankOnTalkDelayMS", &V::BlankOnTalkDelayMS, 300, 300),
    D(u"DelayBootUpMS", &V::DelayBootUpMS, 5000, 5000),
    B(u"Unlock2Home", &V::Unlock2Home, 0, 0),
    B(u"IgnoreScreenRotation", &V::IgnoreScreenRotation, 0, 0),
    B(u"HapticFeedback", &V::HapticFeedback, 0, 0),
    B(u"SliderInertia", &V::SliderInertia, 0, 0, LoadRule::AtMost, kTenStepsMax),
    {u"VibrationLED", ValueForm::Led, nullptr, nullptr, 0, DefaultRule::FindLed, 0, LoadRule::None, 0},
    B(u"VibrateOnConnect", &V::VibrateOnConnect, 0, 0),
    DKept(u"PasswordTime", &V::PasswordTime, 0),
};

// Windows time format: H has no leading zero and the quoted colon is copied as it is, so five past
// nine reads 9:05 and five past two in the afternoon 14:05.
constexpr const char16_t* kTimeFormat = u"H':'mm";
// The full day name, the day without a leading zero and the full month name, as in "Monday, 5
// May".
constexpr const char16_t* kDateFormat = u"dddd', 'd MMMM";
// Twelve-hour time with a one-letter marker: in English, 14:05 reads 2:05P.
constexpr const char16_t* kAppointmentTimeFormat = u"h':'mmt";
constexpr const char16_t* kClockPath = u"clock\\";

// The fields are reached through functions because arrays of different lengths have no common
// member-pointer type; a lambda without captures converts to a plain function pointer. The
// compiler does not compare the stated capacity with the array, so the two must be kept in step by
// hand.
const TextRow kSavedTexts[] = {
    {u"TimeFormat", [](V& v) { return v.TimeFormat; }, kShortFormatUnits, kTimeFormat, false, false},
    {u"Time2Format", [](V& v) { return v.Time2Format; }, kShortFormatUnits, u"", false, false},
    {u"DateFormat", [](V& v) { return v.DateFormat; }, kLongFormatUnits, kDateFormat, false, false},
    {u"AppointmentTimeFormat", [](V& v) { return v.AppointmentTimeFormat; }, kShortFormatUnits,
     kAppointmentTimeFormat, false, false},
    {u"AppointmentDateFormat", [](V& v) { return v.AppointmentDateFormat; }, kLongFormatUnits, u"", false, false},
    {u"ClockPath", [](V& v) { return v.ClockPath; }, kLongFormatUnits, kClockPath, true, false},
    {u"Clock2Path", [](V& v) { return v.Clock2Path; }, kLongFormatUnits, u"", true, true},
};

// SetMissingValues does not walk these rows; the paths are empty after it because it zeroes the
// whole structure first.
const TextRow kPaths[] = {
    {u"Wallpaper", [](V& v) { return v.Wallpaper; }, kPathUnits, u"", false, false},
    {u"WallpaperL", [](V& v) { return v.WallpaperL; }, kPathUnits, u"", false, false},
    {u"LockSound", [](V& v) { return v.LockSound; }, kPathUnits, u"", false, false},
    {u"UnlockSound", [](V& v) { return v.UnlockSound; }, kPathUnits, u"", false, false},
};

// Not the same set as kPaths: the two sounds stand in both, the wallpapers only there and
// UnlockRunEXE only here.
const TextRow kEmptiedByDefault[] = {
    {u"LockSound", [](V& v) { return v.LockSound; }, kPathUnits, u"", false, false},
    {u"UnlockSound", [](V& v) { return v.UnlockSound; }, kPathUnits, u"", false, false},
    {u"UnlockRunEXE", [](V& v) { return v.UnlockRunEXE; }, kPathUnits, u"", false, false},
};

// Takes the array by reference so that its length is deduced, and the count follows when a row is
// added. `count` is written without a test and must not be null.
template <typename T, size_t N>
const T* Rows(const T (&rows)[N], size_t* count) {
  *count = N;
  // The tables live as long as the program, so callers may keep the pointer.
  return rows;
}

}  // namespace

const ConfigRow* ConfigRows(size_t* count) { return Rows(kRows, count); }
const TextRow* SavedTextRows(size_t* count) { return Rows(kSavedTexts, count); }
const TextRow* PathRows(size_t* count) { return Rows(kPaths, count); }
const TextRow* EmptiedByDefaultRows(size_t* count) { return Rows(kEmptiedByDefault, count); }

void SetMissingValues(ConfigValueSet* values) {
  // The PIN's scratch bytes are wiped with the rest.
  std::memset(values, 0, sizeof *values);
  for (const ConfigRow& row : kRows) {
    // The cast loses nothing, since B and BKept accept only a BYTE: OffLCD gets 17. A value such
    // as the 500 of WakeupDelayMS has to be a Dword row.
    if (row.form == ValueForm::Byte) values->*row.byte = static_cast<BYTE>(row.missing);
    else if (row.form == ValueForm::Dword) values->*row.dword = row.missing;
  }
  // Copies without a limit, so a missing text must fit its field together with the closing zero.
  for (const TextRow& row : kSavedTexts) wcscpy(row.field(*values), row.missing);
}

// Defined here, after the tables it starts from, so that it is made from them.
ConfigValueSet ConfigValues = [] {
  // Left unset here because SetMissingValues fills every byte. Initialisers in other source files
  // have no fixed order against this one and cannot count on ConfigValues being ready.
  ConfigValueSet values;
  SetMissingValues(&values);
  return values;
}();
