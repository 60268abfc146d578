// The table of the fourteen pages and their items.
#include "settings/pages/page_table.h"

#include <iterator>

#include "messages/program_names.h"
#include "settings/pages/item_kind.h"
#include "settings/texts/format_choosers.h"

namespace {

// One constant table describes the items of the pages, and the functions of page_items.cpp walk it
// to build them, save their values and fill them again. A row gives the item's place, label, kind,
// maximum and dependence, and its source says which of the byte field, dword field, chooser or
// path is used, the others being null. ROW lists the members in the order in which ItemRow takes
// them, and the shorter macros fill in the unused ones. A second array holds the page titles in
// the same page order. Nothing here changes at run time; the values live in ConfigValues and the
// items.
#define ROW(p, i, key, label, kind, max, dep, rule, source, byteField, dwordField, chooser, path, from)            \
  ItemRow {                                                                                                       \
    p, i, key, label, kind, max, dep, DependsRule::rule, ItemSource::source, byteField, dwordField, chooser, path, \
        from                                                                                                      \
  }
// A one-byte configuration value.
#define BYTE_ROW(p, i, key, label, kind, max, dep, field) \
  ROW(p, i, key, label, kind, max, dep, Fixed, Byte, &ConfigValueSet::field, nullptr, nullptr, nullptr, 0)
// The maximum is passed as 0 because ItemRangeOf gives a switch 0 to 1 whatever the row says. dep
// is the number, counted from 1, of the item on the same page that this one depends on, and 0
// means none: the SMS preview in row 0.5 has 4, which is item 3, the notification lock. Inserting
// a row in the middle of a page therefore shifts the dep and from numbers that point past it.
#define SWITCH_ROW(p, i, key, label, dep, field) BYTE_ROW(p, i, key, label, Kind_Switch, 0, dep, field)
// A one-byte value whose label is that of item `from` - 1 of the page.
#define COPIED_ROW(p, i, from, kind, dep, field) \
  ROW(p, i, nullptr, nullptr, kind, 0, dep, Fixed, Byte, &ConfigValueSet::field, nullptr, nullptr, nullptr, from)
// The source is an argument because the fields differ in unit: Hundreds divides by 100 for the
// item and multiplies back at Save, Thousands does the same with 1000. The maximum is in the
// item's unit, so 40 hundreds allow 4000 ms and 60 thousands allow 60000 ms. It has to stay at or
// below 255, since ValueOf keeps only the low 8 bits of the quotient. The dependence is fixed at
// 0; a dword item that needs one, such as the country code, is written with ROW.
#define DWORD_ROW(p, i, key, label, kind, max, source, field) \
  ROW(p, i, key, label, kind, max, 0, Fixed, source, nullptr, &ConfigValueSet::field, nullptr, nullptr, 0)
// The row carries a function in place of a field. ValueOf calls it with kFindCurrent and takes the
// index it returns, while ResetChooserItems calls it with a fixed entry. TakeItemValues passes
// these rows over, so the chooser itself has to store the choice. The maximum is the last index,
// not the count: 2 for three formats, 5 for six clock folders.
#define CHOOSER_ROW(p, i, key, label, kind, max, dep, chooser) \
  ROW(p, i, key, label, kind, max, dep, Fixed, Chooser, nullptr, nullptr, chooser, nullptr, 0)
// path is the name of a registry value, not a file. IsPathSet looks it up under the configuration
// key, which makes the item 1 when a text is stored and 0 otherwise. DependsOnOf reads
// UnlockRunEXE by its name as well, so renaming that value means changing both places.
#define PATH_ROW(p, i, key, label, kind, path) \
  ROW(p, i, key, label, kind, 0, 0, Fixed, PathSet, nullptr, nullptr, nullptr, path, 0)
// With source None the item has no value of its own: ValueOf gives 0, and saving and refilling
// skip the row. The wallpaper items are made this way too, although they stand for a path. A row
// with a null key as well, such as 9.0, gets no label from FillLabel and keeps an empty one.
#define PLAIN_ROW(p, i, key, label, kind) ROW(p, i, key, label, kind, 0, 0, Fixed, None, nullptr, nullptr, nullptr, nullptr, 0)

// Rows run by page and then by item, from 0 without gaps, because CountItems takes the last row's
// item plus 1 as the page's count. A copied label also needs its source above it, as 1.7 does with
// 1.1. The numbers are repeated in LoadListsBefore, RecordPositions and BuildPageItems, so moving
// a row means changing those too. The rules Gif, Stylus and UnlockProgram are settled while the
// items are built, and kMaximumIsLedMax is exchanged for StoreState.LedMax at the same time. The
// keys include their equals sign, and the text beside a key is the label used when the language
// file does not supply one.
const ItemRow kItemRows[] = {
    // ---- 0 General ----
    SWITCH_ROW(0, 0, u"s_Autostart=", u"Lock when device wakes up", 0, Autostart),
    BYTE_ROW(0, 1, u"s_PasswordLock=", u"Password Lock", Kind_PasswordSwitch, 0, 0, PasswordLock),
    ROW(0, 2, u"s_RequirePassword=", u"Require Password", Kind_PasswordTime, 6, 2, Fixed, PasswordTime, nullptr,
        &ConfigValueSet::PasswordTime, nullptr, nullptr, 0),
    SWITCH_ROW(0, 3, u"s_LockNotification=", u"Lock System Notification", 0, LockNotification),
    SWITCH_ROW(0, 4, u"s_AutoDismissNotification=", u"Dismiss a Notification once it's been viewed", 4,
               AutoDismissNotification),
    SWITCH_ROW(0, 5, u"s_ShowSMSPreview=", u"Show SMS Preview", 4, ShowSMSPreview),
    SWITCH_ROW(0, 6, u"s_ShowMMSPreview=", u"Show MMS Preview", 4, ShowMMSPreview),
    SWITCH_ROW(0, 7, u"s_ShowEmailPreview=", u"Show Email Preview", 4, ShowEmailPreview),
    SWITCH_ROW(0, 8, u"s_AutoMarkReadSMS=", u"Mark a SMS as read once it's been viewed", 4, AutoMarkReadSMS),
    SWITCH_ROW(0, 9, u"s_AutoMarkReadEmail=", u"Mark an Email as read once it's been viewed", 4, AutoMarkReadEmail),
    // ---- 1 Power ----
    PLAIN_ROW(1, 0, u"s_OnBattery=", u"On Battery Power:", Kind_Caption),
    SWITCH_ROW(1, 1, u"s_Blankstart=", u"Lock when Screen is Blank", 0, BlankStart),
    SWITCH_ROW(1, 2, u"s_Idlestart=", u"Lock when Backlight turns off", 0, IdleStart),
    BYTE_ROW(1, 3, u"s_OffLCD=", u"Power Off in", Kind_Seconds, 0, 0, OffLCD),
    SWITCH_ROW(1, 4, u"s_BlankScreen=", u"but only Blank Screen", 4, BlankScreen),
    SWITCH_ROW(1, 5, u"s_BlankOnTalk=", u"Blank Screen on Talk", 0, BlankOnTalk),
    PLAIN_ROW(1, 6, u"s_OnExternal=", u"On External Power:", Kind_Caption),
    COPIED_ROW(1, 7, 2, Kind_Switch, 0, ACBlankStart),
    COPIED_ROW(1, 8, 3, Kind_Switch, 0, ACIdleStart),
    COPIED_ROW(1, 9, 4, Kind_Seconds, 0, ACOffLCD),
    COPIED_ROW(1, 10, 5, Kind_Switch, 10, ACBlankScreen),
    COPIED_ROW(1, 11, 6, Kind_Switch, 0, ACBlankOnTalk),
    // ---- 2 Information ----
    CHOOSER_ROW(2, 0, u"s_DateFormat=", u"Date Format", Kind_DateFormat, 2, 0, ChooseDateFormat),
    CHOOSER_ROW(2, 1, u"s_TimeFormat=", u"Time Format", Kind_TimeFormat, 2, 0, ChooseTimeFormat),
    CHOOSER_ROW(2, 2, u"s_ClockPath=", u"Clock Font Folder", Kind_ClockFolder, 5, 0, ChooseClockFolder),
    CHOOSER_ROW(2, 3, u"s_Time2Format=", u"Time Format of 2nd Clock", Kind_Time2Format, 2, 0, ChooseTime2Format),
    CHOOSER_ROW(2, 4, u"s_Clock2Path=", u"2nd Clock Font Folder", Kind_Clock2Folder, 5, 0, ChooseClock2Folder),
    SWITCH_ROW(2, 5, u"s_ShowAlarm=", u"Next Alarm Info", 0, ShowAlarm),
    BYTE_ROW(2, 6, u"s_ShowTask=", u"Task Count", Kind_Tasks, 2, 0, ShowTask),
    SWITCH_ROW(2, 7, u"s_ShowMMS=", u"Unread MMS", 0, ShowMMS),
    BYTE_ROW(2, 8, u"s_ShowWeather=", u"Today's Weather Forecast from", Kind_Weather, 7, 0, ShowWeather),
    SWITCH_ROW(2, 9, u"s_ShowOwnerInfo=", u"Owner Information", 0, ShowOwnerInfo),
    SWITCH_ROW(2, 10, u"s_DigitalBattery=", u"Digital Battery", 0, DigitalBattery),
    // ---- 3 Appointment ----
    BYTE_ROW(3, 0, u"s_ShowAppointment=", u"No. of Appointment", Kind_Count, 6, 0, ShowAppointment),
    BYTE_ROW(3, 1, u"s_AppointmentDays=", u"Appointment Next Day(s)", Kind_Days, 0, 1, AppointmentDays),
    SWITCH_ROW(3, 2, u"s_ShowAllDay=", u"Show All-Day Appointment", 1, ShowAllDay),
    SWITCH_ROW(3, 3, u"s_AppointmentLine=", u"Appointment line", 1, AppointmentLine),
    BYTE_ROW(3, 4, u"s_AlignAppointment=", u"Appointment Alignment", Kind_Alignment, 2, 1, AlignAppointment),
    CHOOSER_ROW(3, 5, u"s_AppointmentDateFormat=", u"Appointment Date Format", Kind_AptDateFormat, 2, 1,
                ChooseAppointmentDateFormat),
    CHOOSER_ROW(3, 6, u"s_AppointmentTimeFormat=", u"Alarm/Appointment Time Format", Kind_AptTimeFormat, 2, 1,
                ChooseAppointmentTimeFormat),
    // ---- 4 Phone ----
    BYTE_ROW(4, 0, u"s_CallerID=", u"Caller ID", Kind_CallerScreen, 3, 0, CallerID),
    BYTE_ROW(4, 1, u"s_Slide2Answer=", u"Slide to Answer (QxA)", Kind_SlideToAnswer, 2, 1, Slide2Answer),
    SWITCH_ROW(4, 2, u"s_Slide2End=", u"Slide to End", 2, Slide2End),
    SWITCH_ROW(4, 3, u"s_QxAAnsKey=", u"QxA Hard Answer Key", 2, QxAAnsKey),
    SWITCH_ROW(4, 4, u"s_QxAEndKey=", u"QxA Hard End Key", 2, QxAEndKey),
    SWITCH_ROW(4, 5, u"s_PowerButtonEndCall=", u"Power Button to end an incoming call", 1, PowerButtonEndCall),
    SWITCH_ROW(4, 6, u"s_SendBusySMS=", u"Ask to send a busy SMS", 1, SendBusySMS),
    SWITCH_ROW(4, 7, u"s_CanonicalFormat=", u"Canonical number format", 1, CanonicalFormat),
    ROW(4, 8, u"s_CountryCode=", u"Country/Region Code", Kind_CountryCode, 0, 8, Fixed, Dword, nullptr,
        &ConfigValueSet::CanonicalPrefix, nullptr, nullptr, 0),
    SWITCH_ROW(4, 9, u"s_VolumeControl=", u"Volume Control", 0, VolumeControl),
    SWITCH_ROW(4, 10, u"s_TransparentVC=", u"Volume Control with Transparent BG", 10, TransparentVC),
    SWITCH_ROW(4, 11, u"s_InCallVC=", u"InCall Volume Control", 10, InCallVolumeControl),
    // ---- 5 Wallpaper ----
    PLAIN_ROW(5, 0, u"s_FileDirectoryPortrait=", u"File/Directory (Portrait)", Kind_WallpaperPortrait),
    PLAIN_ROW(5, 1, u"s_FileDirectoryLandscape=", u"File/Directory (Landscape)", Kind_WallpaperLandscape),
    BYTE_ROW(5, 2, u"s_ShowBattery=", u"Full-screen Battery", Kind_FullBattery, 2, 0, ShowBattery),
    SWITCH_ROW(5, 3, u"s_BatteryOnTop=", u"Full-screen Battery on top of wallpaper", 3, BatteryOnTop),
    ROW(5, 4, u"s_GifSpeed=", u"Override GIF Speed (1-slow; 10-fast)", Kind_Speed, 10, 0, Gif, Byte,
        &ConfigValueSet::GifSpeed, nullptr, nullptr, nullptr, 0),
    ROW(5, 5, u"s_GifEndless=", u"Endless GIF Animation", Kind_Switch, 0, 0, Gif, Byte, &ConfigValueSet::GifEndless,
        nullptr, nullptr, nullptr, 0),
    BYTE_ROW(5, 6, u"s_WallpaperChangeTime=", u"Change JPG wallpaper every", Kind_Minutes, 0, 0, WallpaperChangeTime),
    SWITCH_ROW(5, 7, u"s_WallpaperRandom=", u"Change JPG wallpaper randomly", 7, WallpaperRandom),
    // ---- 6 Appearance ----
    SWITCH_ROW(6, 0, u"s_NoSoftKey=", u"Hide all Soft Keys & Slider", 0, NoSoftKey),
    SWITCH_ROW(6, 1, u"s_TopmostCurtain=", u"Topmost Curtain", 0, TopmostCurtain),
    BYTE_ROW(6, 2, u"s_TopCurtain=", u"Top Curtain", Kind_Curtain, 2, 0, TopCurtain),
    SWITCH_ROW(6, 3, u"s_BottomCurtain=", u"Bottom Curtain", 0, BottomCurtain),
    BYTE_ROW(6, 4, u"s_CurtainAlpha=", u"Curtain Opacity (0-clear; 32-opaque)", Kind_Opacity, 32, 0, CurtainAlpha),
    BYTE_ROW(6, 5, u"s_TextShadow=", u"Text Shadow", Kind_TextShadow, 2, 0, TextShadow),
    // ---- 7 Fenu (the label of 7.5 is the sleep timer's text of the common texts) ----
    SWITCH_ROW(7, 0, u"s_FenuControl=", u"Fenu Control buttons", 0, FenuControl),
    SWITCH_ROW(7, 1, u"s_HPstartFenu=", u"When Headphone is connected, start Fenu", 0, HPstartFenu),
    BYTE_ROW(7, 2, u"s_HPcloseFenu=", u"When Headphone is disconnected, close:", Kind_HeadphoneClose, 2, 2,
             HPcloseFenu),
    SWITCH_ROW(7, 3, u"s_NoFenu=", u"When unlock, don't call the running Fenu", 0, NoFenu),
    SWITCH_ROW(7, 4, u"s_FenuAlbum=", u"Change wallpaper to Fenu current album pic", 0, FenuAlbum),
    ROW(7, 5, nullptr, nullptr, Kind_SleepTimer, 0, 0, Fixed, SleepTimer, nullptr, nullptr, nullptr, nullptr, 0),
    // ---- 8 Feedback ----
    PATH_ROW(8, 0, u"s_LockSound=", u"Lock Sound", Kind_LockSound, u"LockSound"),
    PATH_ROW(8, 1, u"s_UnlockSound=", u"Unlock Sound", Kind_UnlockSound, u"UnlockSound"),
    BYTE_ROW(8, 2, u"s_SliderInertia=", u"Inertia of Slider (1-heavy; 10-light)", Kind_Speed, 10, 0, SliderInertia),
    ROW(8, 3, u"s_VibrationLED=", u"Vibration LED", Kind_Led, kMaximumIsLedMax, 0, Fixed, VibrationLed, nullptr,
        nullptr, nullptr, nullptr, 0),
    SWITCH_ROW(8, 4, u"s_HapticFeedback=", u"Haptic Feedback", 0, HapticFeedback),
    SWITCH_ROW(8, 5, u"s_VibrateOnConnect=", u"Vibrate on connect", 0, VibrateOnConnect),
    // ---- 9 Theme and 10 Language: the menu opens their own screens ----
    PLAIN_ROW(9, 0, nullptr, nullptr, Kind_Button),
    PLAIN_ROW(9, 1, nullptr, nullptr, Kind_Button),
    PLAIN_ROW(10, 0, nullptr, nullptr, Kind_TextLine),
    // ---- 11 Others ----
    SWITCH_ROW(11, 0, u"s_DpadOn=", u"Directional PAD", 0, DpadOn),
    SWITCH_ROW(11, 1, u"s_UnlockOnRotate=", u"Unlock after screen rotated", 0, UnlockOnRotate),
    BYTE_ROW(11, 2, u"s_ActionOnAC=", u"Action when connect to external power", Kind_ActionOnAC, 2, 0, ActionOnAC),
    ROW(11, 3, u"s_StylusOutUnlock=", u"Unlock when Stylus is pulled out", Kind_Switch, 0, 0, Stylus, Byte,
        &ConfigValueSet::StylusOutUnlock, nullptr, nullptr, nullptr, 0),
    ROW(11, 4, u"s_StylusInLock=", u"Lock when Stylus is put back", Kind_Switch, 0, 4, Stylus, Byte,
        &ConfigValueSet::StylusInLock, nullptr, nullptr, nullptr, 0),
    PATH_ROW(11, 5, u"s_UnlockRunEXE=", u"Run other app when unlock", Kind_UnlockProgram, u"UnlockRunEXE"),
    ROW(11, 6, u"s_Unlock2Home=", u"Unlock to Home screen", Kind_Switch, 0, 0, UnlockProgram, Byte,
        &ConfigValueSet::Unlock2Home, nullptr, nullptr, nullptr, 0),
    SWITCH_ROW(11, 7, u"s_IgnoreScreenRotation=", u"Ignore screen rotation", 0, IgnoreScreenRotation),
    // ---- 12 Advanced ----
    SWITCH_ROW(12, 0, u"s_NoPowerSuspend=", u"Don't Suspend Power", 0, NoPowerSuspend),
    BYTE_ROW(12, 1, u"s_DisplayMode=", u"Display Mode", Kind_DisplayMode, 2, 0, DisplayMode),
    SWITCH_ROW(12, 2, u"s_KoreanSMSpatch=", u"SMS patch for devices in Korea", 0, KoreanSMSpatch),
    SWITCH_ROW(12, 3, u"s_NoKeyBoardHook=", u"Don't use KeyBoard Hook", 0, NoKeyBoardHook),
    SWITCH_ROW(12, 4, u"s_NoManilaLock=", u"Don't lock TouchFLO 3D", 0, NoManilaLock),
    SWITCH_ROW(12, 5, u"s_ExceptionEXEFG=", u"Check Exceptional EXEs run in foreground only", 0, ExceptionEXEisFG),
    PLAIN_ROW(12, 6, u"s_ExceptionEXE=", u"Exceptional EXEs List", Kind_ExceptionList),
    DWORD_ROW(12, 7, u"s_WakeUpDelayMS=", u"On wake up, delay (ms) start of Kelo", Kind_Hundreds, 40, Hundreds,
              WakeupDelayMS),
    DWORD_ROW(12, 8, u"s_BlankOnTalkDelayMS=", u"Delay (ms) Blank Screen on Talk", Kind_Hundreds, 40, Hundreds,
              BlankOnTalkDelayMS),
    DWORD_ROW(12, 9, u"s_DelayBootUpMS=", u"Boot-up Delay", Kind_WholeSeconds, 60, Thousands, DelayBootUpMS),
    // ---- 13 About ----
    PLAIN_ROW(13, 0, nullptr, nullptr, Kind_TextLine),
    PLAIN_ROW(13, 1, nullptr, nullptr, Kind_Button),
};

}  // namespace

