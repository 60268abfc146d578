// The watcher's configuration reader. It reads HKCU `Software\Dovra\Kelo` into the kept
// settings of the watcher state and repairs the key: on the system's first run (the key
// did not exist) it shows the first-run notice and writes every default; on later runs it
// writes the default of each value that is absent, or, for a one-byte or four-byte value,
// of another size. A text is never rewritten because it is long. It then reads and repairs
// the exceptions list and the slide-to-view program slots, computes the program paths and
// takes the operating system version and the display's power support.
#pragma once

#include "platform/registry/registry.h"
#include "watcher/settings_table.h"

// Called at start and again when the settings are to be read again (WM_RefreshSetting),
// on the window thread. The values are read into a copy of the kept settings and published
// together at the end, so that the other threads, which go on reading them, never see a
// value before the rule or limit that follows its read. A kept value that cannot be read
// keeps the value in memory and is written back with it. With a key that can be neither
// opened nor created every setting keeps its value and nothing is written.
void ReadWatcherSettings();

// Reads the table of values under the open key (later runs) into read->state: each value
// with exactly its size; a failed read keeps the value there and writes the table's default
// (for a kept setting, its value there). The in-memory rules apply after their values. When
// `IncomingText` is missing or empty the phone's default text is taken.
void ReadSettingValues(HKEY key, SettingsRead* read);
