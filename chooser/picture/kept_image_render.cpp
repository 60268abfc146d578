// Renders of a surface's kept source image: the whole image into a decoded bitmap, a
// rectangle of that bitmap into the pixels, and the part a zoom box shows.
#include <algorithm>
#include <cstring>

#include "chooser/picture/picture_ops.h"
#include "library/image_loading.h"
#include "library/image_render.h"

// The target must come without a bitmap, because the new one is stored over that pointer; on
// success the target holds the new bitmap, and on failure its pointer is unchanged.
bool RenderKeptImage(Surface* target, const Display* display, const Surface* source, int32_t width, int32_t height) {
  IImagingFactory* factory = ImagingFactoryOf(display);
  if (!factory || !source->sourceImage || target->bitmapImage || width <= 0 || height <= 0) return false;
  IBitmapImage* bitmap = nullptr;
  HRESULT hr = factory->CreateBitmapFromImage(source->sourceImage, UINT(width), UINT(height), display->imagingFormat,
                                              InterpolationHintAveraging, &bitmap);
  if (FAILED(hr) || !bitmap) return false;
  target->bitmapImage = bitmap;
  return true;
}

// Copies two bytes a pixel with no conversion, so the decoded bitmap has to hold 16-bit pixels, as
// RenderKeptImage requests through the display's imaging format.
bool CopyBitmapRect(Surface* surface, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t width = right - left, height = bottom - top;
  // Cleared before the checks, so a refused call drops the alpha count too.
  surface->alphaBytes = 0;
  if (!surface->bitmapImage || width <= 0 || height <= 0) return false;
  if (!ReserveSurfacePixels(surface, width, height)) return false;
  surface->width = width;
  surface->height = height;
  RECT rect{left, top, right, bottom};
  BitmapData data{};
  if (FAILED(surface->bitmapImage->LockBits(&rect, ImageLockModeRead, PixelFormatDontCare, &data))) return false;
  // Row by row, because the bitmap's rows may be padded: three pixels take 6 bytes but can lie 8
  // apart, while the surface's rows are packed. The 64-bit product also allows a negative stride.
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(surface->pixels + size_t(y) * size_t(width),
                static_cast<const uint8_t*>(data.Scan0) + int64_t{y} * data.Stride, size_t(width) * 2);
  surface->bitmapImage->UnlockBits(&data);
  return true;
}

bool RenderKeptImageRect(Surface* target, const Display* display, const Surface* source, int32_t scaledWidth,
                         int32_t scaledHeight, int32_t offsetX, int32_t offsetY, int32_t boxWidth,
                         int32_t boxHeight, uint8_t code) {
  // The size stays 0 until the render has succeeded, so a failed call leaves a target that reads
  // as empty.
  target->width = target->height = 0;
  target->alphaBytes = 0;
  if (!source->sourceImage || scaledWidth <= 0 || scaledHeight <= 0) return false;
  // An image narrower (or lower) than the box is taken whole along that side.
  if (offsetX > 0) boxWidth = scaledWidth, offsetX = 0;
  if (offsetY > 0) boxHeight = scaledHeight, offsetY = 0;
  // Both offsets are now 0 or negative, and their negatives say how far into the scaled image the
  // box starts. An 800 x 600 image at (-100, -50) in a 480 x 320 box gives a crop at (100, 50)
  // with margins of 220 on the right and 230 below.
  const int32_t cropLeft = -offsetX, cropTop = -offsetY;
  const int32_t cropWidth = std::min(scaledWidth + offsetX, boxWidth);
  const int32_t cropHeight = std::min(scaledHeight + offsetY, boxHeight);
  const int32_t rightMargin = scaledWidth - cropLeft - cropWidth;
  const int32_t bottomMargin = scaledHeight - cropTop - cropHeight;
  // Nothing is left when the image has been moved wholly out of the box.
  if (cropWidth <= 0 || cropHeight <= 0) return false;
  // The box is in the shown orientation; the kept image is not turned.
  int32_t renderW = scaledWidth, renderH = scaledHeight, left = cropLeft, top = cropTop, w = cropWidth, h = cropHeight;
  // Maps the crop back to the unturned image. In the example above code 1 renders 600 x 800 and
  // takes 320 x 480 at (50, 220), code 2 takes 480 x 320 at (220, 230), and code 4 takes 320 x 480
  // at (230, 100) of a 600 x 800 render.
  switch (code) {
    case 1: renderW = scaledHeight, renderH = scaledWidth, left = cropTop, top = rightMargin, w = cropHeight, h = cropWidth; break;
    case 2: left = rightMargin, top = bottomMargin; break;
    case 4: renderW = scaledHeight, renderH = scaledWidth, left = bottomMargin, top = cropLeft, w = cropHeight, h = cropWidth; break;
    default: break;
  }
  if (left < 0 || top < 0) return false;
  if (!ReserveSurfacePixels(target, w, h)) return false;
  bool ok;
  if (source->alphaBytes != 0) {
    if (!ReserveSurfaceAlpha(target, w, h)) return false;
    ok = RenderImageWithAlpha(target, display, source->sourceImage, renderW, renderH, left, top, left + w, top + h);
    // Set only after the render has filled the plane, since a count other than 0 marks a surface
    // as having alpha.
    if (ok) target->alphaBytes = uint32_t(w) * uint32_t(h);
  } else {
    ok = RenderImage(target, display, source->sourceImage, renderW, renderH, RECT{left, top, left + w, top + h});
  }
  if (!ok) {
    target->alphaBytes = 0;
    return false;
  }
  target->width = w;
  target->height = h;
  return true;
}
