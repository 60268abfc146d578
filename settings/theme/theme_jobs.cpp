// The theme jobs handed over from the window thread.
#include "settings/theme/theme_jobs.h"

#include "library/log_file.h"
#include "library/path_helpers.h"
#include "library/service_checks.h"
#include "library/surface_transforms.h"
#include "platform/kernel/events.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "settings/store/config_values.h"
#include "settings/texts/common_texts.h"
#include "settings/theme/theme_panel.h"
#include "settings/theme/theme_workers.h"
#include "settings/window/keep_awake.h"

namespace {

// Gives the panel's texts of a new load and the worker its job; the job is marked before
// the start event is set, so that no tap or report can start a second one meanwhile.
void HandOverLoad(const WCHAR* path) {
  RenderThemePanelText(&ThemePanel.OperationText, CommonTexts.CheckingTheme, false);
  WCHAR name[MAX_PATH] = {};
  CopyAfterLastSeparator(path, name);
  RenderThemePanelText(&ThemePanel.ArchiveText, name, true);
  ReleaseSurface(&ThemePanel.FileText, false);
  _snwprintf(ThemeLoadJob.archivePath, MAX_PATH, u"%s", path);
  _snwprintf(ThemeLoadJob.clockPath, kLongFormatUnits, u"%s", ConfigValues.ClockPath);
  _snwprintf(ThemeLoadJob.clock2Path, kLongFormatUnits, u"%s", ConfigValues.Clock2Path);
  ThemePanel.PanelStage = PanelStage_Checking;
  ThemePanel.RenderedStage = PanelStage_Checking;
  ThemePanel.CancelLoad = 0;
  ThemePanel.ThemeJob = ThemeJob_Loading;
  StartKeepAwake();
  SetEvent(LoadThemeEvents.start);
}

}  // namespace

void StartThemeSave() {
  if (ThemePanel.ThemeJob != ThemeJob_None) return;
  ThemeSaveJob.values = ConfigValues;
  ThemePanel.CancelSave = 0;
  ThemePanel.ThemeJob = ThemeJob_Saving;
  StartKeepAwake();
  SetEvent(SaveThemeEvents.start);
}

void RequestThemeLoad() {
  if (ThemePanel.ThemeJob != ThemeJob_None) {
    if (ConfigValues.DebugOn) LogPrintf(u"RequestThemeLoad: a theme job runs");
    return;
  }
  WCHAR path[MAX_PATH] = {};
  if (FAILED(RegistryGetString(HKEY_CURRENT_USER, u"Software\\Dovra\\Kelo", u"LoadTheme", path, MAX_PATH))) return;
  if (!FileExistsLogged(path)) return;
  HandOverLoad(path);
}

