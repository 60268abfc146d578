// AppointmentThread and its wake request.
#include "watcher/appointment_thread.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/waits.h"
#include "watcher/appointment_export.h"
#include "watcher/pim_export_state.h"
#include "watcher/slide_access.h"
#include "watcher/watcher_state.h"

// Runs one export for each wake-up: the thread publishes an auto-reset event in the shared
// PimExport state, WakeAppointmentThread signals it, and each pass exports first and posts to Kelo
// afterwards, so the post follows finished records.
DWORD AppointmentThread(LPVOID stopEvent) {
  // The stop event comes with the start (StartWorkerThread), so a stop right after the
  // start is not missed.
  HANDLE stop = stopEvent ? static_cast<HANDLE>(stopEvent) : Watcher.AppointmentStopEvent.load();
  HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  PimExport.AppointmentWakeEvent = wake;
  const HANDLE handles[2] = {wake, stop};
  // With both events set the lower index wins, so a pending wake is served before the stop; a
  // failed wait also ends the loop.
  while (wake && handles[1] && WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0) {
    if (Watcher.DebugOn) LogPrintf(u"Start Get Apt");
    ExportAppointments(Watcher.ShowAppointment, Watcher.AppointmentDays, Watcher.ShowAllDay == 1);
    if (Watcher.DebugOn) LogPrintf(u"End Get Apt");
    PostToSlide(WM_UPDATEAPPOINTMENT, 0);
  }
  // Taken out of the shared state before closing, so later wake requests find null.
  if (HANDLE h = PimExport.AppointmentWakeEvent.exchange(nullptr)) CloseHandle(h);
  return 0;
}

bool WakeAppointmentThread() {
  HANDLE wake = PimExport.AppointmentWakeEvent.load();
  return wake && SetEvent(wake);
}
