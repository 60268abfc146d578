// The chooser's lists: the pictures of the current folder (the grid's), the folders of a
// tree that hold a wanted file and the matching files (the file list's), the visible
// sub-folders of the list folder (the folder list's), the display rows of the folder or
// file list, the added marks of the exceptions request, the row state of the ring of row
// pictures and the sort state of the pictures. The lists are rebuilt, never merged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

// One picture, and also one display row of the folder and file lists.
struct PictureEntry {
  std::u16string path;  // the full path; in a display row the row's text
  double writeTime = 0; // the last write in local time as an OLE date, whole seconds
  BYTE flag = 0;        // a folder row: the folder has a visible sub-folder
  int32_t listed = 0;   // a picture's place in the folder's listing: equal keys keep it
};

struct FolderEntry {
  std::u16string path;
};

// The ring of row pictures as the lists leave it: the slots in use, the slot of the first
// rendered row (-1: render every slot again) and that row.
struct RowState {
  int32_t slotsInUse = 0;
  int32_t ringPosition = -1;
  int32_t firstRendered = 0;
};

struct ChooserListValues {
  std::vector<PictureEntry> PictureList;
  std::vector<FolderEntry> SearchList;
  int32_t FolderCount = 0;
  std::vector<FolderEntry> MatchList;
  std::vector<FolderEntry> SubFolderList;
  std::vector<PictureEntry> RowList;
  std::vector<BYTE> AddedMarks;
  RowState Rows;
  bool SortByTime = false;
  bool SortAscending = true;
  int32_t FileCount = 0;  // the file list's count
  BYTE OffersWallpaperFolder = 0;  // the open grid menu offers the folder as the wallpaper folder
};

extern ChooserListValues ChooserLists;

// ---- the order ----
// Whether a comes before b: the paths compared character by character, each folded to lower
// case; a prefix comes first; equal paths are not before each other.
bool CompareNames(const std::u16string& a, const std::u16string& b);
// Sorts by CompareNames, stable.
void SortByName(std::vector<FolderEntry>* list);
// The pictures sorted by the sort state: ascending by time or name, equal keys in the order
// the folder listed them (also when the list was sorted before), reversed as a whole for the
// descending order.
void SortPictures(std::vector<PictureEntry>* list);

// ---- the file list ----
// Appends to SearchList the folders of the tree under `folder` that hold a wanted entry;
// returns how many it appended.
int32_t SearchFolders(const WCHAR* folder);
// SearchList rebuilt and sorted, then every wanted entry of its folders, folder by folder in
// name order, appended to MatchList; returns how many.
int32_t ListMatchingFiles(const WCHAR* folder);
void LoadFileList();
void OpenFileList();
void BuildExceptionMarks();
BYTE IsRowAdded(int32_t row);

// ---- the folder list ----
void LoadFolderList();
void BuildFolderRows();

// ---- the grid's pictures ----
// The pictures of the current folder listed (unless keepList) and sorted.
void LoadTN(bool keepList);

// The row state for a new RowList: every slot rendered again.
void ResetRowState(int32_t rows);
