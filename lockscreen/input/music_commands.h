// The music player's command identifiers and the commands the touch handling sends it
// ("Fenu" window, found at each use; PostToFenu is in touch_and_keys.h).
#pragma once

#include "platform/types.h"

inline constexpr WPARAM MUSIC_PLAY_PAUSE = 301;
inline constexpr WPARAM MUSIC_NEXT = 302;
inline constexpr WPARAM MUSIC_PREVIOUS = 303;
inline constexpr WPARAM MUSIC_SET_VOLUME = 304;   // lParam the volume 0..100
inline constexpr WPARAM MUSIC_VOLUME_DONE = 305;

// The SendMessageW result, or 0 without a player window.
LRESULT SendToFenu(UINT msg, WPARAM wParam, LPARAM lParam);
// The command to the player; the screen-off countdown starts again and the press record's
// point is cleared.
void SendMusicCommand(WPARAM id);
