// ComputeChooserLayout: the screen's sides after a turn, and the positions of the buttons,
// menus, strips and indicators the drawing and touch code read.
#include <utility>

#include "chooser/chrome/chrome_state.h"
#include "chooser/chrome/menu_labels.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/window/chooser_state.h"
#include "chooser/zoom/zoom_view.h"

// Works out the screen positions in one pass from the screen's sides, the skin pictures' sizes and
// the text labels' sizes. A turn is applied first, because everything after it reads the sides as
// they then stand. The sizes come from LoadGfx and LoadChooserTexts, so both have to run before
// the positions are of use, and a change of caption height needs a new pass.
ChooserLayoutValues ChooserLayout;

namespace {

bool IsLandscapeCode(int32_t angle) { return angle == 1 || angle == 4; }

}  // namespace

void ComputeChooserLayout() {
  ChooserStateValues& c = ChooserState;
  if (c.CurrentAngle != c.LayoutAngle) {
    // The sides swap only between an upright and a sideways angle: 240 x 400 becomes 400 x 240,
    // while a turn from 1 to 4 keeps them. LayoutAngle then takes the new angle, so a repeated
    // call does not swap them back.
    if (IsLandscapeCode(c.CurrentAngle) != IsLandscapeCode(c.LayoutAngle)) {
      const int32_t width = c.ScreenWidth;
      c.ScreenWidth = c.ScreenHeight;
      c.ScreenHeight = width;
      std::swap(ZoomState.Geometry.PanX, ZoomState.Geometry.PanY);
    }
    c.LayoutAngle = c.CurrentAngle;
  }
  if (c.ChooserMode == ZoomView) FitZoomToScreen(&ZoomState.Geometry, c.ScreenWidth, c.ScreenHeight);
  const ChooserSkinValues& k = ChooserSkin;
  ChooserLayoutValues& l = ChooserLayout;
  const int32_t w = c.ScreenWidth, h = c.ScreenHeight;
  l.buttonWidth = k.buttons.width / 3;
  l.buttonHeight = k.buttons.height;
  l.itemWidth = k.menuItem.width / 2;
  l.itemHeight = k.menuItem.height;
  l.bottomBarTop = h - S(50);
  l.buttonRowTop = h - S(50) + S(6);
  l.leftButtonX = S(10);
  l.middleButtonX = (w - l.buttonWidth) / 2;
  l.rightButtonX = w - l.buttonWidth - S(10);
  l.questionOkX = S(30);
  l.questionCancelX = w - S(30) - l.buttonWidth;
  l.menuStartTop = l.bottomBarTop;
  // A closed box rests at its start top; one still sinking after a turn ends its menu there.
  if (!c.MenuOpen) {
    const BYTE state = c.MenuState;
    // This compares the menu top left by the previous layout, so it has to come before menuTop is
    // overwritten.
    if (ChooserChrome.menuTop < l.menuStartTop && (state == kViewerMenu || state == kGridMenu || state == kSoundMenu))
      c.MenuState = 0;
    ChooserChrome.menuTop = l.menuStartTop;
  }
  if (c.MenuState != 0) l.menuTop = MenuOpenTop();
  l.itemX = (w - l.itemWidth) / 2;
  l.bottomStripTop = h - k.captionHeight;
  l.backX = (w / 3 - k.back.width) / 2;
  l.backBottomY = l.bottomStripTop + (k.captionHeight - k.back.height) / 2;
  l.backTopY = TopBarHeight() + (k.captionHeight - k.back.height) / 2;
  l.menuButtonX = (w - k.menu.width) / 2;
  // Four equal cells span the width plus S(20), starting S(10) left of the screen, and each icon
  // is half its picture's width, centred in its cell. With w 240, no scaling and a 41-pixel icon,
  // q is 65 and z is 2. The last slot is counted from the right, 240 + 20 - 65 + 2 = 197, so both
  // outer icons stand 2 pixels from their edge.
  const int32_t q = (w + S(20)) / 4;
  const int32_t z = (q - k.zoomInOut.width / 2) / 2 - S(10);
  const int32_t a = (q - k.arrows.width / 2) / 2 - S(10);
  l.viewerSlots[0] = z;
  l.viewerSlots[1] = q + a;
  l.viewerSlots[2] = 2 * q + a;
  l.viewerSlots[3] = w + S(20) - q + z;
  l.viewerBoxWidth = w;
  l.viewerBoxHeight = h;
  l.verticalIndicatorX = w - S(5);
  l.horizontalIndicatorY = h - S(5);
  l.statusBatteryX = w - S(21);
  l.statusLevelX = w - S(19);
  l.statusClockX = w / 2;
  l.stripCancelX = w - w / 3 + (w / 3 - ChooserTexts.cancelWhiteLabel.width) / 2;
  l.doneX = w - ChooserTexts.doneButton.width;
  l.doneY = TopBarHeight() + (S(32) - ChooserTexts.doneButton.height) / 2;
}
