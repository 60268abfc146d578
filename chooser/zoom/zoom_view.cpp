/*
 * Runs the zoom view from entry to exit. StartZoom renders the picture once at the largest size
 * into the viewer's ZoomSource and turns it to match the viewer; each step then changes
 * ZoomState.Geometry and remakes View from that source. Steps and turns therefore need a StartZoom
 * that succeeded. Drawing only copies View at the pan, so a change of pan alone needs no scaling.
 */
#include "chooser/zoom/zoom_view.h"

#include <utility>

#include "chooser/picture/picture_ops.h"
#include "chooser/chrome/scroll_indicators.h"
#include "chooser/paint/list_screens.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/viewer/viewer_state.h"
#include "chooser/window/chooser_state.h"
#include "library/blit.h"
#include "library/log_file.h"
#include "library/surface_transforms.h"
#include "library/wait_cursor.h"
#include "platform/input/virtual_keys.h"
#include "platform/time/clock.h"

ZoomValues ZoomState;

namespace {

constexpr DWORD kZoomRepeatMs = 200;

Display* D() { return &ChooserState.ChooserDisplay; }
bool DebugOn() { return ChooserState.DebugOn != 0; }
int32_t W() { return ChooserState.ScreenWidth; }
int32_t H() { return ChooserState.ScreenHeight; }
// Codes 1 and 4 are the quarter turns forward and back, which exchange width and height.
bool SidewaysCode(BYTE code) { return code == 1 || code == 4; }

// The zoom view made the zoom source at the current zoom size.
bool ScaleView() {
  const ZoomGeometry& z = ZoomState.Geometry;
  return ScaleSurface(&ZoomState.View, D(), &ViewerState.ZoomSource, z.ZoomWidth, z.ZoomHeight, 0, 0);
}

// Called only before StartZoom switches the mode, so the chooser is still in the viewer
// afterwards.
void FailZoom(const WCHAR* step) {
  ReleaseSurface(&ViewerState.ZoomSource, true);
  if (DebugOn()) LogPrintf(u"%s", step);
}

// Turns the slot, View and ZoomSource by the same code, so that later scaling still matches the
// viewed picture. View needs no rescaling, as its turned sides are the exchanged zoom sizes.
void TurnZoom(bool forward) {
  Surface& slot = ViewerSlot(ViewerState.CurrentSlot);
  // Measured before the turn, because the slot's sides change below.
  const bool smallerBefore = slot.width < W() && slot.height < H();
  const uint8_t code = forward ? 1 : 4;
  RotateSurfaceInPlace(&slot, code);
  RotateSurfaceInPlace(&ZoomState.View, code);
  RotateSurfaceInPlace(&ViewerState.ZoomSource, code);
  ViewerState.RotationCode = NextRotationCode(ViewerState.RotationCode, forward);
  std::swap(ChooserLayout.viewerBoxWidth, ChooserLayout.viewerBoxHeight);
  ViewerState.NeighboursStale = 1;
  ChooserState.StatusBarShown = 0;
  ChooserState.BottomBarShown = 0;
  const bool smallerNow = slot.width < W() && slot.height < H();
  const bool largerNow = slot.width > W() || slot.height > H();
  // On a 480 by 800 screen a 480 by 360 slot filled the width; turned to 360 by 480 it leaves room
  // on both axes and is loaded again. So is a slot that now exceeds the screen.
  if ((!smallerBefore && smallerNow) || largerNow)
    LoadViewerSlot(ViewerState.CurrentSlot, ViewerState.RotationCode, ViewerState.CurrentPath.c_str());
  ::TurnZoom(&ZoomState.Geometry, W(), H());
}

}  // namespace

