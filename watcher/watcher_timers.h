// The watcher window's timers: every identifier with what arms it and its period, the
// table that hands each to its handler, and the handlers that have no other home. WM_TIMER
// of any other identifier does nothing.
#pragma once

#include "platform/windows/window.h"

inline constexpr UINT_PTR WM_StartPendingTimeout = 1025;  // WakeSlide started kelo.exe (1000 ms)
inline constexpr UINT_PTR WM_RestartSlideHidden = 1027;   // WM_RefreshSetting while unlocked (800 ms)
inline constexpr UINT_PTR WM_UnknownCallerTimeout = 1029; // a call offered (`DelayUnknownCallerMS`)
inline constexpr UINT_PTR WM_TapiReInitialize = 1031;     // a disconnect of no call of ours (1000 ms)
inline constexpr UINT_PTR WM_ChangeWallpaper = 1032;      // every `WallpaperChangeTime` minutes
inline constexpr UINT_PTR WM_CloseClosingBox = 1033;      // WM_CLOSE with the notice (2000 ms)
inline constexpr UINT_PTR WM_WakeUpDelay = 1034;          // the display came on with `AutoStart`
inline constexpr UINT_PTR WM_RefreshAppointments = 1036;   // the store's changes (3000 or 3500 ms)
inline constexpr UINT_PTR WM_DelayUnlocked = 1037;        // DelayUnlock (`WakeUpDelayMS` + 1000 ms)
inline constexpr UINT_PTR WM_TurnOnHookLater = 1038;      // after a call (1000 ms)
inline constexpr UINT_PTR WM_SubscribePoom = 1039;        // start-up (`DelayBootUpMS` or 0)
inline constexpr UINT_PTR WM_WatchFenuForeground = 1040;  // WakeFenu (8000 ms), then every 1000 ms
inline constexpr UINT_PTR WM_ManilaReopened = 1041;       // the home window closed (6000 ms)
inline constexpr UINT_PTR WM_RecountReminders = 1042;     // WM_ReminderActive (1000 ms)
inline constexpr UINT_PTR WM_RetryPasswordLock = 1043;    // WM_BootLock (1000 ms, repeats)
inline constexpr UINT_PTR WM_EmailPreviewDelay = 1044;    // the e-mail count (3000 or 500 ms)
inline constexpr UINT_PTR WM_BGAutoStart = 1045;          // the phone went unattended (0 or 500 ms)
inline constexpr UINT_PTR WM_BootLock = 1046;             // a boot start with the PIN lock (`DelayBootUpMS`)
inline constexpr UINT_PTR WM_SleepTimerExpired = 1047;    // the sleep-timer listener (2000 ms)
inline constexpr UINT_PTR WM_StopUnattendedLater = 1049;  // a counter while the display is off (5000 ms)
inline constexpr UINT_PTR WM_IncomingSearch = 1050;       // the look-up of an offered call's windows (100, 200 ms)

// Runs the handler of the timer `id` of the watcher window; each handler first stops its
// own timer unless it keeps running.
void HandleWatcherTimer(UINT_PTR id);

// WM_StartPendingTimeout: Kelo is looked up again and a new start is allowed.
void OnStartPendingTimeout();
// WM_CloseClosingBox: closes the closing notice when it is still open and the watcher.
void OnCloseClosingBox();
// WM_BootLock: wakes Kelo, marks the lock and asks Kelo for the PIN until it takes it.
void OnBootLock();
// WM_RetryPasswordLock: posts WM_LOCK_PASSWORD to Kelo; stops once the post succeeded.
void OnRetryPasswordLock();
// WM_WakeUpDelay: with a delayed unlock pending Kelo is only activated, else DelayWakeup.
void OnWakeUpDelay();
// WM_RecountReminders: WM_CHANGE_REMINDER to the watcher's own window.
void OnRecountReminders();
// WM_SleepTimerExpired: with `AutoStart`, the lock screen brought up unless it is in front or
// an exception runs; then the phone switched off by Kelo, or, with the display already off,
// unattended mode given back.
void OnSleepTimerExpired();
// WM_ManilaReopened: Kelo back in front of the home window that opened again.
void OnManilaReopened();
// WM_TapiReInitialize: telephony shut down and, 500 ms later, initialised again.
void OnTapiReInitialize();
