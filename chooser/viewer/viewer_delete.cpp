// The current picture deleted: its file let go by every slot, deleted, the grid's cell gap
// closed (or the grid drawn again by the worker), the viewer moved to a neighbour.
#include <mutex>

#include "chooser/grid/grid_page.h"
#include "chooser/grid/thumbnail_worker.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/viewer/viewer_state.h"
#include "chooser/window/chooser_state.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/surface_transforms.h"
#include "platform/files/files.h"
#include "platform/kernel/errors.h"
#include "platform/text/format.h"

namespace {

Display* D() { return &ChooserState.ChooserDisplay; }

// The slot keeps its pixels but holds the placeholder's source image instead of its own.
void KeepPixelsOverPlaceholder(Surface* slot, const WCHAR* placeholder) {
  Surface& scratch = ViewerState.Scratch;
  const bool saved = slot->width > 0 && CropSurface(&scratch, slot, 0, 0, 0, 0, 0);
  LoadSurface(slot, D(), placeholder, SCALE_SHRINK_TO_FIT, ChooserLayout.viewerBoxWidth,
              ChooserLayout.viewerBoxHeight, 1);
  if (saved) CropSurface(slot, &scratch, 0, 0, 0, 0, 0);
}

void RemovePicture(int32_t index) {
  std::lock_guard<std::mutex> hold(GridLock());
  auto& list = ChooserLists.PictureList;
  if (index >= 0 && index < static_cast<int32_t>(list.size())) list.erase(list.begin() + index);
}

}  // namespace

bool DeletePicture(DWORD* error) {
  ViewerValues& v = ViewerState;
  ChooserState.MenuState = 0;
  ChooserState.ChooserMode = Viewer;
  const std::u16string path = v.CurrentPath;
  // No kept image may hold the file any more.
  for (int32_t slot = 0; slot < 3; ++slot) {
    Surface& s = ViewerSlot(slot);
    if (s.sourceImage) {
      s.sourceImage->Release();
      s.sourceImage = nullptr;
    }
  }
  WCHAR placeholder[MAX_PATH];
  _snwprintf(placeholder, MAX_PATH, u"%s\\%s", ChooserState.InstallFolder, u"gfx\\null.png");
  LoadSurface(&ViewerSlot(v.CurrentSlot), D(), placeholder, SCALE_SHRINK_TO_FIT, ChooserLayout.viewerBoxWidth,
              ChooserLayout.viewerBoxHeight, 1);
  KeepPixelsOverPlaceholder(&ViewerSlot(v.PreviousSlot), placeholder);
  KeepPixelsOverPlaceholder(&ViewerSlot(v.NextSlot), placeholder);

  const BOOL deleted = DeleteFileW(path.c_str());
  *error = deleted ? 0 : GetLastError();
  if (ChooserState.DebugOn)
    LogPrintf(u"Delete:%s %d(%d)", path.c_str(), static_cast<int>(deleted), static_cast<int>(*error));
  if (!deleted) return false;

  const int32_t count = static_cast<int32_t>(ChooserLists.PictureList.size());
  const bool workerWasBusy = ThumbnailWorker.busy.load();
  if (workerWasBusy) {
    StopThumbnailPass();
  } else {
    std::lock_guard<std::mutex> hold(GridLock());
    for (int32_t i = v.PictureIndex; i < count - 1; ++i) ShiftThumbnailCell(i);
  }

  if (count <= 1) {
    RemovePicture(v.PictureIndex);
    LayOutGridPage(0);
    ReturnToGrid();
    return true;
  }
  const int32_t deletedIndex = v.PictureIndex;
  if (deletedIndex > 0) {
    Surface& scratch = v.Scratch;
    const bool saved = CropSurface(&scratch, &ViewerSlot(v.NextSlot), 0, 0, 0, 0, 0);
    ShowPreviousPicture(true, false);
    RemovePicture(deletedIndex);
    if (saved) CropSurface(&ViewerSlot(v.NextSlot), &scratch, 0, 0, 0, 0, 0);
  } else {
    ShowNextPicture(true, false);
    RemovePicture(deletedIndex);
    v.PictureIndex = 0;
  }
  const int32_t remaining = count - 1;
  {
    std::lock_guard<std::mutex> hold(GridLock());
    DrawGridTitle(remaining);
    // The cell after the last picture shows the plain page again, not the old last picture.
    ClearThumbnailCell(remaining);
  }
  if (workerWasBusy) RequestThumbnailPass();
  ComputeGridLimits(remaining);
  return true;
}
