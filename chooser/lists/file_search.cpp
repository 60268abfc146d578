// The file list: the tree under the current folder searched for folders that hold a file of
// the wanted type, then their wanted entries collected folder by folder in name order. Names
// whose path would not fit are skipped (a cut name could be another file).
#include <algorithm>

#include "chooser/lists/chooser_lists.h"
#include "chooser/paint/caption.h"
#include "chooser/paint/row_ring.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/paths/path_parts.h"
#include "chooser/window/chooser_state.h"
#include "library/log_file.h"
#include "library/wait_cursor.h"
#include "platform/files/files.h"
#include "platform/text/format.h"

namespace {

bool DebugOn() { return ChooserState.DebugOn != 0; }

bool IsVisibleFolderEntry(const WIN32_FIND_DATAW& entry) {
  return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
}

}  // namespace

// Walks the tree depth first, using the folder it was given as the prefix for each path below it.
// The returned count equals the entries this call and its recursive calls added to SearchList.
int32_t SearchFolders(const WCHAR* folder) {
  WCHAR pattern[MAX_PATH];
  if (!FolderPattern(pattern, folder, u"*")) return 0;
  if (DebugOn()) LogPrintf(u"ds:%s", pattern);
  WIN32_FIND_DATAW entry{};
  HANDLE find = FindFirstFileW(pattern, &entry);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int32_t count = 0;
  bool added = false;
  do {
    // The first wanted name puts the folder on the list, and `added` keeps further matches from
    // listing it twice. The loop still runs to the end, since sub-folders may come later in the
    // listing.
    if (!added && IsWantedFile(entry.cFileName)) {
      ChooserLists.SearchList.push_back(FolderEntry{folder});
      if (DebugOn()) LogPrintf(u"sf:%s", folder);
      ++count;
      added = true;
      continue;
    }
    if (!IsVisibleFolderEntry(entry)) continue;
    WCHAR path[MAX_PATH];
    if (!JoinPath(path, folder, entry.cFileName)) continue;
    if (DebugOn()) LogPrintf(u"s:%s", path);
    count += SearchFolders(path);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return count;
}

int32_t ListMatchingFiles(const WCHAR* folder) {
  // SearchFolders only appends, so the old folders must go first. MatchList is appended to as
  // well, but clearing it is left to the caller, as LoadFileList does.
  ChooserLists.SearchList.clear();
  ChooserLists.FolderCount = SearchFolders(folder);
  SortByName(&ChooserLists.SearchList);
  int32_t total = 0;
  for (const FolderEntry& searched : ChooserLists.SearchList) {
    WCHAR pattern[MAX_PATH];
    if (!FolderPattern(pattern, searched.path.c_str(), u"*")) continue;
    if (DebugOn()) LogPrintf(u"search:%s", pattern);
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW(pattern, &entry);
    if (find == INVALID_HANDLE_VALUE) continue;
    // Each folder's files are sorted on their own, which keeps them together. With \a\z.jpg and
    // \a\b\c.jpg wanted, \a comes before \a\b, so z.jpg is listed first; one sort over all full
    // paths would put c.jpg first.
    std::vector<FolderEntry> found;
    do {
      if (!IsWantedFile(entry.cFileName)) continue;
      WCHAR path[MAX_PATH];
      if (!JoinPath(path, searched.path.c_str(), entry.cFileName)) continue;
      if (DebugOn()) LogPrintf(u"mf:%s", path);
      found.push_back(FolderEntry{path});
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    SortByName(&found);
    total += static_cast<int32_t>(found.size());
    ChooserLists.MatchList.insert(ChooserLists.MatchList.end(), found.begin(), found.end());
  }
  return total;
}

void LoadFileList() {
  ChooserLists.MatchList.clear();
  ShowWaitCursor();
  ChooserLists.FileCount = ListMatchingFiles(ChooserPaths.CurrentFolder);
  ShowArrowCursor();
  ComputeListLimits(ChooserLists.FileCount);
  WCHAR caption[MAX_PATH + 16];
  // The 16 extra characters leave room for the blank, the brackets, a count of up to ten digits
  // and the terminator, 14 in all.
  _snwprintf(caption, MAX_PATH + 16, u"%s (%d)", ChooserPaths.CurrentFolder, static_cast<int>(ChooserLists.FileCount));
  SetCaption(caption);
  if (DebugOn()) {
    LogPrintf(u"mY=%d bY=%d", ChooserState.Scroll.limit, ChooserLayout.buttonRowTop);
    LogPrintf(u"nBM=%d mc=%d", static_cast<int>(ChooserLists.FileCount), ChooserState.Scroll.limit);
  }
  // ComputeListLimits resets the position only for a short list, so a long one is put back to its
  // top here.
  ChooserState.Scroll.position = 0;
}

void OpenFileList() {
  LoadFileList();
  if (ChooserLists.FileCount > 0) BuildExceptionMarks();
  else ChooserLists.RowList.clear();
}

// Call it after RowList has changed. The ring is sized first because slotsInUse is capped by its
// slots: with visibleRows 12 a fresh ring has 14 slots, so 5 rows use 5 and 30 rows use 14.
void ResetRowState(int32_t rows) {
  SizeRowRing(GridSizes.visibleRows);
  ChooserLists.Rows.ringPosition = -1;
  ChooserLists.Rows.slotsInUse = std::min(static_cast<int32_t>(ChooserRowRing.slots.size()), rows);
  ChooserLists.Rows.firstRendered = 0;
  ChooserRowRing.renderCount = 0;
}

// Row, match and mark share one index, so the three lists must be rebuilt together. All marks
// start at 0.
void BuildExceptionMarks() {
  ChooserLists.RowList.clear();
  for (const FolderEntry& match : ChooserLists.MatchList) ChooserLists.RowList.push_back(PictureEntry{match.path, 0, 0, 0});
  ResetRowState(static_cast<int32_t>(ChooserLists.RowList.size()));
  ChooserLists.AddedMarks.assign(ChooserLists.RowList.size(), 0);
}

// Both sizes are checked because BuildFolderRows replaces RowList without touching AddedMarks, so
// the two can differ in length.
BYTE IsRowAdded(int32_t row) {
  if (!ChooserPaths.ExceptionsFlag) return 0;
  if (row < 0 || row >= static_cast<int32_t>(ChooserLists.RowList.size())) return 0;
  if (row >= static_cast<int32_t>(ChooserLists.AddedMarks.size())) return 0;
  return ChooserLists.AddedMarks[static_cast<size_t>(row)];
}
