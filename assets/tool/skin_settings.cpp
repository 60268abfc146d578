// Pictures of the settings program and the chooser: a light look with dark type, blue for
// what is on or active.
#include <cmath>

#include "assets/tool/canvas.h"
#include "assets/tool/icons.h"
#include "assets/tool/skin_set.h"

namespace skin {
namespace {

using namespace colour;

const Rgba kBand0{0.86, 0.89, 0.94, 1}, kBand1{0.70, 0.75, 0.84, 1};

// A light button face with a thin edge; `pressed` darkens it.
void LightFace(cairo_t* cr, double x, double y, double w, double h, double r, bool pressed, const Rgba* tint = nullptr) {
  RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, r);
  if (tint) {
    FillVertical(cr, y, *tint, y + h, {tint->r * 0.85, tint->g * 0.85, tint->b * 0.85, tint->a});
  } else if (pressed) {
    FillVertical(cr, y, {0.62, 0.70, 0.86, 1}, y + h, {0.48, 0.58, 0.78, 1});
  } else {
    FillVertical(cr, y, {1, 1, 1, 1}, y + h, {0.88, 0.89, 0.92, 1});
  }
  RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, r);
  cairo_set_line_width(cr, 1);
  SetColour(cr, kLightEdge);
  cairo_stroke(cr);
}

// stbox.png, stfirstbox.png, stlastbox.png: row boxes, stretched sideways at their middle
// column; the row height is the picture's height less one.
void RowBoxes(SkinOutput& out) {
  const double w = 60, h = 41;
  for (int kind = 0; kind < 3; ++kind) {
    Canvas c(w, h, out.scale);
    cairo_t* cr = c.cr();
    // The left column stays clear, so that the corner is transparent in every box.
    if (kind == 0) {
      cairo_rectangle(cr, 1.5, 0, w - 2, h);
    } else {
      HalfRoundedRect(cr, 1.5, kind == 1 ? 0.5 : 0, w - 2, h - 0.5, 8, kind == 1);
    }
    SetColour(cr, {1, 1, 1, 0.96});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetColour(cr, kLightEdge);
    cairo_stroke(cr);
    if (kind != 2) StrokeLine(cr, 8, h - 0.5, w - 8, h - 0.5, 1, {0.80, 0.82, 0.86, 1});
    out.Png(c, kind == 0 ? "stbox.png" : kind == 1 ? "stfirstbox.png" : "stlastbox.png");
  }
}

