// The settings export "kelo Settings.reg" in the program folder, written anew at every Save
// in the registry text dialect of reg_file.h: the version line, the main key with its 92
// values in the order of the pages, then the Exceptions and the QxVEXE sub-keys. It never
// holds the PIN, DebugOn, SleepTimer or the state records. Nothing reads it back.
#pragma once

#include "settings/export/reg_file.h"

inline constexpr const char16_t* kSettingsExportName = u"kelo Settings.reg";

// The first half, while Save holds the main key open: the file created, its head and one line
// per main value from ConfigValues (the five paths as the value texts last read them).
void ExportSettings(RegFile& holder);
// The second half, after Save closed the main key: the Exceptions section (ExceptionEXE00 to
// 19, those that exist and fit 259 units) and the QxVEXE section (0File, 0Parameters to 8),
// each only when its sub-key opens (a missing Exceptions ends the file there), then the file
// closed.
void ExportSettingsSections(RegFile& holder);
