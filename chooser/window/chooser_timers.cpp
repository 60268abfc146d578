#include "chooser/window/chooser_timers.h"

#include "chooser/chrome/status_bar.h"
#include "chooser/grid/thumbnail_worker.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paint/list_screens.h"
#include "chooser/paint/transitions.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/sensors/sensor_links.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/folder_notify.h"
#include "chooser/window/drag_tracking.h"
#include "chooser/window/screen_changes.h"
#include "chooser/window/screen_turn.h"
#include "chooser/zoom/zoom_view.h"
#include "chooser/viewer/viewer_state.h"
#include "library/display.h"
#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

namespace {

bool DebugOn() { return ChooserState.DebugOn != 0; }
HWND Window() { return ChooserState.MainWindow; }

void FrameStep() {
  RedrawChooser();
  RepeatHeldArrows();
  RepeatHeldZoom();
  const BYTE mode = ChooserState.ChooserMode;
  if (mode == FolderList || mode == ThumbnailGrid || mode == FileList) FlingStep();
  else if (mode == Viewer && !ChooserState.PenDown) ClearAccumulated();
}

// The first list of the pending start: the file list for a start file, else the pictures of
// the current folder (or its sub-folders when it holds no picture).
void LoadFirstList() {
  ChooserState.FileFlow = 0;
  if (!ChooserPaths.StartFile[0]) {
    LoadGridOrSubFolders();
    return;
  }
  OpenFileList();
  ChooserState.MenuOpen = 0;
  ChooserState.MenuState = 0;
  ChooserState.FileFlow = 1;
  ChooserState.PenDown = 0;
}

}  // namespace

void SetAllTimer() {
  SetTimer(Window(), kFrameTimer, kFrameMs, nullptr);
  SetTimer(Window(), kClockTimer, kClockMs, nullptr);
  if (DebugOn()) LogPrintf(u"SetAllTimer");
}

void KillAllTimer() {
  KillTimer(Window(), kFrameTimer);
  KillTimer(Window(), kClockTimer);
  if (DebugOn()) LogPrintf(u"KillAllTimer");
}

void StartOrShow() {
  if (ChooserState.StartPending) {
    ChooserState.StartPending = 0;
    ChooserState.Hiding = 0;
    // A turn while the start was pending was ignored: the angle is read again now.
    TakeDisplayAngle();
    LoadFirstList();
    // The focus that came with the request found the start pending and left the display as
    // the hide had suspended it; the screen is drawn from here on.
    ResumeDisplay(&ChooserState.ChooserDisplay);
    SlideInChooser();
  }
  SetAllTimer();
}

bool CloseChooser(BYTE hide) {
  KillAllTimer();
  if (!hide) {
    DeregisterFolderNotify();
    PostToPeer(kWatcherWindowName, WM_UnregisterClient, static_cast<WPARAM>(HwndToId(Window())), 0);
    StopSensors();
  }
  ThumbnailWorker.stop.store(true);
  if (hide) {
    ChooserState.PenDown = 0;
    ChooserState.IndicatorOpacity = 0;
    SlideOutChooser();
    HWND settings = FindPeerWindow(kSettingsWindowName);
    if (settings) SetForegroundWindow(settings);
    ShowWindow(Window(), SW_MINIMIZE);
    ChooserState.Pressed.fileRow = 0;
  }
  return true;
}

void RequestHide() {
  ChooserState.PenDown = 0;
  ChooserState.Hiding = 1;
  SetTimer(Window(), kHideTimer, 0, nullptr);
}

void OnChooserTimer(UINT_PTR id) {
  switch (id) {
    case kFrameTimer: FrameStep(); return;
    case kHideTimer:
      KillTimer(Window(), kHideTimer);
      CloseChooser(1);
      return;
    case kClockTimer: UpdateClockText(); return;
    case kStartTimer:
      KillTimer(Window(), kStartTimer);
      StartOrShow();
      return;
    default: return;
  }
}