void Switches(SkinOutput& out) {
  // stonoff.png: on (left half) and off (right half), 60 x 28 each.
  Canvas c(120, 28, out.scale);
  cairo_t* cr = c.cr();
  for (int off = 0; off < 2; ++off) {
    double x = off * 60;
    RoundedRect(cr, x + 4, 4, 52, 20, 10);
    SetColour(cr, off ? Rgba{0.80, 0.81, 0.84, 1} : kAccent);
    cairo_fill(cr);
    Circle(cr, x + (off ? 14 : 46), 14, 8);
    SetColour(cr, kWhite);
    cairo_fill_preserve(cr);
    SetColour(cr, {0, 0, 0, 0.2});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  out.Png(c, "stonoff.png");

  // stlrL.png: the stepper, off (left half) and active (right half, blue under its value text).
  Canvas s(200, 28, out.scale);
  cr = s.cr();
  for (int active = 0; active < 2; ++active) {
    double x = active * 100;
    RoundedRect(cr, x + 2.5, 2.5, 95, 23, 6);
    SetColour(cr, active ? kAccent : Rgba{0.86, 0.87, 0.90, 1});
    cairo_fill(cr);
    Rgba arrow = active ? kWhite : Rgba{0.6, 0.62, 0.66, 1};
    DrawChevron(cr, x + 11, 14, 11, -1, 2, arrow);
    DrawChevron(cr, x + 89, 14, 11, 1, 2, arrow);
  }
  out.Png(s, "stlrL.png");

  // stlrs.png: the pressed arrows of the stepper, left and right, 28 x 28 each.
  Canvas p(56, 28, out.scale);
  cr = p.cr();
  for (int right = 0; right < 2; ++right) {
    double x = right * 28;
    RoundedRect(cr, x + 2.5, 2.5, 23, 23, 6);
    SetColour(cr, {0.10, 0.28, 0.62, 1});
    cairo_fill(cr);
    DrawChevron(cr, x + 14, 14, 11, right ? 1 : -1, 2.2, kWhite);
  }
  out.Png(p, "stlrs.png");

  // starrow.png: the row arrow.
  Canvas a(10, 16, out.scale);
  DrawChevron(a.cr(), 5, 8, 11, 1, 2, {0.45, 0.47, 0.52, 1});
  out.Png(a, "starrow.png");
}

void Bars(SkinOutput& out) {
  // stbg.png: the page background, stretched to every page.
  Canvas bg(60, 80, out.scale);
  cairo_rectangle(bg.cr(), 0, 0, 60, 80);
  FillVertical(bg.cr(), 0, {0.93, 0.94, 0.96, 1}, 80, {0.84, 0.86, 0.90, 1});
  out.Png(bg, "stbg.png");
  // sttopbar.png: the band of the bars, titles and menus, used one column wide.
  Canvas band(4, 70, out.scale);
  cairo_rectangle(band.cr(), 0, 0, 4, 70);
  FillVertical(band.cr(), 0, kBand0, 70, kBand1);
  out.Png(band, "sttopbar.png");
  // pbg.png: the chooser's grid background.
  Canvas grid(60, 80, out.scale);
  cairo_rectangle(grid.cr(), 0, 0, 60, 80);
  FillVertical(grid.cr(), 0, {0.16, 0.18, 0.22, 1}, 80, {0.06, 0.07, 0.09, 1});
  out.Png(grid, "pbg.png");
}

void Buttons(SkinOutput& out) {
  // stbutton.png: three states of 88 x 32: normal, pressed, idle. The confirm dialog sets two
  // of them s(30) from the sides, which leaves a gap between them on a 240-unit screen.
  Canvas c(264, 32, out.scale);
  LightFace(c.cr(), 0, 0, 88, 32, 7, false);
  LightFace(c.cr(), 88, 0, 88, 32, 7, true);
  Rgba idle{0.90, 0.91, 0.93, 1};
  LightFace(c.cr(), 176, 0, 88, 32, 7, false, &idle);
  out.Png(c, "stbutton.png");
  // stbuttonL.png: a menu item, normal and pressed, 200 x 36 each.
  Canvas m(400, 36, out.scale);
  LightFace(m.cr(), 0, 0, 200, 36, 8, false);
  LightFace(m.cr(), 200, 0, 200, 36, 8, true);
  out.Png(m, "stbuttonL.png");
  // buttonLG.png: the sleep timer's Start button, normal and pressed, 160 x 40 each.
  Canvas g(320, 40, out.scale);
  Rgba blue = kAccent, dark{0.16, 0.34, 0.66, 1};
  LightFace(g.cr(), 0, 0, 160, 40, 9, false, &blue);
  LightFace(g.cr(), 160, 0, 160, 40, 9, true, &dark);
  out.Png(g, "buttonLG.png");

  // The bar buttons: Back, Exit, Menu, Add; 40 x 32 each.
  struct Mark {
    const char* name;
    int kind;
  } marks[] = {{"sback.png", 0}, {"exit.png", 1}, {"smenu.png", 2}, {"addbutton.png", 3}};
  for (const Mark& mk : marks) {
    Canvas b(40, 32, out.scale);
    cairo_t* cr = b.cr();
    LightFace(cr, 0, 0, 40, 32, 7, false);
    Rgba ink = kInk;
    if (mk.kind == 0) DrawChevron(cr, 19, 16, 14, -1, 2.6, ink);
    if (mk.kind == 1) DrawPowerMark(cr, 20, 17, 7, 2.2, ink);
    if (mk.kind == 2)
      for (int i = 0; i < 3; ++i) StrokeLine(cr, 12, 11 + i * 5, 28, 11 + i * 5, 2.2, ink);
    if (mk.kind == 3) {
      StrokeLine(cr, 20, 9, 20, 23, 2.6, ink);
      StrokeLine(cr, 13, 16, 27, 16, 2.6, ink);
    }
    out.Png(b, mk.name);
  }
}

// tbaron.png and tbaroff.png: the theme progress bar, filled and empty.
void Progress(SkinOutput& out) {
  for (int on = 0; on < 2; ++on) {
    Canvas c(160, 12, out.scale);
    RoundedRect(c.cr(), 0.5, 0.5, 159, 11, 5.5);
    if (on) {
      FillVertical(c.cr(), 0, {0.45, 0.65, 0.95, 1}, 12, kAccent);
    } else {
      SetColour(c.cr(), {0.82, 0.84, 0.88, 1});
      cairo_fill_preserve(c.cr());
      SetColour(c.cr(), kLightEdge);
      cairo_set_line_width(c.cr(), 1);
      cairo_stroke(c.cr());
    }
    out.Png(c, on ? "tbaron.png" : "tbaroff.png");
  }
}

// srroll.png: the sleep timer's wheels; srcover.png lies over them with a clear window for
// the chosen row and shading that fades the rows above and below.
void TimerWheel(SkinOutput& out) {
  const double w = 200, h = 150;
  Canvas roll(w, h, out.scale);
  cairo_t* cr = roll.cr();
  RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 10);
  SetColour(cr, {0.51, 0.51, 0.51, 1});  // the digits' grey background (130, 130, 130)
  cairo_fill_preserve(cr);
  SetColour(cr, kLightEdge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  StrokeLine(cr, w / 2, 4, w / 2, h - 4, 1.5, {0.35, 0.35, 0.38, 1});
  out.Png(roll, "srroll.png");

  Canvas cover(w, h, out.scale);
  cr = cover.cr();
  RoundedRect(cr, 0, 0, w, h, 10);  // the wheels' own corners
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, h * 0.4);
  FillVertical(cr, 0, {0.94, 0.95, 0.97, 0.95}, h * 0.4, {0.94, 0.95, 0.97, 0.15});
  cairo_rectangle(cr, 0, h * 0.6, w, h * 0.4);
  FillVertical(cr, h * 0.6, {0.94, 0.95, 0.97, 0.15}, h, {0.94, 0.95, 0.97, 0.95});
  RoundedRect(cr, 1.5, h * 0.4, w - 3, h * 0.2, 4);
  SetColour(cr, kAccent);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  out.Png(cover, "srcover.png");
}

