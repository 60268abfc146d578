// The parts of the default skin, each a function that draws its pictures into the output
// folder at one scale. Sizes are layout units; the painters' rules that fix a size or a
// cell layout are named beside each picture.
#pragma once

#include <string>

#include "assets/tool/canvas.h"

namespace skin {

// The slider's pictures, in units. The track stands centred in the bottom area's 60 units,
// whose last 13 hold the about line (its 13-unit font drawn from 13 units above the bottom):
// a track of 34 ends exactly where that line begins. The knobs (arrows.png, qxearrows.png,
// arrowR.png) are centred on it one unit inside each edge, the width that the knob's 152
// units of travel leave and the height that keeps them inside the track.
inline constexpr double kTrackWidth = 202;
inline constexpr double kTrackHeight = 34;
inline constexpr double kKnobWidth = kTrackWidth - 152 - 2;
inline constexpr double kKnobHeight = kTrackHeight - 2;

struct SkinOutput {
  std::string gfx;  // the gfx folder being written
  double scale;     // 1 for the normal-resolution set, 2 for the high-resolution one
  int failures = 0;
  // Writes the canvas as <gfx>/<name> (name may hold one sub-folder); counts failures.
  void Png(const Canvas& canvas, const std::string& name);
  void Jpeg(const Canvas& canvas, const std::string& name);
};

void DrawLockScreenImages(SkinOutput& out);  // curtains, status cells, slider, counters, panels
void DrawCallImages(SkinOutput& out);        // buttons, knobs, caller pictures, volume control
void DrawPadImages(SkinOutput& out);         // PIN pad and emergency dialer
void DrawMediaImages(SkinOutput& out);       // music bar, battery screen, wallpapers
void DrawSettingsImages(SkinOutput& out);    // the settings program's light look
void DrawChooserImages(SkinOutput& out);     // the chooser's bars, menus and icons
void DrawClockFolders(SkinOutput& out);      // clock\, clockH\, clockA\, clockS\, clockD\ .
void DrawWeatherIcons(SkinOutput& out);      // weather\ .

}  // namespace skin
