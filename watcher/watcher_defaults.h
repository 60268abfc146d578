// The first run of the system: its notice and the complete set of defaults.
#pragma once

#include "platform/registry/registry.h"

// The product's name and version, the title of the notice boxes.
inline constexpr const char16_t* kFirstRunNoticeTitle = u"Kelo 1.0";

// Writes the first-run set (92 values: every value of the reading table that has a default,
// the kept settings from memory, where they hold their program defaults, `BatteryOnTop` as
// 0, and the five values that only the first run writes), then flushes the key.
void WriteWatcherDefaults(HKEY key);

// Two message boxes without owner, topmost and set to the foreground, one after the other:
// the licence notice, then the disclaimer.
void ShowFreewareNotice();
