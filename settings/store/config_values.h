// The settings program's copy of the configuration key HKCU `Software\Dovra\Kelo`: one
// variable per value, as wide as the value (a byte for the one-byte values, 32 bits for the
// four-byte numbers), texts in buffers of their capacity with the terminator.
//
// The variables start with the values KeloSettings assumes for absent values (the store's
// table, config_table.h). LoadAllSettings fills them once at start-up, the pages edit them,
// SaveAllSettings writes them back and ResetAllSettings sets the Default button's values.
//
// `VibrationLED` is not kept here: it is the library's VibrationLED (library/vibrate.h),
// the one value Vibrate reads, so that the vibration sample always uses the setting.
// `DebugOn` is also stored as the library's ProgramDebugOn when it is loaded.
#pragma once

#include "library/pin_hash.h"
#include "platform/kernel/types.h"

// Text capacities in UTF-16 units, the terminator included.
inline constexpr UINT kShortFormatUnits = 20;  // TimeFormat, Time2Format, AppointmentTimeFormat
inline constexpr UINT kLongFormatUnits = 50;   // DateFormat, AppointmentDateFormat, ClockPath, Clock2Path
inline constexpr UINT kPathUnits = MAX_PATH;   // wallpapers, sounds, the unlock program

struct ConfigValueSet {
  // ---- General ----
  BYTE Autostart;
  BYTE PasswordLock;          // on only with a saved PIN in one of its two forms
  DWORD PasswordTime;         // seconds: 0, 60, 300, 900, 3600, 14400 or 43200
  BYTE LockNotification;      // when 0 the previews and the read marks below are 0
  BYTE AutoDismissNotification;
  BYTE ShowSMSPreview;
  BYTE ShowMMSPreview;
  BYTE ShowEmailPreview;
  BYTE AutoMarkReadSMS;
  BYTE AutoMarkReadEmail;
  // ---- Power (AC: on external power) ----
  BYTE BlankStart;
  BYTE IdleStart;
  BYTE OffLCD;                // seconds, 0 or 5-60
  BYTE BlankScreen;
  BYTE BlankOnTalk;
  BYTE ACBlankStart;
  BYTE ACIdleStart;
  BYTE ACOffLCD;
  BYTE ACBlankScreen;
  BYTE ACBlankOnTalk;
  // ---- Information ----
  WCHAR DateFormat[kLongFormatUnits];
  WCHAR TimeFormat[kShortFormatUnits];
  WCHAR ClockPath[kLongFormatUnits];   // one folder name inside gfx and "\"
  WCHAR Time2Format[kShortFormatUnits];  // empty: no second clock
  WCHAR Clock2Path[kLongFormatUnits];  // the same as ClockPath, or empty
  BYTE ShowAlarm;
  BYTE ShowTask;              // 0 off, 1 active tasks, 2 tasks due today
  BYTE ShowMMS;
  BYTE ShowWeather;           // 0 none, 1-8 a provider
  BYTE ShowOwnerInfo;
  BYTE DigitalBattery;
  // ---- Appointment ----
  BYTE ShowAppointment;       // 0-6
  BYTE AppointmentDays;       // 0-100
  BYTE ShowAllDay;
  BYTE AppointmentLine;
  BYTE AlignAppointment;      // 0 left, 1 centre, 2 right
  WCHAR AppointmentDateFormat[kLongFormatUnits];  // empty: the system's short date
  WCHAR AppointmentTimeFormat[kShortFormatUnits];
  // ---- Phone ----
  BYTE CallerID;              // 0 off, 1 full screen, 2 thumbnail, 3 framed
  BYTE Slide2Answer;          // 0 off, 1 only when locked, 2 always
  BYTE Slide2End;
  BYTE QxAAnsKey;
  BYTE QxAEndKey;
  BYTE PowerButtonEndCall;
  BYTE SendBusySMS;
  BYTE CanonicalFormat;
  DWORD CanonicalPrefix;      // country or region code, 1-998
  BYTE VolumeControl;
  BYTE TransparentVC;
  BYTE InCallVolumeControl;
  // ---- Wallpaper ----
  BYTE ShowBattery;           // 0 off, 1 while charging, 2 always
  BYTE BatteryOnTop;
  BYTE GifSpeed;              // 0 none, 1 slow to 10 fast
  BYTE GifEndless;
  BYTE WallpaperChangeTime;   // minutes, 0-60
  BYTE WallpaperRandom;
  // ---- Appearance ----
  BYTE NoSoftKey;
  BYTE TopmostCurtain;
  BYTE TopCurtain;            // 0 off, 1 normal, 2 float
  BYTE BottomCurtain;
  BYTE CurtainAlpha;          // 0 clear to 32 opaque
  BYTE TextShadow;            // 0 off, 1 normal, 2 glow
  // ---- Fenu ----
  BYTE FenuControl;
  BYTE HPstartFenu;
  BYTE HPcloseFenu;           // 0 nothing, 1 Fenu, 2 Fenu and Bluetooth
  BYTE NoFenu;
  BYTE FenuAlbum;
  // ---- Feedback (VibrationLED: see above) ----
  BYTE SliderInertia;         // 0 none, 1 heavy to 10 light
  BYTE HapticFeedback;
  BYTE VibrateOnConnect;
  // ---- Others ----
  BYTE DpadOn;
  BYTE UnlockOnRotate;
  BYTE ActionOnAC;            // 0 nothing, 1 unlock, 2 lock
  BYTE StylusOutUnlock;
  BYTE StylusInLock;
  BYTE Unlock2Home;
  BYTE IgnoreScreenRotation;
  // ---- Advanced ----
  BYTE NoPowerSuspend;
  BYTE DisplayMode;           // 0 frame buffer, 1 DirectDraw, 2 GDI
  BYTE KoreanSMSpatch;
  BYTE NoKeyBoardHook;
  BYTE NoManilaLock;
  BYTE ExceptionEXEisFG;
  DWORD WakeupDelayMS;
  DWORD BlankOnTalkDelayMS;
  DWORD DelayBootUpMS;
  // ---- values no page shows ----
  // The PIN as loaded (its protected form, or four digits of an earlier installation) or as
  // the password pad set it (four digits); Save writes only the protected form.
  BYTE SavedPassword[kStoredPinMaxBytes];
  DWORD SavedPasswordSize;    // 0: no PIN
  FILETIME SleepTimer;        // the end of the music sleep timer; zero when none is set
  BYTE DebugOn;
  WCHAR Wallpaper[kPathUnits];
  WCHAR WallpaperL[kPathUnits];
  WCHAR LockSound[kPathUnits];
  WCHAR UnlockSound[kPathUnits];
  WCHAR UnlockRunEXE[kPathUnits];
};

// Made from the store's table where the table is defined (config_table.cpp).
extern ConfigValueSet ConfigValues;
