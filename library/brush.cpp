// The Brush drawing object.
#include "library/brush.h"

// Fills brushes in the caller's own storage, so destroying one frees nothing.
Brush* InitBrush(Brush* brush) {
  brush->header.kind = KIND_BRUSH;
  brush->colour = 0;
  return brush;
}

bool SetBrushColor(Brush* brush, uint16_t colour) {
  // Set again, so InitBrush need not come first.
  brush->header.kind = KIND_BRUSH;
  brush->colour = colour;
  return true;
}

Brush* DestroyBrush(Brush* brush) { return brush; }
