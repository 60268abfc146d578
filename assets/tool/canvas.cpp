// The skin tool's canvas: cairo drawing in units, PNG and JPEG writing.
#include "assets/tool/canvas.h"

#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace skin {

// Turns layout units into a pixel image and stores the result on disk. The constructor creates an
// ARGB surface and a context scaled so that callers draw in units, and the two save methods flush
// cairo and read the surface's pixels row by row. The free functions take a bare context: shape
// functions append to its current path, while the fill, stroke and panel functions use that path
// up. A path left over from earlier drawing is therefore painted together with the next shape.
Canvas::Canvas(double widthUnits, double heightUnits, double scale)
    : width_(static_cast<int>(std::lround(widthUnits * scale))),
      height_(static_cast<int>(std::lround(heightUnits * scale))),
      scale_(scale) {
  // Rounding can give zero, for example 0.4 units at scale 1, and neither image library accepts an
  // empty picture. One pixel is the least size per side.
  if (width_ < 1) width_ = 1;
  if (height_ < 1) height_ = 1;
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cr_ = cairo_create(surface_);
  // From here on the coordinates, line widths and font sizes given to the context are units; at
  // scale 2 a one-unit line covers two pixels.
  cairo_scale(cr_, scale, scale);
  // Round ends and corners are the default for later strokes on this canvas, unless the caller
  // sets others.
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
}

// The context holds its own reference to the surface, so the canvas has to release both.
Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

namespace {

// One row of unpremultiplied RGBA from cairo's premultiplied native-endian ARGB.
void UnpremultiplyRow(const uint32_t* in, int width, uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    uint32_t p = in[x];
    int a = p >> 24;
    int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // A fully transparent pixel has no colour to recover, and dividing by its alpha would be a
    // division by zero.
    if (a == 0) {
      r = g = b = 0;
    } else {
      // Adding a / 2 rounds to nearest: alpha 128 with stored red 64 gives (16320 + 64) / 128 =
      // 128. The cap matters where a colour value exceeds its alpha, which would otherwise wrap in
      // the 8-bit output.
      r = std::min(255, (r * 255 + a / 2) / a);
      g = std::min(255, (g * 255 + a / 2) / a);
      b = std::min(255, (b * 255 + a / 2) / a);
      // No visible pixel is pure black in RGB565 or RGB555.
      if (r < 8 && g < 8 && b < 8) r = g = b = 8;
    }
    out[4 * x] = static_cast<uint8_t>(r);
    out[4 * x + 1] = static_cast<uint8_t>(g);
    out[4 * x + 2] = static_cast<uint8_t>(b);
    out[4 * x + 3] = static_cast<uint8_t>(a);
  }
}

}  // namespace

bool Canvas::SavePng(const std::string& path) const {
  // Cairo may hold back drawing; flushing completes it before the pixel memory is read directly.
  cairo_surface_flush(surface_);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // The order of the tests matters, because png_jmpbuf needs a valid struct. setjmp gives 0 on the
  // first pass; a later libpng error jumps back here with a nonzero value and ends in the failure
  // branch.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint8_t> row(static_cast<size_t>(width_) * 4);
  for (int y = 0; y < height_; ++y) {
    // The stride is in bytes and may exceed width * 4, so a row's start has to be computed from
    // it, not from the width.
    UnpremultiplyRow(reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride), width_, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk as late as fclose, so a full disk can first show here.
  return std::fclose(f) == 0;
}

// Alpha is dropped and the premultiplied colours are stored as they are. For an opaque pixel these
// equal the plain colours; half-transparent white would come out as mid grey.
bool Canvas::SaveJpeg(const std::string& path, int quality) const {
  cairo_surface_flush(surface_);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(width_);
  cinfo.image_height = static_cast<JDIMENSION>(height_);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first. They also load standard
  // quantisation tables, so the quality has to follow them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint8_t> row(static_cast<size_t>(width_) * 3);
  // jpeg_write_scanlines advances next_scanline, which makes it the row counter of this loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint32_t* in = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(cinfo.next_scanline) * stride);
    for (int x = 0; x < width_; ++x) {
      row[3 * x] = static_cast<uint8_t>(in[x] >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(in[x]);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(f) == 0;
}

void SetColour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
void SetColour(cairo_t* cr, const Rgba& c, double alphaFactor) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alphaFactor);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius above half the shorter side would make the corners overlap. A 40 x 10 box with r = 8
  // gets 5, so its short ends become half circles.
  r = std::min(r, std::min(w, h) / 2);
  // Without a new sub-path, cairo_arc would draw a line from the current point to the first
  // corner. The straight sides come from the same habit, as each later arc is joined to the one
  // before.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void HalfRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r, bool top) {
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  if (top) {
    cairo_move_to(cr, x, y + h);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_line_to(cr, x + w, y + h);
  } else {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  }
  cairo_close_path(cr);
}

void FillRounded(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& fill) {
  RoundedRect(cr, x, y, w, h, r);
  SetColour(cr, fill);
  cairo_fill(cr);
}

void DarkPanel(cairo_t* cr, double x, double y, double w, double h, double r, double strength) {
  // The half-unit inset puts the one-unit edge inside the box: for x = 0 and w = 10 the path runs
  // from 0.5 to 9.5 and the stroke covers 0 to 10.
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.16, 0.18, 0.22, 0.78 * strength);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 0.08, 0.09, 0.11, 0.74 * strength);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.06, 0.08, 0.80 * strength);
  cairo_set_source(cr, p);
  // Keeps the path, which the edge stroke below needs.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, colour::kPanelEdge, strength);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// Fills and clears the path the caller has built. Beyond y0 and y1 the end colours simply
// continue, so the shape may be taller than the gradient.
void FillVertical(cairo_t* cr, double y0, const Rgba& top, double y1, const Rgba& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void StrokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Rgba& c) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_set_line_width(cr, width);
  SetColour(cr, c);
  cairo_stroke(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void Label(cairo_t* cr, const char* text, double cx, double cy, double size, bool bold, const Rgba& c) {
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  // Centres the inked area, not the advance width. With width 10, x_bearing 1 and cx 50 the origin
  // is 44, so the ink runs from 45 to 55. y_bearing is negative for ink above the baseline, so
  // subtracting it moves the baseline down.
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  SetColour(cr, c);
  cairo_show_text(cr, text);
  cairo_restore(cr);
}

}  // namespace skin
