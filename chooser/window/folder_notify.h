// The folder change notification of the current folder: the grid is listed again when a
// picture comes or goes while it shows (WM_FILECHANGEINFO).
#pragma once

// (Re)registers the notification of the current folder for the chooser's window: an entry
// renamed, made or removed, not in the folders below; remembers whether it was registered.
void RegisterFolderNotify();
// Ends the registration, if there is one.
void DeregisterFolderNotify();
