// The two theme workers: the save of the current theme into the theme archive and the load
// of a picked archive. Each thread lives from start-up to exit and waits on its pair of
// manual-reset events {start, quit}. The window thread hands a job over in the job's record,
// marks ThemeJob and then sets the start event; the worker takes the job, resets the start
// event and tells the window thread that it has finished only by the job's 0-ms timer.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "library/skin_recovery.h"
#include "platform/kernel/types.h"
#include "settings/store/config_values.h"
#include "zip/archive.h"

inline constexpr const char16_t* kThemeArchiveName = u"theme.kelo";
// The folder of the program folder a load unpacks into before anything is replaced.
inline constexpr const char16_t* kThemeStagingName = kSkinStagingName;
// The skin images an archive must carry: the settings program's 43 and the lock screen's
// last one (without it Kelo cannot start).
inline constexpr int kThemeRequiredImageCount = 44;

struct ThemeEvents {
  HANDLE start = nullptr;
  HANDLE quit = nullptr;
  HANDLE thread = nullptr;
};
extern ThemeEvents SaveThemeEvents;
extern ThemeEvents LoadThemeEvents;

// What a job works from, written by the window thread before the start event is set and
// read by the worker only while the job runs.
struct ThemeSaveJobValues {
  ConfigValueSet values;  // the settings as they stood when Save Theme was tapped
};
struct ThemeLoadJobValues {
  WCHAR archivePath[MAX_PATH];
  // The clock folders in force, for a theme.reg that brings no valid ones.
  WCHAR clockPath[kLongFormatUnits];
  WCHAR clock2Path[kLongFormatUnits];
};
extern ThemeSaveJobValues ThemeSaveJob;
extern ThemeLoadJobValues ThemeLoadJob;

// ---- the workers (thread procedures; the argument is their ThemeEvents) ----
DWORD SaveThemeEvent(void* events);
DWORD LoadThemeEvent(void* events);
// One job each, as the workers run it (the tests run them on their own thread too).
void RunThemeSave(const ThemeSaveJobValues& job);
void RunThemeLoad(const ThemeLoadJobValues& job);

// AddThemeFolder: every file directly in `folder` (relative to the program folder, ending in
// "\") added under the item name folder + file name; ThemeProgress goes from start to end.
void AddThemeFolder(const WCHAR* folder, ArchiveHandle archive, double start, double end);
// True when the archive holds the item (letters in either case); otherwise the name is in
// `buffer`, cut to its size.
bool ThemeHasItem(ArchiveHandle archive, const WCHAR* name, WCHAR* buffer, UINT size);
// One item of a picked theme, as the archive library names it (made safe).
struct ThemeItem {
  int32_t index = 0;
  std::u16string name;
  bool folder = false;
  bool listed = false;  // its description could be read
};
// A theme's items from one pass over the archive's directory: every item in order, the names
// compared as the load compares them (A-Z as a-z, "\" as "/"), and the first file item that is
// theme.reg (letters in either case); -1 when none is.
struct ThemeItems {
  std::vector<ThemeItem> all;
  std::set<std::u16string> names;
  int32_t regIndex = -1;
};
ThemeItems ListThemeItems(ArchiveHandle archive);
// The 44 items "gfx/" + image, in order, among the theme's compared item names; false at the
// first absent one (its item name in `buffer`). True also when CancelLoad is set after an item.
bool FindMissingThemeFile(const std::set<std::u16string>& names, WCHAR* buffer, UINT size, double start,
                          double end);
// True when an item name (already made safe by the archive library) may be unpacked: it
// lies under "gfx/" (either separator, letters in either case), every part of it is a plain
// name, and it is no program or library (exe, dll).
bool IsThemeSkinItem(const WCHAR* name);
// DeleteThemeFolder: the files of a folder, as its listing named them; ThemeProgress goes
// from start to end. True when one was deleted.
bool DeleteThemeFolder(const std::u16string& folder, const std::vector<std::u16string>& files, double start,
                       double end);
