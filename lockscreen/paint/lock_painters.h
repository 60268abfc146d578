// The lock screen's layers, drawn into the display's back buffer from the wallpaper up in
// the order PaintLockScreen gives them. Opacities run from 0 to 32; `a` is the foreground
// opacity of the frame, `bg` the brightness of its background. Every layer draws nothing
// for a picture or text that is missing.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The background of the lock screen and of the screens over it: the battery screen while it
// shows, else the wallpaper (GIF frame, album picture or still picture) with brightness bg.
void DrawLockBackground(uint8_t bg);
// The wallpaper alone, without the battery screen.
void DrawWallpaperLayer(uint8_t bg);
// The wallpaper surface copied into the back buffer with brightness 0 to 32.
void CopyWallpaperDimmed(uint8_t brightness);

// The curtains already drawn over the background, which PaintLockScreen then leaves out.
struct CurtainsDrawn {
  bool bottom = false;  // the slider's
  bool top = false;     // the strip across the top (TopCurtain 1)
};

// The background with the curtains over it in one pass, where the background is a plain copy
// (the still wallpaper or the album picture, no battery screen): the slider's bottom curtain
// when the slider shows, the top strip when it spans the screen and lies above every layer
// PaintLockScreen draws before it (so that it comes out the same drawn first). Nothing is
// drawn when neither is due (DrawLockBackground is then due).
CurtainsDrawn DrawLockBackgroundUnderCurtains(uint8_t bg);
// The smallest row the slider, the weather and the counters may draw at.
int32_t TopOfLayersUnderTopStrip();

// The slider, weather, counters, top curtain, appointment and last-call lines, clock, next
// alarm, owner and about lines, the date and the music bar, stepping their fades.
void PaintLockScreen(uint8_t a, CurtainsDrawn drawn = {});

// The full-screen battery is shown: while charging, while it fades out, or always.
bool IsBatteryScreenShown();
// The battery pictures over black or the wallpaper, the gauge filling while charging.
void DrawBatteryScreen(uint8_t bg);

// The topmost black band (TopmostCurtain) with opacity o and the battery outline.
void DrawTopCurtain(uint8_t o);
// The small clock while the slider's action runs, else the top bar's centre mark.
void DrawTopBarCentre();

// The appointment lines with their separators, fading in.
void DrawAppointmentLines(uint8_t a);
// The last call's caller, label and time in one centred row; it fades out once timer 1035
// fired and is then released.
void DrawLastCallLine(uint8_t a);

// The about line: it stands for about 100 steps, then scrolls off to the left once.
void ScrollAboutLine();
// Only the about line's final word, at the left edge.
void DrawAboutTail();
