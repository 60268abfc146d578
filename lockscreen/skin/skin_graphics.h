// Loading the skin pictures every lock-screen painter uses (SkinImages), once at start-up
// after the display back-end started, with what is prepared from them: the bottom-curtain
// strip, the four brush colours, the about line, the signal bars, the clock face, the
// connection cells and (with ShowBattery 2) the battery pictures. A required picture that is
// there but cannot be decoded (truncated, not a picture, a folder, too large) counts as missing.
#pragma once

#include <cstdint>

#include "library/brush.h"
#include "library/surface.h"

// The colours: black for the topmost curtain, light grey for the signal bars, blue and red
// for the PIN pad and the emergency dialer.
struct SkinBrushesValues {
  Brush topmostCurtain;
  Brush signal;
  Brush padBlue;
  Brush padRed;
};
extern SkinBrushesValues SkinBrushes;

// The about line (the program's name, version and maker) and its final word.
extern const WCHAR* const kAboutLine;
extern const WCHAR* const kAboutLineTail;

// False when a required picture it loads (topbar.png, ppressed.png, system.png and, with the
// soft keys, arrows.png) exists but does not decode: `undecoded` (capacity units, when given)
// then holds the first such picture's full path, and start-up ends as for a missing one.
bool LoadSkinGraphics(WCHAR* undecoded = nullptr, UINT capacity = 0);
// With BottomCurtain on: the bottom-curtain strip becomes topbar.png scaled to one pixel
// wide and `height` scaled pixels high.
void SizeBottomCurtain(int32_t height);
