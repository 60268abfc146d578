// The export of the open tasks for the lock screen: `TaskEntry` records 1 .. at most
// `maxCount` under `Software\Dovra\Kelo\Tasks` in the order of their due dates, and the key's
// `TaskCount`. Runs on the window thread.
#pragma once

// Mode 2: only the open tasks due today; any other mode: every open task. Without the store
// nothing changes; a failure during the records leaves no `TaskCount`.
void ExportTasks(int maxCount, int mode);
