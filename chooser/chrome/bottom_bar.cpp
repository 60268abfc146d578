/*
 * Draws the bottom bar for one frame and then moves its animation on, so it has to run once a
 * frame. DrawChooserBottomBar picks one of four pictures in a fixed order: the pop-up menu, a
 * panel for another menu state, the viewer's bars, or the plain strip. The menu box's position and
 * the fade level are kept in ChooserChrome between frames. OpenPopupMenu and ClosePopupMenu only
 * start the slide and turn it back; the drawing here carries it out and clears MenuState at its
 * end.
 */
#include "chooser/chrome/bottom_bar.h"

#include <algorithm>

#include "chooser/chrome/chrome_state.h"
#include "chooser/chrome/menu_labels.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/window/chooser_state.h"
#include "library/blit.h"
#include "library/display.h"

namespace {

// The fade level runs on to 32, so the frames of a fade-in draw at 0, 8, 16, 24 and then stay at
// 28.
constexpr uint8_t kBarOpacityTop = 28;
constexpr uint8_t kFaintMenuButton = 8;
constexpr uint32_t kDarkenLevel = 16;
constexpr BYTE kBottomFadeTop = 32;
constexpr BYTE kBottomFadeStep = 8;

Display* D() { return &ChooserState.ChooserDisplay; }

// A label larger than its box gets a negative offset and hangs over on both sides; nothing is
// clipped to the box here.
void DrawCentred(const Surface& label, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t opacity) {
  BlitSurface(&label, D(), x + (width - label.width) / 2, y + (height - label.height) / 2, BLEND_KEYED, opacity);
}

// A choice or question button: the first frame of stbutton.png, the second over it while
// pressed, the label centred on it.
void DrawPanelButton(int32_t x, bool pressed, const Surface& label, uint8_t opacity) {
  const ChooserLayoutValues& l = ChooserLayout;
  const int32_t y = l.buttonRowTop;
  BlitSurface(&ChooserSkin.buttons, D(), x, y, SourceRect{0, 0, l.buttonWidth, l.buttonHeight}, BLEND_KEYED_ALPHA,
              opacity);
  if (pressed)
    BlitSurface(&ChooserSkin.buttons, D(), x, y, SourceRect{l.buttonWidth, 0, l.buttonWidth, l.buttonHeight},
                BLEND_KEYED_ALPHA, opacity);
  DrawCentred(label, x, y, l.buttonWidth, l.buttonHeight, opacity);
}

void DrawMenuItem(int32_t top, bool pressed, const Surface& label, uint8_t opacity) {
  const ChooserLayoutValues& l = ChooserLayout;
  // The pressed frame lies to the right of the plain one in the picture. Only one of the two is
  // drawn, unlike the panel buttons, where the pressed frame goes over the plain one.
  const int32_t frame = pressed ? l.itemWidth : 0;
  BlitSurface(&ChooserSkin.menuItem, D(), l.itemX, top, SourceRect{frame, 0, l.itemWidth, l.itemHeight},
              BLEND_KEYED_ALPHA, opacity);
  DrawCentred(label, l.itemX, top, l.itemWidth, l.itemHeight, opacity);
}

// Draws at the position the last frame left and moves the box afterwards, so a menu just opened is
// first drawn at its start position. With items 40 high the step is 80: from a start of 800 to a
// rest of 500 the box goes 720, 640, 560 and then 500, held there by the max. The step is at least
// 1, so the slide ends even with an item height of 0.
void DrawPopupMenu(uint8_t opacity) {
  ChooserChromeValues& c = ChooserChrome;
  const ChooserLayoutValues& l = ChooserLayout;
  const PressedFlags& p = ChooserState.Pressed;
  BlitSurfacePart(&ChooserSkin.menuBackground, D(), 0, c.menuTop, ChooserState.ScreenWidth, 0, BLEND_ALL, opacity);
  for (int32_t k = 0; k < c.itemCount && k < kMenuItemSlots; ++k)
    DrawMenuItem(MenuItemTop(k), p.menuItem[k] != 0, c.itemLabels[k], opacity);
  DrawMenuItem(MenuCancelTop(), p.menuCancel != 0, ChooserTexts.cancelDarkLabel, opacity);
  // The box rises by two item heights a frame while open and sinks back once closed.
  const int32_t step = std::max<int32_t>(1, 2 * l.itemHeight);
  if (ChooserState.MenuOpen) {
    c.menuTop = std::max(c.menuTop - step, l.menuTop);
  } else {
    c.menuTop = std::min(c.menuTop + step, l.menuStartTop);
    // Only here does a closed menu lose its state. Until then DrawChooserBottomBar keeps coming
    // back to this function, even with the bar itself faded out.
    if (c.menuTop >= l.menuStartTop) ChooserState.MenuState = 0;
  }
}

bool IsPopupState(BYTE state) { return state == kViewerMenu || state == kGridMenu || state == kSoundMenu; }

// The states with three buttons, two words and Cancel; DrawPanel takes the remaining ones as
// questions with OK and Cancel.
bool IsChoice(BYTE state) { return state == 2 || state == 4 || state == 8; }

// The choice or question over the darkened screen: the panel, its buttons, the title with
// " ?" and the path of what is chosen.
void DrawPanel(uint8_t opacity) {
  const ChooserChromeValues& c = ChooserChrome;
  const ChooserLayoutValues& l = ChooserLayout;
  const PressedFlags& p = ChooserState.Pressed;
  const BYTE state = ChooserState.MenuState;
  const BYTE mode = ChooserState.ChooserMode;
  const int32_t w = ChooserState.ScreenWidth;
  // Has to come before the panel is drawn, so that it darkens what is already in the back buffer
  // and leaves the panel as it is.
  DarkenBackBuffer(D(), kDarkenLevel);
  const int32_t top = l.bottomBarTop - S(20);
  BlitSurfacePart(&ChooserSkin.menuBackground, D(), 0, top, w, 0, BLEND_ALL, opacity);
  bool pathShown = false;
  if (IsChoice(state)) {
    DrawPanelButton(l.leftButtonX, p.leftButton != 0, c.choiceLabels[0], opacity);
    DrawPanelButton(l.middleButtonX, p.middleButton != 0, c.choiceLabels[1], opacity);
    DrawPanelButton(l.rightButtonX, p.rightButton != 0, ChooserTexts.cancelDarkLabel, opacity);
    pathShown = state == 2 || state == 8;
  } else {
    DrawPanelButton(l.questionOkX, p.questionOk != 0, ChooserTexts.okLabel, opacity);
    DrawPanelButton(l.questionCancelX, p.questionCancel != 0, ChooserTexts.cancelDarkLabel, opacity);
    pathShown = mode == Viewer || mode == ZoomView || mode == FileList;
  }
  const Surface& title = c.titleLabel;
  const Surface& mark = ChooserTexts.questionLabel;
  // Title and mark are centred as one line: on a screen 480 wide, a title of 200 and a mark of 20
  // start at 130 and 330. Both are drawn opaque and do not follow the bar's fade.
  const int32_t x = (w - title.width - mark.width) / 2;
  const int32_t y = top - S(15) - std::max(title.height, mark.height);
  BlitSurface(&title, D(), x, y, BLEND_KEYED, kOpaque);
  BlitSurface(&mark, D(), x + title.width, y, BLEND_KEYED, kOpaque);
  if (pathShown) BlitSurface(&c.pathLabel, D(), w - c.pathLabel.width, top + S(4), BLEND_KEYED, kOpaque);
}

void DrawStripButton(const Surface& picture, int32_t x, int32_t stripTop, bool pressed, uint8_t opacity) {
  const int32_t y = stripTop + (ChooserSkin.captionHeight - picture.height) / 2;
  BlitSurface(&picture, D(), x, y, BLEND_KEYED, opacity);
  DrawPressedButton(pressed, x, y, picture.width, picture.height, opacity);
}

// Back, Menu and Cancel on a strip whose top is `stripTop`, over its band.
void DrawStrip(int32_t stripTop, uint8_t opacity, uint8_t menuOpacity) {
  // The band goes down first, as the buttons are keyed pictures laid over it. Menu has an opacity
  // of its own so that it can be fainter than its neighbours.
  const ChooserLayoutValues& l = ChooserLayout;
  const PressedFlags& p = ChooserState.Pressed;
  BlitSurfacePart(&ChooserSkin.captionBand, D(), 0, stripTop, ChooserState.ScreenWidth, 0, BLEND_ALL, opacity);
  DrawStripButton(ChooserSkin.back, l.backX, stripTop, p.back != 0, opacity);
  DrawStripButton(ChooserSkin.menu, l.menuButtonX, stripTop, p.menuButton != 0, menuOpacity);
  DrawStripButton(ChooserTexts.cancelWhiteLabel, l.stripCancelX, stripTop, p.stripCancel != 0, opacity);
}

// One half of a two-picture strip (zoominout.png, sarrows.png) in a viewer-bar slot.
void DrawSlot(const Surface& pair, int half, int32_t x, bool pressed, uint8_t opacity) {
  // Half 0 starts at the picture's left edge and half 1 at its middle, so a pair 96 wide gives
  // columns 0 to 47 or 48 to 95.
  const int32_t width = pair.width / 2;
  const int32_t y = ChooserLayout.bottomStripTop + (ChooserSkin.captionHeight - pair.height) / 2;
  BlitSurface(&pair, D(), x, y, SourceRect{half * width, 0, width, 0}, BLEND_KEYED, opacity);
  DrawPressedButton(pressed, x, y, width, pair.height, opacity);
}

void DrawViewerBars(uint8_t opacity) {
  const ChooserLayoutValues& l = ChooserLayout;
  const PressedFlags& p = ChooserState.Pressed;
  DrawStrip(TopBarHeight(), opacity, opacity);
  BlitSurfacePart(&ChooserSkin.captionBand, D(), 0, l.bottomStripTop, ChooserState.ScreenWidth, 0, BLEND_ALL,
                  opacity);
  DrawSlot(ChooserSkin.zoomInOut, 0, l.viewerSlots[0], p.zoomOut != 0, opacity);
  DrawSlot(ChooserSkin.arrows, 0, l.viewerSlots[1], p.previous != 0, opacity);
  DrawSlot(ChooserSkin.arrows, 1, l.viewerSlots[2], p.next != 0, opacity);
  DrawSlot(ChooserSkin.zoomInOut, 1, l.viewerSlots[3], p.zoomIn != 0, opacity);
  const Surface& path = ChooserChrome.pathLabel;
  BlitSurface(&path, D(), (ChooserState.ScreenWidth - path.width) / 2, ChooserState.ScreenHeight - path.height,
              BLEND_KEYED, opacity);
}

}  // namespace

