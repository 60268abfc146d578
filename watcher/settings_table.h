// The configuration values that the watcher reads, in the order it reads them, with the
// size each must have, the field that keeps it (when the watcher keeps it), the default
// written back when it cannot be read, and the rule that follows its read.
#pragma once

#include <atomic>
#include <cstddef>

#include "platform/kernel/types.h"
#include "watcher/watcher_state.h"

enum class SettingKind {
  Byte,     // REG_BINARY of exactly one byte
  Dword,    // REG_DWORD, exactly four bytes
  Text,     // REG_SZ written without its terminator; only its presence is looked at
  DebugOn,  // one byte or four (the shared rule of every program)
  Led,      // one byte, kept as the library's VibrationLED
  Incoming, // the title of the phone's incoming-call dialog, kept as IncomingText
};

// A reading of the settings: the record the values are read into (a copy of the kept
// settings, published when the reading is done) and what the values read so far leave for
// the rules that follow a read.
struct SettingsRead {
  WatcherState* state;
  BYTE vibrationLed;       // `VibrationLED`, kept as the library's VibrationLED
  bool wallpaperPicture;   // `Wallpaper` names a single picture
  bool wallpaperLPicture;  // `WallpaperL` names a single picture
};

struct SettingRow {
  const char16_t* name;
  SettingKind kind;
  WatcherFlag WatcherState::*keptByte;
  std::atomic<DWORD> WatcherState::*keptDword;
  bool writeBack;         // a default is written when the read fails
  DWORD number;           // the default of a value the watcher does not keep
  const char16_t* text;   // the default of a text
  void (*after)(SettingsRead*);  // the rule applied right after this value's read
};

// The rows in reading order.
const SettingRow* WatcherSettingRows(size_t* count);

// The kept settings (every row with a field) from one record into another.
void CopyKeptSettings(const WatcherState& from, WatcherState* to);

// The values that only the first run writes (none is read), and the one first-run default
// that differs from the default written when the value is found missing later.
struct FirstRunValue {
  const char16_t* name;
  BYTE value;
};
const FirstRunValue* FirstRunOnlyValues(size_t* count);
inline constexpr const char16_t* kFirstRunBatteryOnTop = u"BatteryOnTop";  // 0 on the first run

// The in-memory limits of the delays: each is slept or waited on a thread of the watcher
// (or holds the boot's PIN request back), so a longer one would block it without end; their
// sums with the lock decisions' margins are made in 64 bits (delay_sums.h).
inline constexpr DWORD kMaxWakeUpDelayMs = 4000;
inline constexpr DWORD kMaxBlankOnTalkDelayMs = 4000;
inline constexpr DWORD kMaxDelayBootUpMs = 60000;
inline constexpr DWORD kMinDelayUnknownCallerMs = 4000;
inline constexpr DWORD kMinCallerIdKeyDelay = 70;
inline constexpr DWORD kMaxCallerIdKeyDelay = 4000;
inline constexpr BYTE kMaxShowAppointment = 6;
inline constexpr BYTE kMaxAppointmentDays = 100;
