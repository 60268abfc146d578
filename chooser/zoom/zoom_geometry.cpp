/*
 * Computes zoom sizes, pan and pan limits in whole pixels on one ZoomGeometry, without touching
 * surfaces. BeginZoom and then FirstZoomSize have to fill it before the steps, turns and drags
 * change it. A limit above 0 marks an axis centred in a larger screen; otherwise it is the lowest
 * pan allowed. After a step the caller updates the indicators through ZoomIndicators.
 */
#include "chooser/zoom/zoom_geometry.h"

#include <algorithm>

namespace {

// The pan limit of an axis as the zoom's start sets it: centred when the view is smaller
// than the screen, else the screen size less the view size.
int32_t StartLimit(int32_t screen, int32_t view) {
  const int32_t diff = screen - view;
  // On a screen of 480 a view of 400 gives 40 and one of 600 gives -120. A difference of 1 halves
  // to 0 and comes back as 1.
  return (diff >> 1) > 0 ? diff >> 1 : diff;
}

// After a zoom out or a turn: a view larger than the screen (or at most a pixel smaller)
// keeps its pan within [diff, 0]; a smaller one is centred.
void ClampAxis(int32_t screen, int32_t view, int32_t* pan, int32_t* limit) {
  const int32_t diff = screen - view;
  // For 480 against 600 a pan of 30 becomes 0 and one of -200 becomes -120.
  if (diff < 2) {
    *limit = diff;
    *pan = std::max(diff, std::min(*pan, 0));
  } else {
    *limit = diff >> 1;
    *pan = *limit;
  }
}

int32_t IndicatorOf(int32_t screen, int32_t view) {
  // A screen of 480 over a view of 960 gives 240; the 64-bit product cannot overflow.
  return view > screen ? static_cast<int32_t>(int64_t{screen} * screen / view) : 0;
}

// The height that keeps the fitted picture's shape at a width.
int32_t HeightFor(const ZoomGeometry& z, int32_t width) {
  // A 480 by 640 fit at width 510 gives 680. A zero fitted width falls back to the fitted height
  // instead of dividing by it.
  return z.FitWidth > 0 ? static_cast<int32_t>(int64_t{z.FitHeight} * width / z.FitWidth) : z.FitHeight;
}

}  // namespace

// 480 gives 15, made even as 14, so that centring splits the step into equal halves.
int32_t FirstZoomStep(int32_t size) { return (size >> 5) & ~1; }

void BeginZoom(ZoomGeometry* z, int32_t fitWidth, int32_t fitHeight, int32_t factor) {
  z->FitWidth = fitWidth;
  z->FitHeight = fitHeight;
  z->MaxZoomWidth = fitWidth * factor;
  z->MaxZoomHeight = fitHeight * factor;
}

void FirstZoomSize(ZoomGeometry* z, bool zoomIn, int32_t screenWidth, int32_t screenHeight) {
  const int32_t sign = zoomIn ? 1 : -1;
  z->ZoomWidth = z->FitWidth + sign * FirstZoomStep(z->FitWidth);
  z->ZoomHeight = z->FitHeight + sign * FirstZoomStep(z->FitHeight);
  z->PanMinX = StartLimit(screenWidth, z->ZoomWidth);
  z->PanMinY = StartLimit(screenHeight, z->ZoomHeight);
  // A 480 by 640 fit on a 480 by 800 screen zooms in to 494 by 660, with the pan at -7 and 70.
  z->PanX = (screenWidth - z->ZoomWidth) >> 1;
  z->PanY = (screenHeight - z->ZoomHeight) >> 1;
}

ZoomChange ZoomInSize(ZoomGeometry* z, int32_t screenWidth, int32_t screenHeight) {
  if (z->ZoomWidth == z->MaxZoomWidth) return ZoomChange::None;
  const int32_t w = z->ZoomWidth;
  // Half the growth goes to each side: from width 494 and pan -7, the width becomes 524 and the
  // pan -22.
  z->PanX -= w >> 5;
  const int32_t wider = w + 2 * (w >> 5);
  const int32_t taller = HeightFor(*z, wider);
  z->PanY -= (taller - z->ZoomHeight) >> 1;
  ZoomChange change = ZoomChange::Scaled;
  if (wider < z->MaxZoomWidth) {
    z->ZoomWidth = wider;
    z->ZoomHeight = taller;
  } else {
    // The difference is 0 or negative here, so this gives back half the overshoot: a width of 970
    // against a maximum of 960 moves the pan by +5.
    z->PanX -= (z->MaxZoomWidth - wider) >> 1;
    z->PanY -= (z->MaxZoomHeight - taller) >> 1;
    z->ZoomWidth = z->MaxZoomWidth;
    z->ZoomHeight = z->MaxZoomHeight;
    change = ZoomChange::AtMaximum;
  }
  z->PanMinX = StartLimit(screenWidth, z->ZoomWidth);
  z->PanMinY = StartLimit(screenHeight, z->ZoomHeight);
  return change;
}

