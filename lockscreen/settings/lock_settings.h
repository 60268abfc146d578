// The lock screen's copy of the configuration, read once at start-up from HKCU
// `Software\Dovra\Kelo` (the settings program writes it, the watcher fills in what is
// missing). A changed setting takes effect at the next start; only the PIN lock, the two
// sounds and the wallpaper names are read again while the lock screen runs.
//
// Every field starts at its default; a value that is missing or not of the size read keeps
// it. One-byte values are read with a one-byte buffer, the two numbers with four bytes, texts
// into zeroed buffers (a text that fills its buffer is cut to one character less; paths that
// would be cut count as missing). Clamps are applied right after each read, so that no value
// out of its range reaches a table, a blend or a wait.
//
// The reader's two companions come with this header: the one-byte registry values
// (registry_byte.h) and the two ways of talking to the watcher's window (watcher_link.h).
#pragma once

#include <cstdint>

#include "library/pin_hash.h"
#include "platform/kernel/types.h"

// Text capacities in UTF-16 units, the terminator included.
inline constexpr UINT kTimeFormatUnits = 20;   // TimeFormat, Time2Format, AppointmentTimeFormat
inline constexpr UINT kDateFormatUnits = 50;   // DateFormat, AppointmentDateFormat
inline constexpr UINT kClockFolderUnits = 50;  // ClockPath, Clock2Path

// The full-screen sets of EnterFullScreen and LeaveFullScreen (task bar 0x02 / 0x01,
// input-panel button 0x08, start icon 0x20 / 0x10).
inline constexpr DWORD kFullScreenHideSet = 0x2A;
inline constexpr DWORD kFullScreenShowSet = 0x11;

struct LockSettingsValues {
  // ---- one-byte values, in reading order ----
  BYTE DebugOn;                  // 0 / 1: every log line of the lock screen's logic
  BYTE OffLCD;                   // seconds on battery before the screen goes off; 0 none, else 5 or more
  BYTE BlankScreen;
  BYTE ACOffLCD;                 // the same on external power
  BYTE ACBlankScreen;
  BYTE DpadOn;                   // forced on with NoSoftKey or on a Smartphone
  BYTE ShowAppointment;          // lines of appointments, at most 6
  BYTE AppointmentLine;
  BYTE AlignAppointment;         // 0 left, 1 centre, 2 right
  BYTE ShowAlarm;
  BYTE ShowWeather;              // the weather provider; values without a provider show nothing
  BYTE CallerID;
  BYTE Slide2Answer;             // forced to 0 with NoSoftKey
  BYTE Slide2End;
  BYTE QxAEndKey;
  BYTE QxAAnsKey;
  BYTE SendBusySMS;
  BYTE DisplayMode;              // 0 frame buffer, 1 DirectDraw, 2 GDI (at most 2); InitDisplay takes it + 1
  BYTE NoSoftKey;
  BYTE GifSpeed;                 // at most 10
  BYTE GifEndless;
  BYTE WallpaperRandom;
  BYTE TopmostCurtain;
  BYTE TopCurtain;               // 0 off, 1 normal, 2 float (at most 2)
  BYTE BottomCurtain;
  BYTE VolumeControl;
  BYTE TransparentVC;
  BYTE NoFenu;
  BYTE FenuControl;
  BYTE FenuAlbum;
  BYTE ShowMMS;
  BYTE ShowBattery;
  BYTE Unlock2Home;
  BYTE IgnoreScreenRotation;
  BYTE DigitalBattery;
  BYTE SliderInertia;            // at most 10
  BYTE HapticFeedback;
  BYTE LockNotification;         // when 0 the three below are forced to 0
  BYTE AutoDismissNotification;
  BYTE AutoMarkReadSMS;
  BYTE AutoMarkReadEmail;
  uint64_t PasswordTime;         // seconds after a lock before the PIN is asked, at most 86400
  BYTE ShowOwnerInfo;
  BYTE CanonicalFormat;
  DWORD CanonicalPrefix;         // country code, at most 998
  BYTE TextShadow;               // 0 off, 1 normal, 2 glow (at most 2)
  BYTE CurtainAlpha;             // curtain opacity 0 to 32
  BYTE BatteryOnTop;
  BYTE DontHideTaskBar;          // read and kept; both values give the same full-screen sets

  // ---- texts ----
  WCHAR TimeFormat[kTimeFormatUnits];             // trimmed
  WCHAR Time2Format[kTimeFormatUnits];            // trimmed
  WCHAR DateFormat[kDateFormatUnits];             // not trimmed
  WCHAR AppointmentTimeFormat[kTimeFormatUnits];  // trimmed; empty gives the default
  WCHAR AppointmentDateFormat[kDateFormatUnits];  // trimmed; empty: the system's short date
  WCHAR Wallpaper[MAX_PATH];                      // empty: the skin's picture
  WCHAR WallpaperL[MAX_PATH];
  WCHAR ClockPath[kClockFolderUnits];             // one folder name inside gfx and "\"
  WCHAR Clock2Path[kClockFolderUnits];            // the same, or empty for no second clock

  // ---- derived and fixed values ----
  BYTE LastIconIndex;            // the last unread-counter icon: 8 with ShowTask, else 7 (no tasks icon)
  BYTE AppointmentLines;         // the number of appointment lines shown (ShowAppointment)
  double GifSpeedFactor;         // GifSpeed / 10.0
  COLORREF TextColor;            // 0xFFFFFF for all rendered texts
  COLORREF ShadowColor;          // 0x000000
  BYTE TextEffectShadow;         // the two effect flags of text rendering (shadow and its offset):
  BYTE TextEffectOffset;         //   TextShadow on a screen of scale factor above 1
  DWORD FullScreenHideSet;       // kFullScreenHideSet
  DWORD FullScreenShowSet;       // kFullScreenShowSet
  WCHAR SmallTimeFormat[kTimeFormatUnits];  // the small clock's format: TimeFormat
  WCHAR ClockFormat[kTimeFormatUnits];      // the large clock's format in force; starts as TimeFormat
  WCHAR ClockFolder[kClockFolderUnits];     // the clock folder in force; starts as ClockPath

  // ---- the PIN lock, read on demand (ReadPasswordLock) ----
  BYTE PasswordLock;             // on only with both pad pictures and a saved PIN of a known form
  BYTE SavedPassword[kStoredPinMaxBytes];   // the stored PIN as read, for the pad's check
  DWORD SavedPasswordSize;                  // its byte count; 0 without a PIN
};

extern LockSettingsValues LockSettings;

// Fills LockSettings from the configuration key: every value in its order with its clamps
// and derived values, then the fixed values and the texts. When the key cannot be opened
// every value keeps its default and the derived and fixed values are set from those
// defaults all the same. Stores DebugOn as the program's ProgramDebugOn too.
void ReadSettings();

// Reads `PasswordLock` again (a missing value keeps the previous one) and, while it is on,
// the stored PIN. The PIN lock stays on only when "<install folder>\gfx\pwbox.png" and
// "...\pwkey.png" exist and `SavedPassword` holds a PIN in one of its two forms; otherwise it
// is off for this run (the registry is not changed). Called before every PIN decision.
void ReadPasswordLock();

// True when the four entered ASCII digits match the stored PIN read by ReadPasswordLock.
bool StoredPinMatches(const char* entered);

// Reads `Wallpaper` and `WallpaperL` again (on a wallpaper change); a value that cannot be
// read leaves its name as it was.
void ReadWallpaperNames();
