// The levels the volume control changes and the sound profile it switches: the system (wave)
// volume, the ring volume (0..5), the in-call volume (in_call_phone.h). Every change asks the
// platform again; nothing is cached here.
#pragma once

#include "platform/kernel/types.h"

inline constexpr DWORD kVolumeSegment = 4369;  // 0xFFFF / 15: one bar segment, a drag's step
inline constexpr DWORD kVolumeKeyStep = 13107;  // 0xFFFF / 5: a key's step, one ring-volume unit
inline constexpr DWORD kMaxVolume = 0xFFFF;
inline constexpr DWORD kMaxRingVolume = 5;

// The wave volume: the high word OR the low word of its two channels.
DWORD GetSystemVolume();
// "InitVol" of the ring sound category, 0 when missing.
DWORD GetRingVolume();
// With the sound on, the level is written; in vibrate or silent the sound is switched on
// instead and the level stays.
void SetSystemVolume(DWORD value);
void SetRingVolume(DWORD initVol);
// A step of `step` up or down (stopping at 0xFFFF and 0), restarting the control's time-out.
DWORD SystemVolumeUp(DWORD current, DWORD step);
DWORD SystemVolumeDown(DWORD current, DWORD step);
DWORD InCallVolumeUp(DWORD current, DWORD step);
DWORD InCallVolumeDown(DWORD current, DWORD step);
DWORD StepUp(DWORD current, DWORD step);
DWORD StepDown(DWORD current, DWORD step);

// The sample beep at the ring volume: the wave volume set to it for the beep, then put back.
void BeepRingVolume();
void ToggleVibrate();
void ToggleSilent();
void SetSoundOn();
