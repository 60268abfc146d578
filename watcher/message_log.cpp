// LogMessageName.
#include "watcher/message_log.h"

#include "library/log_file.h"
#include "messages/message_table.h"
#include "watcher/watcher_state.h"

void LogMessageName(UINT msg) {
  if (!Watcher.DebugOn) return;
  const MessageRow* row = FindMessageRow(kWatcherTable, msg);
  LogPrintf(u"%s", row ? row->name : u"?");
}
