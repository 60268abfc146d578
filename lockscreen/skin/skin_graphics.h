// Loading the skin pictures every lock-screen painter uses (SkinImages), once at start-up
// after the display back-end started, with what is prepared from them: the bottom-curtain
// strip, the four brush colours, the about line, the signal bars, the clock face, the
// connection cells and (with ShowBattery 2) the battery pictures.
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

void LoadSkinGraphics();
// With BottomCurtain on: the bottom-curtain strip becomes topbar.png scaled to one pixel
// wide and `height` scaled pixels high.
void SizeBottomCurtain(int32_t height);
