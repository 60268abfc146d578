// The shared marks of the skin.
#include "assets/tool/icons.h"

#include <cmath>

namespace skin {

namespace {

// Draws small marks as filled shapes and pen strokes, mostly from fixed unit coordinates or
// fractions of the given box. The public functions build a path with cairo calls and the canvas
// shape helpers, then hand it to Stroke or Fill, which set the colour and clear the path. That
// clearing matters: several marks begin with a bare arc, which would otherwise be tied by a line
// to the previous part. Status and notice icons and the handset restore the context's state at the
// end; the other marks leave their colour and line width set.
void Stroke(cairo_t* cr, double width, const Rgba& ink) {
  cairo_set_line_width(cr, width);
  SetColour(cr, ink);
  cairo_stroke(cr);
}

void Fill(cairo_t* cr, const Rgba& ink) {
  SetColour(cr, ink);
  cairo_fill(cr);
}

// A loudspeaker whose box starts at x.
void Speaker(cairo_t* cr, double x, double cy, const Rgba& ink) {
  cairo_move_to(cr, x + 1, cy - 2.5);
  cairo_line_to(cr, x + 4, cy - 2.5);
  cairo_line_to(cr, x + 8, cy - 6);
  cairo_line_to(cr, x + 8, cy + 6);
  cairo_line_to(cr, x + 4, cy + 2.5);
  cairo_line_to(cr, x + 1, cy + 2.5);
  cairo_close_path(cr);
  Fill(cr, ink);
}

// The band is a half circle and the two cups hang at its ends. A 16 x 16 box gives r = 6 and cx =
// 8, so the cups cover 0.5 to 4 and 12 to 15.5, mirrored about the centre. The path must be empty
// on entry, as the band starts with a bare arc.
void Headphones(cairo_t* cr, double x, double w, double h, const Rgba& ink) {
  double cx = x + w / 2, r = std::min(w, h) / 2 - 2;
  cairo_arc(cr, cx, h / 2 + 1, r, M_PI, 2 * M_PI);
  Stroke(cr, 1.6, ink);
  RoundedRect(cr, cx - r - 1.5, h / 2, 3.5, 6, 1.2);
  RoundedRect(cr, cx + r - 2, h / 2, 3.5, 6, 1.2);
  Fill(cr, ink);
}

// One unbroken line: upper left to lower right, to the foot, up the spine, to the upper right and
// down to the lower left. `width` is the pen's; the mark's own breadth follows from the height,
// 0.45 of it. For height 12, k is 3 and the arms reach 2.7 to each side.
void BluetoothRune(cairo_t* cr, double cx, double top, double height, double width, const Rgba& ink) {
  double half = height / 2, k = height / 4;
  cairo_move_to(cr, cx - k * 0.9, top + k);
  cairo_line_to(cr, cx + k * 0.9, top + half + k);
  cairo_line_to(cr, cx, top + height);
  cairo_line_to(cr, cx, top);
  cairo_line_to(cr, cx + k * 0.9, top + k);
  cairo_line_to(cr, cx - k * 0.9, top + half + k);
  Stroke(cr, width, ink);
}

}  // namespace

void DrawBatteryFrame(cairo_t* cr, double x, double y, const Rgba& ink) {
  // The half-unit offsets place the one-unit outline on whole units: the left edge covers x to x +
  // 1 and the top one y + 3 to y + 4. Moving them would change the free inside that the header
  // promises.
  RoundedRect(cr, x + 0.5, y + 3.5, 18, 9, 1.5);
  Stroke(cr, 1, ink);
  // The contact starts where the outline ends, at x + 19, and is centred on the same height, y +
  // 8.
  RoundedRect(cr, x + 19, y + 6, 2, 4, 0.6);
  Fill(cr, ink);
}

void DrawStatusIcon(cairo_t* cr, StatusIcon icon, double x, double y, double w, double h, const Rgba& ink) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // Marks are drawn from a local origin and cut off at the box, so a small box crops the fixed
  // coordinates instead of letting them spill over. cairo_clip also uses up the rectangle, which
  // leaves an empty path for the cases below.
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  double cy = h / 2;
  switch (icon) {
    case StatusIcon::kSilent:
      Speaker(cr, 2, cy, ink);
      cairo_move_to(cr, 11, cy - 3);
      cairo_line_to(cr, 16, cy + 3);
      cairo_move_to(cr, 16, cy - 3);
      cairo_line_to(cr, 11, cy + 3);
      Stroke(cr, 1.4, ink);
      break;
    case StatusIcon::kSound:
      Speaker(cr, 1, cy, ink);
      // The waves are centred on the speaker's front, x = 1 + 8, and open 60 degrees up and down.
      // Stroking them one at a time keeps cairo from linking the two arcs.
      cairo_arc(cr, 9, cy, 3.5, -M_PI / 3, M_PI / 3);
      Stroke(cr, 1.3, ink);
      cairo_arc(cr, 9, cy, 6.5, -M_PI / 3, M_PI / 3);
      Stroke(cr, 1.3, ink);
      break;
    case StatusIcon::kVibrate:
      RoundedRect(cr, 6, 2, 6, 12, 1.5);
      Stroke(cr, 1.3, ink);
      // s mirrors the zigzag about x = 9, the middle of the phone: the outer points lie at 3 and
      // 15, the inner ones at 4.5 and 13.5.
      for (double s : {-1.0, 1.0}) {
        double bx = 9 + s * 6;
        cairo_move_to(cr, bx, 4);
        cairo_line_to(cr, bx - s * 1.5, 6);
        cairo_line_to(cr, bx, 8);
        cairo_line_to(cr, bx - s * 1.5, 10);
        cairo_line_to(cr, bx, 12);
        Stroke(cr, 1.1, ink);
      }
      break;
    case StatusIcon::kBluetooth:
      BluetoothRune(cr, w / 2, 2, 12, 1.4, ink);
      break;
    case StatusIcon::kWifi:
      // Three arcs with radii 3, 6.4 and 9.8 share the dot's centre. Their angles lie evenly about
      // straight up, -M_PI / 2.
      for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, w / 2, 13, 3 + i * 3.4, -M_PI * 0.78, -M_PI * 0.22);
        Stroke(cr, 1.5, ink);
      }
      Circle(cr, w / 2, 13, 1.4);
      Fill(cr, ink);
      break;
    case StatusIcon::kLock:
      RoundedRect(cr, 0.5, 7, 7, 6, 1);
      Fill(cr, ink);
      // The shackle's half circle stands on the body's top edge, y = 7, and shares its middle, x =
      // 4.
      cairo_arc(cr, 4, 7, 2.3, M_PI, 2 * M_PI);
      Stroke(cr, 1.2, ink);
      break;
    case StatusIcon::kAlarm:
      Circle(cr, 5.5, 8.5, 4.2);
      Stroke(cr, 1.2, ink);
      // Both hands are one line bent at the middle of the dial; the two short strokes after them
      // are the bells, mirrored about x = 5.5.
      cairo_move_to(cr, 5.5, 6.3);
      cairo_line_to(cr, 5.5, 8.7);
      cairo_line_to(cr, 7.2, 9.6);
      Stroke(cr, 1.0, ink);
      cairo_move_to(cr, 1.2, 4.6);
      cairo_line_to(cr, 3, 2.8);
      cairo_move_to(cr, 9.8, 4.6);
      cairo_line_to(cr, 8, 2.8);
      Stroke(cr, 1.2, ink);
      break;
    case StatusIcon::kHeadset:
      Headphones(cr, 0, w, h, ink);
      break;
    case StatusIcon::kConnections:
      cairo_move_to(cr, 6, 13);
      cairo_line_to(cr, 6, 3);
      cairo_move_to(cr, 3, 6);
      cairo_line_to(cr, 6, 3);
      cairo_line_to(cr, 9, 6);
      cairo_move_to(cr, 12, 3);
      cairo_line_to(cr, 12, 13);
      cairo_move_to(cr, 9, 10);
      cairo_line_to(cr, 12, 13);
      cairo_line_to(cr, 15, 10);
      Stroke(cr, 1.4, ink);
      break;
    case StatusIcon::kBtHeadset:
    case StatusIcon::kBtStereo:
      // The headphones give up four units on the right for the small rune. With w = 20 they are
      // laid out in 0 to 16 and the rune is centred on 17.5; the stereo variant adds a dot below
      // it.
      Headphones(cr, 0, w - 4, h, ink);
      BluetoothRune(cr, w - 2.5, 1, 7, 0.9, ink);
      if (icon == StatusIcon::kBtStereo) {
        Circle(cr, w - 2.5, 12.5, 1.5);
        Fill(cr, ink);
      }
      break;
    case StatusIcon::kFlight:
      // The origin moves to the box's centre, so the wings can be written as plus and minus 0.42
      // h. The nose points right, and the tail fin stands on the upper side alone. The final
      // restore undoes this shift too.
      cairo_translate(cr, w / 2, h / 2);
      cairo_move_to(cr, -w * 0.45, 0);
      cairo_line_to(cr, w * 0.45, 0);
      cairo_move_to(cr, 1, 0);
      cairo_line_to(cr, -2.5, -h * 0.42);
      cairo_move_to(cr, 1, 0);
      cairo_line_to(cr, -2.5, h * 0.42);
      cairo_move_to(cr, -w * 0.38, 0);
      cairo_line_to(cr, -w * 0.45, -h * 0.22);
      Stroke(cr, 1.6, ink);
      break;
  }
  cairo_restore(cr);
}

