// KeloC's entry: a second start brings the running chooser forward and ends; otherwise the
// chooser starts and runs its message loop.
#include "chooser/chrome/chrome_state.h"
#include "chooser/grid/grid_page.h"
#include "chooser/grid/thumbnail_worker.h"
#include "chooser/paint/list_screens.h"
#include "chooser/paint/transitions.h"
#include "chooser/paint/row_ring.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/zoom/zoom_view.h"
#include "chooser/window/chooser_startup.h"
#include "chooser/window/chooser_state.h"
#include "chooser/viewer/viewer_state.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "platform/kernel/modules.h"
#include "platform/windows/window.h"

namespace {

void LoadShellSoundFunctions() {
  ChooserState.AygShell = LoadLibraryW(u"aygshell.dll");
  if (!ChooserState.AygShell) return;
  ChooserState.SndOpen = GetProcAddress(ChooserState.AygShell, u"SndOpen");
  ChooserState.SndClose = GetProcAddress(ChooserState.AygShell, u"SndClose");
  ChooserState.SndPlayAsync = GetProcAddress(ChooserState.AygShell, u"SndPlayAsync");
  ChooserState.SndStop = GetProcAddress(ChooserState.AygShell, u"SndStop");
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  InitPixelScale();
  if (BringRunningChooserForward()) return 0;
  const bool worker = StartThumbnailWorker();
  LoadShellSoundFunctions();
  OpenPlainLogFile(&ProgramLog, u"keloc.log", LOG_WITH_MEMORY);
  MSG msg{};
  if (worker && InitChooserInstance(instance, commandLine)) {
    while (GetMessageW(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  if (ChooserState.AygShell) FreeLibrary(ChooserState.AygShell);
  // A worker that did not end may still draw into the grid page, copy the "file corrupted."
  // notice and write its log: those stay with it until the process ends.
  const bool workerEnded = EndThumbnailWorker(kThumbnailExitWaitMs);
  if (workerEnded) ReleaseGridPage();
  ReleaseRowRing();
  ReleaseViewer();
  ReleaseZoom();
  ReleaseListScreens();
  ReleaseChromeSurfaces();
  DestroySurface(&PreviousScreen);
  if (workerEnded) ReleaseChooserTexts();
  ReleaseChooserSkin();
  if (workerEnded) CloseLogFile(&ProgramLog);
  return static_cast<int>(msg.wParam);
}
