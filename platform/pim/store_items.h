// The items of the device's store as the object model hands them out: appointments (each
// occurrence of a recurring one its own entry once recurrences are included) and tasks,
// with their dates as OLE dates of local time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/pim/outlook.h"
#include "wire/messages.h"

namespace platform::pim {

struct StoreEntry {
  bool isTask = false;
  // Appointments: this entry's start and end (an occurrence's own), the first occurrence's day.
  DATE start = 0;
  DATE end = 0;
  DATE patternStart = 0;
  wire::PimAppointmentFields appointment;
  // Tasks.
  DATE due = 0;
  wire::PimTaskFields task;
};

using StoreEntries = std::shared_ptr<const std::vector<StoreEntry>>;

// A local FILETIME value as an OLE date (0 when it cannot be converted).
DATE LocalFileTimeToDate(uint64_t fileTime);
// The folder's items from the device; null when the device is gone or the folder unknown.
StoreEntries ListFolder(int folder);
// The occurrences of the recurring appointments among `entries`, from about a year before
// `today` to two years after it, in place of their masters.
std::vector<StoreEntry> WithOccurrences(const std::vector<StoreEntry>& entries, DATE today);

// A new collection over the entries.
IPOutlookItemCollection* NewItemCollection(StoreEntries entries);
// An entry as an object answering IID_IAppointment or IID_ITask.
IUnknown* NewItemObject(const StoreEntry& entry);

}  // namespace platform::pim
