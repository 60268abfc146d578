// The boxes of the bars' buttons, for the drawing and the touch code alike: the three bottom
// buttons of a choice, the question's OK and Cancel, the strips' Back, Menu and Cancel, the
// Done button. A box holds its left and top edges and not its right and bottom ones.
#pragma once

#include <cstdint>

enum class Strip { Bottom, Top };

// The bottom buttons at the button row top, one button (a third of stbutton.png) wide.
bool InLeftButton(int32_t x, int32_t y);
bool InMiddleButton(int32_t x, int32_t y);
bool InRightButton(int32_t x, int32_t y);
bool InQuestionOk(int32_t x, int32_t y);
bool InQuestionCancel(int32_t x, int32_t y);
// A strip button spans its picture's width; in the bottom strip from its top to the screen's
// bottom, in the top strip from the status bar's foot to the caption strip's foot.
bool InStripBack(Strip strip, int32_t x, int32_t y);
bool InStripMenu(Strip strip, int32_t x, int32_t y);
bool InStripCancel(Strip strip, int32_t x, int32_t y);
// The viewer bar's four slots, from the bottom strip's top to the screen's bottom: zoom out
// from the left edge to the first slot's x and half of zoominout.png, the previous and the next
// arrows from their slots' x, half of sarrows.png wide, zoom in from its slot's x to the
// right edge.
enum class BarSlot { ZoomOut, Previous, Next, ZoomIn };
bool InViewerSlot(BarSlot slot, int32_t x, int32_t y);
// From its x to the screen's right edge, its picture's height.
bool InDoneButton(int32_t x, int32_t y);
