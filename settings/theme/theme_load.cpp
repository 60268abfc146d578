// The theme load: a picked archive checked, unpacked into a staging folder, its skin checked
// there, and only then the staged skin swapped in for the skin folder, its theme.reg written
// into the configuration key and the old skin's files deleted, on the load worker.
#include <set>
#include <string>
#include <vector>

#include "library/clock_folder.h"
#include "library/file_helpers.h"
#include "library/log_file.h"
#include "library/required_skin_images.h"
#include "library/skin_recovery.h"
#include "platform/files/files.h"
#include "platform/kernel/events.h"
#include "platform/kernel/waits.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"
#include "settings/theme/skin_swap.h"
#include "settings/theme/theme_folders.h"
#include "settings/theme/theme_workers.h"
#include "settings/theme/theme_panel.h"
#include "settings/theme/theme_reg.h"
#include "settings/window/settings_state.h"
#include "settings/window/settings_timers.h"

ThemeLoadJobValues ThemeLoadJob;

static_assert(kThemeRequiredImageCount == kRequiredSkinImageCount);

namespace {

bool LoadCancelled() { return ThemePanel.CancelLoad != 0; }

void AddProgress(double step) { ThemePanel.ThemeProgress = ThemePanel.ThemeProgress + step; }

bool IsSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

// An item name as the load compares them: A-Z as a-z, a backslash as "/".
std::u16string ComparedName(const WCHAR* name) {
  std::u16string compared = name;
  for (char16_t& c : compared) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c == u'\\') c = u'/';
  }
  return compared;
}

