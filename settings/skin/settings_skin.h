// The skin images and colours common to every screen of the settings program, loaded once
// at start-up with the values derived from them, and the about line.
#pragma once

#include <cstdint>

#include "library/brush.h"
#include "library/surface.h"
#include "platform/kernel/types.h"

struct SettingsSkinValues {
  Surface RowArrow;          // starrow.png
  Surface TitleBand;         // sttopbar.png
  Surface TitleBandColumn;   // sttopbar.png scaled to 1 x s(70)
  Surface Switch;            // stonoff.png: two frames side by side
  Surface LargeArrows;       // stlrL.png: two frames
  Surface SmallArrows;       // stlrs.png: two frames
  Surface ButtonStrip;       // stbutton.png: three frames
  Surface StatusIcons;       // stsystem.png: status icons, battery frame and fill
  Surface ConnectionIcons;   // stconicon.png: seven icons
  Surface ChargeIcons;       // stcharge.png: two icons
  Surface BackButton;        // sback.png
  Surface ExitButton;        // exit.png
  Surface PressedRow;        // ppressed.png
  Surface RowBox;            // stbox.png
  int32_t SwitchFrameWidth;
  int32_t LargeArrowWidth;
  int32_t SmallArrowWidth;
  int32_t ButtonFrameWidth;
  int32_t ButtonHeight;
  int32_t ConnectionIconWidth;
  int32_t ChargeIconWidth;
  BYTE RowHeight;            // the row box's height - 1
  Surface AboutLine;         // the program, its version, its maker and the web address
  int32_t AboutTailWidth;    // the width of the web address alone
  Brush VeilBrush;           // (240,240,240): the status bar and the disabled-item veil
  Brush HighlightBrush;      // (82,112,246): highlights, signal bars, scroll thumb
  Brush PadBlueBrush;        // (0,50,240)
  Brush PadRedBrush;         // (255,0,0)
  uint16_t StatusLineColour; // (170,170,170): the line under the status bar
};

extern SettingsSkinValues SettingsSkin;

// The about line, the images in their order, the brushes, and the registration with the
// watcher (a battery query first).
void LoadSettingsSkin();
// A picture of the gfx folder at its own size; a missing one leaves the surface empty.
bool LoadSkinImage(Surface* surface, const char16_t* name);
// Gives every picture back (program exit).
void ReleaseSettingsSkin();
