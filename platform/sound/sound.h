// Playing sounds: WAV files asynchronously and the system beeps. The phone plays them; every
// sound a program starts, stops or beeps is recorded by the device (`ctl sounds`), so a test
// hears what the programs played.
#pragma once

#include "platform/windows/message_box.h"  // the MessageBeep types are the box types (MB_OK, MB_OKCANCEL)
#include "platform/kernel/types.h"

// Flags of sndPlaySoundW.
#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_NOSTOP 0x0010

// Plays the WAV file `path` (device path). Only asynchronous play is offered (SND_ASYNC; a
// call without it plays asynchronously as well, nothing on the phone waits for a sound here).
// FALSE when the file is missing or is no playable WAV: then, without SND_NODEFAULT, the
// system's default sound plays instead. With SND_NOSTOP the call fails while a sound this
// program started is still playing. A null path stops this program's sound.
BOOL sndPlaySoundW(LPCWSTR path, UINT flags);
// The shell's sound stop (aygshell.dll's SndStop): scope 1 (this process) with no sound
// handle stops the sound this program started, sndPlaySoundW's included; S_OK. Any other
// scope or a handle gives E_INVALIDARG: the shell's own sound handles are not offered.
HRESULT SndStop(DWORD scope, void* sound);
// The system sound of `type`; TRUE.
BOOL MessageBeep(UINT type);

namespace platform {
// The playing time in ms of the WAV file at the device path, from its header (the data
// chunk's size over the format's bytes per second, rounded up); false when the file cannot
// be read or is no PCM-style RIFF WAVE file with a format and a data chunk.
bool WavDurationMs(LPCWSTR path, DWORD* durationMs);
}  // namespace platform
