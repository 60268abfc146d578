// The sound profile as the shell's override mode in the phone's registry.
#include "platform/sound/sound_profiles.h"

#include "platform/registry/registry.h"

namespace {

constexpr const char16_t* kOverrides = u"ControlPanel\\Notifications\\ShellOverrides";
constexpr DWORD kModeSound = 0, kModeVibrate = 1, kModeSilent = 2;

}  // namespace

HRESULT SndGetSound(DWORD event, SNDFILEINFO* info) {
  if (event != SND_EVENT_ALL || !info) return E_INVALIDARG;
  DWORD mode = kModeSound;
  // A mode that cannot be read counts as sound on, so the call still succeeds.
  if (FAILED(RegistryGetDWORD(HKEY_CURRENT_USER, kOverrides, u"Mode", &mode))) mode = kModeSound;
  *info = {};
  // Modes other than 0 and 1 are reported as none: 2, but also an unexpected 7.
  info->sstType = mode == kModeSound ? SND_SOUNDTYPE_ON : mode == kModeVibrate ? SND_SOUNDTYPE_VIBRATE : SND_SOUNDTYPE_NONE;
  return S_OK;
}

HRESULT SndSetSound(DWORD event, const SNDFILEINFO* info, BOOL) {
  if (event != SND_EVENT_ALL || !info) return E_INVALIDARG;
  DWORD mode;
  switch (info->sstType) {
    case SND_SOUNDTYPE_ON: mode = kModeSound; break;
    case SND_SOUNDTYPE_VIBRATE: mode = kModeVibrate; break;
    case SND_SOUNDTYPE_NONE: mode = kModeSilent; break;
    // SND_SOUNDTYPE_FILE ends here too, before the registry is touched, so a refused call leaves
    // the old profile in force.
    default: return E_INVALIDARG;
  }
  // The mode is the one field stored; the record's path and display name are ignored.
  return RegistrySetDWORD(HKEY_CURRENT_USER, kOverrides, u"Mode", mode);
}
