// The lock screen's table of screen positions; every painter and hit test reads it.
//
// ComputeLayout fills it from the screen size, the orientation, the settings and the
// sizes of the loaded pictures and texts; ComputeTopBarHeight (top_area.h) sizes the top
// area (date, next alarm, appointment lines, last-call line, music bar) and builds the top
// curtain to fit. Portrait and landscape use the same rules with W and H exchanged. Every size is
// written for a normal screen and doubled on high-resolution ones (ScalePixels); a missing
// picture measures 0 x 0, so every position stays defined. The slide animations move the
// top and bottom groups for a while and restore them by computing the layout again.
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "platform/kernel/types.h"

// Sizes fixed for the program's run, in screen pixels (InitLayoutConstants).
struct LayoutConstantsValues {
  int32_t unit;              // one scaled pixel: the step of shadows, lines and scrolling
  int32_t topBarHeight;      // the top bar; the top curtain starts below it
  int32_t smallFont;         // weather text, counter numbers, battery percentage, PIN pad texts
  int32_t aboutFont;         // about line, small clock, operator text, owner line
  int32_t textFont;          // date, next alarm, appointments, panels, caller name, last-call label
  int32_t buttonFont;        // the power-off Cancel button, the caller buttons, the emergency dialer
  int32_t callerTop;         // y of the caller's name line
  int32_t alarmIconX;        // cell of system.png drawn before the next-alarm line
  int32_t alarmIconWidth;
  int32_t centreIconX;       // cell of system.png drawn in the middle of the top bar
  int32_t centreIconWidth;
};

extern LayoutConstantsValues LayoutConstants;

struct ScreenLayoutValues {
  int32_t screenWidth;   // W: GetSystemMetrics at start-up, exchanged with H when the layout turns
  int32_t screenHeight;  // H
  uint8_t orientation;   // the orientation code (0, 1, 2, 4) the layout was made for

  // ---- top group (moved by the slide animations) ----
  int32_t topBarY;       // the top curtain and the clock are drawn from it; rests at the top bar height
  int32_t dateY;         // the clock block's lower edge, where the date line starts
  int32_t nextAlarmY;
  int32_t appointmentsY;
  int32_t lastCallY;
  int32_t musicButtonsY;
  int32_t musicVolumeBarY;
  int32_t musicVolumeKnobY;
  int32_t topAreaHeight;  // from the top bar down to the end of the last-call line (and the music bar)

  // ---- bottom group (moved by the slide animations) ----
  int32_t bottomAreaTop;
  int32_t counterRowY;
  int32_t sliderRowY;
  int32_t knobY;
  int32_t captionY;
  int32_t weatherIconY;
  int32_t weatherTextY;

  // ---- the rest ----
  int32_t centreX;
  int32_t counterRowBottom;
  int32_t firstCounterX;     // the rightmost counter; the others follow to the left
  int32_t trackX;
  int32_t captionX;
  int32_t callerAnswerTextX;
  int32_t callerIgnoreTextX;  // two-way caller slider only
  int32_t callerTextY;
  int32_t batteryOutlineX;
  int32_t statusIconRight;   // the right edge of the status icon row
  int32_t topBarCentreX;
  int32_t aboutLineY;
  int32_t dateX;
  int32_t clockX;            // the digit row's left edge, or the analogue face's
  int32_t clockPanelX;       // the panel clock's background picture
  int32_t markerX;           // analogue clock: the morning/afternoon marker and the hands
  int32_t hourHandX;
  int32_t minuteHandX;
  int32_t secondHandX;
  int32_t musicPlayX;
  int32_t musicBackwardX;
  int32_t musicForwardX;
  int32_t musicVolumeBarX;
  int32_t batteryScreenY;    // the charging picture, while it is shown
  int32_t batteryScreenX1;
  int32_t batteryScreenX2;
  int32_t batteryScreenX3;
  // The PIN pad's bottom key row: H - h(pwkey.png), 60 units higher while the emergency
  // dialer is open (room for its buttons under the keys); the screen's slide-out moves it.
  int32_t PadBottomRowY;
  int32_t ownerX;            // with ShowOwnerInfo
  int32_t ownerY;
  int32_t noticePanelX;      // the notification panel's box
  int32_t noticePanelY;
  int32_t noticePanelIconX;
  int32_t noticePanelIconY;
  int32_t volumeLeftBarX;    // with VolumeControl
  int32_t volumeRightBarX;
  int32_t volumeBarTop;
  int32_t inCallBarX;
  int32_t volumeButtonX;
  int32_t volumeButtonRowY;
  int32_t volumeLowerButtonRowY;
  // The caller screen: its top group (the caller curtain from topBarY, the name and number
  // lines, the thumbnail's y) and its bottom curtain move while it comes and goes.
  int32_t callerPictureX;
  int32_t callerPictureY;
  int32_t callerNameX;
  int32_t callerNameY;  // the caller top (22 units) at rest
  int32_t callerNumberX;
  int32_t callerNumberY;
  // The caller screen's bottom curtain: the bottom area's top, 100 units higher during call
  // waiting (set when the caller screen comes up).
  int32_t callerBottomCurtainY;
};

extern ScreenLayoutValues ScreenLayout;

// Sets LayoutConstants and SliderStep from ScalePixels; once the pixel scale is known.
void InitLayoutConstants();

// Lays out every screen for the drawing angle. When the drawing angle turned between
// portrait (0, 2) and landscape (1, 4) since the last layout, W and H are exchanged first.
void ComputeLayout();
// The caller screen's picture, name and number, by the `CallerID` layout.
void LayoutCallerId();
// The PIN pad's bottom key row for the screen state: H - h(pwkey.png), 60 units higher on the
// emergency dialer (unless `NoSoftKey`). Opening and closing the dialer set it from here, so
// the row is never moved twice.
void LayoutPadBottomRow();
// The music bar's button and volume bar x positions from its pictures.
void LayoutMusicButtons();
// The volume controls' bars and buttons from their pictures (laid out again when one opens).
void LayoutVolumeControl(ScreenLayoutValues& l);
// The notification panel's box and notice icon placed by the box's size: centred, a preview
// kept above the slider row (the busy-SMS offer is not).
void LayoutNoticePanel();
// A music title stands in place of the date line.
bool IsFenuTitleShown();
