/*
 * Fills the grid's cells from a thread of its own, so that decoding does not hold up the window.
 * RequestThumbnailPass records a request and wakes the thread, which copies what it needs under
 * GridLock, decodes without the lock and takes it again briefly for each cell. Two things end a
 * pass early: the stop flag, and a request number that no longer matches the one the pass began
 * with. The busy flag covers the whole span from request to last cell, and the waiting functions
 * rely on it. StartThumbnailWorker must come first, because requests are dropped while the worker
 * is not alive.
 */
#include "chooser/grid/thumbnail_worker.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "chooser/grid/grid_page.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/list_limits.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/window/chooser_state.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/surface_transforms.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/waits.h"
#include "platform/time/clock.h"

ThumbnailWorkerValues ThumbnailWorker;

namespace {

// What a pass works from, copied under GridLock when it starts.
struct PassInput {
  uint32_t request = 0;
  std::vector<std::u16string> paths;
  int32_t columns = 1, cell = 0, thumbnail = 0, left = 0, top = 0;
  bool debugOn = false;
  Display display = {};  // the chooser's pixel format and imaging factory, nothing of its screen
};

// The caller holds GridLock, which keeps the picture list still while its paths are copied.
void TakePassInput(PassInput* in) {
  // The number is read when the request is taken, not when it was made, so several requests
  // waiting together become one pass that carries the latest number.
  in->request = ThumbnailWorker.request.load();
  in->paths.clear();
  for (const PictureEntry& picture : ChooserLists.PictureList) in->paths.push_back(picture.path);
  in->columns = std::max<int32_t>(1, GridSizes.columns);
  in->cell = GridSizes.cell;
  in->thumbnail = GridSizes.thumbnail;
  in->left = S(1);
  in->top = GridSizes.gridTop;
  in->debugOn = ChooserState.DebugOn != 0;
  const Display& d = ChooserState.ChooserDisplay;
  ConstructDisplay(&in->display);
  in->display.formatShift = d.formatShift;
  in->display.redShift = d.redShift;
  in->display.greenDrop = d.greenDrop;
  in->display.spreadMask = d.spreadMask;
  in->display.greenMask = d.greenMask;
  in->display.formatTag = d.formatTag;
  in->display.imagingFactory = d.imagingFactory;
  in->display.imagingFormat = d.imagingFormat;
}

// The centred t x t part of the thumbnail into the page at (x, y), under GridLock, unless a
// newer request came meanwhile.
bool PlaceThumbnail(const Surface& thumbnail, const PassInput& in, int32_t x, int32_t y) {
  std::lock_guard<std::mutex> hold(GridLock());
  // Layout and new requests raise the number while holding this same lock, so once the test
  // passes, the page cannot be replaced before the copy is done.
  if (ThumbnailWorker.request.load() != in.request) return false;
  Surface& page = GridBackground;
  // Nothing to copy is no reason to end the pass: the cell is left as it is and the next picture
  // follows.
  if (!page.pixels || !thumbnail.pixels) return true;
  const int32_t t = in.thumbnail;
  // A thumbnail 160 wide with t = 100 loses 30 pixels on each side; one narrower than t is copied
  // whole from the cell's left edge.
  const int32_t fromX = thumbnail.width > t ? (thumbnail.width - t) / 2 : 0;
  const int32_t fromY = thumbnail.height > t ? (thumbnail.height - t) / 2 : 0;
  const int32_t w = std::min({t, thumbnail.width - fromX, page.width - x});
  const int32_t h = std::min({t, thumbnail.height - fromY, page.height - y});
  for (int32_t i = 0; i < h; ++i)
    std::memcpy(page.pixels + size_t(y + i) * size_t(page.width) + size_t(x),
                thumbnail.pixels + size_t(fromY + i) * size_t(thumbnail.width) + size_t(fromX), size_t(w) * 2);
  return true;
}

// Needs no lock, as both values are atomic. It spares useless decoding, while the test that
// protects the page is the one inside PlaceThumbnail.
bool PassGoesOn(const PassInput& in) {
  return !ThumbnailWorker.stop.load() && ThumbnailWorker.request.load() == in.request;
}

void RunThumbnailPass(PassInput& in, Surface* thumbnail) {
  ThumbnailWorker.passCells.store(0);
  ThumbnailWorker.passesRun.fetch_add(1);
  int32_t x = in.left, y = in.top;
  for (const std::u16string& path : in.paths) {
    if (!PassGoesOn(in)) break;
    // A picture that cannot be decoded gets the label for corrupt files in its cell, so the later
    // pictures keep their places.
    if (!LoadSurface(thumbnail, &in.display, path.c_str(), SCALE_THUMBNAIL, in.thumbnail, in.thumbnail, 0) ||
        thumbnail->width <= 0)
      CropSurface(thumbnail, &ChooserTexts.fileCorruptLabel, 0, 0, 0, 0, 0);
    if (!PassGoesOn(in)) break;
    if (!PlaceThumbnail(*thumbnail, in, x, y)) break;
    ThumbnailWorker.passCells.fetch_add(1);
    if (in.debugOn)
      LogPrintf(u"%s(%d) %d, %d", path.c_str(), static_cast<int>(GetTickCount()), static_cast<int>(thumbnail->width),
                static_cast<int>(thumbnail->height));
    x += in.cell;
    // With left 1, cell 100 and 3 columns, x runs 1, 101, 201; at 301 it returns to 1 one row
    // lower.
    if (x >= in.left + in.columns * in.cell) {
      x = in.left;
      y += in.cell;
    }
  }
}

}  // namespace

