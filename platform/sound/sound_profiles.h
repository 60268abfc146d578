// The phone's sound profile through the shell's sound calls: the event SND_EVENT_ALL stands
// for the whole profile (sound on, vibrate, or none). The device keeps the shell's override
// HKCU "ControlPanel\Notifications\ShellOverrides" "Mode" (0 sound, 1 vibrate, 2 silent) in
// step, which the programs watch.
#pragma once

#include "platform/kernel/types.h"

#define SND_EVENT_ALL 0

enum SND_SOUNDTYPE { SND_SOUNDTYPE_ON = 0, SND_SOUNDTYPE_FILE = 1, SND_SOUNDTYPE_VIBRATE = 2, SND_SOUNDTYPE_NONE = 3 };

struct SNDFILEINFO {
  WCHAR szPathName[MAX_PATH];
  WCHAR szDisplayName[MAX_PATH];
  SND_SOUNDTYPE sstType;
};

// The profile of SND_EVENT_ALL; E_INVALIDARG for another event or a null record.
HRESULT SndGetSound(DWORD event, SNDFILEINFO* info);
// Sets it (SND_SOUNDTYPE_ON, _VIBRATE or _NONE); E_INVALIDARG otherwise. No user interface is
// shown here whatever `suppressUI` says.
HRESULT SndSetSound(DWORD event, const SNDFILEINFO* info, BOOL suppressUI);
