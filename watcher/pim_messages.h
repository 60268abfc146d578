// What the watcher window does for the personal store: the log-on and the appointment thread
// at window creation, their end at its destruction, the folder subscriptions (timer
// WM_SubscribePoom), the store's item messages, the appointment refresh (timer
// WM_RefreshAppointments) and the tasks' state (WM_CHANGE_TASKSACTIVE).
#pragma once

#include "platform/windows/window.h"

// The store's item messages arm the refresh this long after them.
inline constexpr UINT kItemRefreshDelayMs = 3500;

// WM_CREATE: PoomLogon with the window, then the appointment thread with its stop event.
void StartPimExport(HWND window);
// WM_DESTROY: the running export is asked to stop, the thread is stopped within its bound
// (and left detached when it does not end), then the store is logged off.
void StopPimExport(DWORD waitMs);
// Timer WM_SubscribePoom: the calendar with `ShowAppointment`, the tasks with `ShowTask`.
void OnSubscribePoom();
// WM_PimItemCreated, WM_PimItemDeleted, WM_PimItemChanged with the folder in lParam.
void OnPimItemMessage(UINT msg, LPARAM folder);
// Timer WM_RefreshAppointments: while an export runs it is asked to stop and the timer keeps
// running; otherwise the appointment thread is woken and the timer stops.
void OnRefreshAppointments();
// WM_CHANGE_TASKSACTIVE: the open tasks' count; when not 0 the tasks are exported again. Kelo
// is told.
void OnTasksActive(WPARAM count);
