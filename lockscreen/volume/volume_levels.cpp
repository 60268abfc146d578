// The volume control's level arithmetic and the sound-profile switches.
#include "lockscreen/volume/volume_levels.h"

#include "library/log_file.h"
#include "library/sound_profile.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/volume/in_call_phone.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/registry/registry.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_profiles.h"
#include "platform/sound/wave_out.h"
#include "platform/windows/window.h"

namespace {

// Reads and changes the wave, ring and in-call levels and the sound profile. A step up or down
// computes the limited level, restarts the closing timer and hands the level to its setter;
// callers pass in the level they have just read. The wave and ring setters first look at the kept
// profile icon, and with the sound off they switch it on instead of writing a level.
constexpr const char16_t* kRingCategory = u"ControlPanel\\SoundCategories\\Ring";
constexpr WPARAM kProfileVibrationMs = 150;

bool Debug() { return LockSettings.DebugOn != 0; }
// This looks at the kept icon, not at the platform; the profile switches in this file do not
// update that icon themselves.
bool SoundOn() { return Kept.StatusIcons[kIconSoundProfile] == kSoundOnIcon; }
// The low word is copied into the high word: 0x9999 becomes 0x99999999, the same level left and
// right.
DWORD BothChannels(DWORD v) { return (v & 0xFFFF) | (v & 0xFFFF) << 16; }
void RestartTimeOut() { SetTimer(LockState.LockWindow, kTimerVolumeClose, kVolumeCloseMs, nullptr); }

// Switches SND_EVENT_ALL between `type` and sound on.
void ToggleProfile(SND_SOUNDTYPE type) {
  SNDFILEINFO info{};
  SndGetSound(SND_EVENT_ALL, &info);
  // Choosing the profile already active turns the sound on. Choosing another switches straight to
  // it, so silent goes to vibrate without passing through sound on.
  if (info.sstType == type) {
    info.sstType = SND_SOUNDTYPE_ON;
  } else {
    info.sstType = type;
    if (type == SND_SOUNDTYPE_VIBRATE) PostToWatcher(WM_Vibrate, kProfileVibrationMs, 0);
  }
  if (Debug()) LogPrintf(u"Change SND:%d", static_cast<int>(info.sstType));
  SndSetSound(SND_EVENT_ALL, &info, TRUE);
}

}  // namespace

// With a key's step, 60000 would become 73107 and is held at 65535.
DWORD StepUp(DWORD current, DWORD step) { return current + step > kMaxVolume ? kMaxVolume : current + step; }
// The comparison comes before the subtraction because DWORD is unsigned: 5000 - 13107 would wrap
// to a huge number.
DWORD StepDown(DWORD current, DWORD step) { return step > current ? 0 : current - step; }

DWORD GetSystemVolume() {
  DWORD v = 0;
  waveOutGetVolume(nullptr, &v);
  return (v >> 16 | v) & 0xFFFF;
}

DWORD GetRingVolume() {
  DWORD n = 0;
  if (FAILED(RegistryGetDWORD(HKEY_CURRENT_USER, kRingCategory, u"InitVol", &n))) n = 0;
  return n;
}

void SetSystemVolume(DWORD value) {
  if (SoundOn())
    waveOutSetVolume(nullptr, BothChannels(value));
  else
    SetSoundOn();
}

void SetRingVolume(DWORD initVol) {
  if (SoundOn())
    RegistrySetDWORD(HKEY_CURRENT_USER, kRingCategory, u"InitVol", initVol);
  else
    SetSoundOn();
}

DWORD SystemVolumeUp(DWORD current, DWORD step) {
  const DWORD v = StepUp(current, step);
  RestartTimeOut();
  if (Debug()) LogPrintf(u"New VC:%d", v);
  SetSystemVolume(v);
  // This is the level asked for, returned even when the sound was off and the call above only
  // switched it on.
  return v;
}

DWORD SystemVolumeDown(DWORD current, DWORD step) {
  const DWORD v = StepDown(current, step);
  RestartTimeOut();
  if (Debug()) LogPrintf(u"New VC:%d", v);
  SetSystemVolume(v);
  return v;
}

DWORD InCallVolumeUp(DWORD current, DWORD step) {
  const DWORD v = StepUp(current, step);
  RestartTimeOut();
  if (Debug()) LogPrintf(u"New InCallVC:%d", v);
  SetInCallVolume(v);
  return v;
}

DWORD InCallVolumeDown(DWORD current, DWORD step) {
  const DWORD v = StepDown(current, step);
  RestartTimeOut();
  if (Debug()) LogPrintf(u"New InCallVC:%d", v);
  SetInCallVolume(v);
  return v;
}

void BeepRingVolume() {
  const DWORD n = GetRingVolume();
  DWORD kept = 0;
  // The raw value is kept with both channels as they are, so a difference between left and right
  // survives the beep.
  waveOutGetVolume(nullptr, &kept);
  // Ring volume 3 gives 3 * 13107 = 39321, and 5 gives the full 65535.
  waveOutSetVolume(nullptr, BothChannels(n * kVolumeKeyStep));
  MessageBeep(MB_OKCANCEL);
  waveOutSetVolume(nullptr, kept);
}

void ToggleVibrate() { ToggleProfile(SND_SOUNDTYPE_VIBRATE); }
void ToggleSilent() { ToggleProfile(SND_SOUNDTYPE_NONE); }

void SetSoundOn() {
  SNDFILEINFO info{};
  // The current settings are read first, so that writing them back changes the sound type and
  // keeps the other fields.
  SndGetSound(SND_EVENT_ALL, &info);
  info.sstType = SND_SOUNDTYPE_ON;
  SndSetSound(SND_EVENT_ALL, &info, TRUE);
}
