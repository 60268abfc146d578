// The music player's command identifiers (WM_COMMAND to its "Fenu" window, found at each
// use) and the ways the lock screen reaches the player.
#pragma once

#include "platform/kernel/types.h"

inline constexpr WPARAM MUSIC_PLAY_PAUSE = 301;
inline constexpr WPARAM MUSIC_NEXT = 302;
inline constexpr WPARAM MUSIC_PREVIOUS = 303;
inline constexpr WPARAM MUSIC_SET_VOLUME = 304;  // lParam the volume 0..100
inline constexpr WPARAM MUSIC_VOLUME_DONE = 305;

// Posts to the player's window; nothing without it.
void PostToFenu(UINT msg, WPARAM wParam, LPARAM lParam);
// The SendMessageW result, or 0 without a player window.
LRESULT SendToFenu(UINT msg, WPARAM wParam, LPARAM lParam);
// The command to the player; the screen-off countdown starts again and the press record's
// point is cleared.
void SendMusicCommand(WPARAM id);
