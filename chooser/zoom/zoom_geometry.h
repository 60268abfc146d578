// The zoom view's sizes and pan, worked out apart from the pictures: the fitted size the zoom
// starts from, the largest zoom, the current zoom size, where the view's top-left corner lies
// on the screen (0 or negative when the view is larger than the screen, positive when it is
// centred in a larger screen) with its lowest values, and the lengths of the scroll
// indicators. All sizes are in pixels of the screen as it stands turned.
#pragma once

#include <cstdint>

struct ZoomGeometry {
  int32_t FitWidth = 0, FitHeight = 0;          // the viewed picture as shown when the zoom began
  int32_t MaxZoomWidth = 0, MaxZoomHeight = 0;  // the fitted size times the zoom factor
  int32_t ZoomWidth = 0, ZoomHeight = 0;        // the current zoom size; 0 outside the zoom view
  int32_t PanX = 0, PanY = 0;
  int32_t PanMinX = 0, PanMinY = 0;
  int32_t IndicatorX = 0, IndicatorY = 0;  // scroll indicator lengths; 0 when the view fits
};

// How a zoom step left the view: unchanged, scaled from the zoom source, or at the largest
// zoom, where the view is an exact copy of the zoom source.
enum class ZoomChange { None, Scaled, AtMaximum };

// The step of the first zoom from a size: about a 32nd of it, even.
int32_t FirstZoomStep(int32_t size);

// The zoom begins at the fitted size; the largest zoom is `factor` times it.
void BeginZoom(ZoomGeometry* z, int32_t fitWidth, int32_t fitHeight, int32_t factor);
// The first step, in (zoomIn) or out from the fitted size, with the view centred on the screen.
void FirstZoomSize(ZoomGeometry* z, bool zoomIn, int32_t screenWidth, int32_t screenHeight);
// One step in: the width grows by about a 16th, the height keeps the picture's shape and the
// screen's centre stays on the same point of the picture; it ends exactly at the largest zoom.
ZoomChange ZoomInSize(ZoomGeometry* z, int32_t screenWidth, int32_t screenHeight);
// One step out, while the width is above `smallest` (119<<s) or above the fitted width; then
// each axis is clamped or centred.
ZoomChange ZoomOutSize(ZoomGeometry* z, int32_t screenWidth, int32_t screenHeight, int32_t smallest);
// A quarter turn of the view: the sizes exchange their sides and the pan follows the turn.
void TurnZoom(ZoomGeometry* z, int32_t screenWidth, int32_t screenHeight);
// The finger moved the view by (dx, dy); the pan stays within its limits.
void DragZoomPan(ZoomGeometry* z, int32_t dx, int32_t dy);
// The screen turned under the view: per axis the pan's lowest value is the centred place
// when the view is smaller (the pan is then set to it), else the screen less the view; a pan
// below it is raised to it. The indicators follow.
void FitZoomToScreen(ZoomGeometry* z, int32_t screenWidth, int32_t screenHeight);
// The scroll indicator lengths of the view as it stands.
void ZoomIndicators(ZoomGeometry* z, int32_t screenWidth, int32_t screenHeight);

// The part of the view the screen shows, in the view's own pixels: the screen-size window at
// (-PanX, -PanY), clipped to the view (the view's whole extent along an axis where it is
// smaller than the screen).
struct ZoomWindow {
  int32_t left = 0, top = 0, width = 0, height = 0;
};
ZoomWindow ShownZoomWindow(const ZoomGeometry& z, int32_t screenWidth, int32_t screenHeight);
