// The theme save: the skin's pictures, the clock folders and theme.reg packed into the theme
// archive of the program folder, on the save worker.
#include <string>

#include "library/clock_folder.h"
#include "library/log_file.h"
#include "platform/kernel/events.h"
#include "platform/kernel/waits.h"
#include "platform/text/format.h"
#include "platform/windows/window.h"
#include "settings/theme/theme_folders.h"
#include "settings/theme/theme_workers.h"
#include "settings/theme/theme_panel.h"
#include "settings/theme/theme_reg.h"
#include "settings/window/settings_state.h"
#include "settings/window/settings_timers.h"

// Packs the current theme on a worker thread that sleeps until its start or quit event is set.
// Each start runs one job, which adds the gfx files, the two clock folders and then theme.reg, and
// a timer on the main window reports its end. The job record is used by reference, so it must stay
// unchanged until that timer is set. Progress goes out and the cancel mark comes in through
// ThemePanel.
ThemeSaveJobValues ThemeSaveJob;

namespace {

bool SaveCancelled() { return ThemePanel.CancelSave != 0; }

// The folder's files with the clock folder rule: a value that is not one folder name is
// never part of a path.
void AddClockFolder(const WCHAR* clockPath, ArchiveHandle archive, double start, double end) {
  if (clockPath[0] == 0 || !IsValidClockFolder(clockPath, false)) return;
  AddThemeFolder(platform::Format(u"gfx\\%s", clockPath).c_str(), archive, start, end);
}

}  // namespace

void AddThemeFolder(const WCHAR* folder, ArchiveHandle archive, double start, double end) {
  std::u16string path = platform::Format(u"%s\\%s", SettingsState.ProgramFolder, folder);
  // Only the disk path loses its trailing separator, since one is put back before each file name.
  // The item name is folder + name with nothing between, so `folder` itself must keep its own.
  if (!path.empty() && (path.back() == u'\\' || path.back() == u'/')) path.pop_back();
  const std::vector<std::u16string> files = FilesInFolder(path);
  if (files.empty()) return;
  // Equal shares of the range: 0 to 89 over 178 files moves 0.5 a file. The empty list has already
  // returned, so the divisor is at least 1.
  const double step = (end - start) / static_cast<double>(files.size());
  for (const std::u16string& name : files) {
    AddFileToArchive(archive, platform::Format(u"%s%s", folder, name).c_str(), (path + u"\\" + name).c_str());
    // This adds to the progress as it stands, not to `start`, so the caller has to bring it there
    // first. The load and the store are separate, which holds only while no other thread writes
    // it.
    ThemePanel.ThemeProgress = ThemePanel.ThemeProgress + step;
    if (SaveCancelled()) return;
  }
}

void RunThemeSave(const ThemeSaveJobValues& job) {
  ThemePanel.PanelAlpha = 2;
  ThemePanel.ThemeProgress = 0.0;
  ArchiveHandle archive =
      CreateArchiveFile(platform::Format(u"%s\\%s", SettingsState.ProgramFolder, kThemeArchiveName).c_str(), nullptr);
  // The loop runs once; it is there so that a cancel can break out and still reach the close
  // below.
  do {
    AddThemeFolder(u"gfx\\", archive, 0, 89);
    // Set outright because a folder without files adds no steps, and summed fractions may miss the
    // exact end.
    ThemePanel.ThemeProgress = 89.0;
    if (SaveCancelled()) break;
    AddClockFolder(job.values.ClockPath, archive, 89, 93);
    ThemePanel.ThemeProgress = 93.0;
    if (SaveCancelled()) break;
    AddClockFolder(job.values.Clock2Path, archive, 93, 97);
    ThemePanel.ThemeProgress = 97.0;
    if (SaveCancelled()) break;
    // Written to disk first because the archive takes it as a file. A cancel from here on no
    // longer stops the job.
    SaveThemeReg(job.values);
    ArchiveResult added = AddFileToArchive(
        archive, kThemeRegName, platform::Format(u"%s\\%s", SettingsState.ProgramFolder, kThemeRegName).c_str());
    ThemePanel.ThemeProgress = 98.0;
    if (ConfigValues.DebugOn) LogPrintf(u"Theme created %d", static_cast<int>(added));
  } while (false);
  if (IsArchiveReader(archive)) CloseArchiveReader(archive);
  else CloseArchiveWriter(archive);
}

DWORD SaveThemeEvent(void* argument) {
  ThemeEvents* events = static_cast<ThemeEvents*>(argument);
  const HANDLE waits[2] = {events->start, events->quit};
  for (;;) {
    // With both events set the lower index wins, so a waiting job still runs before the quit is
    // seen.
    DWORD result = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (result == WAIT_OBJECT_0 + 1) {
      if (ConfigValues.DebugOn) LogPrintf(u"Quit: SaveThemeEvent");
      return 0;
    }
    if (result == WAIT_FAILED) {
      if (ConfigValues.DebugOn) LogPrintf(u"Error: SaveThemeEvent");
      return 0;
    }
    if (result != WAIT_OBJECT_0) continue;
    // Reset when the job is taken, so that a start set while the last one ended is kept.
    ResetEvent(events->start);
    if (ConfigValues.DebugOn) LogPrintf(u"Start: SaveThemeEvent");
    RunThemeSave(ThemeSaveJob);
    SetTimer(SettingsState.MainWindow, kThemeSavedTimer, 0, nullptr);
  }
}
