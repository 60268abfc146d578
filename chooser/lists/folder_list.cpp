// The folder list: the visible sub-folders of the list folder, sorted, and their rows with
// the mark of a folder that holds sub-folders of its own.
#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paint/caption.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/paths/path_parts.h"
#include "chooser/window/chooser_state.h"
#include "library/log_file.h"
#include "library/wait_cursor.h"
#include "platform/files/files.h"
#include "platform/text/wide_strings.h"

void LoadFolderList() {
  ChooserLists.SubFolderList.clear();
  ShowWaitCursor();
  WCHAR pattern[MAX_PATH];
  if (FolderPattern(pattern, ChooserPaths.ListFolder, u"*")) {
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW(pattern, &entry);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
          continue;
        WCHAR path[MAX_PATH];
        // A folder whose path would not fit cannot be opened: it is left out.
        if (!JoinPath(path, ChooserPaths.ListFolder, entry.cFileName)) continue;
        ChooserLists.SubFolderList.push_back(FolderEntry{std::u16string(u"\\") + entry.cFileName});
      } while (FindNextFileW(find, &entry));
      FindClose(find);
    }
  }
  SortByName(&ChooserLists.SubFolderList);
  SetCaption(ChooserPaths.ListFolder);
  ShowArrowCursor();
  ComputeListLimits(static_cast<int32_t>(ChooserLists.SubFolderList.size()));
  BuildFolderRows();
  if (ChooserState.DebugOn) LogPrintf(u"loaded folder");
}

void BuildFolderRows() {
  const WCHAR* prefix = wcslen(ChooserPaths.ListFolder) <= 1 ? u"" : ChooserPaths.ListFolder;
  ChooserLists.RowList.clear();
  for (const FolderEntry& entry : ChooserLists.SubFolderList) {
    const std::u16string folder = std::u16string(prefix) + entry.path;
    ChooserLists.RowList.push_back(PictureEntry{entry.path, 0, static_cast<BYTE>(HasSubFolder(folder.c_str())), 0});
  }
  ResetRowState(static_cast<int32_t>(ChooserLists.RowList.size()));
  if (ChooserState.DebugOn) LogPrintf(u"ALmx=%d", ChooserLists.Rows.slotsInUse);
}
