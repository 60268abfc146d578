// The viewer's ring of slots: pictures decoded into them, black slots, the screen drawn.
#include "chooser/paint/list_screens.h"
#include "chooser/picture/picture_ops.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/viewer/viewer_state.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/chooser_timers.h"
#include "library/blit.h"
#include "library/image_loading.h"
#include "library/surface_transforms.h"
#include "platform/windows/window.h"

ViewerValues ViewerState;

namespace {

Display* D() { return &ChooserState.ChooserDisplay; }

}  // namespace

// A number outside 0 to 2 yields slot 0, so the array is not read beyond its ends.
Surface& ViewerSlot(int32_t slot) { return ChooserSkin.viewer[slot < 0 || slot > 2 ? 0 : slot]; }

// A load that reports success but leaves no width counts as a failure too. The paging code then
// releases the slot itself.
bool LoadViewerSlot(int32_t slot, BYTE code, const WCHAR* path) {
  Surface& surface = ViewerSlot(slot);
  if (!LoadSurface(&surface, D(), path, SCALE_SHRINK_TO_FIT, ChooserLayout.viewerBoxWidth,
                   ChooserLayout.viewerBoxHeight, 1) ||
      surface.width <= 0)
    return false;
  // Turned after fitting: on a 480 by 800 screen with code 1 the box is 800 by 480, a 1600 by 1200
  // picture becomes 640 by 480, and the turn makes it 480 by 640, which fits.
  if (code != 0) RotateSurfaceInPlace(&surface, code);
  return true;
}

bool ReloadViewerSlot(int32_t slot, BYTE code, const WCHAR* path) {
  KillTimer(ChooserState.MainWindow, kFrameTimer);
  RedrawChooser();
  const bool loaded = LoadViewerSlot(slot, code, path);
  RedrawChooser();
  // The timer is started again whether or not the picture loaded, or the frames would stop after a
  // failure.
  SetTimer(ChooserState.MainWindow, kFrameTimer, kFrameMs, nullptr);
  return loaded;
}

// Must run before a decode, as LoadViewerSlot reads the box. Code 2 is a half turn and keeps the
// sides as they are.
void FitViewerBoxToTurn() {
  const bool quarter = ViewerState.RotationCode == 1 || ViewerState.RotationCode == 4;
  ChooserLayout.viewerBoxWidth = quarter ? ChooserState.ScreenHeight : ChooserState.ScreenWidth;
  ChooserLayout.viewerBoxHeight = quarter ? ChooserState.ScreenWidth : ChooserState.ScreenHeight;
}

void BlackViewerSlot(int32_t slot) {
  Surface& surface = ViewerSlot(slot);
  ReleaseSurface(&surface, false);
  // Takes the screen's size, not the viewer box's, because this surface is not turned afterwards.
  CreateFilledSurface(&surface, D(), ChooserState.ScreenWidth, ChooserState.ScreenHeight, 0, 0, 0);
}

void DrawViewerScreen() {
  FillBackBuffer(D(), 0);
  const Surface& current = ViewerSlot(ViewerState.CurrentSlot);
  // An empty slot leaves the screen black. A picture 300 wide on a 480 screen starts at 90.
  if (current.width > 0)
    BlitSurface(&current, D(), (ChooserState.ScreenWidth - current.width) / 2,
                (ChooserState.ScreenHeight - current.height) / 2, SRCCOPY, kOpaque);
}

// Only the two work surfaces are destroyed here; the three slots belong to ChooserSkin.
void ReleaseViewer() {
  DestroySurface(&ViewerState.Scratch);
  DestroySurface(&ViewerState.ZoomSource);
}
