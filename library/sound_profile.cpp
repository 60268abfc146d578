// The sound profile's status icon.
#include "library/sound_profile.h"

#include "platform/registry/registry.h"

// The mode read from the registry goes through a switch whose default takes every value above 1,
// so unknown modes show as silent.
BYTE SoundProfileIconOf(DWORD mode) {
  switch (mode) {
    case 0: return kSoundOnIcon;
    case 1: return kVibrateIcon;
    default: return kSilentIcon;
  }
}

BYTE ReadSoundProfileIcon() {
  DWORD mode = 0;
  if (FAILED(RegistryGetDWORD(HKEY_CURRENT_USER, u"ControlPanel\\Notifications\\ShellOverrides", u"Mode", &mode)))
    mode = 0;
  return SoundProfileIconOf(mode);
}