void StartZoom(WPARAM key) {
  if (DebugOn()) LogPrintf(u"Start Zoom");
  ShowWaitCursor();
  const Surface& slot = ViewerSlot(ViewerState.CurrentSlot);
  ReleaseSurface(&ZoomState.View, true);
  ReleaseSurface(&ViewerState.ZoomSource, true);
  ZoomGeometry& z = ZoomState.Geometry;
  // Clears the pan and limits left from an earlier zoom.
  z = ZoomGeometry{};
  BeginZoom(&z, slot.width, slot.height, ChooserState.ZoomFactor);
  if (DebugOn())
    LogPrintf(u"Zoom %d mw=%d, mh=%d", static_cast<int>(GetTickCount()), static_cast<int>(z.MaxZoomWidth),
              static_cast<int>(z.MaxZoomHeight));
  // The kept source image is not turned: it is rendered with its own sides.
  const bool sideways = SidewaysCode(ViewerState.RotationCode);
  // A picture shown at 480 by 640 with factor 2 has a maximum of 960 by 1280. Under code 1 it is
  // rendered at 1280 by 960, and the turn below brings it to the sides the geometry expects.
  const int32_t renderWidth = sideways ? z.MaxZoomHeight : z.MaxZoomWidth;
  const int32_t renderHeight = sideways ? z.MaxZoomWidth : z.MaxZoomHeight;
  const bool rendered = RenderKeptImage(&ViewerState.ZoomSource, D(), &slot, renderWidth, renderHeight);
  ShowArrowCursor();
  if (!rendered) return FailZoom(u"Zoom Failed 1");
  if (DebugOn()) LogPrintf(u"Zoom %d", static_cast<int>(GetTickCount()));
  if (!CopyBitmapRect(&ViewerState.ZoomSource, 0, 0, renderWidth, renderHeight)) return FailZoom(u"Zoom Failed 2");
  if (ViewerState.RotationCode) RotateSurfaceInPlace(&ViewerState.ZoomSource, ViewerState.RotationCode);
  if (DebugOn()) LogPrintf(u"Zoom %d", static_cast<int>(GetTickCount()));
  // The last step that can fail comes before the mode changes, so a failure here still leaves the
  // viewer in force.
  if (!ReserveSurfaceLike(&ZoomState.View, &ViewerState.ZoomSource)) {
    ReleaseSurface(&ZoomState.View, true);
    return FailZoom(u"Zoom Failed");
  }
  ChooserState.ChooserMode = ZoomView;
  ChooserState.IndicatorOpacity = 0;
  FirstZoomSize(&z, key == VK_UP, W(), H());
  if (DebugOn()) LogPrintf(u"Zoom %d", static_cast<int>(GetTickCount()));
  ScaleView();
  ZoomIndicators(&z, W(), H());
  if (DebugOn()) {
    LogPrintf(u"Zoom buffered");
    LogPrintf(u"Zoom %d", static_cast<int>(GetTickCount()));
  }
}

void ZoomStep(WPARAM key) {
  ZoomGeometry& z = ZoomState.Geometry;
  if (key == VK_UP) {
    const ZoomChange change = ZoomInSize(&z, W(), H());
    if (change == ZoomChange::None) return;
    // An exact copy of the source, which CutShownWindow relies on when ZoomWidth equals
    // MaxZoomWidth.
    if (change == ZoomChange::AtMaximum) CropSurface(&ZoomState.View, &ViewerState.ZoomSource, 0, 0, 0, 0, 0);
    else ScaleView();
  } else if (key == VK_DOWN) {
    // Without a step there is nothing to scale, but the pan may have been clamped, so the
    // indicators and the redraw still follow.
    if (ZoomOutSize(&z, W(), H(), S(119)) == ZoomChange::Scaled) ScaleView();
  } else {
    return;
  }
  ZoomIndicators(&z, W(), H());
  RedrawChooser();
}

void LeaveZoom() {
  ReleaseSurface(&ViewerState.ZoomSource, false);
  ChooserState.ChooserMode = Viewer;
  // Only the zoom size is cleared; the other values stay until StartZoom resets them.
  ZoomState.Geometry.ZoomWidth = 0;
  ZoomState.Geometry.ZoomHeight = 0;
}

void RotateZoomForward() { TurnZoom(true); }

void RotateZoomBack() { TurnZoom(false); }

void RepeatHeldZoom() {
  const BYTE mode = ChooserState.ChooserMode;
  if (!ChooserState.BottomBarShown || (mode != Viewer && mode != ZoomView)) return;
  if (GetTickCount() - ChooserState.Drag.touchDownTick <= kZoomRepeatMs) return;
  WPARAM key = 0;
  // Zoom out wins when both buttons are marked as pressed.
  if (ChooserState.Pressed.zoomOut) key = VK_DOWN;
  else if (ChooserState.Pressed.zoomIn) key = VK_UP;
  else return;
  // Restarting the count spaces the repeats; otherwise every tick after the first 200 ms would
  // zoom.
  ChooserState.Drag.touchDownTick = GetTickCount();
  // A successful start changes the mode, so the next repeat goes to ZoomStep; after a failed one
  // the next repeat tries to start again.
  if (mode == Viewer) StartZoom(key);
  else ZoomStep(key);
}

void DrawZoomView() {
  // A view smaller than the screen does not cover it, so the margins have to be blackened first.
  FillBackBuffer(D(), 0);
  BlitSurface(&ZoomState.View, D(), ZoomState.Geometry.PanX, ZoomState.Geometry.PanY, SRCCOPY, kOpaque);
}

void DrawZoomIndicators() {
  const ZoomGeometry& z = ZoomState.Geometry;
  // The vertical length goes first here, while the pan and the sizes are passed horizontal first.
  DrawZoomScrollIndicators(z.IndicatorY, z.IndicatorX, z.PanX, z.PanY, z.ZoomWidth, z.ZoomHeight, false);
}

// The surfaces are destroyed before the reset, which would otherwise overwrite the only record of
// them. ZoomSource belongs to the viewer and is left alone.
void ReleaseZoom() {
  DestroySurface(&ZoomState.View);
  DestroySurface(&ZoomState.Crop);
  ZoomState = ZoomValues{};
}
