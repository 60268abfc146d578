// Clipping of a blit: the source rectangle cut to the source surface and the
// destination, with the destination moved along where the source is cut at its
// left or top.
#pragma once

#include <cstdint>

struct BlitArea {
  int32_t x, y;          // destination of the first drawn pixel
  int32_t width, height;  // drawn pixels, both above 0
  int32_t srcX, srcY;    // source of the first drawn pixel
  int32_t keyX, keyY;    // the surface-to-surface colour key: srcX before a cut at the destination's left, srcY drawn first
};

// width or height 0: the whole source side. False when nothing is left to draw.
bool ClipBlit(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth, int32_t targetHeight, int32_t x,
              int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY, BlitArea* area);

struct Surface;
struct Display;

// What BlitSurfacePart draws: rows [first, first + h) of the surface's colours over the w x h
// area at logical (dx, dy), with one weight; keyed parts leave colours equal to the key out.
struct PartArea {
  int64_t first, w, h, dx, dy;
  uint32_t weight;  // 1 to 32
  bool keyed;
  uint16_t key;
};

// BlitSurfacePart's area and weight for a readable surface (BlitReadable) and a display with
// an origin; false when it draws nothing.
bool PlanBlitPart(const Surface* surface, const Display* display, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t mode, uint8_t opacity, PartArea* part);
// Draws a planned part (or any rectangle inside the planned area, its `first` moved along with
// its top) into the back buffer: the same pixels BlitSurfacePart gives there.
void DrawPlannedPart(const Surface* surface, Display* display, const PartArea& part);

// A surface a blit can read: pixels for its whole size (false for a surface without pixels, of
// size 0 or whose buffer is shorter than its size).
bool BlitReadable(const Surface* surface);
// Its alpha plane counts: alphaBytes not 0 and the plane as large as the surface.
bool BlitHasAlpha(const Surface* surface);
// Opacity and weights above 32 count as 32.
inline uint32_t ClampWeight(uint32_t w) { return w > 32 ? 32 : w; }
