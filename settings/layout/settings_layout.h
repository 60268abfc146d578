// The settings program's screen layout: the metrics every drawing and hit test shares,
// computed for the screen's size and orientation, and the scroll metrics of the list shown
// and of the main list.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// The bottom bar's four buttons, left to right.
enum BottomButton : BYTE { Bottom_Back, Bottom_Save, Bottom_Default, Bottom_Exit, Bottom_Count };

struct SettingsLayoutValues {
  int32_t StatusBarHeight;  // s(16)
  int32_t CentreX;          // W / 2
  int32_t ListBottom;       // H - s(50): list fit tests, dialog band
  int32_t CentreY;          // H / 2: the top margin of the tall backgrounds
  int32_t StatusRight21, StatusRight19;
  int32_t TickerY;          // the about line
  int32_t DialogButtonY;    // the confirm dialog's buttons
  int32_t BarTop;           // the bottom bar's top
  int32_t Slot;             // the width of each of the bottom bar's four slots
  POINT BottomButtons[Bottom_Count];
  int32_t DialogLeftX, DialogRightX;
  POINT YesText, NoText;
  int32_t ThumbLeft, ThumbRight;
  int32_t SwitchX, StepperX;

  // ---- the scroll metrics of the open list ----
  int32_t ScrollMin;       // the lowest resting offset; 0 when the list fits
  int32_t OverscrollRoom;  // how far the list may be pulled beyond its ends
  int32_t ScrollLimit;     // ScrollMin - OverscrollRoom
  int32_t ThumbLength;
  // The main list's three, kept while a page is open.
  int32_t MenuScrollMin, MenuOverscrollRoom, MenuScrollLimit;
  // The open page's three as its background set them, back when the exceptions list goes.
  int32_t PageScrollMin, PageOverscrollRoom, PageScrollLimit;
};

extern SettingsLayoutValues SettingsLayout;

struct Surface;
// The picture of a bottom-bar button: sback.png, the "Save" and "Default" texts, exit.png.
const Surface* BottomBarButton(int button);

// Turns W and H when the display angle moved between portrait and landscape, computes every
// metric, and renders the five path texts again (their width follows W).
void ComputeSettingsLayout();
// The thumb's length for a scroll limit: V x V / -limit, at most V, V = BarTop -
// StatusBarHeight; 0 while the limit is not below 0 (no list, or one that cannot scroll).
int32_t ThumbLengthFor(int32_t scrollLimit);
// The scroll metrics of a list whose content is `content` pixels high, as the page and About
// backgrounds set them: a list shorter than `fitsBelow` does not scroll. Returns the height
// the background is made for: the content, or H for a list that fits.
int32_t SetListScrollMetrics(int32_t content, int32_t fitsBelow, int32_t bottomRoom);
