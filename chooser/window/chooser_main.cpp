// KeloC's entry: a second start brings the running chooser forward and ends; otherwise the
// chooser starts and runs its message loop.
#include "chooser/chrome/chrome_state.h"
#include "chooser/paint/list_screens.h"
#include "chooser/paint/transitions.h"
#include "chooser/paint/row_ring.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/window/chooser_startup.h"
#include "chooser/window/chooser_state.h"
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
  // Not built yet: the thumbnail worker with its draw and quit events; a worker that cannot
  // be started ends the program without a window.
  LoadShellSoundFunctions();
  OpenPlainLogFile(&ProgramLog, u"keloc.log", LOG_WITH_MEMORY);
  MSG msg{};
  if (InitChooserInstance(instance, commandLine)) {
    while (GetMessageW(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  if (ChooserState.AygShell) FreeLibrary(ChooserState.AygShell);
  // Not built yet: the thumbnail worker stopped (its stop flag and quit event, a bounded wait)
  // and its events closed.
  ReleaseRowRing();
  ReleaseListScreens();
  ReleaseChromeSurfaces();
  DestroySurface(&PreviousScreen);
  ReleaseChooserTexts();
  ReleaseChooserSkin();
  CloseLogFile(&ProgramLog);
  return static_cast<int>(msg.wParam);
}
