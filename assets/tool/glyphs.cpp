// The clock figures as stroke paths.
#include "assets/tool/glyphs.h"

#include <cmath>

namespace skin {

// Builds clock figures as open stroke paths from fractions of a box and paints them with an
// optional shadow. DrawFigure clears the path, has SqueezedFigurePath lay out the figure, then
// strokes it; narrow boxes get a wider design compressed sideways, others go straight to
// FigurePath. FigurePath only appends to the current path and leaves pen and colour to its caller.
// Angles grow clockwise on screen because y points down. The colon differs from the rest: its dots
// are closed circles meant to be filled.
void FigurePath(cairo_t* cr, char f, double x, double y, double w, double h) {
  const double L = x, R = x + w, T = y, B = y + h, cx = x + w / 2, M = y + h / 2;
  const double rx = w / 2;
  switch (f) {
    case '0':
      RoundedRect(cr, L, T, w, h, rx);
      break;
    case '1':
      cairo_move_to(cr, cx - rx * 0.55, T + rx * 0.55);
      cairo_line_to(cr, cx + rx * 0.1, T);
      cairo_line_to(cr, cx + rx * 0.1, B);
      break;
    case '2':
      cairo_move_to(cr, L, T + rx);
      cairo_arc(cr, cx, T + rx, rx, M_PI, 2 * M_PI);
      // The first control point lies straight below the arc's end at R, so the bowl runs into the
      // diagonal without a kink.
      cairo_curve_to(cr, R, T + rx * 1.9, L + w * 0.25, B - h * 0.22, L, B);
      cairo_line_to(cr, R, B);
      break;
    case '3': {
      // Both bowls get half the height. In a 50 x 100 box r1 and r2 are 25: the upper arc ends at
      // the foot of its circle, y = 50, just where the lower one begins.
      double r1 = (M - T) / 2, r2 = (B - M) / 2;
      cairo_move_to(cr, L + w * 0.05, T + r1 * 0.7);
      cairo_arc(cr, cx, T + r1, r1 * 1.0, M_PI * 1.15, M_PI * 2.5);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, M + r2, std::min(r2, rx), M_PI * 1.5, M_PI * 2.85);
      break;
    }
    case '4':
      cairo_move_to(cr, L + w * 0.72, B);
      cairo_line_to(cr, L + w * 0.72, T);
      cairo_line_to(cr, L, B - h * 0.3);
      cairo_line_to(cr, R, B - h * 0.3);
      break;
    case '5': {
      // The bowl reaches a little above the middle: a 60 x 100 box gives r = 28, so it spans y 44
      // to 100. cairo_arc adds the line that joins it to the stem's foot.
      double r = (B - M + h * 0.06) / 2;
      cairo_move_to(cr, R, T);
      cairo_line_to(cr, L + w * 0.08, T);
      cairo_line_to(cr, L + w * 0.02, M - h * 0.04);
      cairo_arc(cr, cx, B - r, std::min(r, rx), M_PI * 1.28, M_PI * 2.85);
      break;
    }
    case '6': {
      // While r equals rx, the curve ends on the loop's leftmost point and meets it upright. For
      // 50 x 100 that holds, as min(25, 28) is 25; a wider box keeps a loop of 0.28 h.
      double r = std::min(rx, (B - T) * 0.28);
      cairo_move_to(cr, R - w * 0.08, T);
      cairo_curve_to(cr, L + w * 0.2, T + h * 0.12, L, M, L, B - r);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, B - r, r, 0, 2 * M_PI);
      break;
    }
    case '7':
      cairo_move_to(cr, L, T);
      cairo_line_to(cr, R, T);
      cairo_line_to(cr, cx - rx * 0.25, B);
      break;
    case '8': {
      // The upper loop is made smaller so the figure stands on a heavier foot: a 50 x 100 box
      // gives radii 21.5 and 25.
      double r1 = (M - T) / 2 * 0.96, r2 = (B - M) / 2;
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, T + r1, std::min(r1, rx * 0.86), 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, B - r2, std::min(r2, rx), 0, 2 * M_PI);
      break;
    }
    case '9': {
      // The same construction as '6', turned by half a turn.
      double r = std::min(rx, (B - T) * 0.28);
      cairo_move_to(cr, L + w * 0.08, B);
      cairo_curve_to(cr, R - w * 0.2, B - h * 0.12, R, M, R, T + r);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, T + r, r, 0, 2 * M_PI);
      break;
    }
    case ':': {
      double d = std::min(w, h) * 0.09;
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, T + h * 0.32, d, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, T + h * 0.72, d, 0, 2 * M_PI);
      break;
    }
    case 'A':
      cairo_move_to(cr, L, B);
      cairo_line_to(cr, cx, T);
      cairo_line_to(cr, R, B);
      cairo_move_to(cr, L + w * 0.22, B - h * 0.32);
      cairo_line_to(cr, R - w * 0.22, B - h * 0.32);
      break;
    case 'P':
      cairo_move_to(cr, L, B);
      cairo_line_to(cr, L, T);
      // The bowl's radius comes from the height, 0.26 h, and its centre sits that far inside R, so
      // its outermost point lands on R.
      cairo_line_to(cr, R - h * 0.26, T);
      cairo_arc(cr, R - h * 0.26, T + h * 0.26, h * 0.26, -M_PI / 2, M_PI / 2);
      cairo_line_to(cr, L, T + h * 0.52);
      break;
    case 'M':
      cairo_move_to(cr, L, B);
      cairo_line_to(cr, L, T);
      cairo_line_to(cr, cx, B - h * 0.3);
      cairo_line_to(cr, R, T);
      cairo_line_to(cr, R, B);
      break;
    default:
      break;
  }
}

