// Lock-screen pictures: curtains, the status-icon strip, the slider, the unread counters,
// the panel box and its buttons, the glow of a pressed button.
#include <cmath>

#include "assets/tool/canvas.h"
#include "assets/tool/icons.h"
#include "assets/tool/skin_set.h"

namespace skin {
namespace {

using namespace colour;

// topbar.png: an opaque strip whose rows the curtains stretch across the screen (the
// painters draw a one-pixel-wide copy, so only its column matters, and its alpha must be
// the same in every row).
void TopBar(SkinOutput& out) {
  Canvas c(4, 32, out.scale);
  cairo_rectangle(c.cr(), 0, 0, 4, 32);
  FillVertical(c.cr(), 0, {0.14, 0.15, 0.19, 1}, 32, {0.03, 0.03, 0.04, 1});
  out.Png(c, "topbar.png");
}

// ftopbar.png: the floating top curtain, a rounded panel grown by repeating its middle row.
void FloatTopBar(SkinOutput& out) {
  Canvas c(228, 64, out.scale);
  DarkPanel(c.cr(), 0, 0, 228, 64, 12, 0.9);
  out.Png(c, "ftopbar.png");
}

// system.png: the status cells at fixed unit offsets (x, width): 0 battery outline (0, 21),
// 1 silent (23, 18), 2 sound on (45, 18), 3 vibrate (66, 18), 4 Bluetooth (89, 13), 5 Wi-Fi
// (110, 21), the top-bar centre mark (132, 8), the alarm mark (140, 11), 6 headset (152, 17),
// 7 connections (170, 18), 8 and 9 Bluetooth headsets (188, 17) and (206, 17); 16 high.
// The battery outline leaves its inside (columns 1 to 17, rows 4 to 11) for the gauge.
void SystemStrip(SkinOutput& out) {
  Canvas c(224, 16, out.scale);
  cairo_t* cr = c.cr();
  DrawBatteryFrame(cr, 0, 0, kWhite);
  DrawStatusIcon(cr, StatusIcon::kSilent, 23, 0, 18, 16, kWhite);
  DrawStatusIcon(cr, StatusIcon::kSound, 45, 0, 18, 16, kWhite);
  DrawStatusIcon(cr, StatusIcon::kVibrate, 66, 0, 18, 16, kWhite);
  DrawStatusIcon(cr, StatusIcon::kBluetooth, 89, 0, 13, 16, kWhite);
  DrawStatusIcon(cr, StatusIcon::kWifi, 110, 0, 21, 16, kWhite);
  DrawStatusIcon(cr, StatusIcon::kLock, 132, 0, 8, 16, kWhite);
  DrawStatusIcon(cr, StatusIcon::kAlarm, 140, 0, 11, 16, kWhite);
  DrawStatusIcon(cr, StatusIcon::kHeadset, 152, 0, 17, 16, kWhite);
  DrawStatusIcon(cr, StatusIcon::kConnections, 170, 0, 18, 16, kWhite);
  DrawStatusIcon(cr, StatusIcon::kBtHeadset, 188, 0, 17, 16, kWhite);
  DrawStatusIcon(cr, StatusIcon::kBtStereo, 206, 0, 17, 16, kWhite);
  out.Png(c, "system.png");
}

// conicon.png: seven cells of equal width, one per data-connection technology.
void ConnectionCells(SkinOutput& out, const char* name, const Rgba& ink) {
  static const char* kLabels[7] = {"G", "1X", "EV", "E", "3G", "DV", "H"};
  Canvas c(7 * 16, 14, out.scale);
  for (int i = 0; i < 7; ++i) Label(c.cr(), kLabels[i], i * 16 + 8, 7, i == 1 || i == 2 || i == 4 || i == 5 ? 8 : 10,
                                    true, ink);
  out.Png(c, name);
}

// notice.png: nine cells of 26 x 32, one per unread counter type (0 missed calls, 1
// voicemail, 2 SMS, 3 MMS, 4 e-mail, 5 FlexMail, 6 Windows Live, 7 reminders, 8 tasks);
// the badge covers the lower right from (10, 17).
void NoticeCells(SkinOutput& out) {
  Canvas c(9 * 26, 32, out.scale);
  for (int i = 0; i < 9; ++i) DrawNoticeIcon(c.cr(), i, i * 26 + 1, 1, 24);
  out.Png(c, "notice.png");
}

// RedCircle.png: the counter badge, a circle for counts below 10 (left half) and a wider
// pill for 10 and more (right half).
void Badge(SkinOutput& out) {
  Canvas c(36, 14, out.scale);
  cairo_t* cr = c.cr();
  Circle(cr, 9, 7, 6.5);
  RoundedRect(cr, 18.5, 0.5, 17, 13, 6.5);
  SetColour(cr, kRed);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColour(cr, kWhite, 0.9);
  cairo_stroke(cr);
  out.Png(c, "RedCircle.png");
}

// triangle.png: the mark under a single appointment line when more exist.
void Triangle(SkinOutput& out) {
  Canvas c(12, 7, out.scale);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 1.5, 1);
  cairo_line_to(cr, 10.5, 1);
  cairo_line_to(cr, 6, 6);
  cairo_close_path(cr);
  SetColour(cr, kSoftWhite);
  cairo_fill(cr);
  out.Png(c, "triangle.png");
}

// sliden.png: the slider track (sizes in skin_set.h: the knob runs 152 units from one unit
// inside its left end, and the track leaves the about line below it free); drawn faint (15
// of 32), so it is drawn strong here.
void SliderTrack(SkinOutput& out) {
  Canvas c(kTrackWidth, kTrackHeight, out.scale);
  cairo_t* cr = c.cr();
  RoundedRect(cr, 0.5, 0.5, kTrackWidth - 1, kTrackHeight - 1, (kTrackHeight - 1) / 2);
  SetColour(cr, {0.02, 0.02, 0.03, 0.92});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  SetColour(cr, kWhite, 0.95);
  cairo_stroke(cr);
  out.Png(c, "sliden.png");
}

// ppressed.png: the glow over a pressed button, centred on it; its height is the music bar's
// row.
void PressedGlow(SkinOutput& out) {
  Canvas c(56, 40, out.scale);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, 28, 20);
  cairo_scale(cr, 1.4, 1.0);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 19.5);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.75);
  cairo_pattern_add_color_stop_rgba(p, 0.45, 0.75, 0.85, 1, 0.35);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.75, 1, 0);
  cairo_set_source(cr, p);
  Circle(cr, 0, 0, 19.5);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  out.Png(c, "ppressed.png");
}

