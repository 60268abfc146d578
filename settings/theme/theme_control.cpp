// The theme jobs on the window thread.
#include "settings/theme/theme_control.h"

#include "library/config_values.h"
#include "library/log_file.h"
#include "platform/files/files.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/waits.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "settings/links/program_links.h"
#include "settings/texts/common_texts.h"
#include "settings/texts/format_choosers.h"
#include "settings/texts/value_texts.h"
#include "settings/theme/theme_panel.h"
#include "settings/theme/theme_reg.h"
#include "settings/theme/theme_workers.h"
#include "settings/window/keep_awake.h"
#include "settings/window/settings_shutdown.h"
#include "settings/window/settings_state.h"

ThemeEvents SaveThemeEvents;
ThemeEvents LoadThemeEvents;

namespace {

constexpr DWORD kStopWaitMs = 500;
// A load that is replacing the skin is waited for this much longer: ended half-way, it would
// leave the lock screen without its images.
constexpr DWORD kReplacingWaitMs = 10000;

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
    DWORD waited = WaitForSingleObject(events->thread, kStopWaitMs);
    if (waited != WAIT_OBJECT_0 && ThemePanel.ReplacingSkin)
      waited = WaitForSingleObject(events->thread, kReplacingWaitMs);
    if (waited != WAIT_OBJECT_0 && ConfigValues.DebugOn) LogPrintf(u"%s did not end", name);
    CloseHandle(events->thread);
    events->thread = nullptr;
  }
  if (events->start) CloseHandle(events->start);
  if (events->quit) CloseHandle(events->quit);
  events->start = events->quit = nullptr;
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

void UpdateThemePanelTexts() {
  const BYTE stage = ThemePanel.PanelStage.load(std::memory_order_acquire);
  if (stage == ThemePanel.RenderedStage) return;
  ThemePanel.RenderedStage = stage;
  if (stage == PanelStage_Loading) {
    RenderThemePanelText(&ThemePanel.OperationText, CommonTexts.LoadingTheme, false);
  } else if (stage == PanelStage_Refused) {
    RenderThemePanelText(&ThemePanel.FileText,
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
  RestartWatcher();
  FinishSettings();
}
