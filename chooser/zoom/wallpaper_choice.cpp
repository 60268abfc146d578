/*
 * Sets a wallpaper value to a path: the viewed picture's own, or that of a bitmap cut from the
 * zoom view. SetWallpaper handles the viewer and hands other modes to CropToWallpaper, which fills
 * ZoomState.Crop through CutShownWindow, saves it and writes the value last.
 */
#include "chooser/zoom/wallpaper_choice.h"

#include "chooser/picture/picture_ops.h"
#include "chooser/texts/failure_message.h"
#include "chooser/touch/file_choices.h"
#include "chooser/viewer/viewer_state.h"
#include "chooser/window/chooser_state.h"
#include "chooser/zoom/zoom_view.h"
#include "library/log_file.h"
#include "library/surface_transforms.h"
#include "library/wait_cursor.h"
#include "platform/kernel/errors.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

constexpr WCHAR kCropFailed[] = u"Image Crop Failed - %s";

Display* D() { return &ChooserState.ChooserDisplay; }

// What the screen shows of the zoom view, as shown: copied out of the view at the largest
// zoom (an exact, turned copy of the zoom source), else rendered again from the slot's kept
// source image and turned.
bool CutShownWindow() {
  const ZoomGeometry& z = ZoomState.Geometry;
  const int32_t w = ChooserState.ScreenWidth, h = ChooserState.ScreenHeight;
  if (z.ZoomWidth == z.MaxZoomWidth) {
    const ZoomWindow window = ShownZoomWindow(z, w, h);
    // An empty window must not reach CropSurface, to which ZoomStep passes zero sizes for a copy
    // of the whole source.
    if (window.width <= 0 || window.height <= 0) return false;
    return CropSurface(&ZoomState.Crop, &ZoomState.View, window.width, window.height, window.left, window.top, 0);
  }
  const BYTE code = ViewerState.RotationCode;
  if (!RenderKeptImageRect(&ZoomState.Crop, D(), &ViewerSlot(ViewerState.CurrentSlot), z.ZoomWidth, z.ZoomHeight,
                           z.PanX, z.PanY, w, h, code))
    return false;
  // Code 0 means no turn, so the render is already the result.
  return code == 0 || RotateSurfaceInPlace(&ZoomState.Crop, code);
}

}  // namespace

bool KeepsPictureWhole(const WCHAR* path) {
  const size_t n = path ? wcslen(path) : 0;
  // Only the last character counts, so x.tif is kept whole just as x.GIF is; a null or empty path
  // gives false.
  return n > 0 && (path[n - 1] == u'f' || path[n - 1] == u'F');
}

bool SetWallpaper(const WCHAR* fileName, const char16_t* valueName) {
  // The picture file itself, as it is, whatever the viewer's turn.
  if (ChooserState.ChooserMode == Viewer) return WriteWallpaperPath(valueName, ViewerState.CurrentPath.c_str());
  return CropToWallpaper(fileName, valueName);
}

bool CropToWallpaper(const WCHAR* fileName, const char16_t* valueName) {
  ShowWaitCursor();
  const WCHAR* path = ViewerState.CurrentPath.c_str();
  bool written = false;
  if (KeepsPictureWhole(path)) {
    // No bitmap is made here, and fileName goes unused.
    written = WriteWallpaperPath(valueName, path);
  } else {
    const ZoomGeometry& z = ZoomState.Geometry;
    if (ChooserState.DebugOn)
      LogPrintf(u"%s zw=%d zh=%d px=%d py=%d", path, static_cast<int>(z.ZoomWidth), static_cast<int>(z.ZoomHeight),
                static_cast<int>(z.PanX), static_cast<int>(z.PanY));
    WCHAR bmpPath[MAX_PATH] = {};
    if (!CutShownWindow()) {
      // The error is read before the log call, which could replace it.
      const DWORD error = GetLastError();
      if (ChooserState.DebugOn) LogPrintf(u"crop failed");
      ShowFailureMessage(kCropFailed, error);
    } else if (_snwprintf(bmpPath, MAX_PATH, u"%s\\%s", ChooserState.InstallFolder, fileName) < 0 ||
               !SaveSurfaceBmp(&ZoomState.Crop, D(), bmpPath)) {
      ShowFailureMessage(kCropFailed, GetLastError());
    } else {
      // Reached only after the bitmap was saved, so a failed cut or save leaves the value as it
      // was.
      written = WriteWallpaperPath(valueName, bmpPath);
    }
  }
  ShowArrowCursor();
  return written;
}
