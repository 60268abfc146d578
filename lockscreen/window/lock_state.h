// The lock screen's program-wide state: the one record of the values that start-up sets and
// every room reads — the lock, the program and its window, the display, the screen shown,
// the call, the power source, the redraw and the emergency dialer's status line. All of it
// is owned by the window thread.
#pragma once

#include <cstdint>

#include "library/display.h"
#include "library/frame_recording.h"
#include "platform/database/database.h"
#include "platform/kernel/types.h"

struct LockStateValues {
  // ---- start-up and the lock ----
  BYTE StartHidden = 0;  // the command line began with "-hide"
  // Cleared as the last step of start-up; while set the window ignores activation, focus
  // and position messages that creating and showing it generate.
  BYTE StartingUp = 1;
  BYTE LockActive = 0;  // the lock screen holds the lock

  // ---- the program, its window and the windows start-up found ----
  HINSTANCE LockInstance = nullptr;
  HWND LockWindow = nullptr;
  HWND TaskBarWindow = nullptr;        // looked up once at the end of start-up
  HWND WatcherWindow = nullptr;        // the watcher's window as start-up found it (possibly none)
  WCHAR InstallFolder[MAX_PATH] = {};  // the folder of the program file, without the trailing backslash
  Display LockDisplay = {};            // the one display back-end of the program
  // The lock screen's frames as drawn last, so that a frame draws again only where it differs.
  FrameRecording LockFrames;
  // The display's orientation codes, as the driver reports them: the current input angle
  // (touch and arrow keys), the drawing angle (layout and wallpaper) and the one at start-up.
  int32_t InputAngle = 0;
  int32_t DrawingAngle = 0;
  int32_t StartupAngle = 0;
  // The worker thread (weather) and the event that ends it; created with the window.
  HANDLE WeatherQuitEvent = nullptr;
  HANDLE WeatherThread = nullptr;

  // ---- the screen shown (the values are screens/screen_state.h's) ----
  BYTE ScreenState = 0;   // Screen_Locked at program start
  BYTE SliderAction = 0;  // Action_Unlock
  BYTE DialerState = 0;   // Dialer_Idle
  // The emergency dialer sent a dial request and dialling has not been reported yet.
  BYTE CallPlaced = 0;
  // The screen the power-off screen came over; it comes back when the power-off screen closes.
  BYTE StateBeforePowerOff = 0;
  // A notification panel (reminder, message preview, missed calls, tasks or the busy-SMS
  // offer) is shown over the lock screen: the panel loaders set it, closing a panel clears it.
  BYTE NotificationPanelShown = 0;
  // The call log's volume, mounted by the first missed-call panel and kept mounted (all zero
  // until then).
  CEGUID CallLogVolume = {};

  // ---- the call (its kinds are screens/call_types.h's) ----
  BYTE CallType = 0;        // 0 while no caller screen is up, else WM_RunCaller's call kind
  BYTE BusySmsPending = 0;  // a busy SMS is to be offered when the call ends (the power button ended it)
  BYTE CallerWithheld = 0;  // the caller's number is withheld
  // The caller picture holds a picture that the layout shows as the caller's (a contact's, or
  // in the thumbnail layout also the fallback picture).
  BYTE CallerHasPicture = 0;
  // The lock screen locks again after the call; the fade-in then keeps the lock time of the
  // lock before the call.
  BYTE RelockAfterCall = 0;

  // ---- power, timers and redraws ----
  // The phone runs on external power, as the watcher's battery updates report it; the
  // screen-off timers pick their time and blank mode by it.
  BYTE OnExternalPower = 0;
  // Tick of the last SetOffLCD: the screen-off timers check on expiry that their whole
  // period has passed since it.
  DWORD OffLcdArmTick = 0;
  // A redraw is marked and waits for the next tick of the redraw timer.
  BYTE RedrawPending = 0;

  // ---- the unlock ----
  // A correct PIN was entered on the pad (set by the PIN check); the next RequestUnlock
  // consumes it.
  BYTE PinAccepted = 0;

  // ---- the emergency dialer's status line ----
  BYTE DialerBlinkCount = 0;  // blink ticks after a call that did not connect
  BYTE DialerBlinkShown = 0;
  uint32_t DialerCallSeconds = 0;  // seconds of the connected call (the call-time timer counts them)
};

extern LockStateValues LockState;
