// The theme jobs on the window thread.
#include "settings/theme/theme_control.h"

#include <algorithm>

#include "library/log_file.h"
#include "library/path_helpers.h"
#include "library/scale_pixels.h"
#include "library/service_checks.h"
#include "library/config_values.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "base/text/draw_text_format.h"
#include "platform/files/files.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/waits.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "settings/layout/special_pages.h"
#include "settings/layout/text_colours.h"
#include "settings/skin/settings_skin.h"
#include "settings/texts/common_texts.h"
#include "settings/texts/format_choosers.h"
#include "settings/texts/value_texts.h"
#include "settings/theme/theme_jobs.h"
#include "settings/theme/theme_panel.h"
#include "settings/theme/theme_reg.h"
#include "settings/window/keep_awake.h"
#include "settings/window/settings_shutdown.h"
#include "settings/window/settings_state.h"

ThemeEvents SaveThemeEvents;
ThemeEvents LoadThemeEvents;

namespace {

constexpr DWORD kStopWaitMs = 500;
constexpr int32_t kPanelFontHeight = 15;
constexpr int32_t kNormalWeight = 400;
constexpr int32_t kBoldWeight = 700;

bool StartThemeThread(ThemeEvents* events, LPTHREAD_START_ROUTINE procedure, const char16_t* failure) {
  events->start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  events->quit = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  events->thread = CreateThread(nullptr, 0, procedure, events, 0, nullptr);
  if (events->thread) return true;
  if (ConfigValues.DebugOn) LogPrintf(u"%s", failure);
  return false;
}

// The quit event is a level the worker sees at its next wait; a worker busy past the wait is
// left to end with the process rather than killed in the middle of a file.
void StopThemeThread(ThemeEvents* events, const char16_t* name) {
  if (events->thread) {
    SetEvent(events->quit);
    if (WaitForSingleObject(events->thread, kStopWaitMs) != WAIT_OBJECT_0 && ConfigValues.DebugOn)
      LogPrintf(u"%s did not end", name);
    CloseHandle(events->thread);
    events->thread = nullptr;
  }
  if (events->start) CloseHandle(events->start);
  if (events->quit) CloseHandle(events->quit);
  events->start = events->quit = nullptr;
}

int32_t PanelTextWidth() {
  const int32_t panel = SpecialPages.PromptSlot.width > 0 ? SpecialPages.PromptSlot.width : SettingsState.ScreenWidth;
  return std::max<int32_t>(panel - ScalePixels(10), 1);
}

// White Tahoma of the panel: centred and word-wrapped in two rows, or bold on one.
void RenderPanelText(Surface* surface, const WCHAR* text, bool bold) {
  const int32_t rowHeight = SettingsSkin.RowHeight;
  RenderText(surface, &SettingsState.SettingsDisplay, ScalePixels(kPanelFontHeight), bold ? kBoldWeight : kNormalWeight,
             kWhiteText, text, bold ? DT_CENTER | DT_SINGLELINE : DT_CENTER | DT_WORDBREAK, PanelTextWidth(),
             bold ? rowHeight : 2 * rowHeight, 0, kBlack, 0, 0);
}

// Gives the panel's texts of a new load and the worker its job; the job is marked before
// the start event is set, so that no tap or report can start a second one meanwhile.
void HandOverLoad(const WCHAR* path) {
  RenderPanelText(&ThemePanel.OperationText, CommonTexts.CheckingTheme, false);
  WCHAR name[MAX_PATH] = {};
  CopyAfterLastSeparator(path, name);
  RenderPanelText(&ThemePanel.ArchiveText, name, true);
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

// The texts a loaded theme.reg changed, read back from the key into the settings, with the
// choosers and value texts that show them. The one-byte values reach the lock screen
// through the key; the page items keep what the user set.
void TakeLoadedTexts() {
  HKEY key = OpenConfigurationKey();
  if (!key) return;
  struct Text {
    int index;
    WCHAR* field;
    UINT maxChars;
  };
  ConfigValueSet& v = ConfigValues;
  const Text texts[] = {
      {0, v.TimeFormat, kShortFormatUnits - 1},  {1, v.ClockPath, kLongFormatUnits - 1},
      {2, v.Time2Format, kShortFormatUnits - 1}, {3, v.Clock2Path, kLongFormatUnits - 1},
      {4, v.Wallpaper, kPathUnits - 1},          {5, v.WallpaperL, kPathUnits - 1},
      {6, v.LockSound, kPathUnits - 1},          {7, v.UnlockSound, kPathUnits - 1},
  };
  for (const Text& t : texts) ReadConfigText(key, ThemeRegTextName(t.index), t.field, t.maxChars, TextOverflow::Refuse);
  RegCloseKey(key);
  ChooseTimeFormat(99);
  ChooseTime2Format(99);
  ChooseClockFolder(99);
  ChooseClock2Folder(99);
  RenderWallpaperText();
  RenderWallpaperLText();
  RenderLockSoundText();
  RenderUnlockSoundText();
}

}  // namespace

bool StartThemeThreads() {
  return StartThemeThread(&SaveThemeEvents, SaveThemeEvent, u"Error: StartSaveThemeEvent") &&
         StartThemeThread(&LoadThemeEvents, LoadThemeEvent, u"Error: StartLoadThemeEvent");
}

void StopThemeThreads() {
  ThemePanel.CancelSave = 1;
  StopThemeThread(&SaveThemeEvents, u"SaveThemeEvent");
  ThemePanel.CancelLoad = 1;
  StopThemeThread(&LoadThemeEvents, u"LoadThemeEvent");
}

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

void UpdateThemePanelTexts() {
  const BYTE stage = ThemePanel.PanelStage.load(std::memory_order_acquire);
  if (stage == ThemePanel.RenderedStage) return;
  ThemePanel.RenderedStage = stage;
  if (stage == PanelStage_Loading) {
    RenderPanelText(&ThemePanel.OperationText, CommonTexts.LoadingTheme, false);
  } else if (stage == PanelStage_Refused) {
    RenderPanelText(&ThemePanel.FileText,
                    platform::Format(u"%s %s", CommonTexts.InvalidTheme, ThemePanel.MissingItem).c_str(), false);
  }
}

void OnThemeSaved() {
  ThemePanel.ThemeJob = ThemeJob_None;
  StopKeepAwake();
  const WCHAR* folder = SettingsState.ProgramFolder;
  if (ThemePanel.CancelSave) {
    DeleteFileW(platform::Format(u"%s\\%s", folder, kThemeArchiveName).c_str());
    ThemePanel.ThemeProgress = 0.0;
  } else {
    ThemePanel.ThemeProgress = 100.0;
  }
  DeleteFileW(platform::Format(u"%s\\%s", folder, kThemeRegName).c_str());
}

void OnThemeLoaded() {
  UpdateThemePanelTexts();
  const BYTE job = ThemePanel.ThemeJob;
  if (job == ThemeJob_Saving || job == ThemeJob_Loading) ThemePanel.ThemeJob = ThemeJob_None;
  StopKeepAwake();
  if (ThemePanel.CancelLoad) {
    ThemePanel.ThemeProgress = 0.0;
    return;
  }
  ThemePanel.ThemeProgress = 100.0;
  TakeLoadedTexts();
  // Not built yet: the watcher restarted (and with it the lock screen) before the program leaves.
  FinishSettings();
}
