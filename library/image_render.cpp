// Rendering images into surfaces: through a bitmap of the Imaging API in 32-bit
// ARGB (pixels and alpha) or in the Display's own format, and the unscaled path
// through a 24-bit DIB that the image draws itself into.
#include <algorithm>
#include <cstring>

#include "library/blit_rows.h"
#include "library/image_loading.h"
#include "library/image_render.h"
#include "library/pixel_format.h"
#include "platform/gdi/gdi.h"
#include "library/frame_recording.h"

namespace {

// The rectangle inside (0, 0, width, height) and its pixel count within what the buffers hold.
bool RectangleFits(int32_t width, int32_t height, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint64_t room,
                   uint64_t* count) {
  // The right and bottom edges are exclusive, so x1 may equal width and y1 may equal height. An
  // empty or inverted rectangle is refused here, which keeps both differences below positive
  // before they are widened to unsigned.
  if (x0 < 0 || y0 < 0 || x1 <= x0 || y1 <= y0 || x1 > width || y1 > height) return false;
  *count = uint64_t(x1 - x0) * uint64_t(y1 - y0);
  // Both numbers are pixels, not bytes; the callers convert their buffer sizes first.
  return *count <= room;
}

}  // namespace

// A null display is allowed and leads to the shared factory. The result can still be null, so
// callers test it before use.
IImagingFactory* ImagingFactoryOf(const Display* display) {
  return display && display->imagingFactory ? display->imagingFactory : GetImagingFactory();
}

bool RenderImageWithAlpha(Surface* surface, const Display* display, IImage* image, int32_t width, int32_t height,
                          int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  NoteSurfaceWrite(surface);
  IImagingFactory* factory = ImagingFactoryOf(display);
  uint64_t count;
  // A pixel takes two bytes and an alpha value one, so the smaller capacity decides: with 200
  // pixel bytes and 80 alpha bytes the rectangle may hold 80 pixels.
  if (!factory || !image || width <= 0 || height <= 0 || !surface->pixels || !surface->alpha ||
      !RectangleFits(width, height, x0, y0, x1, y1, std::min<uint64_t>(surface->pixelBytes / 2, surface->alphaBytes),
                     &count))
    return false;
  IBitmapImage* bitmap = nullptr;
  if (FAILED(factory->CreateBitmapFromImage(image, UINT(width), UINT(height), PixelFormat32bppARGB,
                                            InterpolationHintDefault, &bitmap)) ||
      !bitmap)
    return false;
  // The whole bitmap is locked, not just the rectangle, so Scan0 is row 0 and the loops below
  // index it with absolute x and y. RenderImage locks only its rectangle and therefore counts rows
  // from 0.
  RECT all{0, 0, width, height};
  BitmapData data{};
  bool ok = SUCCEEDED(bitmap->LockBits(&all, ImageLockModeRead, PixelFormat32bppARGB, &data));
  if (ok) {
    // k runs on across row ends, which packs the rectangle's rows without gaps whatever the
    // bitmap's stride is.
    size_t k = 0;
    for (int32_t y = y0; y < y1; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(data.Scan0) + int64_t{y} * data.Stride;
      for (int32_t x = x0; x < x1; ++x, ++k) {
        const uint8_t* p = row + size_t(x) * 4;  // blue, green, red, alpha
        surface->pixels[k] = PackColor(display, p[2], p[1], p[0]);
        // The sum is computed as int, so 255 becomes 256 and gives 32 instead of wrapping to 0.
        // The plane thus holds 0 to 32: alpha 128 gives 16, and 6 or less gives 0.
        surface->alpha[k] = static_cast<uint8_t>((p[3] + 1) >> 3);
      }
    }
    bitmap->UnlockBits(&data);
  }
  bitmap->Release();
  return ok;
}

bool RenderImage(Surface* surface, const Display* display, IImage* image, int32_t width, int32_t height,
                 const RECT& r) {
  NoteSurfaceWrite(surface);
  // Cleared before any check, so a failed call also leaves the surface without an alpha plane.
  surface->alphaBytes = 0;
  IImagingFactory* factory = ImagingFactoryOf(display);
  uint64_t count;
  if (!factory || !image || width <= 0 || height <= 0 || !surface->pixels ||
      !RectangleFits(width, height, r.left, r.top, r.right, r.bottom, surface->pixelBytes / 2, &count))
    return false;
  IBitmapImage* bitmap = nullptr;
  if (FAILED(factory->CreateBitmapFromImage(image, UINT(width), UINT(height), display->imagingFormat,
                                            InterpolationHintAveraging, &bitmap)) ||
      !bitmap)
    return false;
  BitmapData data{};
  RECT lock = r;
  // Creation and lock name the same format, so the rows can be copied as they are, two bytes a
  // pixel.
  bool ok = SUCCEEDED(bitmap->LockBits(&lock, ImageLockModeRead, display->imagingFormat, &data));
  if (ok) {
    const size_t rowPixels = size_t(r.right - r.left);
    // Copied row by row because the bitmap's stride may include padding, while the surface's rows
    // are packed.
    for (int32_t y = 0; y < r.bottom - r.top; ++y)
      std::memcpy(surface->pixels + size_t(y) * rowPixels, static_cast<const uint8_t*>(data.Scan0) + int64_t{y} * data.Stride,
                  rowPixels * 2);
    bitmap->UnlockBits(&data);
  }
  bitmap->Release();
  return ok;
}

bool DrawImageThroughDib(Surface* surface, const Display* display, IImage* image, int32_t width, int32_t height,
                         uint32_t under) {
  NoteSurfaceWrite(surface);
  if (!surface->pixels || surface->pixelBytes / 2 < uint64_t(width) * uint64_t(height)) return false;
  return DrawImageIntoPixels(display, image, width, height, under, surface->pixels, size_t(width));
}

bool DrawImageIntoPixels(const Display* display, IImage* image, int32_t width, int32_t height, uint32_t under,
                         uint16_t* out, size_t outStride) {
  if (!image || width <= 0 || height <= 0 || !out) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // With a positive height the first row in memory is the picture's bottom row; the copy loop at
  // the end relies on this.
  info.bmiHeader.biHeight = height;  // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (dib && bits) {
    // DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t{3};
    // The fill must come before Draw, so that it shows wherever the image leaves the DIB
    // uncovered.
    if (under) {
      for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(bits) + size_t(y) * stride;
        for (int32_t x = 0; x < width; ++x) {
          row[x * 3] = uint8_t(under);
          row[x * 3 + 1] = uint8_t(under >> 8);
          row[x * 3 + 2] = uint8_t(under >> 16);
        }
      }
    }
    // Draw reaches the DIB's memory only while the DIB is selected into the DC. The earlier bitmap
    // is put back before DeleteObject, which fails on a bitmap still selected.
    HGDIOBJ previous = SelectObject(dc, dib);
    RECT all{0, 0, width, height};
    ok = SUCCEEDED(image->Draw(dc, &all, nullptr));
    SelectObject(dc, previous);
    if (ok) {
      // From the last row up: the DIB rows drawn last, still in the cache, are read first.
      for (int32_t i = height - 1; i >= 0; --i) {
        const uint8_t* row = static_cast<const uint8_t*>(bits) + size_t(height - 1 - i) * stride;
        // i counts output rows from the top. With height 3, i = 2 reads memory row 0 and writes
        // the last output row.
        PackBgrRow(out + size_t(i) * outStride, row, size_t(width), display->redShift, display->greenDrop);
      }
    }
  }
  if (dib) DeleteObject(dib);
  DeleteDC(dc);
  return ok;
}
