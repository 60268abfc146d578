// The screen changes that load a list and slide to it: a folder tapped in the picture flow's
// folder list, a folder chosen in the file flow's folder list, and the way back to the file
// flow's folder list; and the first list of a picture-flow start.
#pragma once

// The pictures of the current folder; a folder without pictures that has visible sub-folders
// shows the folder list of them instead (it becomes the list folder). True when the folder
// list is shown.
bool LoadGridOrSubFolders();
// The caller has prepared the screen that leaves in LeavingScreen.
void SlideToBrowse();
void BrowseFileList();
// The list folder's (the home folder's) list slides in from the left over the screen the
// caller has drawn into LeavingScreen; the status and bottom bars shown again.
void SlideInHomeFolderList();
void ReturnToFolderList();
