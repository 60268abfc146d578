// Drawing objects that can be selected into the Display: a small header that
// names the kind, and the Brush, a colour that FillRectangle fills with.
#pragma once

#include <cstdint>

constexpr int32_t KIND_BRUSH = 10001;

// The common head of every drawing object.
struct DrawObject {
  int32_t kind;
};

struct Brush {
  DrawObject header;  // kind is always KIND_BRUSH
  uint16_t colour;    // a packed pixel in the Display's format (PackColor)
};

// kind KIND_BRUSH, colour 0; returns the brush.
Brush* InitBrush(Brush* brush);
// kind KIND_BRUSH and the packed colour; true.
bool SetBrushColor(Brush* brush, uint16_t colour);
// Nothing to give back; returns the brush.
Brush* DestroyBrush(Brush* brush);