namespace {

// The figures' curves are drawn for boxes about half as wide as tall. A narrower box (a
// condensed clock) gets the figure of that shape squeezed sideways, so that its round parts
// stay closed curves; the path is made under the squeeze and stroked without it, which keeps
// the stroke's width even. The colon's dots stay round.
void SqueezedFigurePath(cairo_t* cr, char f, double x, double y, double w, double h) {
  constexpr double kDesignAspect = 0.45;
  if (f == ':' || w >= h * kDesignAspect) {
    FigurePath(cr, f, x, y, w, h);
    return;
  }
  // Cairo transforms points as they are added, so putting the matrix back afterwards leaves the
  // squeezed path intact but gives the pen its round shape again.
  cairo_matrix_t unsqueezed;
  cairo_get_matrix(cr, &unsqueezed);
  const double designWidth = h * kDesignAspect;
  cairo_translate(cr, x, y);
  // A 30 x 100 box gets the figure of a 45 x 100 one, scaled by 30 / 45. Translating first keeps x
  // and y free of that factor.
  cairo_scale(cr, w / designWidth, 1);
  FigurePath(cr, f, 0, 0, designWidth, h);
  cairo_set_matrix(cr, &unsqueezed);
}

}  // namespace

void DrawFigure(cairo_t* cr, char f, double x, double y, double w, double h, double stroke, const Rgba& ink,
                bool shadow) {
  bool dots = f == ':';
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (shadow) {
    // The path is not part of what cairo_save stores, so leftovers from the caller have to be
    // dropped here.
    cairo_new_path(cr);
    // Painted first so the figure covers it. A stroke of 10 gives a shadow 13.5 wide, moved 3.5
    // right and 4.5 down.
    SqueezedFigurePath(cr, f, x + stroke * 0.35, y + stroke * 0.45, w, h);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, stroke * 1.35);
    if (dots) {
      cairo_fill(cr);
    } else {
      cairo_stroke(cr);
    }
  }
  cairo_new_path(cr);
  SqueezedFigurePath(cr, f, x, y, w, h);
  SetColour(cr, ink);
  cairo_set_line_width(cr, stroke);
  if (dots) {
    // The dots are filled, then outlined with half the stroke width, which adds a quarter of the
    // stroke to their radius: 2 units for a stroke of 8.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, stroke * 0.5);
    cairo_stroke(cr);
  } else {
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace skin