DWORD DrawThumbnailEvent(void* argument) {
  auto* worker = static_cast<ThumbnailWorkerValues*>(argument);
  Surface thumbnail{};
  PassInput in;
  const HANDLE waits[2] = {worker->drawEvent, worker->quitEvent};
  for (;;) {
    // If both events are set, the lower index wins and the draw request is taken first. On exit
    // the stop flag is already set, so that pass ends at its first check and the next wait sees
    // the quit event.
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (woke == WAIT_OBJECT_0 + 1) break;
    if (woke != WAIT_OBJECT_0) {
      if (ChooserState.DebugOn) LogPrintf(u"Error: DrawThumbnailEvent");
      break;
    }
    {
      std::lock_guard<std::mutex> hold(GridLock());
      ResetEvent(worker->drawEvent);
      // The event is set after the lock is released, so a request may already have been taken by
      // the time its event arrives. Such a late wake finds nothing to do.
      if (!worker->requested) continue;
      worker->requested = false;
      TakePassInput(&in);
    }
    RunThumbnailPass(in, &thumbnail);
    // This lock lasts to the end of the loop body and is released before the next wait.
    std::lock_guard<std::mutex> hold(GridLock());
    // A request that came during the pass keeps the worker busy, so waiters sleep on until that
    // one is done too.
    if (!worker->requested) {
      worker->busy.store(false);
      worker->idle.notify_all();
    }
  }
  DestroySurface(&thumbnail);
  std::lock_guard<std::mutex> hold(GridLock());
  // A worker that ended (its wait failed, or the quit) takes no more requests.
  worker->alive = false;
  worker->busy.store(false);
  worker->requested = false;
  // Wakes those still waiting, who would otherwise sleep until their time ran out.
  worker->idle.notify_all();
  return 0;
}

bool StartThumbnailWorker() {
  ThumbnailWorkerValues& w = ThumbnailWorker;
  w.drawEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  w.quitEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!w.drawEvent || !w.quitEvent) return false;
  {
    std::lock_guard<std::mutex> hold(GridLock());
    // Set before the thread exists: a worker that failed at once clears the flag, and setting it
    // afterwards would wrongly revive it.
    w.alive = true;
  }
  w.thread = CreateThread(nullptr, 0, DrawThumbnailEvent, &w, 0, nullptr);
  // After a failure the events stay open; EndThumbnailWorker closes them even when there is no
  // thread.
  if (w.thread) return true;
  std::lock_guard<std::mutex> hold(GridLock());
  w.alive = false;
  return false;
}

void RequestThumbnailPass() {
  ThumbnailWorkerValues& w = ThumbnailWorker;
  {
    std::lock_guard<std::mutex> hold(GridLock());
    if (!w.alive) return;
    w.stop.store(false);
    w.busy.store(true);
    w.requested = true;
    // Besides marking the new request, this makes a running pass end at its next check. Call it
    // after LayOutGridPage, which raises the number as well and would cut the pass short.
    w.request.fetch_add(1);
  }
  SetEvent(w.drawEvent);
}

bool WaitThumbnailIdle(DWORD timeoutMs) {
  // The wait releases the lock while it sleeps, so the worker can go on placing cells. The caller
  // must not hold GridLock.
  std::unique_lock<std::mutex> hold(GridLock());
  return ThumbnailWorker.idle.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                                       [] { return !ThumbnailWorker.busy.load(); });
}

bool StopThumbnailPass() {
  ThumbnailWorkerValues& w = ThumbnailWorker;
  if (!w.busy.load()) return true;
  // Seen only between steps, so a picture being decoded is finished first. The flag stays set
  // after a timeout too, until the next request clears it.
  w.stop.store(true);
  if (WaitThumbnailIdle(kThumbnailStopMs)) return true;
  if (ChooserState.DebugOn) LogPrintf(u"Thumbnail pass did not stop");
  return false;
}

bool EndThumbnailWorker(DWORD waitMs) {
  ThumbnailWorkerValues& w = ThumbnailWorker;
  bool ended = true;
  if (w.thread) {
    // The stop flag goes first so that a running pass ends early and the thread gets back to its
    // wait, where it sees the quit event.
    w.stop.store(true);
    SetEvent(w.quitEvent);
    ended = WaitForSingleObject(w.thread, waitMs) == WAIT_OBJECT_0;
    if (!ended && ChooserState.DebugOn) LogPrintf(u"Thumbnail worker did not end");
    // Closing the handle does not end the thread; one that is still running simply goes on.
    CloseHandle(w.thread);
    w.thread = nullptr;
  }
  // A worker left running still waits on its events: they stay open with it.
  if (ended) {
    if (w.drawEvent) CloseHandle(w.drawEvent);
    if (w.quitEvent) CloseHandle(w.quitEvent);
    w.drawEvent = w.quitEvent = nullptr;
  }
  return ended;
}
