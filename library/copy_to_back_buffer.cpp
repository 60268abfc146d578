// CopyToBackBuffer: a surface in the back buffer's own layout copied in whole,
// or darkened pixel by pixel.
#include <algorithm>
#include <cstring>

#include "library/blit.h"
#include "library/blit_clip.h"
#include "library/blit_rows.h"
#include "library/frame_recording.h"
#include "library/pixel_format.h"

bool CopyToBackBuffer(const Surface* surface, Display* display, uint8_t brightness) {
  if (FrameRecording* r = ActiveRecording(display)) {
    if (RecordCopy(r, surface, brightness, nullptr, 0)) return true;
    NoteDisplayWrite(display);
  }
  if (!display->backBuffer) return false;
  ++display->drawSerial;
  if (!BlitReadable(surface) || surface->width == 0 || surface->height == 0) {
    std::memset(display->backBuffer, 0, display->backBufferBytes);
    return false;
  }
  const uint32_t level = ClampWeight(brightness);
  const uint64_t surfacePixels = uint64_t(surface->width) * uint64_t(surface->height);
  if (level == 32) {
    const uint64_t bytes = std::min<uint64_t>(surfacePixels * 2, display->backBufferBytes);
    std::memcpy(display->backBuffer, surface->pixels, static_cast<size_t>(bytes));
    return true;
  }
  // Never past the back buffer, whatever size the surface has.
  const size_t n = static_cast<size_t>(std::min<uint64_t>(surfacePixels, display->pixelCount));
  // Darkening by level/32 is blending toward black by the rest, pixel for pixel the same: the
  // fill loop's fast form serves the slides and fades, which darken the whole picture in
  // every frame.
  BlendFillFromRow(display->backBuffer, surface->pixels, n, 0, 32 - level,
                   PixelFormatConstants{display->formatShift, display->spreadMask});
  return true;
}
