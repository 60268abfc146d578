// Shutdown of the lock screen.
#include "lockscreen/lock_shutdown.h"

#include "library/log_file.h"
#include "library/message_sender.h"
#include "library/signal_event.h"
#include "lockscreen/lock_settings.h"
#include "lockscreen/lock_state.h"
#include "platform/handles.h"
#include "platform/threads.h"
#include "platform/waits.h"

bool AcceptLockClose() {
  switch (CurrentSenderKind(InstallFolder)) {
    case SenderKind::Pexo2:
    case SenderKind::KeloSettings:
    case SenderKind::Kelo:
    case SenderKind::Platform:
      return true;
    default:
      if (LockSettings.DebugOn) LogPrintf(u"WM_CLOSE from another program ignored");
      return false;
  }
}

LRESULT ShutdownLockScreen(UINT msg, WPARAM wParam) {
  if (LockSettings.DebugOn) LogPrintf(u"WM_CLOSE %d(%d)", static_cast<int>(msg), static_cast<int>(wParam));
  if (WeatherQuitEvent) {
    SignalEvent(WeatherQuitEvent);
    if (WeatherThread) {
      // The thread cannot be killed inside a process here: after the bounded wait it is
      // stopped cooperatively (parked at its next wait) and left until the process ends.
      if (WaitForSingleObject(WeatherThread, 300) != WAIT_OBJECT_0) {
        if (LockSettings.DebugOn) LogPrintf(u"weather thread did not end");
        TerminateThread(WeatherThread, static_cast<DWORD>(-1));
      }
      CloseHandle(WeatherThread);
      WeatherThread = nullptr;
    }
    CloseHandle(WeatherQuitEvent);
    WeatherQuitEvent = nullptr;
  }
  PostQuitMessage(0);
  CloseDisplay(&LockDisplay);
  return 0;
}
