// A picture the device draws itself (message boxes, the home screen, the task bar, the key
// map): 8-bit RGB rows with filled rectangles and text laid out by the base library's text
// engine (the one under the programs' DrawTextW), then packed into the screen's format.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace base::text {
class SizedFont;
}

namespace device {

class ScreenMemory;

struct Colour {
  uint8_t r, g, b;
};

static_assert(sizeof(Colour) == 3, "a canvas row is packed RGB");

struct Rect {
  int left, top, right, bottom;
};

// The system's "Tahoma" at a character height, sized on this thread; null without a font.
// The engine may drop its sizes when it is asked for another, so each use asks afresh.
base::text::SizedFont* CanvasFont(int height, bool bold);

class ScreenCanvas {
 public:
  ScreenCanvas(int width, int height, Colour background = {0, 0, 0});
  int width() const { return width_; }
  int height() const { return height_; }

  void Fill(Rect r, Colour c);
  // Darkens every pixel to `percent` of its brightness.
  void Dim(int percent);
  // The text laid out in `box` as DrawTextW lays it out for `format` (DT_*), clipped to it.
  void Text(std::u16string_view text, Rect box, uint32_t format, int fontHeight, bool bold, Colour c);
  Colour At(int x, int y) const { return pixels_[Index(x, y)]; }
  // The rows as packed 8-bit RGB, 3 bytes a pixel.
  const uint8_t* Rgb() const { return &pixels_[0].r; }
  // Copies the screen's picture as it stands turned (for a canvas of the screen's size).
  void TakeFromScreen(const ScreenMemory& screen);

  // Onto the screen at (x0, y0) as it stands turned; what it covered goes to *covered
  // (native pixel index and value) when asked. Counts as a presented frame.
  void PutOnScreen(ScreenMemory& screen, int x0, int y0,
                   std::vector<std::pair<uint32_t, uint16_t>>* covered = nullptr) const;

 private:
  Rect Clip(Rect r) const;
  size_t Index(int x, int y) const { return size_t(y) * width_ + x; }
  int width_, height_;
  std::vector<Colour> pixels_;
};

}  // namespace device
