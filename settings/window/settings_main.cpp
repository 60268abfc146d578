// KeloSettings' entry: a second start brings the running settings window forward and ends;
// otherwise the settings program starts and runs its message loop.
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "platform/windows/window.h"
#include "settings/layout/page_surfaces.h"
#include "settings/lists/list_screens.h"
#include "settings/paint/dialog_questions.h"
#include "settings/skin/settings_skin.h"
#include "settings/texts/common_texts.h"
#include "settings/texts/value_texts.h"
#include "settings/theme/theme_control.h"
#include "settings/window/settings_startup.h"
#include "settings/window/settings_state.h"

// Takes the program from the single-instance check to the release of its resources. A second start
// leaves before the log is opened. DisplayOverride has to be set before InitSettingsInstance,
// which lays it over the loaded DisplayMode. The message loop runs until the WM_QUIT posted by
// ExitSettings; then the theme threads are stopped first and the log is closed last.
int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  InitPixelScale();
  if (BringRunningInstanceForward()) return 0;
  SettingsState.DisplayOverride = DisplayOverrideOf(commandLine);
  OpenPlainLogFile(&ProgramLog, u"kelo Settings.log", LOG_WITHOUT_MEMORY);
  if (!InitSettingsInstance(instance)) {
    CloseLogFile(&ProgramLog);
    return 0;
  }
  // Zeroed so that the exit code is 0 when the theme threads do not start and the loop never runs.
  MSG msg{};
  if (StartThemeThreads()) {
    while (GetMessageW(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  StopThemeThreads();
  ReleasePageSurfaces();
  ReleaseDialogQuestions();
  ReleaseValueTexts();
  ReleaseCommonTexts();
  ReleaseSettingsSkin();
  ReleaseSettingsLists();
  CloseLogFile(&ProgramLog);
  return static_cast<int>(msg.wParam);
}