// ptbox.png: the notification panel, grown to its content by repeating its middle row.
void PanelBox(SkinOutput& out) {
  Canvas c(220, 80, out.scale);
  DarkPanel(c.cr(), 0, 0, 220, 80, 12);
  out.Png(c, "ptbox.png");
}

// Two button cells side by side, normal and pressed, each `cell` wide.
void TwoCellButton(SkinOutput& out, const char* name, double cell, double height, const Rgba& face,
                   const Rgba& pressed) {
  Canvas c(2 * cell, height, out.scale);
  DrawButtonFace(c.cr(), 0, 0, cell, height, face, false);
  DrawButtonFace(c.cr(), cell, 0, cell, height, pressed, true);
  out.Png(c, name);
}

}  // namespace

void DrawLockScreenImages(SkinOutput& out) {
  TopBar(out);
  FloatTopBar(out);
  SystemStrip(out);
  ConnectionCells(out, "conicon.png", kWhite);
  NoticeCells(out);
  Badge(out);
  Triangle(out);
  SliderTrack(out);
  PressedGlow(out);
  PanelBox(out);
  // ptbutton.png: the busy-SMS buttons; the theme page's wider ptbuttonL.png.
  TwoCellButton(out, "ptbutton.png", 90, 32, {1, 1, 1, 0.22}, kAccent);
  TwoCellButton(out, "ptbuttonL.png", 120, 32, {1, 1, 1, 0.22}, kAccent);
  // flight.png: the operator place in flight mode.
  Canvas flight(18, 14, out.scale);
  DrawStatusIcon(flight.cr(), StatusIcon::kFlight, 0, 0, 18, 14, kWhite);
  out.Png(flight, "flight.png");
}

}  // namespace skin