ZoomChange ZoomOutSize(ZoomGeometry* z, int32_t screenWidth, int32_t screenHeight, int32_t smallest) {
  ZoomChange change = ZoomChange::None;
  const int32_t w = z->ZoomWidth;
  // Steps go on until the width is at or below the lesser of the two bounds.
  if (w > smallest || w > z->FitWidth) {
    z->PanX += w >> 5;
    const int32_t narrower = w - 2 * (w >> 5);
    const int32_t shorter = HeightFor(*z, narrower);
    z->PanY += (z->ZoomHeight - shorter) >> 1;
    z->ZoomWidth = narrower;
    z->ZoomHeight = shorter;
    change = ZoomChange::Scaled;
  }
  // Shrinking can uncover an edge: on a screen of 480, width 600 at pan -120 becomes 564 at -102,
  // which is clamped to -84. This runs even when no step was made.
  ClampAxis(screenWidth, z->ZoomWidth, &z->PanX, &z->PanMinX);
  ClampAxis(screenHeight, z->ZoomHeight, &z->PanY, &z->PanMinY);
  return change;
}

void TurnZoom(ZoomGeometry* z, int32_t screenWidth, int32_t screenHeight) {
  std::swap(z->FitWidth, z->FitHeight);
  std::swap(z->MaxZoomWidth, z->MaxZoomHeight);
  std::swap(z->ZoomWidth, z->ZoomHeight);
  const int32_t oldX = z->PanX, oldY = z->PanY;
  // The offset keeps the view's distance from the screen's centre: on 480 by 800, an old PanX of
  // -100 becomes a PanY of 60. Both old values are saved first because each axis takes the
  // other's.
  z->PanY = oldX + (screenHeight - screenWidth) / 2;
  z->PanX = oldY + (screenWidth - screenHeight) / 2;
  ClampAxis(screenWidth, z->ZoomWidth, &z->PanX, &z->PanMinX);
  ClampAxis(screenHeight, z->ZoomHeight, &z->PanY, &z->PanMinY);
  ZoomIndicators(z, screenWidth, screenHeight);
}

void DragZoomPan(ZoomGeometry* z, int32_t dx, int32_t dy) {
  // A positive limit pins a centred axis, whatever the finger does.
  auto hold = [](int32_t pan, int32_t limit) { return limit > 0 ? limit : std::max(limit, std::min(pan, 0)); };
  z->PanX = hold(z->PanX + dx, z->PanMinX);
  z->PanY = hold(z->PanY + dy, z->PanMinY);
}

void FitZoomToScreen(ZoomGeometry* z, int32_t screenWidth, int32_t screenHeight) {
  auto axis = [](int32_t screen, int32_t view, int32_t* pan, int32_t* limit) {
    const int32_t half = (screen - view) / 2;
    *limit = half > 0 ? half : screen - view;
    if (half > 0 || *pan < *limit) *pan = *limit;
  };
  axis(screenWidth, z->ZoomWidth, &z->PanX, &z->PanMinX);
  axis(screenHeight, z->ZoomHeight, &z->PanY, &z->PanMinY);
  ZoomIndicators(z, screenWidth, screenHeight);
}

void ZoomIndicators(ZoomGeometry* z, int32_t screenWidth, int32_t screenHeight) {
  z->IndicatorX = IndicatorOf(screenWidth, z->ZoomWidth);
  z->IndicatorY = IndicatorOf(screenHeight, z->ZoomHeight);
}

ZoomWindow ShownZoomWindow(const ZoomGeometry& z, int32_t screenWidth, int32_t screenHeight) {
  ZoomWindow w;
  // Pan -100 with a view of 960 on a screen of 480 gives start 100 and length 480. A view panned
  // wholly off the screen to the left or top gives length 0.
  auto axis = [](int32_t pan, int32_t view, int32_t screen, int32_t* start, int32_t* length) {
    if (pan > 0) {
      *start = 0;
      *length = view;
    } else {
      *start = std::min(-pan, view);
      *length = std::max(0, std::min(screen, view - *start));
    }
  };
  axis(z.PanX, z.ZoomWidth, screenWidth, &w.left, &w.width);
  axis(z.PanY, z.ZoomHeight, screenHeight, &w.top, &w.height);
  return w;
}
