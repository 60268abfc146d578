// The weather pictures, composed from a few elements (sun, moon, cloud, rain, snow,
// lightning, fog, wind, heat) by the usual condition numbers 0 to 47:
//   weather\N.png              one 40 x 40 picture per icon number 1..47
//   weather\HH_WEATHER_NN.png  the same pictures under the two-digit names (and 1..9 once more
//                              under one digit), for the sources that name pictures by text
//   weather\weather.png        a strip of 31 cells of 32 x 32, cell k for condition k
#include <cmath>
#include <cstdio>
#include <string>

#include "assets/tool/canvas.h"
#include "assets/tool/skin_set.h"

namespace skin {
namespace {

using namespace colour;

// Each element is one bit, so a condition is an OR of them; Weather tests the bits in paint order,
// not in the order of their values.
enum Part : unsigned {
  kSun = 1, kMoon = 2, kCloud = 4, kDarkCloud = 8, kRain = 16, kSnow = 32, kBolt = 64, kFog = 128, kWind = 256,
  kHot = 512, kCold = 1024, kHail = 2048, kSmallSun = 4096, kSmallMoon = 8192,
};

// Conditions 0 to 47 are all named here, so the default, a plain cloud, only answers numbers
// outside that range.
unsigned PartsOf(int code) {
  switch (code) {
    case 0: case 1: case 2: return kDarkCloud | kWind | kRain;
    // The storms share a dark cloud and a bolt, and those from 37 up also get rain: 4 gives 8 + 64
    // = 72, 38 gives 72 + 16 = 88.
    case 3: case 4: case 37: case 38: case 39: case 45: case 47: return kDarkCloud | kBolt | (code >= 37 ? unsigned{kRain} : 0u);
    case 5: case 6: case 7: case 18: case 35: return kCloud | kRain | kSnow;
    case 8: case 9: case 10: case 11: case 12: case 40: return kCloud | kRain;
    case 13: case 14: case 15: case 16: case 41: case 42: case 43: case 46: return kCloud | kSnow;
    case 17: return kCloud | kHail;
    case 19: case 20: case 21: case 22: return kFog;
    case 23: case 24: return kWind;
    case 25: return kCold;
    case 26: return kDarkCloud;
    case 27: case 29: return kCloud | kSmallMoon;
    case 28: case 30: case 44: return kCloud | kSmallSun;
    case 31: case 33: return kMoon;
    case 32: case 34: return kSun;
    case 36: return kSun | kHot;
    default: return kCloud;
  }
}

// Eight rays, 45 degrees apart, run from 1.35 to 1.75 radii, leaving a gap round the disc. With r
// = 8.5 they end 14.9 from the centre, inside the 40-unit cell.
void Sun(cairo_t* cr, double cx, double cy, double r) {
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    StrokeLine(cr, cx + r * 1.35 * std::cos(a), cy + r * 1.35 * std::sin(a), cx + r * 1.75 * std::cos(a),
               cy + r * 1.75 * std::sin(a), r * 0.28, kAmber);
  }
  Circle(cr, cx, cy, r);
  SetColour(cr, {1.0, 0.80, 0.25, 1});
  cairo_fill(cr);
}

void Moon(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  // The crescent is cut out in a group of its own: clearing directly on the canvas would also
  // erase whatever lies under the bite. Popping the group brings back the normal operator for the
  // paint.
  cairo_push_group(cr);
  Circle(cr, cx, cy, r);
  SetColour(cr, {0.92, 0.93, 0.98, 1});
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  Circle(cr, cx + r * 0.55, cy - r * 0.35, r * 0.85);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_restore(cr);
}

void Cloud(cairo_t* cr, double x, double y, double w, bool dark) {
  double h = w * 0.55;
  cairo_new_path(cr);
  Circle(cr, x + w * 0.30, y + h * 0.62, h * 0.36);
  Circle(cr, x + w * 0.55, y + h * 0.45, h * 0.48);
  Circle(cr, x + w * 0.78, y + h * 0.66, h * 0.32);
  RoundedRect(cr, x + w * 0.10, y + h * 0.55, w * 0.82, h * 0.42, h * 0.21);
  // The three puffs and the base overlap in one path; the even-odd rule would leave holes where
  // they do.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  if (dark) {
    SetColour(cr, {0.55, 0.58, 0.66, 1});
  } else {
    SetColour(cr, {0.96, 0.97, 0.99, 1});
  }
  cairo_fill(cr);
}