// Gives the callers the whole table to walk by index, from 0 to one below the count. The count is
// written through the pointer without a test, so it must not be null. The table is static and
// constant: the result stays valid for the life of the program and is not to be freed.
const ItemRow* ItemRows(size_t* count) {
  *count = std::size(kItemRows);
  // The array turns into a plain pointer here and loses its length, which is why the count is
  // taken from the array itself and handed out separately.
  return kItemRows;
}

// Page 7 carries the player's own name, which has no key.
const PageTitleRow kPageTitles[] = {
    {u"m_General=", u"General"},         {u"m_Power=", u"Power"},         {u"m_Information=", u"Information"},
    {u"m_Appointment=", u"Appointment"}, {u"m_Phone=", u"Phone"},         {u"m_Wallpaper=", u"Wallpaper"},
    {u"m_Appearance=", u"Appearance"},   {nullptr, kFenuWindowName},              {u"m_Feedback=", u"Feedback"},
    {u"m_Theme=", u"Theme"},             {u"m_Language=", u"Language"},   {u"m_Others=", u"Others"},
    {u"m_Advanced=", u"Advanced"},       {u"m_About=", u"About"},
};
// Catches a missing or surplus title when the program is built, but not two titles in the wrong
// order: entry 7 has to belong to the Fenu page and entry 12 to Advanced, as in the rows above. A
// new page needs a title here, its rows in the table, and a look at the page numbers kept by
// RecordPositions.
static_assert(std::size(kPageTitles) == 14);
