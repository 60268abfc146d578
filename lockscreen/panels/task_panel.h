// The task panel: the open tasks the watcher exported, one line each ("date: subject", the
// subject alone without a due date; bold when important), and "..." below when there are
// more than the export holds.
#pragma once

// The most tasks the watcher exports; a larger stored count is not trusted.
inline constexpr unsigned kMostTaskEntries = 5;

// False (no panel) when no task was exported.
bool LoadTaskPanel();
void UnloadTaskPanel();
