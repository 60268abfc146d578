// Shutdown of the lock screen.
#include "lockscreen/window/lock_shutdown.h"

#include "library/log_file.h"
#include "library/signal_event.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/weather/weather_thread.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/waits.h"

LRESULT ShutdownLockScreen(UINT msg, WPARAM wParam) {
  if (LockSettings.DebugOn) LogPrintf(u"WM_CLOSE %d(%d)", static_cast<int>(msg), static_cast<int>(wParam));
  if (LockState.WeatherQuitEvent) {
    SignalEvent(LockState.WeatherQuitEvent);
    if (LockState.WeatherThread) {
      // The thread cannot be killed inside a process here: after the bounded wait it is
      // stopped cooperatively (parked at its next wait) and left until the process ends.
      if (WaitForSingleObject(LockState.WeatherThread, 300) != WAIT_OBJECT_0) {
        if (LockSettings.DebugOn) LogPrintf(u"weather thread did not end");
        TerminateThread(LockState.WeatherThread, static_cast<DWORD>(-1));
      }
      CloseHandle(LockState.WeatherThread);
      LockState.WeatherThread = nullptr;
      FreeUnclaimedWeatherStart();
    }
    CloseHandle(LockState.WeatherQuitEvent);
    LockState.WeatherQuitEvent = nullptr;
  }
  KillAllTimer(1);
  PostQuitMessage(0);
  CloseDisplay(&LockState.LockDisplay);
  return 0;
}