void DrawHandset(cairo_t* cr, double cx, double cy, double size, const Rgba& ink, bool down) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The two angles differ by exactly half a turn, so the lowered handset is the raised one turned
  // over.
  cairo_rotate(cr, down ? M_PI * 0.75 : -M_PI * 0.25);
  // Lengths below are multiples of s, half the size, so the pen and the end pieces grow with the
  // mark.
  double s = size / 2;
  // The grip, and an ear and a mouth piece at its ends.
  cairo_arc(cr, 0, s * 0.9, s * 1.1, -M_PI * 0.78, -M_PI * 0.22);
  cairo_set_line_width(cr, s * 0.42);
  SetColour(cr, ink);
  cairo_stroke(cr);
  // The pieces sit near the ends of the grip and tilt in opposite directions. The inner save and
  // restore makes the second start from the handset's axes, not from those of the first; their
  // fill takes the colour set for the grip.
  for (double side : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_translate(cr, side * s * 0.82, s * 0.05);
    cairo_rotate(cr, side * 0.35);
    RoundedRect(cr, -s * 0.28, -s * 0.05, s * 0.56, s * 0.5, s * 0.18);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

// dir flips the horizontal offsets alone. With size 8 and dir 1 the tip is at cx + 2 and the ends
// at cx - 2, four units above and below cy.
void DrawChevron(cairo_t* cr, double cx, double cy, double size, int dir, double width, const Rgba& ink) {
  cairo_move_to(cr, cx - dir * size * 0.25, cy - size / 2);
  cairo_line_to(cr, cx + dir * size * 0.25, cy);
  cairo_line_to(cr, cx - dir * size * 0.25, cy + size / 2);
  Stroke(cr, width, ink);
}

void DrawPowerMark(cairo_t* cr, double cx, double cy, double r, double width, const Rgba& ink) {
  // Leaves a gap of 0.75 radians on both sides of the top and runs clockwise round the rest.
  // Adding a full turn keeps the end angle above the start. The bar drawn next passes through that
  // gap.
  cairo_arc(cr, cx, cy, r, -M_PI / 2 + 0.75, -M_PI / 2 - 0.75 + 2 * M_PI);
  Stroke(cr, width, ink);
  cairo_move_to(cr, cx, cy - r * 1.25);
  cairo_line_to(cr, cx, cy - r * 0.15);
  Stroke(cr, width, ink);
}

void DrawPerson(cairo_t* cr, double x, double y, double w, double h, const Rgba& ink) {
  double cx = x + w / 2;
  Circle(cr, cx, y + h * 0.36, std::min(w, h) * 0.2);
  Fill(cr, ink);
  cairo_move_to(cr, x + w * 0.14, y + h);
  // The control points at 0.62 h are not reached: the shoulders peak at about 0.715 h. In a square
  // box the head ends at 0.56 h, which leaves a gap for the neck.
  cairo_curve_to(cr, x + w * 0.14, y + h * 0.62, x + w * 0.86, y + h * 0.62, x + w * 0.86, y + h);
  cairo_close_path(cr);
  Fill(cr, ink);
}

void DrawButtonFace(cairo_t* cr, double x, double y, double w, double h, const Rgba& face, bool pressed) {
  // The radius is at most 8 and at most half the inset height: h = 40 gives 8, while h = 16 gives
  // 6.5 and fully round ends.
  RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, std::min(8.0, h / 2 - 1.5));
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  // A pressed face has less light at its top and shows its state by the brighter edge below.
  double lift = pressed ? 0.05 : 0.16;
  cairo_pattern_add_color_stop_rgba(p, 0, std::min(1.0, face.r + lift), std::min(1.0, face.g + lift),
                                    std::min(1.0, face.b + lift), face.a);
  cairo_pattern_add_color_stop_rgba(p, 1, face.r * 0.82, face.g * 0.82, face.b * 0.82, face.a);
  cairo_set_source(cr, p);
  // The path is kept because the edge is stroked along it.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1);
  SetColour(cr, colour::kWhite, pressed ? 0.65 : 0.35);
  cairo_stroke(cr);
}

