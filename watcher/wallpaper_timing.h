// When Kelo's wallpaper folder moves on: every `WallpaperChangeTime` minutes, and soon
// after the display came back when a change is overdue.
#pragma once

#include <cstdint>

// The local time in whole minutes since 1601.
int64_t CurrentLocalMinutes();
// WM_ChangeWallpaper: re-arms itself for `WallpaperChangeTime` minutes and, unless a call
// is offered, tells Kelo to show the next wallpaper and keeps the minute.
void ChangeWallpaperNow();
// With `WallpaperChangeTime` set: the minute kept and WM_ChangeWallpaper armed for that many
// minutes; logs "Set Change Wallpaper %d" with `DebugOn`. At window creation and after a
// settings refresh.
void StartWallpaperTimer();
// With `WallpaperChangeTime` set, arms WM_ChangeWallpaper for 2000 ms when the last change
// lies longer ago than that many minutes.
void CheckWallpaperDue();
