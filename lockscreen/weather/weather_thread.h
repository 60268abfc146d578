// The weather thread: it sleeps until the lock window asks for the weather (timer 1052 or
// WM_ChangeUserWeather), runs the source of `ShowWeather` into the staging and hands the
// result over with WM_WeatherReady. WM_CLOSE ends it with `WeatherQuitEvent`.
//
// The hand-off: the thread marks the staging in use when it posts; the lock window clears
// the mark after it has taken the staging over and freed it, and sets the staging-freed event.
// Before a source writes the staging again the thread waits for that, at most 1 s; if the
// window is still busy then, the request stays pending and the window, once it has taken
// the staging over, asks again.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/kernel/types.h"

// WM_WeatherReady's wParam for an icon that did not change: the window keeps the weather's
// alpha as it is (the thread does not read the window's values). A new icon fades in from
// kNewWeatherAlpha.
inline constexpr WPARAM kNewWeatherAlpha = 12;
inline constexpr WPARAM kKeepWeatherAlpha = 0xFF;
// How long the thread waits for the window to give the staging back.
inline constexpr DWORD kStagingWaitMs = 1000;

struct WeatherWorkerValues {
  std::atomic<HANDLE> UpdateEvent{nullptr};    // auto-reset; made by the thread, set by the window
  std::atomic<HANDLE> StagingFreed{nullptr};   // auto-reset; set by the window after a take-over
  std::atomic<uint8_t> Busy{0};                // 1 while the thread runs an update
  std::atomic<uint8_t> StagingInUse{0};        // posted and not yet taken over
  std::atomic<uint8_t> UpdatePending{0};       // a request waits for the staging
};

extern WeatherWorkerValues WeatherWorker;

// WM_CREATE: starts WeatherThreadProc for the window when `WeatherQuitEvent` exists; the
// thread's handle goes to LockState.WeatherThread. False when no thread was started.
bool StartWeatherThread(HWND window);

// After the thread ended or was stopped: frees its start record when it was stopped before
// it ran and so never took it.
void FreeUnclaimedWeatherStart();

// The thread: it makes its update event and waits for it or for the quit event.
DWORD WeatherThreadProc(LPVOID start);

// One update: logs "Update Weather %d", runs the source of `ShowWeather` (none for values
// outside 1 to 8) and, unless the icon number is 0, posts WM_WeatherReady to the window.
// False when `quit` was set while it waited for the staging.
bool UpdateWeather(HWND window, HANDLE quit);

// Timer 1052: unless an update runs, the thread is asked for one.
void RequestWeatherUpdate();
// WM_ChangeUserWeather: with the user weather value as the source the thread is asked for
// an update (whether one runs or not: the request then follows it).
void RequestUserWeatherUpdate();
