// The music bar: while the music player plays, its title (and, with the bar open, its artist
// and album name) stands in place of the date line, the bar offers backward, play/pause and
// forward buttons and a volume bar, and with `FenuAlbum` the album picture with its mirror
// image under it is the wallpaper. The player publishes its state under HKCU
// Software\Dovra\Fenu; the watcher passes each change on as a message.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// The glow over a pressed button: where it stands and how strong it still is.
struct PressedGlowValues {
  BYTE active = 0;
  int32_t alpha = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
};

struct MusicBarValues {
  BYTE loaded = 0;       // the seven bar pictures are loaded
  BYTE fade = 0;         // 0 (not drawn) to 32, toward 32 while open and 0 while closed
  int32_t knobX = 0;     // where the volume knob was drawn
  PressedGlowValues glow;
};

extern MusicBarValues MusicBar;

// The bar's pictures from the gfx folder with the player's status; nothing when loaded.
void LoadMusicBar();
// The bar's pictures released.
void FreeMusicBar();
// The bar's open state from `LastFenuControl` (open when it cannot be read); closed without
// `FenuControl`.
void ShowWMPControl();
// The title block (title, artist, album name) rendered as the date line, or the date given
// back when there is no title.
void UpdateMusicTitle();
// The album picture with its mirror strip as the wallpaper, or the normal wallpaper.
void UpdateMusicAlbum();
// The bar at the screen's opacity (0 to 32); its fade moves one step.
void PaintMusicBar(BYTE opacity);
// The volume the player reports, kept within 0 to 100.
BYTE ClampMusicVolume(WPARAM volume);
