// The picture viewer: one picture of the grid's folder full screen in a ring of three slots
// (previous, current, next: the skin's three viewer surfaces), paged, turned by quarter
// turns (RotationCode, kept for every picture shown while the chooser runs), and deleted.
// Everything here runs on the window thread.
#pragma once

#include <cstdint>
#include <string>

#include "library/surface.h"
#include "platform/kernel/types.h"

struct ViewerValues {
  int32_t CurrentSlot = 1, PreviousSlot = 0, NextSlot = 2;
  int32_t PictureIndex = 0;     // the current picture's place in the picture list
  std::u16string CurrentPath;   // the current picture's path (CurrentPicture)
  BYTE RotationCode = 0;        // 0, 1, 2 or 4: every viewed picture is turned by it
  BYTE NeighboursStale = 0;     // the neighbours were decoded for the box and code before a turn
  BYTE GSensorOrientation = 255;  // the phone's last known orientation; 255 unknown
  Surface Scratch = {};         // pixels kept across a decode
  Surface ZoomSource = {};      // the zoom's source; the turning animation's frames meanwhile
};

extern ViewerValues ViewerState;

Surface& ViewerSlot(int32_t slot);

// ---- decoding ----
// The picture fitted into the viewer box (its source image kept for the zoom), then turned by
// `code`. False (an empty slot) when it cannot be decoded.
bool LoadViewerSlot(int32_t slot, BYTE code, const WCHAR* path);
// The same between two redraws, with the frame timer stopped meanwhile.
bool ReloadViewerSlot(int32_t slot, BYTE code, const WCHAR* path);
// A black surface of the screen's size in the slot (no picture there).
void BlackViewerSlot(int32_t slot);
// The box every picture is fitted into: the screen as it stands, its sides swapped while the
// pictures are turned by a quarter (RotationCode 1 or 4).
void FitViewerBoxToTurn();

// ---- paging ----
void OpenPictureFromGrid(int32_t n);
void ShowNextPicture(bool fast, bool keepBars);
void ShowPreviousPicture(bool fast, bool keepBars);
void RepeatHeldArrows();
void ReturnToGrid();
// After the list was loaded again (a turn of the screen): the current picture found by its
// path; false (the viewer has gone back to the grid) when it is no longer listed.
bool FindCurrentPictureAgain();

// ---- turning ----
void RotateOnDragDown();
void RotateOnDragUp();
void TurnPictureForward(int32_t slot);
void TurnPictureBack(int32_t slot);
void OnGSensorChanged(WPARAM value);
// The orientation code after a quarter turn: forward 0 -> 1 -> 2 -> 4 -> 0, back the other way.
BYTE NextRotationCode(BYTE code, bool forward);
void ReStretchScreen(int32_t slot);

// ---- deleting ----
// Deletes the current picture's file; false with the system's error in *error, nothing else
// changed but the slots' kept source images.
bool DeletePicture(DWORD* error);

// ---- drawing ----
// Black, the current slot centred (the chrome goes over it).
void DrawViewerScreen();
void ReleaseViewer();
