// ResetFolderParam and the folder tests it and the folder rows use.
#include "chooser/paths/chooser_paths.h"

#include "chooser/paths/file_tests.h"
#include "chooser/paths/path_parts.h"
#include "chooser/window/chooser_state.h"
#include "library/log_file.h"
#include "platform/files/files.h"
#include "platform/text/wide_strings.h"

ChooserPathValues ChooserPaths;

// Relies on the flags ResetFolderParam sets from the start path; with none set, sounds are wanted.
// An ".exec" start path asks for ".exe" files.
bool IsWantedFile(const WCHAR* name) {
  if (ChooserPaths.ThemeFlag) return IsThemeFile(name);
  if (ChooserPaths.ProgramFlag || ChooserPaths.ExceptionsFlag) return IsExeFile(name);
  return IsWavFile(name);
}

bool IsVisibleFolder(const WCHAR* path) {
  WIN32_FIND_DATAW entry{};
  HANDLE find = FindFirstFileW(path, &entry);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
}

bool HasSubFolder(const WCHAR* folder) {
  if (_wcsicmp(folder, u"\\windows") == 0) return true;
  WCHAR pattern[MAX_PATH];
  // A folder whose pattern does not fit counts as having no sub-folder.
  if (!FolderPattern(pattern, folder, u"*")) return false;
  WIN32_FIND_DATAW entry{};
  HANDLE find = FindFirstFileW(pattern, &entry);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) {
      found = true;
      break;
    }
  } while (FindNextFileW(find, &entry));
  // Reached both after a hit and after the last entry, so the find handle is closed either way.
  FindClose(find);
  return found;
}

namespace {

void DropLastCharacter(WCHAR* path) {
  size_t length = wcslen(path);
  if (length) path[length - 1] = 0;
}

// Step 8: a visible list folder becomes the current folder and the list folder moves up to
// its parent; anything else leaves both at the root.
void SettleFolders() {
  ChooserPathValues& p = ChooserPaths;
  if (p.ListFolder[0] && IsVisibleFolder(p.ListFolder)) {
    // Copied before the cut below, which shortens ListFolder in place.
    wcscpy(p.CurrentFolder, p.ListFolder);
    WCHAR* last = wcsrchr(p.ListFolder, u'\\');
    // For "\Pics" the only separator is the first character; cutting there would leave an empty
    // path, so the root "\" is kept.
    if (last == p.ListFolder) p.ListFolder[1] = 0;
    else if (last) *last = 0;
  } else {
    wcscpy(p.ListFolder, u"\\");
    wcscpy(p.CurrentFolder, u"\\");
  }
}

}  // namespace

// Puts the folder to start from into ListFolder, then lets SettleFolders split it. With
// "\Snd\Ring\a.wav" and a visible folder, StartFile is the whole path, CurrentFolder "\Snd\Ring",
// and ListFolder and HomeFolder are "\Snd".
void ResetFolderParam() {
  ChooserPathValues& p = ChooserPaths;
  WCHAR* path = ChooserState.StartPath;
  if (ChooserState.DebugOn) LogPrintf(u"ResetFolderParam CMD %s", path);
  p.StartFile[0] = 0;
  ChooserState.ChooserMode = ThumbnailGrid;
  p.ThemeFlag = IsThemeFile(path);
  p.ProgramFlag = IsExeFile(path);
  p.ExceptionsFlag = IsExecPattern(path);
  // Done after the three flags are read, and in StartPath itself: ".exec" becomes ".exe", which
  // IsWantedFile then accepts.
  if (p.ExceptionsFlag) DropLastCharacter(path);
  if (path[0]) {
    size_t length = wcslen(path);
    // At most one trailing character goes, a space or a capital Z. The path can become empty here,
    // hence the test of its first character below.
    if (path[length - 1] == u' ') path[length - 1] = 0;
    else if (path[length - 1] == u'Z') path[length - 1] = 0;
    const bool exists = path[0] && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
    if (ChooserState.DebugOn) LogPrintf(u"%s (%d)", path, static_cast<int>(exists));
    // A wanted file need not exist to select the file list, whereas a picture has to; a missing
    // picture's path is taken as a folder and SettleFolders then falls back to the root.
    if (IsWantedFile(path)) {
      wcscpy(p.StartFile, path);
      GetParentFolder(path, p.ListFolder, MAX_PATH);
      ChooserState.ChooserMode = FileList;
    } else if (exists && IsPictureFile(path)) {
      GetParentFolder(path, p.ListFolder, MAX_PATH);
    } else {
      wcscpy(p.ListFolder, path);
      length = wcslen(p.ListFolder);
      // "\Pics\" loses its last separator so that the parent is found correctly; the length test
      // keeps the root whole.
      if (length > 1 && p.ListFolder[length - 1] == p.ListFolder[0]) p.ListFolder[length - 1] = 0;
    }
    if (ChooserState.DebugOn) LogPrintf(u"<%s> <%s>", p.ListFolder, p.StartFile);
  }
  // Also runs for an empty start path, which leaves ListFolder as it was set before the call.
  // HomeFolder is copied afterwards, so it takes the settled value.
  SettleFolders();
  wcscpy(p.HomeFolder, p.ListFolder);
}
