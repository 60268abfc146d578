// The music player's commands from the lock screen's keys.
#include "lockscreen/input/music_keys.h"

#include "lockscreen/input/music_commands.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/window/kept_values.h"
#include "platform/input/virtual_keys.h"
#include "platform/windows/window.h"

namespace {

constexpr int kVolumeStepUp = 6;
constexpr int kVolumeStepDown = 4;

}  // namespace

void MusicVolumeByKey(UINT key) {
  int level = Kept.FenuVolume;
  if (key == VK_UP || key == VK_F6)
    level += kVolumeStepUp;
  else if (key == VK_DOWN || key == VK_F7)
    level -= kVolumeStepDown;
  else
    return;
  if (level < 0) level = 0;
  if (level > 100) level = 100;
  Kept.FenuVolume = static_cast<BYTE>(level);
  PostToFenu(WM_COMMAND, MUSIC_SET_VOLUME, level);
  // The key-up then ends the volume change instead of skipping.
  Touch.VolumeKnobHeld = 1;
}

void MusicKey(UINT key) {
  if (key == VK_LEFT)
    PostToFenu(WM_COMMAND, MUSIC_PREVIOUS, 0);
  else if (key == VK_RIGHT)
    PostToFenu(WM_COMMAND, MUSIC_NEXT, 0);
  else if (key == VK_RETURN)
    PostToFenu(WM_COMMAND, MUSIC_PLAY_PAUSE, 0);
}
