// The blend modes as their rules are written, one pixel at a time with every
// test inside the loop: the reference that the tight loops of the blitters are
// compared against in the tests. Same arguments and results as the blitters.
#pragma once

#include <cstdint>

#include "library/blit.h"

// The new destination pixel of BlitSurface for one source pixel (alpha ignored without a plane).
uint16_t BlitPixelRule(uint16_t destination, uint16_t source, bool withAlpha, uint8_t alpha, uint16_t key,
                       uint32_t mode, uint8_t opacity, uint32_t shift, uint32_t mask);

bool BlitSurfaceReference(const Surface* surface, Display* display, int32_t x, int32_t y, int32_t width,
                          int32_t height, int32_t srcX, int32_t srcY, uint32_t mode, uint8_t opacity);
bool BlitSurfacePartReference(const Surface* surface, Display* display, int32_t x, int32_t y, int32_t width,
                              int32_t height, uint32_t mode, uint8_t opacity);
bool BlitSurfaceToSurfaceReference(Surface* destination, const Display* display, const Surface* source, int32_t x,
                                   int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY,
                                   uint32_t mode, uint8_t opacity);
