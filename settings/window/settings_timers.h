// The window timers of the settings program's main window: their fixed identifiers, the
// two that run while the window has the focus, and what each does when it fires.
#pragma once

#include "platform/kernel/types.h"

inline constexpr UINT kTickTimer = 1029;        // 60 ms: redraw and kinetic step
inline constexpr UINT kExitTimer = 1030;        // 0 ms after FinishSettings
inline constexpr UINT kClockTimer = 1031;       // 1000 ms: the status bar's clock
inline constexpr UINT kStartingTimer = 1032;    // WM_Starting: 0 ms at the end of start-up
inline constexpr UINT kHighlightTimer = 1034;   // 1000 ms: the pressed row lit after a picker was tapped
inline constexpr UINT kTaskBarTimer = 1035;     // hides the task bar again
inline constexpr UINT kThemeSavedTimer = 1036;  // 0 ms from the theme-save thread
inline constexpr UINT kThemeLoadedTimer = 1037; // 0 ms from the theme-load thread
inline constexpr UINT kKeepAwakeTimer = 1038;   // StartKeepAwake's period

inline constexpr UINT kTickMs = 60;
inline constexpr UINT kClockMs = 1000;
inline constexpr UINT kHighlightMs = 1000;
inline constexpr UINT kTaskBarAfterActivateMs = 100;
inline constexpr UINT kTaskBarAfterSizeMs = 500;

// SetTickTimer: the tick alone. SetAllTimer: the tick and the clock. KillAllTimer: both.
void SetTickTimer();
void SetAllTimer();
void KillAllTimer();

// WM_TIMER by identifier; identifiers without a meaning do nothing.
void OnSettingsTimer(UINT_PTR id);
