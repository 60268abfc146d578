// Scaling of decoded pictures: a box average along a side that shrinks, bilinear
// along a side that grows, a plain copy along a side that keeps its length.
// Pictures with alpha are filtered with premultiplied colours, so that
// transparent pixels give no colour to their neighbours.
#pragma once

#include "platform/imaging/picture.h"

namespace platform::imaging {

// The part (left, top, right, bottom; inside the picture) scaled to width x height into *out.
// E_INVALIDARG for an empty part or size, E_OUTOFMEMORY above the pixel limit.
HRESULT ResamplePicture(const Picture& source, const RECT& part, uint32_t width, uint32_t height, Picture* out);

}  // namespace platform::imaging
