// The table of the values the watcher reads and the rules that follow some of them.
#include "watcher/settings_table.h"

namespace {

using S = WatcherState;

// ---- the rules, each applied in memory right after the value it is named after ----

void AfterHPcloseFenu(SettingsRead* r) {
  // Relies on the HPstartFenu row standing before HPcloseFenu in the table, so that its value is
  // already read. With HPstartFenu 0 and HPcloseFenu 2, the second becomes 0.
  if (r->state->HPstartFenu == 0) r->state->HPcloseFenu = 0;
}

void AfterBlankOnTalkDelay(SettingsRead* r) {
  // The value is unsigned, so only the upper end needs a limit; 0 stays 0.
  if (r->state->BlankOnTalkDelayMS > kMaxBlankOnTalkDelayMs) r->state->BlankOnTalkDelayMS = kMaxBlankOnTalkDelayMs;
}

void AfterWakeUpDelay(SettingsRead* r) {
  if (r->state->WakeUpDelayMS > kMaxWakeUpDelayMs) r->state->WakeUpDelayMS = kMaxWakeUpDelayMs;
}

void AfterDelayUnknownCaller(SettingsRead* r) {
  // The one delay with a lower limit and no upper one: 0 is raised to the minimum and a large
  // value is kept.
  if (r->state->DelayUnknownCallerMS < kMinDelayUnknownCallerMs) r->state->DelayUnknownCallerMS = kMinDelayUnknownCallerMs;
}

void AfterDelayBootUp(SettingsRead* r) {
  // This rule does more than limit its own value: it also settles the three previews below.
  S& s = *r->state;
  if (s.DelayBootUpMS > kMaxDelayBootUpMs) s.DelayBootUpMS = kMaxDelayBootUpMs;
  // Without LockNotification no preview is shown. The rows of LockNotification and the three
  // previews stand before DelayBootUpMS; a preview row moved behind it would be read afterwards
  // and undo the 0.
  if (s.LockNotification == 0) {
    s.ShowMMSPreview = 0;
    s.ShowEmailPreview = 0;
    s.ShowSMSPreview = 0;
  }
}

// Hangs on the last numeric row because it ties together values from all over the table, each of
// which has been read by then. A row for any of them placed after AutoMarkReadEmail would escape
// these rules.
void AfterAutoMarkReadEmail(SettingsRead* r) {
  S& s = *r->state;
  // Works one way only: a NoKeyBoardHook of 1 stays 1 even when VolumeControl is on.
  if (s.VolumeControl == 0) s.NoKeyBoardHook = 1;
  if (s.CallerID == 0) s.DialedID = 0;
  // CallerIDKeyDelay has no rule on its own row, so both of its limits are applied here. A value
  // within them is unchanged.
  if (s.CallerIDKeyDelay < kMinCallerIdKeyDelay) s.CallerIDKeyDelay = kMinCallerIdKeyDelay;
  if (s.CallerIDKeyDelay > kMaxCallerIdKeyDelay) s.CallerIDKeyDelay = kMaxCallerIdKeyDelay;
  if (s.ShowAppointment > kMaxShowAppointment) s.ShowAppointment = kMaxShowAppointment;
  if (s.AppointmentDays > kMaxAppointmentDays) s.AppointmentDays = kMaxAppointmentDays;
}

// Two single pictures leave nothing to change through.
void AfterWallpaperL(SettingsRead* r) {
  // Needs what is known of both wallpapers, so it belongs to the later of the two rows. With only
  // one of them a single picture, the change time is kept.
  if (r->state->WallpaperChangeTime != 0 && r->wallpaperPicture && r->wallpaperLPicture)
    r->state->WallpaperChangeTime = 0;
}

// ---- row makers ----

constexpr SettingRow Kept(const char16_t* name, WatcherFlag S::*field, void (*after)(SettingsRead*) = nullptr) {
  // The values stand in the order name, kind, byte member, DWORD member, write-back, number, text,
  // rule. A kept row names the member of WatcherState that holds its value, and CopyKeptSettings
  // finds it by that.
  return {name, SettingKind::Byte, field, nullptr, true, 0, nullptr, after};
}
constexpr SettingRow KeptNoWrite(const char16_t* name, WatcherFlag S::*field) {
  // Like Kept but with write-back off and no rule.
  return {name, SettingKind::Byte, field, nullptr, false, 0, nullptr, nullptr};
}
constexpr SettingRow Kept4(const char16_t* name, std::atomic<DWORD> S::*field, bool writeBack,
                           void (*after)(SettingsRead*) = nullptr) {
  // The caller chooses write-back, since CallerIDKeyDelay has it off while the other DWORD rows
  // have it on.
  return {name, SettingKind::Dword, nullptr, field, writeBack, 0, nullptr, after};
}
constexpr SettingRow Byte(const char16_t* name, BYTE value, void (*after)(SettingsRead*) = nullptr) {
  // Both member pointers are null, so the watcher's state has no place for the value and
  // CopyKeptSettings passes the row over.
  return {name, SettingKind::Byte, nullptr, nullptr, true, value, nullptr, after};
}
constexpr SettingRow Dword(const char16_t* name, DWORD value) {
  // The DWORD form of Byte; it takes no rule.
  return {name, SettingKind::Dword, nullptr, nullptr, true, value, nullptr, nullptr};
}
constexpr SettingRow Text(const char16_t* name, const char16_t* value, void (*after)(SettingsRead*) = nullptr) {
  // Only the pointer to the text is held, so the text must last as long as the table; the string
  // literals used here do.
  return {name, SettingKind::Text, nullptr, nullptr, true, 0, value, after};
}

// The order is part of the rules: a rule sees only values of rows above it and its own. Keep
// HPstartFenu before HPcloseFenu, the previews and LockNotification before DelayBootUpMS, and
// Wallpaper before WallpaperL. Rows with a kind of their own are written out in full, as no row
// maker fits them.
const SettingRow kRows[] = {
    {u"DebugOn", SettingKind::DebugOn, &S::DebugOn, nullptr, false, 0, nullptr, nullptr},
    Kept4(u"CallerIDKeyDelay", &S::CallerIDKeyDelay, false),
    Kept(u"AutoStart", &S::AutoStart),
    Kept(u"BlankStart", &S::BlankStart),
    Kept(u"ACBlankStart", &S::ACBlankStart),
    Kept(u"IdleStart", &S::IdleStart),
    Kept(u"ACIdleStart", &S::ACIdleStart),
    Kept(u"BlankOnTalk", &S::BlankOnTalk),
    Kept(u"ACBlankOnTalk", &S::ACBlankOnTalk),
    Kept4(u"BlankOnTalkDelayMS", &S::BlankOnTalkDelayMS, true, AfterBlankOnTalkDelay),
    Kept(u"CallerID", &S::CallerID),
    Kept(u"PowerButtonEndCall", &S::PowerButtonEndCall),
    Byte(u"Slide2Answer", 0),
    Byte(u"Slide2End", 0),
    Byte(u"QxAAnsKey", 0),
    Byte(u"QxAEndKey", 1),
    Byte(u"SendBusySMS", 0),
    Byte(u"CanonicalFormat", 0),
    Dword(u"CanonicalPrefix", 1),
    Byte(u"TextShadow", 0),
    Byte(u"CurtainAlpha", 15),
    KeptNoWrite(u"DialedID", &S::DialedID),
    Kept(u"ShowAppointment", &S::ShowAppointment),
    Kept(u"AppointmentDays", &S::AppointmentDays),
    Byte(u"AppointmentLine", 0),
    Byte(u"AlignAppointment", 1),
    Byte(u"DpadOn", 0),
    Kept(u"ShowTask", &S::ShowTask),
    Byte(u"ShowAlarm", 1),
    Byte(u"ShowWeather", 0),
    Kept(u"NoPowerSuspend", &S::NoPowerSuspend),
    KeptNoWrite(u"KoreanSMSpatch", &S::KoreanSMSpatch),
    Byte(u"DisplayMode", 2),
    Byte(u"NoSoftKey", 0),
    Byte(u"GifSpeed", 0),
    Kept(u"WallpaperChangeTime", &S::WallpaperChangeTime),
    Byte(u"WallpaperRandom", 0),
    Byte(u"TopmostCurtain", 1),
    Byte(u"TopCurtain", 1),
    Byte(u"BottomCurtain", 1),
    Byte(u"GifEndless", 0),
    Kept(u"ExceptionEXEisFG", &S::ExceptionEXEisFG),
    Kept4(u"WakeUpDelayMS", &S::WakeUpDelayMS, true, AfterWakeUpDelay),
    Kept(u"UnlockOnRotate", &S::UnlockOnRotate),
    Kept(u"ActionOnAC", &S::ActionOnAC),
    Kept(u"StylusOutUnlock", &S::StylusOutUnlock),
    Kept(u"StylusInLock", &S::StylusInLock),
    Kept(u"VolumeControl", &S::VolumeControl),
    Kept(u"InCallVolumeControl", &S::InCallVolumeControl),
    Byte(u"TransparentVC", 0),
    Byte(u"NoFenu", 0),
    Byte(u"FenuControl", 1),
    Byte(u"FenuAlbum", 1),
    Kept(u"NoKeyBoardHook", &S::NoKeyBoardHook),
    Byte(u"ShowMMS", 0),
    Byte(u"ShowBattery", 1),
    Byte(u"BatteryOnTop", 1),
    Kept(u"HPstartFenu", &S::HPstartFenu),
    Kept(u"HPcloseFenu", &S::HPcloseFenu, AfterHPcloseFenu),
    Byte(u"Unlock2Home", 0),
    Byte(u"IgnoreScreenRotation", 0),
    Byte(u"SliderInertia", 0),
    Kept(u"VibrateOnConnect", &S::VibrateOnConnect),
    Kept(u"PasswordLock", &S::PasswordLock),
    Byte(u"HapticFeedback", 0),
    Dword(u"PasswordTime", 0),
    Kept(u"NoManilaLock", &S::NoManilaLock),
    Kept(u"LockNotification", &S::LockNotification),
    Kept(u"ShowEmailPreview", &S::ShowEmailPreview),
    Kept(u"ShowSMSPreview", &S::ShowSMSPreview),
    Kept(u"ShowMMSPreview", &S::ShowMMSPreview),
    Kept4(u"DelayUnknownCallerMS", &S::DelayUnknownCallerMS, true, AfterDelayUnknownCaller),
    Kept4(u"DelayBootUpMS", &S::DelayBootUpMS, true, AfterDelayBootUp),
    Byte(u"AutoDismissNotification", 0),
    Kept(u"ShowAllDay", &S::ShowAllDay),
    Byte(u"ShowOwnerInfo", 0),
    {u"VibrationLED", SettingKind::Led, nullptr, nullptr, true, 0, nullptr, nullptr},
    Byte(u"AutoMarkReadSMS", 0),
    Byte(u"AutoMarkReadEmail", 0, AfterAutoMarkReadEmail),
    Text(u"TimeFormat", u"H':'mm"),
    Text(u"Time2Format", u"H':'mm"),
    Text(u"DateFormat", u"dddd', 'd MMMM"),
    Text(u"AppointmentTimeFormat", u"h':'mmt"),
    Text(u"AppointmentDateFormat", u""),
    Text(u"Wallpaper", u""),
    Text(u"WallpaperL", u"", AfterWallpaperL),
    Text(u"LockSound", u""),
    Text(u"UnlockSound", u""),
    Text(u"UnlockRunEXE", u""),
    Text(u"ClockPath", u"clock\\"),
    Text(u"Clock2Path", u""),
    {u"IncomingText", SettingKind::Incoming, nullptr, nullptr, false, 0, nullptr, nullptr},
};

// These names have no row in kRows and no member in the state, so neither the rules nor
// CopyKeptSettings touch them.
const FirstRunValue kFirstRunOnly[] = {
    {u"OffLCD", 17}, {u"ACOffLCD", 0}, {u"BlankScreen", 0}, {u"ACBlankScreen", 0}, {u"DigitalBattery", 0},
};

}  // namespace

const SettingRow* WatcherSettingRows(size_t* count) {
  *count = sizeof kRows / sizeof kRows[0];
  // The table is static: the pointer stays valid for the whole run and the caller frees nothing.
  return kRows;
}

// Copies just the members that a row points to; the rest of the target, such as its windows and
// lock marks, stays as it is. A new setting is included as soon as its row names a member.
void CopyKeptSettings(const WatcherState& from, WatcherState* to) {
  for (const SettingRow& row : kRows) {
    // A row names a byte member, a DWORD member or neither, so at most one of the two lines
    // copies. The DebugOn row takes part too, despite its own kind.
    if (row.keptByte) to->*row.keptByte = (from.*row.keptByte).load();
    // The value is loaded first because an atomic cannot be assigned from another atomic.
    if (row.keptDword) to->*row.keptDword = (from.*row.keptDword).load();
  }
}

const FirstRunValue* FirstRunOnlyValues(size_t* count) {
  *count = sizeof kFirstRunOnly / sizeof kFirstRunOnly[0];
  return kFirstRunOnly;
}
