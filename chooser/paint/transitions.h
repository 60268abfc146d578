// The chooser's screen changes as short blocking loops of frames on the window thread: two
// whole screens sliding sideways, the screen the chooser came in front of sliding away when
// it comes forward (and back over it when it hides), and the viewed picture's bounce at
// either end of the picture list.
#pragma once

#include <cstdint>

#include "library/brush.h"
#include "library/surface.h"

inline constexpr int kSlideLeft = 1;   // the left screen leaves, the right one enters from the right
inline constexpr int kSlideRight = 2;  // the left screen enters from the left, the right one leaves
inline constexpr uint32_t kSlideFrameMs = 15;

// The thumbnail tapped in the grid, which a slide into the viewer carries along.
struct SelectionBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
extern SelectionBox ChooserSelection;

// What the display showed when the chooser came forward, turned to the logical layout.
extern Surface PreviousScreen;

// A position of 0 is the default: the centred x (the entering screen one screen width and a
// gap of 2 scaled pixels out) and the centred y. fast halves the frames. Kills the frame timer
// at the start and starts it again at the end.
void SlideScreens(const Surface* left, const Surface* right, int32_t leftX, int32_t leftY, int32_t rightX,
                  int32_t rightY, int direction, bool moveSelection, uint32_t frameDelay, bool fast);
// The opening: five frames in which the previous screen slides left by a fifth of the width a
// frame while it fades (30, 24, 18, 12, 6) over the chooser's own screen.
void SlideInChooser();
// The hide: five frames in which the previous screen slides back over the chooser from the left.
void SlideOutChooser();
// The viewer slot's picture moves four tenths of the width towards `direction` and back.
void BounceAtListEnd(int slot, int direction);
