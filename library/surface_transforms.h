// Surface transforms: new surfaces made from another one, turned by a quarter or
// half turn, cut out, blurred (the soft halos of large texts), scaled (strips,
// gradients, wallpapers) or mirrored into a reflection; and the emptying of a
// surface. The destination is always another surface than the source (the same
// surface for both gives false); its buffers grow as needed and its previous
// content is replaced. Every operation returns false, leaving the destination as
// far as it got, when the source has no pixels (none, a size of 0, or a buffer
// shorter than its size) or a buffer cannot be had.
#pragma once

#include <cstdint>

struct Display;
struct Surface;

// Turns the description of a destination buffer so that storing source pixel (column j,
// row i) at origin + j * xStep + i * yStep lays the source picture down turned; width and
// height are the source's size on the way in and the turned size on the way out. For a
// packed destination (xStep the pixel size, yStep a row) code 1 turns a quarter turn
// clockwise, 2 a half turn, 4 a quarter turn counter-clockwise; other codes change nothing.
void RotateLayout(int32_t* width, int32_t* height, int32_t* xStep, int32_t* yStep, uint8_t** origin, uint8_t code);
// A packed w x h plane (pixels, or an alpha plane) written turned by `code` into another
// buffer of the same size, by RotateLayout.
void CopyPlaneTurned(const uint16_t* source, int32_t w, int32_t h, uint16_t* destination, uint8_t code);
void CopyPlaneTurned(const uint8_t* source, int32_t w, int32_t h, uint8_t* destination, uint8_t code);

// The source turned by code 1, 2 or 4 (any other code: a plain copy), its alpha plane with it
// (none when the source has none).
bool RotateSurfaceCopy(Surface* destination, const Surface* source, uint8_t code);

// width, height, x and y all 0: an exact copy of the source (pixels, and its alpha plane or
// none). Otherwise the destination is min(width, source width) x min(height, source height),
// every pixel byte first set to `fill` when fill is not 0, and receives the source's pixels
// from (x, y) on as far as the source reaches; pixels it does not receive keep the fill (with
// fill 0 they are left as the buffer held them). With a source alpha plane the destination has
// one, 0 where it receives nothing. False for x or y outside the source or a negative width
// or height.
bool CropSurface(Surface* destination, const Surface* source, int32_t width, int32_t height, int32_t x, int32_t y,
                 uint8_t fill);

// A box blur of window (2r + 1) x (2r + 1), r = k >> 1: every pixel at least r inside every
// edge becomes the sum of its window per channel divided by k x k (so an even k brightens
// by (k + 1)^2 / k^2), each channel capped at its maximum; the border keeps the source's
// pixels. With a source alpha plane the destination gets one, 0 on the border and inside the
// window sum / (k x k) capped at 32; without, none. k below 1 copies the source.
bool BlurSurface(Surface* destination, const Display* display, const Surface* source, int32_t k);

// The source scaled to width x height (0: the source's side) or, with keepAspect, fitted into
// width x height keeping its aspect (FitKeepAspect). Steps are 8.8 fixed point: pixel (j, i)
// samples the source at (j x dx, i x dy) >> 8, dx = (source width << 8) / width; without
// `smooth` the nearest pixel below, with it the four around blended by the fraction (in 32
// steps, the library's blend formula). The alpha plane is scaled the same way. False for a
// target of no pixels.
bool ScaleSurface(Surface* destination, const Display* display, const Surface* source, int32_t width,
                  int32_t height, uint8_t smooth, uint8_t keepAspect);

// A strip of the source's width and `rows` rows (0: half the source height; more than the
// height: the height) showing the source's lowest rows upside down, with an alpha plane of 20
// everywhere. False for negative rows.
bool MakeReflection(Surface* destination, const Surface* source, int32_t rows);

// Sizes and counts 0, both images released, the frame delays freed; with freeBuffers also the
// pixel and alpha buffers (otherwise they stay for reuse). True (false for no surface).
bool ReleaseSurface(Surface* surface, bool freeBuffers);
