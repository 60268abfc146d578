// The zoom view (ChooserMode ZoomView) over the viewer: the viewed picture decoded once at the
// largest zoom (the zoom source, the viewer's), scaled down for every step into the zoom view
// surface drawn at the pan; quarter turns of the view; the held zoom buttons; and the wallpaper
// choice, which in the zoom view cuts out what the screen shows.
#pragma once

#include "chooser/zoom/zoom_geometry.h"
#include "library/surface.h"
#include "platform/kernel/types.h"

struct ZoomValues {
  ZoomGeometry Geometry;
  Surface View = {};  // the zoom source scaled to the zoom size
  Surface Crop = {};  // the cut-out of a wallpaper
};

extern ZoomValues ZoomState;

// From the viewer, already one step in (VK_UP) or out (any other key). A zoom that cannot be
// prepared leaves the chooser in the viewer; the log names the step.
void StartZoom(WPARAM key);
// One step in the zoom view: VK_UP in, VK_DOWN out, other keys nothing; then a redraw.
void ZoomStep(WPARAM key);
// Back to the viewer; the zoom view keeps its pixels.
void LeaveZoom();
// A quarter turn of the zoom view and of the viewed picture, clockwise or back.
void RotateZoomForward();
void RotateZoomBack();
// On every frame tick: a held zoom button zooms on after 200 ms.
void RepeatHeldZoom();
// The zoom view at its pan on black (the redraw's picture of the zoom view).
void DrawZoomView();
// The zoom view's scroll indicators at the view's pan.
void DrawZoomIndicators();
// The surfaces given back (program exit).
void ReleaseZoom();