// stsystem.png: the status strip of the light bars, the lock screen's cells in dark ink,
// with the battery fill at (132, 16 wide): rows 0..7 normal, rows 8..15 low charge.
void SettingsStatus(SkinOutput& out) {
  Canvas c(224, 16, out.scale);
  cairo_t* cr = c.cr();
  DrawBatteryFrame(cr, 0, 0, kInk);
  DrawStatusIcon(cr, StatusIcon::kSilent, 23, 0, 18, 16, kInk);
  DrawStatusIcon(cr, StatusIcon::kSound, 45, 0, 18, 16, kInk);
  DrawStatusIcon(cr, StatusIcon::kVibrate, 66, 0, 18, 16, kInk);
  DrawStatusIcon(cr, StatusIcon::kBluetooth, 89, 0, 13, 16, kInk);
  DrawStatusIcon(cr, StatusIcon::kWifi, 110, 0, 21, 16, kInk);
  cairo_rectangle(cr, 132, 0, 16, 8);
  SetColour(cr, {0.20, 0.62, 0.30, 1});
  cairo_fill(cr);
  cairo_rectangle(cr, 132, 8, 16, 8);
  SetColour(cr, kRed);
  cairo_fill(cr);
  DrawStatusIcon(cr, StatusIcon::kHeadset, 152, 0, 17, 16, kInk);
  DrawStatusIcon(cr, StatusIcon::kConnections, 170, 0, 18, 16, kInk);
  DrawStatusIcon(cr, StatusIcon::kBtHeadset, 188, 0, 17, 16, kInk);
  DrawStatusIcon(cr, StatusIcon::kBtStereo, 206, 0, 17, 16, kInk);
  out.Png(c, "stsystem.png");

  static const char* kLabels[7] = {"G", "1X", "EV", "E", "3G", "DV", "H"};
  Canvas con(7 * 16, 14, out.scale);
  for (int i = 0; i < 7; ++i) Label(con.cr(), kLabels[i], i * 16 + 8, 7, kLabels[i][1] ? 8 : 10, true, kInk);
  out.Png(con, "stconicon.png");

  // stcharge.png: charging and full, 12 x 8 each, drawn inside the battery frame.
  Canvas ch(24, 8, out.scale);
  cr = ch.cr();
  cairo_move_to(cr, 7, 0.5);
  cairo_line_to(cr, 3, 4.5);
  cairo_line_to(cr, 6, 4.5);
  cairo_line_to(cr, 5, 7.5);
  cairo_line_to(cr, 9, 3.5);
  cairo_line_to(cr, 6, 3.5);
  cairo_close_path(cr);
  SetColour(cr, kAmber);
  cairo_fill(cr);
  cairo_move_to(cr, 15, 4);
  cairo_line_to(cr, 17.5, 6.5);
  cairo_line_to(cr, 21, 1.5);
  cairo_set_line_width(cr, 1.6);
  SetColour(cr, {0.10, 0.55, 0.22, 1});
  cairo_stroke(cr);
  out.Png(ch, "stcharge.png");

  Canvas fl(18, 14, out.scale);
  DrawStatusIcon(fl.cr(), StatusIcon::kFlight, 0, 0, 18, 14, kInk);
  out.Png(fl, "stflight.png");
}

}  // namespace

