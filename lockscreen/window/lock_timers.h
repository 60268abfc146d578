// The lock window's timers and redraws: the identifiers of every window timer, the
// screen-off timers, the 66 ms redraw timer that all drawing waits for, and the pair that
// starts and stops them all. A redraw request only marks a redraw and starts the redraw
// timer; the frame is drawn on its next tick, so several changes between two ticks cost
// one frame, and a change made while the display is off (or asked not to repaint) waits
// until the display comes back.
#pragma once

#include "platform/kernel/types.h"

// ---- the window timers of the lock window ----
inline constexpr UINT_PTR kTimerOffLcd = 1025;         // screen off on battery (`OffLCD` seconds)
inline constexpr UINT_PTR kTimerAcOffLcd = 1027;       // screen off on external power (`ACOffLCD` seconds)
inline constexpr UINT_PTR kTimerScreen = 1029;         // 66 ms: the pending redraw and the slider's steps
inline constexpr UINT_PTR kTimerClock = 1031;          // 1000 ms: the clock
inline constexpr UINT_PTR kTimerFadeIn = 1032;         // 0 ms: the lock screen fades in and takes the lock
inline constexpr UINT_PTR kTimerSmallClock = 1034;     // 1000 ms: the caller screen's clock
inline constexpr UINT_PTR kTimerLastCall = 1035;       // 5000 ms: the last-call line fades out
inline constexpr UINT_PTR kTimerVolumeClose = 1037;    // 3000 ms or 0: the volume control closes
inline constexpr UINT_PTR kTimerAnswer = 1039;         // 0 ms: the call is answered
inline constexpr UINT_PTR kTimerIgnore = 1040;         // 0 ms: the call is ignored
inline constexpr UINT_PTR kTimerBusySmsDesktop = 1042; // 1500 ms: the busy-SMS offer over the desktop
inline constexpr UINT_PTR kTimerBusySmsEnd = 1043;     // 12000 ms or 0: the busy-SMS offer ends
inline constexpr UINT_PTR kTimerReminderPopup = 1044;  // 500 ms: the reminder pop-up
inline constexpr UINT_PTR kTimerReminderClose = 1045;  // 10000 ms: the reminder panel closes
inline constexpr UINT_PTR kTimerMessagePopup = 1046;   // 300 ms: the message pop-up
inline constexpr UINT_PTR kTimerRepeatLock = 1048;     // 400 ms (repeated lock) or 200 ms (dialer)
inline constexpr UINT_PTR kTimerRepeatCaller = 1049;   // 200 ms: the power-off and caller screens stay in front
inline constexpr UINT_PTR kTimerCallTime = 1050;       // 1000 ms: the emergency call's time
inline constexpr UINT_PTR kTimerPowerOffClose = 1051;  // 20000 ms or 0: the power-off screen closes
inline constexpr UINT_PTR kTimerWeather = 1052;        // 1000 ms: the weather is fetched again

// ---- the periods they run with ----
inline constexpr UINT kScreenTimerMs = 66;
inline constexpr UINT kClockTimerMs = 1000;
inline constexpr UINT kWeatherTimerMs = 1000;
inline constexpr UINT kVolumeCloseMs = 3000;  // a touch on the volume control gives it 3 s more
inline constexpr UINT kBusySmsEndMs = 12000;
inline constexpr UINT kReminderPopupMs = 500;
inline constexpr UINT kReminderCloseMs = 10000;
inline constexpr UINT kMessagePopupMs = 300;
inline constexpr UINT kRepeatLockMs = 400;
inline constexpr UINT kPowerOffCloseMs = 20000;
inline constexpr UINT kRepeatCallerMs = 200;  // the power-off and caller screens re-assert the front
inline constexpr UINT kLastCallMs = 5000;

// (Re)starts both screen-off timers from now: the battery timer with `batterySeconds`,
// the external-power timer with `externalSeconds`; 0 stops that timer. Records the tick.
void SetOffLCD(BYTE batterySeconds, BYTE externalSeconds);
// The 66 ms redraw timer.
void SetScreenTimer();
void KillScreenTimer();
// Marks a redraw and starts the redraw timer; nothing while the display is suspended,
// when `noRepaint` is nonzero, or when a redraw is already pending.
void RequestRedraw(BYTE noRepaint);
// Everything that runs while the lock screen is shown: the redraw timer and a redraw, the
// clock timer and the screen-off timers with the configured times.
void SetAllTimer();
// Stops the screen-off, redraw and clock timers and drops a pending redraw; with
// `suspend` the display is suspended too (the keys are given back, drawing stops).
void KillAllTimer(BYTE suspend);
// A touch or key grabbed or released the slider: the screen-off countdown starts again, the
// slider caption's glint runs again and the screen is redrawn.
void ResetAnimLCD();
