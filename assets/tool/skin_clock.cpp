// The clock folders of the default skin:
//   clock\   digit clock: one picture per character (0-9, C colon, S blank, A M P letters,
//            B the blank digit that replaces a leading zero)
//   clockH\  a second digit clock, taller and condensed, narrow enough for the seconds
//   clockD\  panel clock: digits over bg.png, D for the colon after a blank digit, and the
//            a.png and p.png pictures beside a 12-hour time
//   clockA\  analogue clock: face cc.png, markers ca.png and cp.png, hands ch0..14 and
//            cm0..14 (the first quarter of the dial in steps of 6 degrees; the clock turns
//            them by quarters), no second hand (format H':'mm)
//   clockS\  the analogue clock with a second hand cs0..14 (format Hmmss)
// File names are looked up without regard to case, so one picture serves "a" and "A".
#include <cmath>
#include <string>

#include "assets/tool/canvas.h"
#include "assets/tool/glyphs.h"
#include "assets/tool/skin_set.h"

namespace skin {
namespace {

using namespace colour;

struct DigitStyle {
  double digitW, height, stroke;  // the box of a digit picture and the stroke
  double colonW, spaceW, letterW;
  double margin;                  // room around the strokes inside each picture
  Rgba ink;
};

void Figure(SkinOutput& out, const std::string& folder, const DigitStyle& s, char figure, double w,
            const std::string& name) {
  Canvas c(w, s.height, out.scale);
  double m = s.margin;
  if (figure == 'A' || figure == 'P' || figure == 'M') {
    // Letters stand on the base line at half height.
    DrawFigure(c.cr(), figure, m, s.height * 0.45, w - 2 * m, s.height * 0.55 - m, s.stroke * 0.7, s.ink, true);
  } else if (figure != ' ') {
    DrawFigure(c.cr(), figure, m, m, w - 2 * m, s.height - 2 * m, s.stroke, s.ink, true);
  }
  out.Png(c, folder + name);
}

void DigitFolder(SkinOutput& out, const std::string& folder, const DigitStyle& s, bool panel) {
  for (char d = '0'; d <= '9'; ++d) Figure(out, folder, s, d, s.digitW, std::string(1, d) + ".png");
  Figure(out, folder, s, ':', s.colonW, "C.png");
  Figure(out, folder, s, ' ', s.spaceW, "S.png");
  Figure(out, folder, s, ' ', s.digitW, "b.png");  // the blank digit
  if (panel) {
    Figure(out, folder, s, ':', s.colonW, "D.png");
  } else {
    Figure(out, folder, s, 'A', s.letterW, "A.png");
    Figure(out, folder, s, 'P', s.letterW, "P.png");
    Figure(out, folder, s, 'M', s.letterW, "M.png");
  }
}

// The panel clock's background and its am/pm pictures.
void PanelParts(SkinOutput& out, const std::string& folder) {
  Canvas bg(216, 84, out.scale);
  DarkPanel(bg.cr(), 0, 0, 216, 84, 16);
  RoundedRect(bg.cr(), 6, 6, 204, 72, 12);
  SetColour(bg.cr(), {1, 1, 1, 0.10});
  cairo_set_line_width(bg.cr(), 1);
  cairo_stroke(bg.cr());
  out.Png(bg, folder + "bg.png");
  for (char f : {'A', 'P'}) {
    Canvas c(22, 14, out.scale);
    Label(c.cr(), f == 'A' ? "AM" : "PM", 11, 7, 9, true, kSoftWhite);
    out.Png(c, folder + (f == 'A' ? "a.png" : "p.png"));
  }
}

// A hand picture as large as the face, pivoting on its centre, at `degrees` clockwise
// from twelve.
void Hand(SkinOutput& out, const std::string& name, double face, double degrees, double length, double width,
          const Rgba& ink, bool tail) {
  Canvas c(face, face, out.scale);
  cairo_t* cr = c.cr();
  cairo_translate(cr, face / 2, face / 2);
  cairo_rotate(cr, degrees * M_PI / 180);
  double back = tail ? length * 0.22 : width;
  // Shadow, then the hand.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_save(cr);
    if (pass == 0) cairo_translate(cr, 0.8, 1.2);
    cairo_move_to(cr, 0, back);
    cairo_line_to(cr, 0, -length);
    cairo_set_line_width(cr, pass == 0 ? width + 1 : width);
    if (pass == 0) {
      cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    } else {
      SetColour(cr, ink);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  Circle(cr, 0, 0, width * 0.9);
  SetColour(cr, ink);
  cairo_fill(cr);
  out.Png(c, name);
}

void AnalogueFolder(SkinOutput& out, const std::string& folder, bool seconds) {
  const double face = 150;
  Canvas c(face, face, out.scale);
  cairo_t* cr = c.cr();
  double r = face / 2 - 1.5;
  Circle(cr, face / 2, face / 2, r);
  cairo_pattern_t* p = cairo_pattern_create_radial(face / 2, face * 0.4, 0, face / 2, face / 2, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.20, 0.23, 0.28, 0.70);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.04, 0.05, 0.07, 0.80);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, {1, 1, 1, 0.55});
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (int i = 0; i < 60; ++i) {
    double a = i * M_PI / 30;
    bool hour = i % 5 == 0;
    double r0 = r - (hour ? 11 : 5), r1 = r - 3;
    StrokeLine(cr, face / 2 + r0 * std::sin(a), face / 2 - r0 * std::cos(a), face / 2 + r1 * std::sin(a),
               face / 2 - r1 * std::cos(a), hour ? 2.6 : 1, {1, 1, 1, hour ? 0.95 : 0.5});
  }
  out.Png(c, folder + "cc.png");
  // The morning and afternoon markers, drawn low on the face.
  for (int pm = 0; pm < 2; ++pm) {
    Canvas m(24, 12, out.scale);
    Label(m.cr(), pm ? "PM" : "AM", 12, 6, 9, true, kSoftWhite);
    out.Png(m, folder + (pm ? "cp.png" : "ca.png"));
  }
  for (int i = 0; i < 15; ++i) {
    Hand(out, folder + "ch" + std::to_string(i) + ".png", face, i * 6, 42, 5, kWhite, true);
    Hand(out, folder + "cm" + std::to_string(i) + ".png", face, i * 6, 62, 3.2, kWhite, true);
    if (seconds) Hand(out, folder + "cs" + std::to_string(i) + ".png", face, i * 6, 66, 1.3, kAmber, true);
  }
}

}  // namespace

void DrawClockFolders(SkinOutput& out) {
  // Row widths at normal resolution, with the clock's spacing of 3 units between pictures:
  // "12:45" is 4 x 32 + 16 + 4 x 3 = 156 units and "12:45 PM" 226, within the 240 of the
  // narrowest screen. The condensed clockH\ also fits the seconds: "12:45:30 PM" is
  // 6 x 20 + 2 x 10 + 8 + 2 x 16 + 10 x 3 = 210.
  DigitStyle plain{32, 60, 5.2, 16, 12, 24, 4, kWhite};
  DigitFolder(out, "clock/", plain, false);
  DigitStyle tall{20, 70, 3.2, 10, 8, 16, 3, kWhite};
  DigitFolder(out, "clockH/", tall, false);
  DigitStyle panel{28, 50, 4.6, 14, 10, 20, 4, kWhite};
  DigitFolder(out, "clockD/", panel, true);
  PanelParts(out, "clockD/");
  AnalogueFolder(out, "clockA/", false);
  AnalogueFolder(out, "clockS/", true);
}

}  // namespace skin