void DrawSettingsImages(SkinOutput& out) {
  RowBoxes(out);
  Switches(out);
  Bars(out);
  Buttons(out);
  Progress(out);
  TimerWheel(out);
  SettingsStatus(out);
}

void DrawChooserImages(SkinOutput& out) {
  // subbutton.png: the arrow into a sub-folder.
  Canvas sub(24, 24, out.scale);
  Circle(sub.cr(), 12, 12, 10.5);
  SetColour(sub.cr(), kAccent);
  cairo_fill(sub.cr());
  DrawChevron(sub.cr(), 12.5, 12, 10, 1, 2.2, kWhite);
  out.Png(sub, "subbutton.png");

  // iconfolder.png: a folder.
  Canvas folder(24, 20, out.scale);
  cairo_t* cr = folder.cr();
  cairo_move_to(cr, 1.5, 4);
  cairo_line_to(cr, 8, 4);
  cairo_line_to(cr, 10, 6);
  cairo_line_to(cr, 22.5, 6);
  cairo_line_to(cr, 22.5, 18.5);
  cairo_line_to(cr, 1.5, 18.5);
  cairo_close_path(cr);
  FillVertical(cr, 4, {0.99, 0.82, 0.40, 1}, 18.5, {0.92, 0.66, 0.22, 1});
  RoundedRect(cr, 1.5, 8, 21, 10.5, 1);
  SetColour(cr, {1, 0.9, 0.6, 0.7});
  cairo_fill(cr);
  out.Png(folder, "iconfolder.png");

  // zoominout.png: zoom out (left) and zoom in (right); sarrows.png: previous and next.
  Canvas zoom(64, 32, out.scale);
  cr = zoom.cr();
  for (int in = 0; in < 2; ++in) {
    double x = in * 32;
    Circle(cr, x + 14, 14, 8);
    cairo_set_line_width(cr, 2.2);
    SetColour(cr, kWhite);
    cairo_stroke(cr);
    StrokeLine(cr, x + 20, 20, x + 27, 27, 3, kWhite);
    StrokeLine(cr, x + 10, 14, x + 18, 14, 2, kWhite);
    if (in) StrokeLine(cr, x + 14, 10, x + 14, 18, 2, kWhite);
  }
  out.Png(zoom, "zoominout.png");
  Canvas arrows(64, 32, out.scale);
  for (int next = 0; next < 2; ++next) {
    double x = next * 32;
    Circle(arrows.cr(), x + 16, 16, 13);
    SetColour(arrows.cr(), {0, 0, 0, 0.45});
    cairo_fill(arrows.cr());
    DrawChevron(arrows.cr(), x + (next ? 17 : 15), 16, 12, next ? 1 : -1, 2.6, kWhite);
  }
  out.Png(arrows, "sarrows.png");

  // pbutton.png: the Done button under its text.
  Canvas done(60, 24, out.scale);
  Rgba blue = kAccent;
  LightFace(done.cr(), 0, 0, 60, 24, 6, false, &blue);
  out.Png(done, "pbutton.png");

  // add.png: the mark of a program already in the exceptions list; delete.png: the mark
  // before each entry.
  Canvas add(16, 16, out.scale);
  cairo_move_to(add.cr(), 3, 8.5);
  cairo_line_to(add.cr(), 6.5, 12);
  cairo_line_to(add.cr(), 13, 4);
  cairo_set_line_width(add.cr(), 2.2);
  SetColour(add.cr(), kGreen);
  cairo_stroke(add.cr());
  out.Png(add, "add.png");
  Canvas del(20, 20, out.scale);
  Circle(del.cr(), 10, 10, 8.5);
  SetColour(del.cr(), kRed);
  cairo_fill(del.cr());
  StrokeLine(del.cr(), 5.5, 10, 14.5, 10, 2.4, kWhite);
  out.Png(del, "delete.png");

  // null.png: the placeholder the viewer decodes into a slot it empties.
  Canvas null(8, 8, out.scale);
  cairo_rectangle(null.cr(), 0, 0, 8, 8);
  SetColour(null.cr(), {0, 0, 0, 1});
  cairo_fill(null.cr());
  out.Png(null, "null.png");
}

}  // namespace skin
