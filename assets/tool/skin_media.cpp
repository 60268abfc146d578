// Pictures of the music bar, the full-screen battery and the default wallpapers.
#include <cmath>

#include "assets/tool/canvas.h"
#include "assets/tool/icons.h"
#include "assets/tool/skin_set.h"

namespace skin {
namespace {

using namespace colour;

void MusicButton(SkinOutput& out, const char* name, int kind) {
  Canvas c(40, 40, out.scale);
  cairo_t* cr = c.cr();
  Circle(cr, 20, 20, 18.5);
  SetColour(cr, {0.05, 0.06, 0.08, 0.55});
  cairo_fill_preserve(cr);
  SetColour(cr, {1, 1, 1, 0.5});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  SetColour(cr, kWhite);
  auto triangle = [&](double x, double dir) {
    cairo_move_to(cr, x, 13);
    cairo_line_to(cr, x + dir * 9, 20);
    cairo_line_to(cr, x, 27);
    cairo_close_path(cr);
    cairo_fill(cr);
  };
  switch (kind) {
    case 0:  // play
      triangle(16, 1.2);
      break;
    case 1:  // pause
      cairo_rectangle(cr, 14, 13, 4, 14);
      cairo_rectangle(cr, 22, 13, 4, 14);
      cairo_fill(cr);
      break;
    case 2:  // forward
      triangle(12, 1);
      triangle(20, 1);
      cairo_rectangle(cr, 28.5, 13, 2, 14);
      cairo_fill(cr);
      break;
    case 3:  // backward
      triangle(28, -1);
      triangle(20, -1);
      cairo_rectangle(cr, 9.5, 13, 2, 14);
      cairo_fill(cr);
      break;
  }
  out.Png(c, name);
}

void MusicBar(SkinOutput& out) {
  MusicButton(out, "pplay.png", 0);
  MusicButton(out, "ppause.png", 1);
  MusicButton(out, "pforward.png", 2);
  MusicButton(out, "pbackward.png", 3);
  // pbaron.png and pbaroff.png: the volume bar, filled and empty, drawn one over the other.
  for (int on = 0; on < 2; ++on) {
    Canvas c(160, 8, out.scale);
    RoundedRect(c.cr(), 0.5, 1.5, 159, 5, 2.5);
    SetColour(c.cr(), on ? kWhite : Rgba{1, 1, 1, 0.45});
    cairo_fill(c.cr());
    out.Png(c, on ? "pbaron.png" : "pbaroff.png");
  }
  // pbarbutton.png: the volume knob.
  Canvas knob(16, 16, out.scale);
  Circle(knob.cr(), 8, 8, 6.5);
  SetColour(knob.cr(), kWhite);
  cairo_fill_preserve(knob.cr());
  SetColour(knob.cr(), {0, 0, 0, 0.35});
  cairo_set_line_width(knob.cr(), 1);
  cairo_stroke(knob.cr());
  out.Png(knob, "pbarbutton.png");
}

// The full-screen battery: battery1.png (the left end), battery2.png (the body, whose
// width is the gauge's full width), battery3.png (the tip), all 80 high and set side by
// side; batteryg.png the gauge (left half normal, right half low charge, each as wide as the
// body); batteryc.png the charging mark left of it all.
void BatteryScreen(SkinOutput& out) {
  const double h = 80, body = 160;
  Canvas left(12, h, out.scale);
  cairo_save(left.cr());
  cairo_rectangle(left.cr(), 0, 0, 12, h);
  cairo_clip(left.cr());
  RoundedRect(left.cr(), 3, 3, 30, h - 6, 12);
  cairo_set_line_width(left.cr(), 3);
  SetColour(left.cr(), kWhite);
  cairo_stroke(left.cr());
  cairo_restore(left.cr());
  cairo_new_path(left.cr());
  out.Png(left, "battery1.png");

  Canvas mid(body, h, out.scale);
  cairo_set_line_cap(mid.cr(), CAIRO_LINE_CAP_BUTT);
  StrokeLine(mid.cr(), 0, 3, body, 3, 3, kWhite);
  StrokeLine(mid.cr(), 0, h - 3, body, h - 3, 3, kWhite);
  out.Png(mid, "battery2.png");

  Canvas tip(22, h, out.scale);
  cairo_save(tip.cr());
  cairo_rectangle(tip.cr(), 0, 0, 14, h);
  cairo_clip(tip.cr());
  RoundedRect(tip.cr(), -20, 3, 32, h - 6, 12);
  cairo_set_line_width(tip.cr(), 3);
  SetColour(tip.cr(), kWhite);
  cairo_stroke(tip.cr());
  cairo_restore(tip.cr());
  FillRounded(tip.cr(), 14, h * 0.32, 7, h * 0.36, 2.5, kWhite);
  out.Png(tip, "battery3.png");

  Canvas gauge(2 * body, h, out.scale);
  cairo_rectangle(gauge.cr(), 0, 9, body, h - 18);
  FillVertical(gauge.cr(), 9, {0.36, 0.86, 0.46, 0.95}, h - 9, {0.12, 0.60, 0.24, 0.95});
  cairo_rectangle(gauge.cr(), body, 9, body, h - 18);
  FillVertical(gauge.cr(), 9, {0.98, 0.40, 0.32, 0.95}, h - 9, {0.72, 0.14, 0.12, 0.95});
  out.Png(gauge, "batteryg.png");

  Canvas bolt(40, h, out.scale);
  cairo_t* cr = bolt.cr();
  cairo_move_to(cr, 24, 14);
  cairo_line_to(cr, 10, 44);
  cairo_line_to(cr, 20, 44);
  cairo_line_to(cr, 16, 66);
  cairo_line_to(cr, 30, 36);
  cairo_line_to(cr, 20, 36);
  cairo_close_path(cr);
  SetColour(cr, kAmber);
  cairo_fill(cr);
  out.Png(bolt, "batteryc.png");
}

// The default wallpapers: calm, dark and even, so that white type reads anywhere on them.
void Wallpaper(SkinOutput& out, const char* name, double w, double h) {
  Canvas c(w, h, out.scale);
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w * 0.3, h);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.10, 0.20, 0.32);
  cairo_pattern_add_color_stop_rgb(p, 0.55, 0.05, 0.10, 0.18);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.02, 0.03, 0.06);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Soft rings of light.
  const double d = std::max(w, h);
  struct Ring {
    double x, y, r, a;
  } rings[] = {{0.85, 0.18, 0.55, 0.10}, {0.10, 0.70, 0.45, 0.08}, {0.60, 0.95, 0.35, 0.07}};
  for (const Ring& ring : rings) {
    cairo_pattern_t* g = cairo_pattern_create_radial(ring.x * w, ring.y * h, 0, ring.x * w, ring.y * h, ring.r * d);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.45, 0.75, 0.95, ring.a);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.45, 0.75, 0.95, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  }
  for (int i = 0; i < 5; ++i) {
    cairo_arc(cr, w * 1.05, h * 0.05, d * (0.35 + i * 0.09), 0, 2 * M_PI);
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgba(cr, 0.6, 0.85, 1.0, 0.06);
    cairo_stroke(cr);
  }
  out.Jpeg(c, name);
}

}  // namespace

void DrawMediaImages(SkinOutput& out) {
  MusicBar(out);
  BatteryScreen(out);
  // The screen of the profiles of each set: 240 x 320 at normal resolution, 480 x 800 at high.
  double longSide = out.scale > 1 ? 400 : 320;
  Wallpaper(out, "wallpaper.jpg", 240, longSide);
  Wallpaper(out, "wallpaperL.jpg", longSide, 240);
}

}  // namespace skin
