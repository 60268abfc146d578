// The watcher's hold on the personal store and the appointment export's shared state: the
// application object, the export's running flag and stop request, and the wake event the
// appointment thread waits on. The window thread and the appointment thread share all of it.
#pragma once

#include <atomic>

#include "platform/kernel/types.h"
#include "platform/pim/outlook.h"

struct PimExportState {
  std::atomic<IPOutlookApp*> PoomApp{nullptr};  // null when not logged on
  std::atomic<BYTE> AppointmentExportRunning{0};
  std::atomic<BYTE> AppointmentStopRequest{0};
  // Auto-reset, made by the appointment thread; a wake request sets it, so that a request
  // made while the thread is busy waits for it instead of being lost.
  std::atomic<HANDLE> AppointmentWakeEvent{nullptr};
};

extern PimExportState PimExport;

// The record keys the lock screen reads.
inline constexpr char16_t kAppointmentsKey[] = u"Software\\Dovra\\Kelo\\Appointments";
inline constexpr char16_t kTasksKey[] = u"Software\\Dovra\\Kelo\\Tasks";
// The tasks written at most.
inline constexpr int kMaxExportedTasks = 5;
// The restriction texts are built in buffers of this many characters.
inline constexpr int kRestrictionUnits = 260;
