// The names by which the programs find each other and the outside windows they drive:
// each of the four programs has one top-level window whose class and title are both the
// program's name, and its program file lies in the install folder under a fixed name.
#pragma once

// ---- the four programs: their name, which is their window's class and title ----
inline constexpr const char16_t* kWatcherWindowName = u"Pexo2";
inline constexpr const char16_t* kLockWindowName = u"Kelo";
inline constexpr const char16_t* kSettingsWindowName = u"KeloSettings";
inline constexpr const char16_t* kChooserWindowName = u"KeloC";

// ---- their program files in the install folder, and the music player's ----
inline constexpr const char16_t* kLockProgramFile = u"kelo.exe";
inline constexpr const char16_t* kWatcherProgramFile = u"Pexo2.exe";
inline constexpr const char16_t* kSettingsProgramFile = u"KeloSettings.exe";
inline constexpr const char16_t* kChooserProgramFile = u"keloc.exe";
inline constexpr const char16_t* kFenuProgramFile = u"fenu.exe";

// ---- outside windows the programs find, drive or replace the procedure of ----
inline constexpr const char16_t* kFenuWindowName = u"Fenu";        // the music player, class and title
inline constexpr const char16_t* kViewerWindowName = u"QxV";       // class and title; gets WM_UpdateBattery
inline constexpr const char16_t* kTaskBarClass = u"HHTaskBar";     // moved off the screen during a caller screen
inline constexpr const char16_t* kMenuWorkerClass = u"menu_worker";  // the phone's soft-key window
inline constexpr const char16_t* kDialogClass = u"Dialog";  // incoming-call dialog, phone dialog, message boxes
inline constexpr const char16_t* kSipButtonClass = u"MS_SIPBUTTON";  // the input panel's button; hidden under a caller screen
// The phone dialog's children: the caller's "name\r\nnumber" and the call's time (class name prefixes).
inline constexpr const char16_t* kCallerIdInfoClass = u"MS_PHONE_CALLERIDINFO";
inline constexpr const char16_t* kElapsedTimeClass = u"MS_PHONE_ELAPSEDTIME";
inline constexpr const char16_t* kPhoneDialogTitle = u"PhonEx";    // the phone dialog's last-resort title
inline constexpr const char16_t* kClosingNoticeTitle = u"Pexo2 Message";  // the watcher's closing notice
inline constexpr const char16_t* kNotifyBubbleName = u"WinCENotify";  // class and title; subclassed
inline constexpr const char16_t* kManilaClass = u"Manila";         // the home window; subclassed
inline constexpr const char16_t* kSystemLockScreenClass = u"ConfettiLockScreen";  // the platform's own
inline constexpr const char16_t* kPhoneProgramWindowName = u"MSCprog";  // the phone program's dialer