void DrawPressedButton(bool pressed, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t opacity) {
  if (!pressed) return;
  const Surface& picture = ChooserSkin.pressed;
  BlitSurface(&picture, D(), x + (width - picture.width) / 2, y + (height - picture.height) / 2, BLEND_KEYED_ALPHA,
              opacity);
}

void DrawChooserBottomBar() {
  ChooserChromeValues& c = ChooserChrome;
  const ChooserStateValues& s = ChooserState;
  const bool shown = s.BottomBarShown != 0;
  // A pop-up menu's state lasts until its box is back down, also when it closed at its rest.
  const bool menuUp = s.MenuOpen || c.menuTop < ChooserLayout.menuStartTop || IsPopupState(s.MenuState);
  // The fade level keeps a hidden bar drawn until it has faded out, and menuUp does the same for a
  // menu still sinking. The menu is tested before MenuState because its state is not zero either,
  // and would otherwise be drawn as a panel.
  if (shown || c.bottomFade > 0 || menuUp) {
    const uint8_t opacity = std::min<uint8_t>(c.bottomFade, kBarOpacityTop);
    const BYTE mode = s.ChooserMode;
    if (menuUp) {
      DrawPopupMenu(opacity);
    } else if (s.MenuState != 0) {
      DrawPanel(opacity);
    } else if (mode == Viewer || mode == ZoomView) {
      DrawViewerBars(opacity);
    } else {
      const bool faint = mode == FolderList || mode == FileList;
      DrawStrip(ChooserLayout.bottomStripTop, opacity, faint ? kFaintMenuButton : opacity);
    }
  }
  // Worked out as int and limited before the cast: 0 less 8 is held at 0, where a byte would wrap
  // to 248. The step follows the drawing, so the first hidden frame still draws at the old level.
  if (shown) c.bottomFade = static_cast<BYTE>(std::min<int>(c.bottomFade + kBottomFadeStep, kBottomFadeTop));
  else c.bottomFade = static_cast<BYTE>(std::max<int>(c.bottomFade - kBottomFadeStep, 0));
}
