// DestroyWatcher and CleanUpWatcher.
#include "watcher/watcher_shutdown.h"

#include "library/log_file.h"
#include "platform/kernel/handles.h"
#include "platform/windows/window.h"
#include "watcher/held_windows.h"
#include "watcher/incoming_window.h"
#include "watcher/pim_messages.h"
#include "watcher/radio_switch.h"
#include "watcher/reminder_options.h"
#include "messages/named_events.h"
#include "watcher/sleep_timer.h"
#include "watcher/state_notifications.h"
#include "watcher/sim_phonebook.h"
#include "watcher/telephony.h"
#include "watcher/task_bar.h"
#include "watcher/unattended_mode.h"
#include "watcher/keyboard_hook.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"
#include "watcher/worker_threads.h"

namespace {

void Stage(const char16_t* line) {
  if (Watcher.DebugOn) LogPrintf(u"%s", line);
}

void CloseEvent(WatcherHandle* event) {
  if (HANDLE h = event->exchange(nullptr)) CloseHandle(h);
}

}  // namespace

void DestroyWatcher() {
  Stage(u"WM_DESTROY");
  KillTimer(Watcher.OwnWindow, WM_StartPendingTimeout);
  CloseStateNotifications();
  StopUnattendedMode();
  Stage(u"WM_DESTROY 2");
  StopWorkerThread(&Watcher.PowerThread, &Watcher.PowerStopEvent, kPowerThreadStopMs, u"power");
  Stage(u"WM_DESTROY 3");
  StopPimExport(kAppointmentThreadStopMs);
  Stage(u"WM_DESTROY 3");
  CloseEvent(&Watcher.ToneDoneEvent);
  MoveTaskBarBack();
  Stage(u"WM_DESTROY 4");
  CurrentLineClose();
  TapiShutdown();
  Stage(u"WM_DESTROY 5");
  SetKeyboardHook(false);
  Stage(u"WM_DESTROY 6");
  ReleaseSim();  // the personal store's log-off is in the appointment thread's stop above
  UnsubclassIncomingDialog();
  Stage(u"WM_DESTROY end");
  PostQuitMessage(0);
}

// COM, which the log-on to the personal store starts on this thread, is ended once, by the
// store's log-off when the window is destroyed; the clean-up does not end it again.
void CleanUpWatcher() {
  ClearTimerNotifications(kSleepTimerEventName);
  StopTimerEventListener();
  CloseEvent(&Watcher.SleepTimerEvent);
  CloseEvent(&Watcher.SleepTimerStopEvent);
  FreeRadioFunctions();
  UnsubclassIncomingSkin();
  UnsubclassNotifyBubble();
  UnsubclassManila();
  UnsubclassDesktop();  // the task bar back as well
  // An exit while locked gives the system its notification pop-ups back.
  RestoreReminderOption();
  CloseLogFile(&ProgramLog);
}
