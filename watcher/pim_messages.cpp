// The watcher window's part in the appointment and task export.
#include "watcher/pim_messages.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "watcher/appointment_export.h"
#include "watcher/appointment_thread.h"
#include "watcher/pim_export_state.h"
#include "watcher/poom_session.h"
#include "watcher/slide_access.h"
#include "watcher/task_export.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"
#include "watcher/worker_threads.h"

// Ties the personal store to the watcher window's messages and timers. Item messages for the
// calendar arm a delayed refresh, which wakes the appointment thread or first asks a running
// export to stop; task changes are posted back to the window as a count message. The store is
// logged on before the thread starts and logged off after it is stopped, since both share one
// application object.
void StartPimExport(HWND window) {
  HRESULT logon = PoomLogon(window);
  if (Watcher.DebugOn) LogPrintf(u"PoomLogon %0X", static_cast<uint32_t>(logon));
  StartWorkerThread(&Watcher.AppointmentThread, &Watcher.AppointmentStopEvent, AppointmentThread, nullptr);
}

void StopPimExport(DWORD waitMs) {
  // Asked first, so that a running export can already be giving up while the thread is waited for.
  RequestAppointmentStop();
  StopWorkerThread(&Watcher.AppointmentThread, &Watcher.AppointmentStopEvent, waitMs, u"appointment");
  PoomLogoff();
}

void OnSubscribePoom() {
  KillTimer(Watcher.OwnWindow, WM_SubscribePoom);
  if (Watcher.ShowAppointment) {
    HRESULT hr = SubscribeFolderChanges(olFolderCalendar, PIMFOLDERNOTIFICATION_REMOTE);
    if (Watcher.DebugOn) LogPrintf(u"SubNotifyApt %d", static_cast<int>(hr));
  }
  if (Watcher.ShowTask) {
    HRESULT hr = SubscribeFolderChanges(olFolderTasks, PIMFOLDERNOTIFICATION_REMOTE);
    if (Watcher.DebugOn) LogPrintf(u"SubNotifyTask %d", static_cast<int>(hr));
  }
}

void OnPimItemMessage(UINT msg, LPARAM folder) {
  if (Watcher.DebugOn) LogPrintf(u"POOM Msg:%0X %d", msg, static_cast<int>(IsAppointmentExportRunning()));
  if (folder == olFolderTasks) {
    if (msg == WM_PimItemChanged) PostMessageW(Watcher.OwnWindow, WM_CHANGE_TASKSACTIVE, Watcher.TasksCount.load(), 0);
    return;
  }
  // Setting the same timer again restarts its delay, so a burst of changes gives one refresh:
  // messages at 0 and 2000 ms lead to a tick at about 5500 ms.
  SetTimer(Watcher.OwnWindow, WM_RefreshAppointments, kItemRefreshDelayMs, nullptr);
}

void OnRefreshAppointments() {
  if (IsAppointmentExportRunning()) {
    if (Watcher.DebugOn) LogPrintf(u"stop refreshing apt");
    // The timer is left running, so a later tick wakes the thread once the export has ended.
    RequestAppointmentStop();
    return;
  }
  // Without the thread's wake event (it has not made it yet) the timer asks again.
  if (!WakeAppointmentThread()) return;
  KillTimer(Watcher.OwnWindow, WM_RefreshAppointments);
  if (Watcher.DebugOn) LogPrintf(u"Pulsed");
}

void OnTasksActive(WPARAM count) {
  Watcher.TasksCount = static_cast<int32_t>(count);
  if (count != 0) ExportTasks(kMaxExportedTasks, Watcher.ShowTask);
  PostToSlide(WM_CHANGE_TASKSACTIVE, count);
}
