// Small marks shared by several pictures: status icons, counter icons, button faces, the
// phone handset, arrows and the like, each drawn into a box in units.
#pragma once

#include <cairo.h>

#include "assets/tool/canvas.h"

namespace skin {

enum class StatusIcon {
  kSilent, kSound, kVibrate, kBluetooth, kWifi, kLock, kAlarm, kHeadset, kConnections, kBtHeadset, kBtStereo,
  kFlight,
};

// The battery outline of the status strips: a 21 x 16 cell, inside columns 1..17, rows 4..11.
void DrawBatteryFrame(cairo_t* cr, double x, double y, const Rgba& ink);
void DrawStatusIcon(cairo_t* cr, StatusIcon icon, double x, double y, double w, double h, const Rgba& ink);
// Unread-counter icon n (0 missed calls ... 8 tasks) on a dark round backdrop of size s.
void DrawNoticeIcon(cairo_t* cr, int n, double x, double y, double s);
// A rounded button face of the dark look; `pressed` lights it.
void DrawButtonFace(cairo_t* cr, double x, double y, double w, double h, const Rgba& face, bool pressed);
// The phone handset, centred in the box; `down` lays it as for hanging up.
void DrawHandset(cairo_t* cr, double cx, double cy, double size, const Rgba& ink, bool down);
// A chevron pointing right (dir 1) or left (dir -1).
void DrawChevron(cairo_t* cr, double cx, double cy, double size, int dir, double width, const Rgba& ink);
// The power mark.
void DrawPowerMark(cairo_t* cr, double cx, double cy, double r, double width, const Rgba& ink);
// A person's head and shoulders filling the box (caller pictures).
void DrawPerson(cairo_t* cr, double x, double y, double w, double h, const Rgba& ink);

}  // namespace skin