void DrawNoticeIcon(cairo_t* cr, int n, double x, double y, double s) {
  const Rgba& ink = colour::kWhite;
  cairo_save(cr);
  // The radius is half a unit short so that the one-unit edge stays inside the box. The backdrop
  // is drawn before the scaling below, which keeps that edge one unit wide for whatever s.
  Circle(cr, x + s / 2, y + s / 2, s / 2 - 0.5);
  SetColour(cr, {0.05, 0.06, 0.08, 0.62});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColour(cr, colour::kWhite, 0.3);
  cairo_stroke(cr);
  cairo_translate(cr, x, y);
  // The marks are laid out on a 24 x 24 grid. For s = 48, k is 2, and the pen widths double along
  // with the coordinates.
  double k = s / 24;
  cairo_scale(cr, k, k);
  switch (n) {
    case 0:  // missed call: a handset and an arrow going away
      DrawHandset(cr, 11, 14, 12, ink, false);
      cairo_move_to(cr, 13, 10);
      cairo_line_to(cr, 18, 5);
      cairo_move_to(cr, 14.5, 5);
      cairo_line_to(cr, 18, 5);
      cairo_line_to(cr, 18, 8.5);
      Stroke(cr, 1.5, colour::kRed);
      break;
    case 1:  // voicemail: two reels joined
      Circle(cr, 8, 12, 3.2);
      Circle(cr, 16, 12, 3.2);
      Stroke(cr, 1.6, ink);
      // At y = 12 + 3.2 the line touches the lowest points of both reels.
      StrokeLine(cr, 8, 15.2, 16, 15.2, 1.6, ink);
      break;
    case 2:  // SMS: a speech bubble
      RoundedRect(cr, 5, 6, 14, 10, 3);
      Stroke(cr, 1.6, ink);
      cairo_move_to(cr, 8, 16);
      cairo_line_to(cr, 7, 19.5);
      cairo_line_to(cr, 11.5, 16);
      Stroke(cr, 1.4, ink);
      break;
    case 3:  // MMS: a picture
      RoundedRect(cr, 5, 6.5, 14, 11, 1.5);
      Stroke(cr, 1.5, ink);
      cairo_move_to(cr, 6.5, 16);
      cairo_line_to(cr, 10.5, 11.5);
      cairo_line_to(cr, 13, 14);
      cairo_line_to(cr, 15, 12);
      cairo_line_to(cr, 17.5, 16);
      Stroke(cr, 1.2, ink);
      Circle(cr, 15.5, 9.5, 1.2);
      Fill(cr, ink);
      break;
    case 4:  // e-mail: an envelope
    case 5:  // a second mail account: the envelope with a mark
      RoundedRect(cr, 5, 7, 14, 10, 1.5);
      Stroke(cr, 1.5, ink);
      cairo_move_to(cr, 5.5, 7.8);
      cairo_line_to(cr, 12, 13);
      cairo_line_to(cr, 18.5, 7.8);
      Stroke(cr, 1.3, ink);
      // Drawn last, so the dot covers the envelope's upper right corner.
      if (n == 5) {
        Circle(cr, 18, 7, 2.6);
        Fill(cr, colour::kAmber);
      }
      break;
    case 6:  // messenger: two overlapping bubbles
      Circle(cr, 10, 11, 4.8);
      Stroke(cr, 1.5, ink);
      Circle(cr, 15, 14, 3.6);
      Fill(cr, ink);
      break;
    case 7:  // reminder: a bell
      cairo_move_to(cr, 7, 16);
      // The two curves mirror each other about x = 12 and meet at the crown; closing the path
      // draws the rim.
      cairo_curve_to(cr, 8.5, 14, 7.5, 6, 12, 6);
      cairo_curve_to(cr, 16.5, 6, 15.5, 14, 17, 16);
      cairo_close_path(cr);
      Stroke(cr, 1.5, ink);
      Circle(cr, 12, 18, 1.4);
      Fill(cr, ink);
      break;
    case 8:  // tasks: a ticked box
      RoundedRect(cr, 6, 6, 12, 12, 2);
      Stroke(cr, 1.5, ink);
      cairo_move_to(cr, 8.5, 12);
      cairo_line_to(cr, 11, 14.5);
      cairo_line_to(cr, 16, 8.5);
      Stroke(cr, 1.7, colour::kGreen);
      break;
    // An unknown number leaves the bare backdrop, and the state is still restored below.
    default:
      break;
  }
  cairo_restore(cr);
}

}  // namespace skin