bool EndsWithNoCase(const WCHAR* name, size_t length, const char16_t* suffix) {
  size_t n = wcslen(suffix);
  if (length < n) return false;
  for (size_t i = 0; i < n; ++i) {
    WCHAR c = name[length - n + i];
    if (c >= u'A' && c <= u'Z') c = static_cast<WCHAR>(c - u'A' + u'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// The refusal of an archive whose skin is not whole: the notice names the item.
void RefuseTheme(const WCHAR* item) {
  if (ConfigValues.DebugOn) LogPrintf(u"Missed file: %s", item);
  ThemePanel.ThemeJob = ThemeJob_Refused;
  _snwprintf(ThemePanel.MissingItem, MAX_PATH, u"%s", item);
  ThemePanel.PanelStage.store(PanelStage_Refused, std::memory_order_release);
  ThemePanel.CancelLoad = 1;
}

// The first of Kelo's images that was not unpacked whole into the staging folder, as its item
// name; empty when all were. `unpacked` holds the compared names of the items unpacked.
std::u16string MissingStagedImage(const std::set<std::u16string>& unpacked) {
  for (int i = 0; i < kThemeRequiredImageCount; ++i) {
    const std::u16string item = platform::Format(u"gfx/%s", kRequiredSkinImages[i]);
    if (!unpacked.count(ComparedName(item.c_str()))) return item;
  }
  return u"";
}

// Every skin item of the archive unpacked under the staging folder (its extraction folder);
// the compared names of the files unpacked whole (one that failed last is not among them,
// whatever an earlier item of that name wrote).
std::set<std::u16string> ExtractThemeItems(ArchiveHandle archive, const ThemeItems& items, double start, double end) {
  std::set<std::u16string> unpacked;
  if (items.all.empty()) return unpacked;
  const double step = (end - start) / static_cast<double>(items.all.size());
  for (const ThemeItem& item : items.all) {
    if (item.listed && IsThemeSkinItem(item.name.c_str())) {
      if (!item.folder) {
        if (ExtractItemToFile(archive, item.index, item.name.c_str()) == ArchiveSuccess)
          unpacked.insert(ComparedName(item.name.c_str()));
        else
          unpacked.erase(ComparedName(item.name.c_str()));
      }
    } else if (ConfigValues.DebugOn) {
      LogPrintf(u"Skipped item %d: %s", static_cast<int>(item.index), item.name.c_str());
    }
    AddProgress(step);
    if (LoadCancelled()) return unpacked;
  }
  return unpacked;
}

// The clock folder the load replaces: the theme's valid one, else the one in force.
const WCHAR* ClockFolderAfterLoad(const ThemeRegValues& reg, int text, const WCHAR* current) {
  return reg.hasText[text] ? reg.text[text] : current;
}

// The clock folders a load replaces the files of, as plain folder names.
std::vector<std::u16string> ClockFoldersAfterLoad(const ThemeRegValues& reg, const ThemeLoadJobValues& job) {
  std::vector<std::u16string> folders;
  for (const WCHAR* clockPath : {ClockFolderAfterLoad(reg, kThemeClockPathText, job.clockPath),
                                 ClockFolderAfterLoad(reg, kThemeClock2PathText, job.clock2Path)}) {
    if (clockPath[0] == 0 || !IsValidClockFolder(clockPath, false)) continue;
    std::u16string name = clockPath;
    name.pop_back();  // its backslash
    folders.push_back(name);
  }
  return folders;
}

// A name beside the staged skin that nothing holds: `base`, else `base` with a number, when
// an earlier load left a file there that could not be deleted. Empty when none is free.
std::u16string FreeStagingName(const std::u16string& base) {
  for (int n = 1; n < 100; ++n) {
    std::u16string name = n == 1 ? base : platform::Format(u"%s%d", base, n);
    if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) return name;
  }
  return u"";
}

// The checked theme put in place: the staged skin swapped in for the skin folder (undone
// whole if a step fails, or if the key cannot take theme.reg's values), its values into the
// key, then what the swap left aside deleted: the old skin folder's files, the clock
// folders' and the old files the theme replaced. Not cancelled half-way: a skin half
// replaced would leave the lock screen without its images.
bool ReplaceTheme(const std::u16string& staging, const ThemeRegValues& reg, const ThemeLoadJobValues& job) {
  SkinSwap swap;
  swap.skin = platform::Format(u"%s\\gfx", SettingsState.ProgramFolder);
  swap.staged = staging + u"\\gfx";
  swap.aside = FreeStagingName(staging + u"\\" + kSkinAsideName);
  swap.unplaced = FreeStagingName(staging + u"\\unplaced");
  swap.clockFolders = ClockFoldersAfterLoad(reg, job);
  if (swap.aside.empty() || swap.unplaced.empty() || !SwapInSkin(&swap)) {
    if (ConfigValues.DebugOn) LogPrintf(u"LoadThemeEvent: the skin could not be swapped");
    return false;
  }
  ThemePanel.ThemeProgress = 76.0;
  if (!ApplyThemeReg(reg)) {
    if (!UndoSkinSwap(&swap) && ConfigValues.DebugOn) LogPrintf(u"LoadThemeEvent: the old skin is not whole");
    return false;
  }
  // The deleted files' attribute records are dropped from their folders' tables in one
  // write per folder; nothing is moved meanwhile, so the tables stay where they were.
  platform::HoldAttrTableWrites();
  size_t count = 0;
  for (const SkinSwap::AsideFiles& aside : swap.asideFiles) count += aside.files.size();
  double start = 76.0;
  for (const SkinSwap::AsideFiles& aside : swap.asideFiles) {
    const double end = start + 20.0 * static_cast<double>(aside.files.size()) / static_cast<double>(count);
    DeleteThemeFolder(aside.folder, aside.files, start, end);
    start = end;
    ThemePanel.ThemeProgress = start;
  }
  DeleteFolderTree(swap.aside);
  platform::ReleaseAttrTableWrites();
  return true;
}

// Steps 3 onwards of one load up to the replacement, with the archive open (or null) and the
// staging folder empty: true with theme.reg's values when the staged theme is whole.
bool StageTheme(ArchiveHandle archive, const std::u16string& staging, ThemeRegValues* reg) {
  ThemeItems items;
  if (archive) {
    SetExtractFolder(archive, staging.c_str());
    items = ListThemeItems(archive);
  }
  const int32_t regIndex = items.regIndex;
  if (ConfigValues.DebugOn) LogPrintf(u"LoadThemeEvent .REG %d", static_cast<int>(regIndex));
  if (regIndex < 0) {
    ThemePanel.CancelLoad = 1;
    return false;
  }
  ThemePanel.ThemeProgress = 1.0;
  WCHAR missing[MAX_PATH] = {};
  if (!FindMissingThemeFile(items.names, missing, MAX_PATH, 1, 20)) {
    RefuseTheme(missing);
    return false;
  }
  if (LoadCancelled()) return false;
  ThemePanel.ThemeProgress = 20.0;
  ThemePanel.PanelStage.store(PanelStage_Loading, std::memory_order_release);
  // theme.reg on its own, read as it unpacks: it is written nowhere, whatever the item says.
  if (!ReadThemeRegItem(archive, regIndex, reg)) {
    ThemePanel.CancelLoad = 1;
    return false;
  }
  const std::set<std::u16string> unpacked = ExtractThemeItems(archive, items, 20, 70);
  ThemePanel.ThemeProgress = 70.0;
  if (LoadCancelled()) return false;
  const std::u16string missingImage = MissingStagedImage(unpacked);
  if (!missingImage.empty()) {
    RefuseTheme(missingImage.c_str());
    return false;
  }
  ThemePanel.ThemeProgress = 72.0;
  return !LoadCancelled();
}

// What an earlier load that was cut short between its moves left settled before the staging
// folder is emptied: a missing skin folder given back from the old skin set aside, or the
// old skin's kept folders put back into the swapped-in one. False when the old skin is still
// only in the staging folder (the move back was refused): then nothing may be deleted.
bool SettleEarlierLoad(const std::u16string& folder, const std::u16string& skin) {
  if (RestoreSkinFolder(folder)) return true;
  const std::u16string aside = SkinSetAside(folder);
  if (aside.empty()) return true;
  if (GetFileAttributesW(skin.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  PutBackSetAside(aside, skin);
  return true;
}

}  // namespace

bool IsThemeSkinItem(const WCHAR* name) {
  if (!name) return false;
  const size_t length = wcslen(name);
  if (length < 5 || !IsSeparator(name[3])) return false;
  for (int i = 0; i < 3; ++i) {
    WCHAR c = name[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<WCHAR>(c - u'A' + u'a');
    if (c != u"gfx"[i]) return false;
  }
  // Every part after "gfx/" is one plain name (a folder item ends in a separator).
  size_t begin = 4;
  while (begin < length) {
    size_t end = begin;
    while (end < length && !IsSeparator(name[end])) ++end;
    if (!IsPlainName(name + begin, end - begin)) return false;
    begin = end + 1;
  }
  return !EndsWithNoCase(name, length, u".exe") && !EndsWithNoCase(name, length, u".dll");
}

bool ThemeHasItem(ArchiveHandle archive, const WCHAR* name, WCHAR* buffer, UINT size) {
  if (LocateArchiveItem(archive, name, true, nullptr, nullptr) == ArchiveSuccess) return true;
  if (buffer && size > 0) _snwprintf(buffer, size, u"%s", name);
  return false;
}

ThemeItems ListThemeItems(ArchiveHandle archive) {
  ThemeItems items;
  ArchiveItemInfo counted{};
  if (GetArchiveItemInfo(archive, -1, &counted) != ArchiveSuccess || counted.index <= 0) return items;
  items.all.reserve(static_cast<size_t>(counted.index));
  for (int32_t index = 0; index < counted.index; ++index) {
    ArchiveItemInfo info{};
    ThemeItem item;
    item.index = index;
    item.listed = GetArchiveItemInfo(archive, index, &info) == ArchiveSuccess;
    item.name = info.name;
    item.folder = (info.attributes & ArchiveAttributeFolder) != 0;
    if (item.listed) {
      std::u16string compared = ComparedName(info.name);
      if (items.regIndex < 0 && !item.folder && compared == kThemeRegName) items.regIndex = index;
      items.names.insert(std::move(compared));
    }
    items.all.push_back(std::move(item));
  }
  return items;
}

bool FindMissingThemeFile(const std::set<std::u16string>& names, WCHAR* buffer, UINT size, double start,
                          double end) {
  const double step = (end - start) / kThemeRequiredImageCount;
  for (int i = 0; i < kThemeRequiredImageCount; ++i) {
    const std::u16string item = platform::Format(u"gfx/%s", kRequiredSkinImages[i]);
    if (!names.count(ComparedName(item.c_str()))) {
      if (buffer && size > 0) _snwprintf(buffer, size, u"%s", item.c_str());
      return false;
    }
    AddProgress(step);
    if (LoadCancelled()) return true;
  }
  return true;
}

bool DeleteThemeFolder(const std::u16string& folder, const std::vector<std::u16string>& files, double start,
                       double end) {
  // A folder that holds no file (a new clock folder): nothing to delete, no step to divide.
  if (files.empty()) return false;
  const double step = (end - start) / static_cast<double>(files.size());
  bool deleted = false;
  for (const std::u16string& name : files) {
    if (DeleteFileW((folder + u"\\" + name).c_str())) deleted = true;
    AddProgress(step);
  }
  return deleted;
}

void RunThemeLoad(const ThemeLoadJobValues& job) {
  ThemePanel.PanelAlpha = 2;
  ThemePanel.ThemeProgress = 0.0;
  const std::u16string folder = SettingsState.ProgramFolder;
  const std::u16string staging = platform::Format(u"%s\\%s", folder, kThemeStagingName);
  if (!SettleEarlierLoad(folder, folder + u"\\gfx")) {
    if (ConfigValues.DebugOn) LogPrintf(u"LoadThemeEvent: the old skin is still in %s", staging);
    ThemePanel.CancelLoad = 1;
    return;
  }
  DeleteFolderTree(staging);  // what an earlier run left
  CreateDirectoryW(staging.c_str(), nullptr);
  ArchiveHandle archive = OpenArchiveFile(job.archivePath, nullptr);
  if (ConfigValues.DebugOn) LogPrintf(u"LoadThemeEvent %d", archive ? 1 : 0);
  ThemeRegValues reg;
  const bool staged = StageTheme(archive, staging, &reg);
  // Closed before the swap: the reader writes the unpacked files' attribute tables into
  // their folders when it closes, and the swap moves those folders.
  if (archive) {
    if (IsArchiveReader(archive)) CloseArchiveReader(archive);
    else CloseArchiveWriter(archive);
  }
  if (staged) {
    ThemePanel.ReplacingSkin = 1;
    if (!ReplaceTheme(staging, reg, job)) ThemePanel.CancelLoad = 1;
    ThemePanel.ReplacingSkin = 0;
  }
  DeleteFolderTree(staging);
  if (ThemePanel.CancelLoad == 0) ThemePanel.ThemeProgress = 98.0;
  if (ConfigValues.DebugOn) LogPrintf(u"Theme loaded %d", static_cast<int>(ThemePanel.CancelLoad.load()));
}

DWORD LoadThemeEvent(void* argument) {
  ThemeEvents* events = static_cast<ThemeEvents*>(argument);
  const HANDLE waits[2] = {events->start, events->quit};
  for (;;) {
    DWORD result = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (result == WAIT_OBJECT_0 + 1) {
      if (ConfigValues.DebugOn) LogPrintf(u"Quit: LoadThemeEvent");
      return 0;
    }
    if (result == WAIT_FAILED) {
      if (ConfigValues.DebugOn) LogPrintf(u"Error: LoadThemeEvent");
      return 0;
    }
    if (result != WAIT_OBJECT_0) continue;
    ResetEvent(events->start);
    if (ConfigValues.DebugOn) LogPrintf(u"Start: LoadThemeEvent %s", ThemeLoadJob.archivePath);
    RunThemeLoad(ThemeLoadJob);
    SetTimer(SettingsState.MainWindow, kThemeLoadedTimer, 0, nullptr);
  }
}
