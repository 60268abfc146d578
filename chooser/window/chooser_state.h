// The chooser's program-wide state: its window and display, the screen and its angles, the
// screen mode and the menu shown, the life flags of a start and a hide, the settings it
// reads, the status values of its top bar, the finger's drag tracking and the scroll of the
// list shown. All of it is owned by the window thread.
#pragma once

#include <cstdint>

#include "library/display.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/types.h"

// ChooserMode: the screen shown.
enum ChooserModeValue : BYTE {
  FolderList = 0,     // the visible sub-folders of the list folder
  ThumbnailGrid = 1,  // the pictures of the current folder
  Viewer = 2,         // one picture full screen
  ZoomView = 3,       // the zoomed picture
  FileList = 4,       // every file of the wanted type in the current folder's tree
};

// The finger's track between a press and its release, and the fling it leaves.
struct DragTracking {
  int32_t touchX = 0, touchY = 0;  // the last point, turned to the logical orientation
  int32_t lastX = 0, lastY = 0;    // the point of the previous move
  DWORD touchDownTick = 0;
  DWORD lastMoveTick = 0;
  DWORD moveInterval = 0;
  double accumulatedY = 0, accumulatedX = 0;
  int32_t accumulatedTimeY = 0, accumulatedTimeX = 0;
  double speedY = 0, speedX = 0;
  double previousSpeedY = 0, previousSpeedX = 0;
  DWORD lastTapTick = 0;
  int32_t lastTapX = 0, lastTapY = 0;
  DWORD keyHoldTick = 0;
};

// What the finger pressed: each flag is set by a press inside its box and cleared by the
// release, which acts only when it comes inside the same box.
struct PressedFlags {
  BYTE menuItem[4] = {};  // the open pop-up menu's items
  BYTE menuCancel = 0;    // the menu's Cancel item
  BYTE leftButton = 0, middleButton = 0, rightButton = 0;  // the three bottom buttons of a choice
  BYTE questionOk = 0, questionCancel = 0;
  BYTE back = 0, menuButton = 0, stripCancel = 0;          // the strip's Back, Menu and Cancel
  BYTE zoomOut = 0, zoomIn = 0, previous = 0, next = 0;    // the viewer bar's slots
  BYTE done = 0;        // the exceptions request's Done button
  BYTE headerRow = 0;   // the folder list's caption row
  BYTE folderRow = 0;
  BYTE item = 0;        // the picture flow's pressed thumbnail
  BYTE fileRow = 0;     // kept while the row's menu or question is open
};

// A rectangle the list screens fill for a pressed row or button.
struct HighlightBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The scroll of the list or grid shown: 0 at the top, negative when scrolled down.
struct ListScroll {
  int32_t position = 0;
  int32_t limit = 0;            // the most negative position; 0 when the list fits
  int32_t overscrollTop = 0;    // how far past the top the finger may pull
  int32_t overscrollBottom = 0; // how far past the end
  int32_t indicatorLength = 0;
};

struct ChooserStateValues {
  // ---- the program and its window ----
  HINSTANCE Instance = nullptr;
  HWND MainWindow = nullptr;
  Display ChooserDisplay = {};
  WCHAR InstallFolder[MAX_PATH] = {};  // the folder of the program file, without the trailing backslash

  // ---- the screen ----
  int32_t ScreenWidth = 0;
  int32_t ScreenHeight = 0;
  int32_t LayoutAngle = 0;  // the display angle of the last layout
  int32_t CurrentAngle = 0; // the angle in force
  int32_t FontHeight = 0;   // the texts' font height

  // ---- screens and flows ----
  BYTE ChooserMode = ThumbnailGrid;
  BYTE MenuState = 0;
  BYTE FileFlow = 0;          // 0 picture flow, 1 file flow (sound, theme, program or exception)
  BYTE StartPending = 1;      // a start or a choose request waits for StartOrShow
  BYTE StatusBarShown = 1;
  BYTE BottomBarShown = 1;
  BYTE IndicatorOpacity = 0;  // the scroll indicators' fade
  BYTE Hiding = 0;            // RequestHide ran: the arrow keys no longer scroll
  BYTE Closed = 0;            // WM_CLOSE or WM_DESTROY ran: the program ends
  BYTE PenDown = 0, KeyScroll = 0, MenuOpen = 0, Overscroll = 0;
  PressedFlags Pressed;
  HighlightBox RowHighlight;   // the pressed folder row, caption row or file row
  HighlightBox ItemHighlight;  // the picture flow's pressed thumbnail
  int32_t PressX = 0, PressY = 0;  // where a box press began; (0, 0) after a press outside every box
  BYTE FolderNotifyRegistered = 0;  // the current folder's change notification is registered

  // ---- settings (ReadChooserSettings) ----
  BYTE DebugOn = 0;
  BYTE DisplayMode = 1;
  BYTE ZoomFactor = 2;
  WCHAR TimeFormat[20] = {};

  // ---- the start path, also the scratch for paths and texts after it was parsed ----
  WCHAR StartPath[MAX_PATH] = {};

  // ---- the phone's sensors and the shell's sound functions ----
  BYTE GSensorPresent = 0;
  BYTE WheelPresent = 0;
  HMODULE AygShell = nullptr;
  FARPROC SndOpen = nullptr, SndClose = nullptr, SndPlayAsync = nullptr, SndStop = nullptr;

  // ---- the status values of the top bar ----
  BYTE StatusIcons[5] = {};  // sound profile, Bluetooth 4, Wi-Fi 5, headset 6/8/9, connections 7
  BYTE SignalBars = 0;       // 0..5
  BYTE DataLevel = 0;
  BYTE BatteryPercent = 0;
  BYTE ExternalPower = 0;

  DragTracking Drag;
  ListScroll Scroll;
};

extern ChooserStateValues ChooserState;

// Every pressed flag cleared; `keepFileRow` leaves the file row's (the file flow's release).
void ClearPressedFlags(bool keepFileRow);

// The hi-res shifted size: n on a normal screen, 2n at 192 dpi or more.
int32_t S(int32_t n);
