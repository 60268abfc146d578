// ExportTasks and the TaskEntry records.
#include "watcher/task_export.h"

#include <cmath>

#include "library/date_helpers.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "watcher/pim_export_state.h"

namespace {

// Copies the open tasks from the Outlook store into the registry. ExportTasks takes the
// application object from `PimExport`, has PrepareTasks build the filtered and sorted collection,
// and lets WriteTaskEntry write one numbered sub-key per task. `TaskCount` comes last, so its
// presence marks a finished export.
DATE LocalToday() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  DATE d = 0;
  SystemTimeToVariantTime(&st, &d);
  // The fraction of a DATE is the time of day: 45000.75 (18:00) becomes 45000.
  return std::floor(d);
}

// The open tasks (due today in mode 2) sorted by due date; null on the first failing step.
IPOutlookItemCollection* PrepareTasks(IPOutlookApp* app, int mode, int* count) {
  IFolder* folder = nullptr;
  if (FAILED(app->GetDefaultFolder(olFolderTasks, &folder)) || !folder) return nullptr;
  IPOutlookItemCollection* items = nullptr;
  HRESULT hr = folder->get_Items(&items);
  folder->Release();
  if (FAILED(hr) || !items) return nullptr;
  IPOutlookItemCollection* restricted = nullptr;
  if (SUCCEEDED(items->put_IncludeRecurrences(VARIANT_TRUE))) {
    WCHAR restriction[kRestrictionUnits] = {};
    if (mode == 2)
      _snwprintf(restriction, kRestrictionUnits, u"[Complete] = FALSE AND [DueDate] = <%g", LocalToday());
    else
      _snwprintf(restriction, kRestrictionUnits, u"[Complete] = FALSE");
    items->Restrict(restriction, &restricted);
  }
  items->Release();
  // The caller gets a counted collection in ascending date order, which it must release, or null.
  if (restricted && (FAILED(restricted->get_Count(count)) || FAILED(restricted->Sort(u"[DueDate]", VARIANT_FALSE)))) {
    restricted->Release();
    restricted = nullptr;
  }
  return restricted;
}

// Reads all three properties before creating the key, so a failing property leaves no partial
// record.
bool WriteTaskEntry(int k, ITask* task) {
  DATE due = 0;
  BSTR subject = nullptr;
  LONG importance = 0;
  bool ok = SUCCEEDED(task->get_DueDate(&due)) && SUCCEEDED(task->get_Subject(&subject)) &&
            SUCCEEDED(task->get_Importance(&importance));
  HKEY key = nullptr;
  if (ok) {
    WCHAR path[kRestrictionUnits] = {};
    _snwprintf(path, kRestrictionUnits, u"%s\\%d", kTasksKey, k);
    DWORD disposition = 0;
    ok = RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                         &disposition) == ERROR_SUCCESS;
  }
  if (ok) {
    // A null BSTR stands for an empty string.
    const WCHAR* text = subject ? subject : u"";
    DWORD units = 0;
    while (text[units]) ++units;
    // The size is in bytes and includes the terminator: "abc" takes 8.
    RegSetValueExW(key, u"Subject", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), (units + 1) * sizeof(WCHAR));
    FILETIME ft;
    DateToFileTime(due, &ft);
    RegSetValueExW(key, u"DueDate", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&ft), sizeof ft);
    const DWORD value = static_cast<DWORD>(importance);
    RegSetValueExW(key, u"Importance", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }
  // Accepts null, so it serves the failure paths too.
  SysFreeString(subject);
  return ok;
}

}  // namespace

void ExportTasks(int maxCount, int mode) {
  IPOutlookApp* app = PimExport.PoomApp.load();
  if (!app) return;
  int n = 0;
  IPOutlookItemCollection* items = PrepareTasks(app, mode, &n);
  if (!items) return;
  // The old records go only once the new collection is ready.
  RegDeleteKeyW(HKEY_CURRENT_USER, kTasksKey);
  int k = 0;
  bool failed = false;
  // The collection counts from 1.
  for (int i = 1; i <= n && !failed; ++i) {
    IUnknown* item = nullptr;
    void* object = nullptr;
    failed = FAILED(items->Item(i, &item)) || !item;
    if (!failed) {
      failed = FAILED(item->QueryInterface(IID_ITask, &object)) || !object;
      // QueryInterface took its own reference, so this one can go.
      item->Release();
    }
    if (failed) break;
    auto* task = static_cast<ITask*>(object);
    ++k;
    failed = !WriteTaskEntry(k, task);
    task->Release();
    // With 12 tasks and a `maxCount` of 5, writing ends after record 5 and `TaskCount` becomes 5.
    if (k == maxCount) break;
  }
  items->Release();
  if (!failed) RegistrySetDWORD(HKEY_CURRENT_USER, kTasksKey, u"TaskCount", static_cast<DWORD>(k));
}
