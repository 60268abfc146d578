// The pre-rendered pictures of the settings program's screens: the main list and the open
// page, each a tall background rendered once and drawn at the scroll offset, the work
// surface of the builders, the three row boxes at the width last asked for, and the About
// page's measures.
#pragma once

#include <cstdint>

#include "library/surface.h"

// The three row boxes.
enum RowBoxKind : uint8_t { Box_Middle, Box_First, Box_Last, Box_Count };
// Which row of an item a box is for: a one-row item, or the upper or lower row of a
// two-row one.
enum BoxRow : uint8_t { BoxRow_Plain = 0, BoxRow_Upper = 1, BoxRow_Lower = 2 };

struct PageSurfacesValues {
  Surface MainBackground;  // stbg.png stretched to W x (content + H): the title and the 14 rows
  Surface PageBackground;  // the same for the open page: title, row boxes, labels, arrows
  Surface ScratchSurface;  // each loaded stbg.png, each rendered title or label before it is copied
  Surface BoxImages[Box_Count];  // stbox.png, stfirstbox.png, stlastbox.png stretched to one width
  int32_t LinkWidth;       // the About page's link (its about line) width
  // The About page's button (buttonG.png, two frames side by side) and half its width.
  Surface ButtonSlot;
  int32_t ButtonHalfW;
};

extern PageSurfacesValues PageSurfaces;

// Gives every picture back, the special pages' too (program exit).
void ReleasePageSurfaces();
