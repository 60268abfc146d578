// The export of the coming appointments for the lock screen: one `AppointmentEntry` record
// per appointment under `Software\Dovra\Kelo\Appointments` (sub-keys 0, 1, ... in the order
// of their starts, no count), rebuilt from scratch on each export. Runs on the appointment
// thread; a running export stops before its next appointment when asked to.
#pragma once

#include "platform/pim/outlook.h"

// The anniversary count of a yearly appointment: the calendar year of `start` less that of
// its pattern's start; 0 for any other pattern or when the pattern cannot be read.
int YearsSinceFirstOccurrence(IAppointment* appointment, DATE start);

// At most `maxCount` records of the appointments that end after now and start before today +
// `days` 00:00; all-day events only with `includeAllDay`. Without the store nothing changes; a
// failing preparation leaves the previous records.
void ExportAppointments(int maxCount, int days, bool includeAllDay);

// Asks a running export to stop before its next appointment.
void RequestAppointmentStop();
BYTE IsAppointmentExportRunning();
