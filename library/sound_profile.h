// The phone's sound profile as the status bars show it: the shell's override mode, HKCU
// "ControlPanel\Notifications\ShellOverrides" "Mode" (0 sound on, 1 vibrate, anything else
// silent), turned into the status icon of system.png (or the settings program's and the
// chooser's stsystem.png) that stands for it. The lock screen, the settings program and
// the chooser each keep the icon in slot 0 of their own status icons.
#pragma once

#include "platform/kernel/types.h"

inline constexpr BYTE kSilentIcon = 1;
inline constexpr BYTE kSoundOnIcon = 2;
inline constexpr BYTE kVibrateIcon = 3;

// The icon of a shell override mode: 0 kSoundOnIcon, 1 kVibrateIcon, any other kSilentIcon.
BYTE SoundProfileIconOf(DWORD mode);
// Reads the mode (a value that cannot be read counts as 0, sound on) and gives its icon.
BYTE ReadSoundProfileIcon();
