// The skin's own figures: digits, the colon and the letters A, P and M of the large
// clocks, drawn as round-capped strokes in a box, so that every clock face shares one hand.
#pragma once

#include <cairo.h>

#include "assets/tool/canvas.h"

namespace skin {

// Adds the figure's path for '0'..'9', ':', 'A', 'P', 'M' in the box (stroke centre lines;
// the caller leaves half a stroke of room at each side). Other characters add nothing.
void FigurePath(cairo_t* cr, char figure, double x, double y, double w, double h);
// Strokes the figure in `ink` over a soft dark shadow that keeps it readable on any wallpaper.
void DrawFigure(cairo_t* cr, char figure, double x, double y, double w, double h, double stroke, const Rgba& ink,
                bool shadow);

}  // namespace skin
