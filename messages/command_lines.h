// The command-line switches between the programs. A switch is compared with the start of
// the command line without regard to case over exactly its own length; anything after it
// is ignored (-passwordX counts as -password, -slid matches nothing).
#pragma once

#include "platform/kernel/types.h"
#include "platform/text/wide_strings.h"

inline constexpr const char16_t* kSwitchSlide = u"-slide";        // Pexo2: wake Kelo and end
inline constexpr const char16_t* kSwitchReset = u"-reset";        // Pexo2: reset the unread counts and end
inline constexpr const char16_t* kSwitchPassword = u"-password";  // Pexo2 to a running one: ask for the PIN
inline constexpr const char16_t* kSwitchNoMessage = u"-nomsg";    // Pexo2 to a running one: close without notice
inline constexpr const char16_t* kSwitchShow = u"-show";          // Pexo2: show Kelo at once and mark the lock
inline constexpr const char16_t* kSwitchHide = u"-hide";          // Kelo started hidden by the watcher
inline constexpr const char16_t* kSwitchVolume = u"-vc";          // a second Kelo: open the volume control
inline constexpr const char16_t* kSwitchPowerOff = u"-po";        // a second Kelo: open the power-off screen
inline constexpr const char16_t* kSwitchDirectDraw = u"-ddraw";   // KeloSettings: DirectDraw for this run
inline constexpr const char16_t* kSwitchGdi = u"-gdi";            // KeloSettings: GDI for this run

// True when the command line starts with the switch.
inline bool HasSwitch(const WCHAR* commandLine, const WCHAR* switchText) {
  if (!commandLine || !switchText) return false;
  size_t length = wcslen(switchText);
  if (wcslen(commandLine) < length) return false;
  return _wcsnicmp(commandLine, switchText, length) == 0;
}
