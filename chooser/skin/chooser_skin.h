// The chooser's skin: the pictures of its gfx folder, each at its own size (a missing one
// leaves an empty surface that draws nothing), the two brushes, the menu and caption
// backgrounds, the three viewer surfaces; and the layout
// values the drawing and touch code read, for the screen as it stands turned.
#pragma once

#include <cstdint>

#include "library/brush.h"
#include "library/surface.h"

struct ChooserSkinValues {
  Surface topBar = {};       // sttopbar.png: the status bar
  Surface buttons = {};      // stbutton.png: three bottom buttons side by side
  Surface subButton = {};    // subbutton.png: the arrow into a sub-folder
  Surface menuItem = {};     // stbuttonL.png: a pop-up menu item, two states side by side
  Surface systemIcons = {};  // stsystem.png
  Surface folderIcon = {};   // iconfolder.png
  Surface connections = {};  // stconicon.png: seven connection cells
  Surface charge = {};       // stcharge.png: two halves
  Surface zoomInOut = {};    // zoominout.png
  Surface arrows = {};       // sarrows.png
  Surface pressed = {};      // ppressed.png: the pressed highlight
  Surface back = {};         // sback.png
  Surface menu = {};         // smenu.png
  Surface addMark = {};      // add.png: a program added to the exceptions list
  Surface menuBackground = {};
  Surface captionBand = {};  // sttopbar.png one column wide, the caption strip's height
  Surface viewer[3] = {};
  Brush lightBrush = {{KIND_BRUSH}, 0};
  Brush blueBrush = {{KIND_BRUSH}, 0};  // also the pressed rows' highlight
  uint16_t statusLine = 0;              // the status bar's bottom line, 170, 170, 170
  int32_t captionHeight = 0;            // capH: the hint text's height + 34 scaled pixels
};

extern ChooserSkinValues ChooserSkin;

// The layout values of the chooser's screens (ComputeChooserLayout).
struct ChooserLayoutValues {
  int32_t bottomBarTop = 0;
  int32_t buttonRowTop = 0;
  int32_t leftButtonX = 0, middleButtonX = 0, rightButtonX = 0;
  int32_t questionOkX = 0, questionCancelX = 0;
  int32_t buttonWidth = 0, buttonHeight = 0;  // B_w, B_h
  int32_t itemWidth = 0, itemHeight = 0;      // I_w, I_h
  int32_t menuTop = 0;
  int32_t itemX = 0;
  int32_t bottomStripTop = 0;
  int32_t backX = 0, backBottomY = 0, backTopY = 0;
  int32_t menuButtonX = 0;
  int32_t doneX = 0, doneY = 0;
  int32_t viewerSlots[4] = {};
  int32_t viewerBoxWidth = 0, viewerBoxHeight = 0;  // every viewed picture is fitted into it
  int32_t verticalIndicatorX = 0, horizontalIndicatorY = 0;
  int32_t statusBatteryX = 0, statusLevelX = 0, statusClockX = 0;  // the battery frame, its level, the clock's middle
  int32_t stripCancelX = 0;   // the white Cancel label in a strip
  int32_t menuStartTop = 0;   // the pop-up menu's closed (rest) top: the bottom bar top
};

extern ChooserLayoutValues ChooserLayout;

void LoadGfx();
void ComputeChooserLayout();
// Every picture given back (program exit).
void ReleaseChooserSkin();
// The status bar's height: 16 scaled pixels.
int32_t TopBarHeight();

// The grid page's background: gfx\pbg.png stretched to the screen's width x height, or black
// when the picture cannot be loaded.
extern Surface GridBackground;
void DrawChooserBackground(int32_t height);
