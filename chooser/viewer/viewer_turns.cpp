// Quarter turns of the viewed picture: by a drag down or up at a side of the screen, by the
// phone's G-sensor, animated with two frames turned by 30 and 60 degrees; and the picture
// decoded again after the screen turned.
#include <utility>

#include "chooser/paint/list_screens.h"
#include "chooser/picture/picture_ops.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/viewer/viewer_state.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/drag_tracking.h"
#include "chooser/zoom/zoom_view.h"
#include "library/blit.h"
#include "library/log_file.h"
#include "platform/time/clock.h"

namespace {

constexpr DWORD kTurnFrameMs = 10;

Display* D() { return &ChooserState.ChooserDisplay; }

// One frame of the turning animation: the zoom source centred on black, then the bars.
void ShowTurnFrame() {
  if (!BeginFrame(D())) return;
  FillBackBuffer(D(), 0);
  const Surface& frame = ViewerState.ZoomSource;
  BlitSurface(&frame, D(), (ChooserState.ScreenWidth - frame.width) >> 1, (ChooserState.ScreenHeight - frame.height) >> 1,
              SRCCOPY, kOpaque);
  DrawChrome();
  EndFrame(D());
  PresentFrame(D());
  Sleep(kTurnFrameMs);
}

void Turn(int32_t slot, int32_t firstDegrees, int32_t secondDegrees, uint8_t code, BYTE nextRotation) {
  Surface& surface = ViewerSlot(slot);
  for (int32_t degrees : {firstDegrees, secondDegrees})
    if (RotateSurfaceAngle(&ViewerState.ZoomSource, &surface, degrees, 0)) ShowTurnFrame();
  RotateSurfaceInPlace(&surface, code);
  ViewerState.RotationCode = nextRotation;
  std::swap(ChooserLayout.viewerBoxWidth, ChooserLayout.viewerBoxHeight);
  ViewerState.NeighboursStale = 1;
  ChooserState.StatusBarShown = 0;
  ChooserState.BottomBarShown = 0;
}

BYTE ForwardOf(BYTE code) { return code == 0 ? 1 : code == 1 ? 2 : code == 2 ? 4 : 0; }
BYTE BackOf(BYTE code) { return code == 0 ? 4 : code == 4 ? 2 : code == 2 ? 1 : 0; }

// The turn a drag asks for at the side where the touch went down; the picture decoded again
// when, turned, it no longer fits the screen or fits where it did not before.
void RotateOnDrag(bool down) {
  const int32_t w = ChooserState.ScreenWidth, h = ChooserState.ScreenHeight;
  const int32_t slot = ViewerState.CurrentSlot;
  const Surface& surface = ViewerSlot(slot);
  const bool smallerBefore = surface.width < w && surface.height < h;
  const int32_t x = ChooserState.Drag.touchX;
  bool turned = true;
  if (x > w - w / 3)
    down ? TurnPictureForward(slot) : TurnPictureBack(slot);
  else if (x < w / 3)
    down ? TurnPictureBack(slot) : TurnPictureForward(slot);
  else
    turned = false;
  if (turned) {
    const bool larger = surface.width > w || surface.height > h;
    const bool smallerNow = surface.width < w && surface.height < h;
    if (larger || (!smallerBefore && smallerNow))
      ReloadViewerSlot(slot, ViewerState.RotationCode, ViewerState.CurrentPath.c_str());
  }
  ClearAccumulated();
}

}  // namespace

BYTE NextRotationCode(BYTE code, bool forward) { return forward ? ForwardOf(code) : BackOf(code); }

void TurnPictureForward(int32_t slot) { Turn(slot, 30, 60, 1, ForwardOf(ViewerState.RotationCode)); }
void TurnPictureBack(int32_t slot) { Turn(slot, 330, 300, 4, BackOf(ViewerState.RotationCode)); }

void RotateOnDragDown() { RotateOnDrag(true); }
void RotateOnDragUp() { RotateOnDrag(false); }

void OnGSensorChanged(WPARAM value) {
  const BYTE mode = ChooserState.ChooserMode;
  if (ChooserState.DebugOn) LogPrintf(u"GSensor %0x %d", static_cast<unsigned>(value), static_cast<int>(mode));
  if (ChooserState.MenuOpen) return;
  BYTE& remembered = ViewerState.GSensorOrientation;
  if (value == 0) {
    remembered = 255;
    return;
  }
  const BYTE o = static_cast<BYTE>(value & 0xF);
  if (remembered == 255) {
    remembered = o;
    return;
  }
  // +1 turns forward (a drag up in the viewer), -1 back, 0 nothing.
  int turn = 0;
  switch (remembered * 16 + o) {
    case 0x02: case 0x13: case 0x21: case 0x30: turn = 1; break;
    case 0x03: case 0x12: case 0x20: case 0x31: turn = -1; break;
    default: break;
  }
  if (mode == Viewer || mode == ZoomView) {
    // The drag functions then take the left third, where a drag up turns forward. The grid
    // and the lists keep the touch point: a press there is not the sensor's.
    ChooserState.Drag.touchX = 0;
    if (mode == Viewer && turn != 0) {
      turn > 0 ? RotateOnDragUp() : RotateOnDragDown();
    } else if (turn != 0) {
      turn > 0 ? RotateZoomForward() : RotateZoomBack();
    }
  }
  if (o < 4) remembered = o;
}

void ReStretchScreen(int32_t slot) {
  // The layout set the box to the screen as it stands; turned by a quarter the picture is fitted
  // to the box turned with it.
  FitViewerBoxToTurn();
  if (ChooserState.DebugOn)
    LogPrintf(u"ReStretch Screen %d(%d x %d)", static_cast<int>(slot), static_cast<int>(ChooserLayout.viewerBoxWidth),
              static_cast<int>(ChooserLayout.viewerBoxHeight));
  LoadViewerSlot(slot, ViewerState.RotationCode, ViewerState.CurrentPath.c_str());
  ViewerState.NeighboursStale = 1;
}
