// WM_RefreshSetting, the outside programs' way to make the watcher read its settings again,
// and WM_StopWallpaperTimer. While the lock screen is up a refresh only re-reads the
// settings and restarts the wallpaper timer: any program may post it, so it must not be a
// way to take the lock screen down. While unlocked Kelo is closed and started again hidden,
// so that it reads the new settings too.
#pragma once

// Kelo's hidden restart this long after the refresh closed it (WM_RestartSlideHidden).
inline constexpr unsigned kRestartSlideHiddenMs = 800;

// WM_RefreshSetting: logs its name with `DebugOn`; ReadWatcherSettings;
// StartWallpaperTimer. Unless `Locked`: WM_CLOSE sent to Kelo when it runs, `Locked` := 0,
// `KeloWindow` := 0, WM_RestartSlideHidden armed.
void OnRefreshSetting();
// Timer WM_RestartSlideHidden: WakeSlide (0, 1).
void OnRestartSlideHidden();
// WM_StopWallpaperTimer: the wallpaper timer stopped and `WallpaperChangeTime` 0 (in memory).
void OnStopWallpaperTimer();
