// The chooser's screens: the folder list and the file list drawn from the ring of row
// pictures, every list and grid screen composed with its chrome, and the current screen
// redrawn and presented.
#pragma once

#include <cstdint>

#include "library/surface.h"

// The list screens into the back buffer (which the caller has filled white).
void DrawFileList(int32_t scroll);
void DrawFolderList(int32_t scroll);
// The folder list, the file list or the grid page for the current mode with the pressed
// highlight, and with the scroll indicator, the status bar and the bottom bar.
void ComposeListContent();
void ComposeListScreen();
// The status bar, then the bottom bar and menus, over what the back buffer holds.
void DrawChrome();
// The two screens of a slide between the lists: the one that leaves and the one that enters.
extern Surface LeavingScreen;
extern Surface EnteringScreen;

// The back buffer copied into `surface`, turned by the display's orientation code on a
// landscape screen (through a scratch surface).
void CopyBackBufferInto(Surface* surface);
// The folder list screen rendered into `surface` (the start or end of a slide), turned for a
// landscape screen.
void PrepareChooserScreen(Surface* surface);
// The current screen drawn and presented.
void RedrawChooser();
// The screens of the slides and the caption label given back (program exit).
void ReleaseListScreens();
