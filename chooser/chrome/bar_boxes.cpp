/*
 * Tells whether a point lies on one of the chooser's bar buttons, working from the same layout
 * values and picture sizes that the drawing uses, so that a change to them moves both. The tests
 * look at position alone: which panel, strip or menu is up is not checked, so the caller must ask
 * only about buttons now on the screen. The choice's and the question's buttons, for one, stand in
 * the same row.
 */
#include "chooser/chrome/bar_boxes.h"

#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/window/chooser_state.h"

namespace {

// With left 10 and width 5, x from 10 to 14 is inside and 15 is not; a width or height of zero
// holds no point.
bool Inside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t width, int32_t height) {
  return x >= left && x < left + width && y >= top && y < top + height;
}

bool InButton(int32_t buttonX, int32_t x, int32_t y) {
  const ChooserLayoutValues& l = ChooserLayout;
  return Inside(x, y, buttonX, l.buttonRowTop, l.buttonWidth, l.buttonHeight);
}

bool InStrip(Strip strip, int32_t left, int32_t width, int32_t x, int32_t y) {
  if (x < left || x >= left + width) return false;
  if (strip == Strip::Bottom) return y >= ChooserLayout.bottomStripTop && y < ChooserState.ScreenHeight;
  return y >= TopBarHeight() && y < TopBarHeight() + ChooserSkin.captionHeight;
}

}  // namespace

bool InLeftButton(int32_t x, int32_t y) { return InButton(ChooserLayout.leftButtonX, x, y); }
bool InMiddleButton(int32_t x, int32_t y) { return InButton(ChooserLayout.middleButtonX, x, y); }
bool InRightButton(int32_t x, int32_t y) { return InButton(ChooserLayout.rightButtonX, x, y); }
bool InQuestionOk(int32_t x, int32_t y) { return InButton(ChooserLayout.questionOkX, x, y); }
bool InQuestionCancel(int32_t x, int32_t y) { return InButton(ChooserLayout.questionCancelX, x, y); }

bool InStripBack(Strip strip, int32_t x, int32_t y) {
  return InStrip(strip, ChooserLayout.backX, ChooserSkin.back.width, x, y);
}
bool InStripMenu(Strip strip, int32_t x, int32_t y) {
  return InStrip(strip, ChooserLayout.menuButtonX, ChooserSkin.menu.width, x, y);
}
bool InStripCancel(Strip strip, int32_t x, int32_t y) {
  return InStrip(strip, ChooserLayout.stripCancelX, ChooserTexts.cancelWhiteLabel.width, x, y);
}

bool InViewerSlot(BarSlot slot, int32_t x, int32_t y) {
  const ChooserLayoutValues& l = ChooserLayout;
  if (y < l.bottomStripTop || y >= ChooserState.ScreenHeight) return false;
  // Halved as in DrawSlot: a picture 96 wide gives a slot of 48, and an odd width loses its last
  // column in both places.
  const int32_t zoomHalf = ChooserSkin.zoomInOut.width / 2, arrowHalf = ChooserSkin.arrows.width / 2;
  switch (slot) {
    case BarSlot::ZoomOut: return x >= 0 && x < l.viewerSlots[0] + zoomHalf;
    case BarSlot::Previous: return x >= l.viewerSlots[1] && x < l.viewerSlots[1] + arrowHalf;
    case BarSlot::Next: return x >= l.viewerSlots[2] && x < l.viewerSlots[2] + arrowHalf;
    case BarSlot::ZoomIn: return x >= l.viewerSlots[3] && x < ChooserState.ScreenWidth;
  }
  // Reached only with a value outside the enum, since the cases all return.
  return false;
}

bool InDoneButton(int32_t x, int32_t y) {
  const ChooserLayoutValues& l = ChooserLayout;
  return x >= l.doneX && x < ChooserState.ScreenWidth && y >= l.doneY && y < l.doneY + ChooserTexts.doneButton.height;
}