void Weather(cairo_t* cr, int code, double s) {
  cairo_save(cr);
  // All coordinates below are on a 40-unit grid; a 32-pixel cell scales them by 0.8.
  cairo_scale(cr, s / 40, s / 40);
  unsigned p = PartsOf(code);
  if (p & kSun) Sun(cr, 20, 20, 8.5);
  if (p & kMoon) Moon(cr, 20, 20, 11);
  // The small sun and moon come before the cloud so that it covers their lower part.
  if (p & kSmallSun) Sun(cr, 14, 13, 6);
  if (p & kSmallMoon) Moon(cr, 14, 13, 8);
  bool cloud = p & (kCloud | kDarkCloud);
  // Anything falling needs room: at 6 the 34-wide cloud ends near 24, above the bolt's top at 25
  // and the rain's at 29. At 12 it would reach 30.
  double cloudY = (p & (kRain | kSnow | kBolt | kHail)) ? 6 : 12;
  if (cloud) Cloud(cr, 3, cloudY, 34, p & kDarkCloud);
  if (p & kRain)
    for (int i = 0; i < 3; ++i) StrokeLine(cr, 12 + i * 7, 29, 10 + i * 7, 35, 2.2, {0.45, 0.70, 1.0, 1});
  if (p & kSnow)
    for (int i = 0; i < 3; ++i) {
      // With rain the flakes spread to 15, 25 and 35 instead of 12, 20 and 28. The middle one sits
      // 2 higher, and three crossing strokes give each six arms.
      double cx = (p & kRain) ? 15 + i * 10 : 12 + i * 8, cy = 33 - (i % 2) * 2;
      for (int k = 0; k < 3; ++k) {
        double a = k * M_PI / 3;
        StrokeLine(cr, cx - 2.6 * std::cos(a), cy - 2.6 * std::sin(a), cx + 2.6 * std::cos(a), cy + 2.6 * std::sin(a),
                   1.2, kWhite);
      }
    }
  if (p & kHail)
    for (int i = 0; i < 3; ++i) {
      Circle(cr, 13 + i * 7, 32 + (i % 2) * 2, 1.8);
      SetColour(cr, kWhite);
      cairo_fill(cr);
    }
  if (p & kBolt) {
    cairo_move_to(cr, 22, 25);
    cairo_line_to(cr, 16, 32);
    cairo_line_to(cr, 20, 32);
    cairo_line_to(cr, 17, 39);
    cairo_line_to(cr, 25, 30);
    cairo_line_to(cr, 21, 30);
    cairo_close_path(cr);
    SetColour(cr, {1.0, 0.85, 0.20, 1});
    cairo_fill(cr);
  }
  if (p & kFog)
    for (int i = 0; i < 4; ++i) StrokeLine(cr, 7 + (i % 2) * 3, 12 + i * 6, 33 - (i % 2) * 3, 12 + i * 6, 2.4, kSoftWhite);
  if (p & kWind)
    for (int i = 0; i < 3; ++i) {
      double y = 12 + i * 7;
      cairo_move_to(cr, 6, y);
      cairo_line_to(cr, 26 - i * 3, y);
      // The arc starts at the line's end, so no joining segment appears. Its end angle is the
      // smaller one, so cairo adds a full turn and sweeps by the left to the top.
      cairo_arc(cr, 26 - i * 3, y - 3, 3, M_PI / 2, -M_PI / 2 + 0.2);
      cairo_set_line_width(cr, 2);
      SetColour(cr, kSoftWhite);
      cairo_stroke(cr);
    }
  if (p & (kHot | kCold)) {
    // The thermometer stands right of the sun for heat and in the middle for cold, where it is
    // alone.
    double x = (p & kHot) ? 31 : 20;
    RoundedRect(cr, x - 2.5, 8, 5, 20, 2.5);
    SetColour(cr, kWhite);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    Circle(cr, x, 30, 4);
    SetColour(cr, (p & kHot) ? kRed : Rgba{0.45, 0.70, 1.0, 1});
    cairo_fill(cr);
  }
  // Also drops the scale and the fill rule, which would otherwise carry into the next cell of the
  // strip.
  cairo_restore(cr);
}

}  // namespace

// Condition 0 appears only in the strip, as the single pictures start at 1.
void DrawWeatherIcons(SkinOutput& out) {
  for (int code = 1; code <= 47; ++code) {
    Canvas c(40, 40, out.scale);
    Weather(c.cr(), code, 40);
    out.Png(c, "weather/" + std::to_string(code) + ".png");
    char name[32];
    std::snprintf(name, sizeof name, "weather/HH_WEATHER_%02d.png", code);
    out.Png(c, name);
    // From 10 on both spellings are the same name, so only 1 to 9 need the second file.
    if (code <= 9) out.Png(c, "weather/HH_WEATHER_" + std::to_string(code) + ".png");
  }
  Canvas strip(31 * 32, 32, out.scale);
  for (int k = 0; k < 31; ++k) {
    // Without the save and restore the shifts would add up; cell 5 must start at 160.
    cairo_save(strip.cr());
    cairo_translate(strip.cr(), k * 32, 0);
    Weather(strip.cr(), k, 32);
    cairo_restore(strip.cr());
  }
  out.Png(strip, "weather/weather.png");
}

}  // namespace skin
