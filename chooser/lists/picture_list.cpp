// The grid's pictures: every entry of the current folder whose name ends in a picture
// extension, with its last write time in local time as an OLE date, sorted by the sort state.
#include "chooser/grid/grid_page.h"
#include "chooser/grid/thumbnail_worker.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/paths/file_tests.h"
#include "chooser/paths/path_parts.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/folder_notify.h"
#include "library/log_file.h"
#include "library/wait_cursor.h"
#include "platform/files/files.h"
#include "platform/text/wide_strings.h"
#include "platform/time/time_conversion.h"

namespace {

double LocalOleDate(const FILETIME& written) {
  FILETIME local{};
  SYSTEMTIME parts{};
  DATE date = 0;
  if (!FileTimeToLocalFileTime(&written, &local) || !FileTimeToSystemTime(&local, &parts)) return 0;
  parts.wMilliseconds = 0;
  if (!SystemTimeToVariantTime(&parts, &date)) return 0;
  return date;
}

// The folder's pictures in listing order (the list is swapped in by the caller under GridLock).
void ListPictures(std::vector<PictureEntry>* list) {
  ShowWaitCursor();
  RegisterFolderNotify();
  const bool root = wcslen(ChooserPaths.CurrentFolder) <= 1;
  WCHAR pattern[MAX_PATH];
  if (!FolderPattern(pattern, ChooserPaths.CurrentFolder, u"*.*")) return;
  if (!root && ChooserState.DebugOn) LogPrintf(u"LoadTN(B) %s", pattern);
  WIN32_FIND_DATAW entry{};
  HANDLE find = FindFirstFileW(pattern, &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (!IsPictureFile(entry.cFileName)) continue;
    WCHAR path[MAX_PATH];
    if (!JoinPath(path, ChooserPaths.CurrentFolder, entry.cFileName)) continue;
    PictureEntry picture{path, LocalOleDate(entry.ftLastWriteTime), 0,
                         static_cast<int32_t>(list->size())};
    list->push_back(std::move(picture));
  } while (FindNextFileW(find, &entry));
  FindClose(find);
}

}  // namespace

void LoadTN(bool keepList) {
  StopThumbnailPass();
  std::vector<PictureEntry> pictures;
  if (keepList) {
    std::lock_guard<std::mutex> hold(GridLock());
    pictures = ChooserLists.PictureList;
  } else {
    ListPictures(&pictures);
  }
  if (!pictures.empty()) SortPictures(&pictures);
  {
    std::lock_guard<std::mutex> hold(GridLock());
    ChooserLists.PictureList.swap(pictures);
  }
  ShowArrowCursor();
  LayOutGridPage(static_cast<int32_t>(ChooserLists.PictureList.size()));
  if (ChooserState.DebugOn)
    LogPrintf(u"nTB=%d MCY=%d", static_cast<int>(ChooserLists.PictureList.size()), ChooserState.Scroll.limit);
}
