// What the loaders share: the factory they use, and the unscaled path that
// lets an image draw itself into a 24-bit DIB of the result's size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "library/display.h"
#include "library/imaging_factory.h"
#include "library/surface.h"

// The Display's factory, else the program's one.
IImagingFactory* ImagingFactoryOf(const Display* display);

// The image drawn at width x height into a bottom-up 24-bit DIB first filled with `under`
// (0xRRGGBB; 0 leaves the DIB's black), then converted row by row, top row first, into the
// surface's pixels (which must hold width x height). The surface's sizes and alpha are the
// caller's.
bool DrawImageThroughDib(Surface* surface, const Display* display, IImage* image, int32_t width, int32_t height,
                         uint32_t under);
// The same into `height` rows of `outStride` pixels at `out`.
bool DrawImageIntoPixels(const Display* display, IImage* image, int32_t width, int32_t height, uint32_t under,
                         uint16_t* out, size_t outStride);
