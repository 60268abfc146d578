// The music player's commands from the lock screen's keys, and the post to its window.
#include "lockscreen/input/touch_and_keys.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/window/kept_values.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace {

// The player's commands (WM_COMMAND identifiers).
constexpr WPARAM kMusicPlayPause = 301;
constexpr WPARAM kMusicNext = 302;
constexpr WPARAM kMusicPrevious = 303;
constexpr WPARAM kMusicSetVolume = 304;

constexpr int kVolumeStepUp = 6;
constexpr int kVolumeStepDown = 4;

}  // namespace

void PostToFenu(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND player = FindPeerWindow(kFenuWindowName);
  if (player) PostMessageW(player, msg, wParam, lParam);
}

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
  PostToFenu(WM_COMMAND, kMusicSetVolume, level);
  // The key-up then ends the volume change instead of skipping.
  Touch.VolumeKnobHeld = 1;
}

void MusicKey(UINT key) {
  if (key == VK_LEFT)
    PostToFenu(WM_COMMAND, kMusicPrevious, 0);
  else if (key == VK_RIGHT)
    PostToFenu(WM_COMMAND, kMusicNext, 0);
  else if (key == VK_RETURN)
    PostToFenu(WM_COMMAND, kMusicPlayPause, 0);
}
