// The skin pictures every lock-screen painter uses, loaded once at start-up from the
// `gfx` folder and kept for the program's run, with the sizes derived from them. A
// picture that is missing stays an empty surface (0 x 0) and its derived sizes stay 0.
#pragma once

#include <cstdint>

#include "library/surface.h"

struct SkinImagesValues {
  Surface topbar;           // topbar.png: source of the top-curtain and bottom-curtain strips
  Surface ppressed;         // ppressed.png: glow over a pressed button; its height sets the music-bar row
  Surface system;           // system.png: status icon cells; cell 0 is the battery outline
  Surface notice;           // notice.png: nine cells side by side, one per unread counter type
  int32_t noticeCellWidth;  //   its width / 9
  Surface redCircle;        // RedCircle.png: the counter badge, one half for counts below 10
  int32_t redCircleHalfWidth;  // its width / 2
  Surface triangle;         // triangle.png: mark under a single appointment when a second one exists
  Surface arrows;           // arrows.png: the slider knob is its left half (not loaded with NoSoftKey)
  int32_t knobWidth;        //   its width / 2
  Surface sliden;           // sliden.png: the slider track (not loaded with NoSoftKey)
  Surface conicon;          // conicon.png: seven cells, one per data-connection technology
  int32_t conIconCellWidth;  // its width / 7
};

extern SkinImagesValues SkinImages;
