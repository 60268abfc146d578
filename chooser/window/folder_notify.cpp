// The chooser's registration of the shell's folder change notification.
#include "chooser/window/folder_notify.h"

#include "chooser/paths/chooser_paths.h"
#include "chooser/window/chooser_state.h"
#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/files/folder_notify.h"

namespace {

// The changes the grid follows: a name changed, an item made, an item removed.
constexpr DWORD kFolderChanges = SHCNE_RENAMEITEM | SHCNE_CREATE | SHCNE_DELETE;

}  // namespace

void DeregisterFolderNotify() {
  if (!ChooserState.FolderNotifyRegistered) return;
  SHChangeNotifyDeregister(ChooserState.MainWindow);
  ChooserState.FolderNotifyRegistered = 0;
}

void RegisterFolderNotify() {
  DeregisterFolderNotify();
  SHCHANGENOTIFYENTRY entry{kFolderChanges, ChooserPaths.CurrentFolder, FALSE};
  ChooserState.FolderNotifyRegistered =
      SHChangeNotifyRegister(ChooserState.MainWindow, &entry, WM_FILECHANGEINFO) ? 1 : 0;
  if (ChooserState.DebugOn)
    LogPrintf(u"RD(%s) %d", ChooserPaths.CurrentFolder, static_cast<int>(ChooserState.FolderNotifyRegistered));
}
