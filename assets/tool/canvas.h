// A drawing canvas for the skin tool: a cairo image in pixels, drawn in layout units
// (one unit is one pixel of the normal-resolution skin, two of the high-resolution one),
// and the PNG writer that stores what the system's image loader expects.
#pragma once

#include <cairo.h>

#include <string>

namespace skin {

struct Rgba {
  double r, g, b, a;
};

// Colours of the one look the skin shares: dark translucent panels, white type and marks.
namespace colour {
inline constexpr Rgba kPanel{0.07, 0.08, 0.10, 0.72};
inline constexpr Rgba kPanelEdge{1.0, 1.0, 1.0, 0.28};
inline constexpr Rgba kWhite{1.0, 1.0, 1.0, 1.0};
inline constexpr Rgba kSoftWhite{1.0, 1.0, 1.0, 0.85};
inline constexpr Rgba kDim{1.0, 1.0, 1.0, 0.45};
inline constexpr Rgba kAccent{0.27, 0.51, 0.86, 1.0};     // the settings blue (70, 130, 220)
inline constexpr Rgba kHighlight{0.32, 0.44, 0.96, 1.0};  // (82, 112, 246)
inline constexpr Rgba kGreen{0.18, 0.72, 0.36, 1.0};
inline constexpr Rgba kRed{0.86, 0.22, 0.20, 1.0};
inline constexpr Rgba kAmber{0.98, 0.70, 0.16, 1.0};
inline constexpr Rgba kInk{0.08, 0.09, 0.11, 1.0};        // dark marks of the light settings look
inline constexpr Rgba kLightFace{0.97, 0.97, 0.98, 1.0};
inline constexpr Rgba kLightEdge{0.72, 0.74, 0.78, 1.0};
}  // namespace colour

class Canvas {
 public:
  // widthUnits x heightUnits units at `scale` pixels per unit, fully transparent.
  Canvas(double widthUnits, double heightUnits, double scale);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  double scale() const { return scale_; }
  cairo_surface_t* surface() const { return surface_; }

  // Writes 8-bit RGBA, not premultiplied. Fully transparent pixels store black; a visible
  // pixel never stores pure black, so that a colour key taken from a transparent corner
  // matches no visible pixel in either 16-bit format. False when the file cannot be written.
  bool SavePng(const std::string& path) const;
  // Opaque pictures (wallpapers): baseline JPEG of the given quality.
  bool SaveJpeg(const std::string& path, int quality) const;

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  int width_;
  int height_;
  double scale_;
};

// ---- shape helpers (units) ----
void SetColour(cairo_t* cr, const Rgba& c);
void SetColour(cairo_t* cr, const Rgba& c, double alphaFactor);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A rounded rectangle with only its top (top = true) or bottom corners rounded.
void HalfRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r, bool top);
void FillRounded(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& fill);
// The dark translucent panel of the skin: fill, soft top light, one-unit edge.
void DarkPanel(cairo_t* cr, double x, double y, double w, double h, double r, double strength = 1.0);
// A vertical linear gradient over [y0, y1] filling the current path.
void FillVertical(cairo_t* cr, double y0, const Rgba& top, double y1, const Rgba& bottom);
void StrokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Rgba& c);
void Circle(cairo_t* cr, double cx, double cy, double r);
// A label in the free sans face of the build machine (status-bar letters, a few symbols).
void Label(cairo_t* cr, const char* text, double cx, double cy, double size, bool bold, const Rgba& c);

}  // namespace skin
