// The chooser's folders and the flow its start path selects: the start file of the file
// flow, the current folder (the grid's, or where the file list's search starts), the list
// folder (whose sub-folders the folder list shows; My Pictures at start-up) and the home
// folder (the list folder as the start path left it), with the flags of the wanted file
// type. ResetFolderParam turns the start path into all of them.
#pragma once

#include "platform/kernel/types.h"

struct ChooserPathValues {
  WCHAR StartFile[MAX_PATH] = {};
  WCHAR CurrentFolder[MAX_PATH] = {};
  WCHAR ListFolder[MAX_PATH] = {};
  WCHAR HomeFolder[MAX_PATH] = {};
  BYTE ThemeFlag = 0;       // the path ends in ".kelo"
  BYTE ProgramFlag = 0;     // the path ends in ".exe"
  BYTE ExceptionsFlag = 0;  // the path ends in ".exec"
};

extern ChooserPathValues ChooserPaths;

// Parses ChooserState.StartPath into the folders, the flags and the first mode.
void ResetFolderParam();
// The wanted file type of the file flow: ".kelo", ".exe" or ".wav".
bool IsWantedFile(const WCHAR* name);
// True when the first entry a find on the path returns is a folder that is not hidden.
bool IsVisibleFolder(const WCHAR* path);
// True when the folder holds a visible sub-folder ("\windows" always does).
bool HasSubFolder(const WCHAR* folder);
