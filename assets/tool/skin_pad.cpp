// Pictures of the PIN pad and the emergency dialer.
#include <cmath>

#include "assets/tool/canvas.h"
#include "assets/tool/icons.h"
#include "assets/tool/skin_set.h"

namespace skin {

using namespace colour;

void DrawPadImages(SkinOutput& out) {
  // The pad's rows must leave its prompt room on the shortest screen (a landscape phone's
  // 240 units): the prompt gets its 24 units when 4 key heights, a box and 40 units leave
  // more than that, so 4 x 34 + 36 + 40 + 24 = 236.
  // pwbox.png: one digit box.
  const double boxSide = 36;
  Canvas box(boxSide, boxSide, out.scale);
  RoundedRect(box.cr(), 2.5, 2.5, boxSide - 5, boxSide - 5, 7);
  SetColour(box.cr(), {1, 1, 1, 0.16});
  cairo_fill_preserve(box.cr());
  SetColour(box.cr(), {1, 1, 1, 0.75});
  cairo_set_line_width(box.cr(), 1.2);
  cairo_stroke(box.cr());
  out.Png(box, "pwbox.png");

  // pwkey.png: one key of the 3 x 4 grid; the grid sets keys edge to edge, so the face
  // keeps a margin. Its width sets the digits' height (width / 3.5).
  const double keyWidth = 80, keyHeight = 34;
  Canvas key(keyWidth, keyHeight, out.scale);
  RoundedRect(key.cr(), 2.5, 2.5, keyWidth - 5, keyHeight - 5, 8);
  FillVertical(key.cr(), 2.5, {0.30, 0.32, 0.37, 0.85}, keyHeight - 2.5, {0.12, 0.13, 0.16, 0.85});
  RoundedRect(key.cr(), 2.5, 2.5, keyWidth - 5, keyHeight - 5, 8);
  SetColour(key.cr(), {1, 1, 1, 0.3});
  cairo_set_line_width(key.cr(), 1);
  cairo_stroke(key.cr());
  out.Png(key, "pwkey.png");

  // pwasterik.png: the mark of a filled box.
  Canvas mark(16, 16, out.scale);
  Circle(mark.cr(), 8, 8, 6);
  SetColour(mark.cr(), kWhite);
  cairo_fill(mark.cr());
  out.Png(mark, "pwasterik.png");

  // pwback.png: the backspace key's picture.
  Canvas back(36, 24, out.scale);
  cairo_t* cr = back.cr();
  cairo_move_to(cr, 2, 12);
  cairo_line_to(cr, 11, 3);
  cairo_line_to(cr, 33, 3);
  cairo_line_to(cr, 33, 21);
  cairo_line_to(cr, 11, 21);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 1.8);
  SetColour(cr, kWhite);
  cairo_stroke(cr);
  StrokeLine(cr, 17, 8, 25, 16, 2, kWhite);
  StrokeLine(cr, 25, 8, 17, 16, 2, kWhite);
  out.Png(back, "pwback.png");

  // ecasterik.png: the dialer's star key label.
  Canvas star(24, 24, out.scale);
  for (int i = 0; i < 3; ++i) {
    double a = i * M_PI / 3;
    StrokeLine(star.cr(), 12 - 8 * std::sin(a), 12 - 8 * std::cos(a), 12 + 8 * std::sin(a), 12 + 8 * std::cos(a), 2.6,
               kWhite);
  }
  out.Png(star, "ecasterik.png");
}

}  // namespace skin
