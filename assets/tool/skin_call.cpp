// Pictures of the slider knobs, the caller screen, the emergency dialer's buttons, the
// power-off screen and the volume control.
#include <cmath>

#include "assets/tool/canvas.h"
#include "assets/tool/icons.h"
#include "assets/tool/skin_set.h"

namespace skin {
namespace {

using namespace colour;

enum class Knob { kUnlock, kAnswer, kIgnore, kPower };

// One knob cell (kKnobWidth x kKnobHeight, skin_set.h): the unlock knob is light with a
// dark arrow, the call knobs green or red with the handset, the power-off knob red with the
// power mark.
void DrawKnob(cairo_t* cr, double x, Knob kind) {
  Rgba top{0.98, 0.98, 0.99, 1}, bottom{0.78, 0.80, 0.84, 1};
  if (kind == Knob::kAnswer) top = {0.32, 0.84, 0.48, 1}, bottom = {0.10, 0.56, 0.26, 1};
  if (kind == Knob::kIgnore || kind == Knob::kPower) top = {0.96, 0.38, 0.34, 1}, bottom = {0.70, 0.12, 0.12, 1};
  const double w = kKnobWidth - 3, h = kKnobHeight - 3, cx = x + kKnobWidth / 2, cy = kKnobHeight / 2;
  RoundedRect(cr, x + 1.5, 1.5, w, h, 10);
  FillVertical(cr, 1.5, top, 1.5 + h, bottom);
  RoundedRect(cr, x + 1.5, 1.5, w, h, 10);
  cairo_set_line_width(cr, 1);
  SetColour(cr, {1, 1, 1, 0.8});
  cairo_stroke(cr);
  switch (kind) {
    case Knob::kUnlock:
      DrawChevron(cr, cx - 3, cy, 12, 1, 3, {0.18, 0.20, 0.24, 1});
      DrawChevron(cr, cx + 5, cy, 12, 1, 3, {0.18, 0.20, 0.24, 0.45});
      break;
    case Knob::kAnswer:
      DrawHandset(cr, cx, cy + 1, 16, kWhite, false);
      break;
    case Knob::kIgnore:
      DrawHandset(cr, cx, cy, 16, kWhite, true);
      break;
    case Knob::kPower:
      DrawPowerMark(cr, cx, cy + 1, 7, 2.4, kWhite);
      break;
  }
}

// A wide button of the call screens: the face and, for the call buttons of buttons.png,
// the mark of the action.
void CallButton(cairo_t* cr, double x, double w, double h, const Rgba& face, bool pressed, int mark) {
  DrawButtonFace(cr, x, 0, w, h, face, pressed);
  if (mark == 1) DrawHandset(cr, x + w / 2, h / 2 + 1, h * 0.5, kWhite, false);
  if (mark == 2) DrawHandset(cr, x + w / 2, h / 2, h * 0.5, kWhite, true);
}

void Knobs(SkinOutput& out) {
  // arrows.png: left half the unlock knob, right half the knob of the slide-to-answer slider.
  Canvas arrows(2 * kKnobWidth, kKnobHeight, out.scale);
  DrawKnob(arrows.cr(), 0, Knob::kUnlock);
  DrawKnob(arrows.cr(), kKnobWidth, Knob::kAnswer);
  out.Png(arrows, "arrows.png");
  // qxearrows.png: the two-way knob, its ignore look left and its answer look right.
  Canvas two(2 * kKnobWidth, kKnobHeight, out.scale);
  DrawKnob(two.cr(), 0, Knob::kIgnore);
  DrawKnob(two.cr(), kKnobWidth, Knob::kAnswer);
  out.Png(two, "qxearrows.png");
  // arrowR.png: the power-off knob, one cell.
  Canvas power(kKnobWidth, kKnobHeight, out.scale);
  DrawKnob(power.cr(), 0, Knob::kPower);
  out.Png(power, "arrowR.png");
}

const Rgba kGreenFace{0.14, 0.62, 0.30, 0.95};
const Rgba kRedFace{0.78, 0.16, 0.15, 0.95};
const Rgba kGreyFace{0.40, 0.42, 0.47, 0.90};

void Buttons(SkinOutput& out) {
  // buttons.png: four cells of 96 x 40: answer, answer pressed, ignore, ignore pressed (also
  // the dialer's Call button, cells 0 and 1).
  Canvas b(4 * 96, 40, out.scale);
  CallButton(b.cr(), 0, 96, 40, kGreenFace, false, 1);
  CallButton(b.cr(), 96, 96, 40, {0.10, 0.48, 0.22, 0.95}, true, 1);
  CallButton(b.cr(), 192, 96, 40, kRedFace, false, 2);
  CallButton(b.cr(), 288, 96, 40, {0.58, 0.10, 0.10, 0.95}, true, 2);
  out.Png(b, "buttons.png");
  // Two-cell buttons with a label drawn over them: normal left, pressed right.
  struct Wide {
    const char* name;
    double cell;
    Rgba face, pressed;
  } wide[] = {
      {"buttonB.png", 96, kGreyFace, {0.26, 0.28, 0.32, 0.95}},     // dialer Cancel
      {"buttonR.png", 202, kRedFace, {0.58, 0.10, 0.10, 0.95}},     // End Call + Answer, dialer End
      {"buttonD.png", 202, kRedFace, {0.58, 0.10, 0.10, 0.95}},     // End of an outgoing call
      {"buttonL.png", 202, kGreyFace, {0.26, 0.28, 0.32, 0.95}},    // waiting call: Ignore, Hold + Answer
      {"buttonG.png", 202, {0.86, 0.87, 0.89, 0.96}, {0.62, 0.64, 0.68, 0.96}},  // power-off Cancel, themes
  };
  for (const Wide& w : wide) {
    Canvas c(2 * w.cell, 40, out.scale);
    DrawButtonFace(c.cr(), 0, 0, w.cell, 40, w.face, false);
    DrawButtonFace(c.cr(), w.cell, 0, w.cell, 40, w.pressed, true);
    out.Png(c, w.name);
  }
}

// The caller pictures when a contact has none: a person (nopic) or a question mark
// (unknown), plain for layouts 1 and 2 and framed (the "f" pictures) for layout 3.
void CallerPictures(SkinOutput& out) {
  struct Pic {
    const char* name;
    double size;
    bool framed, unknown;
  } pics[] = {{"nopic.png", 160, false, false},
              {"unknown.png", 160, false, true},
              {"fnopic.png", 120, true, false},
              {"funknown.png", 120, true, true}};
  for (const Pic& p : pics) {
    Canvas c(p.size, p.size, out.scale);
    cairo_t* cr = c.cr();
    double inset = p.framed ? 0 : 2;
    RoundedRect(cr, inset, inset, p.size - 2 * inset, p.size - 2 * inset, p.framed ? 0 : p.size * 0.12);
    FillVertical(cr, 0, {0.36, 0.42, 0.52, 1}, p.size, {0.16, 0.19, 0.25, 1});
    if (p.unknown) {
      Label(cr, "?", p.size / 2, p.size / 2, p.size * 0.55, true, {1, 1, 1, 0.8});
    } else {
      DrawPerson(cr, p.size * 0.18, p.size * 0.12, p.size * 0.64, p.size * 0.88 - inset, {1, 1, 1, 0.78});
    }
    out.Png(c, p.name);
  }
}

// vcbar.png (and the in-call vcibar.png): four rows of one 10-unit segment each: 0 empty,
// 1 and 2 the two caps just above the filled part, 3 filled.
void VolumeBar(SkinOutput& out, const char* name, const Rgba& fill) {
  Canvas c(40, 40, out.scale);
  cairo_t* cr = c.cr();
  for (int row = 0; row < 4; ++row) {
    double y = row * 10;
    RoundedRect(cr, 2, y + 1.5, 36, 7, 2.5);
    if (row == 0) {
      SetColour(cr, {1, 1, 1, 0.16});
      cairo_fill_preserve(cr);
      SetColour(cr, {1, 1, 1, 0.35});
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    } else {
      SetColour(cr, fill, row == 1 ? 0.55 : row == 2 ? 0.8 : 1.0);
      cairo_fill(cr);
    }
  }
  out.Png(c, name);
}

void VolumeControl(SkinOutput& out) {
  VolumeBar(out, "vcbar.png", {0.95, 0.96, 1.0, 1});
  VolumeBar(out, "vcibar.png", kGreen);
  // vcbutton.png: the vibrate and silent buttons, unlit left and lit right, 120 x 32 each.
  Canvas b(240, 32, out.scale);
  DrawButtonFace(b.cr(), 0, 0, 120, 32, {1, 1, 1, 0.18}, false);
  DrawButtonFace(b.cr(), 120, 0, 120, 32, kAccent, true);
  out.Png(b, "vcbutton.png");
  // vcbg.png: the control's own background, scaled to the screen.
  Canvas bg(240, 400, out.scale);
  cairo_rectangle(bg.cr(), 0, 0, 240, 400);
  FillVertical(bg.cr(), 0, {0.10, 0.13, 0.20, 1}, 400, {0.02, 0.03, 0.05, 1});
  out.Png(bg, "vcbg.png");
}

}  // namespace

void DrawCallImages(SkinOutput& out) {
  Knobs(out);
  Buttons(out);
  CallerPictures(out);
  VolumeControl(out);
}

}  // namespace skin
