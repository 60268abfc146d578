// The watcher window: class, creation and procedure.
#include "watcher/watcher_window.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/events.h"
#include "platform/text/format.h"
#include "platform/windows/message_box.h"
#include "watcher/client_table.h"
#include "watcher/key_tones.h"
#include "watcher/lock_bookkeeping.h"
#include "watcher/pim_messages.h"
#include "watcher/power_thread.h"
#include "watcher/sim_phonebook.h"
#include "watcher/watcher_senders.h"
#include "watcher/watcher_shutdown.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"
#include "watcher/worker_threads.h"

namespace {

constexpr UINT kClosingNoticeMs = 2000;

// WM_CREATE: the window is known before anything that may post to it starts.
void OnWatcherCreate(HWND hwnd) {
  Watcher.OwnWindow = hwnd;
  if (Watcher.DebugOn) LogPrintf(u"Pexo Wnd %0X", HwndToId(hwnd));
  // Not built yet: the wallpaper timer's first arming.
  StartWorkerThread(&Watcher.PowerThread, &Watcher.PowerStopEvent, PowerNotifyThread, nullptr);
  LoadSimPhonebook();
  StartPimExport(hwnd);
  // The key-tone player waits on this event.
  Watcher.ToneDoneEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

// WM_CLOSE: with wParam 1 the closing notice is shown and the watcher ends 2000 ms later
// (WM_CloseClosingBox), whether or not anybody closes the box; otherwise at once.
void OnWatcherClose(HWND hwnd, WPARAM wParam) {
  if (Watcher.DebugOn) LogPrintf(u"Close Message %d", static_cast<int>(wParam));
  if (wParam != 1) {
    DestroyWindow(hwnd);
    return;
  }
  SetTimer(hwnd, WM_CloseClosingBox, kClosingNoticeMs, nullptr);
  WCHAR text[64] = {};
  swprintf(text, kClosingNoticeFormat, kLockWindowName);
  // The box's own message loop keeps the timers running.
  MessageBoxW(nullptr, text, kClosingNoticeTitle, MB_ICONINFORMATION | MB_SETFOREGROUND);
}

}  // namespace

ATOM RegisterWatcherClass(HINSTANCE instance) {
  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WatcherWndProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kWatcherWindowName;
  return RegisterClassW(&wc);
}

BOOL CreateWatcherWindow(HINSTANCE instance) {
  HWND hwnd = CreateWindowExW(0, kWatcherWindowName, kWatcherWindowName, WS_BORDER, -1, -1, 0, 0, nullptr, nullptr,
                              instance, nullptr);
  if (!hwnd) return 0;
  ShowWindow(hwnd, SW_HIDE);
  HWND taskBar = FindWindowW(kTaskBarClass, nullptr);
  Watcher.TaskBar = taskBar;
  RECT r{};
  if (taskBar && GetWindowRect(taskBar, &r)) Watcher.TaskBarHeight = r.bottom - r.top;
  return 1;
}

LRESULT WatcherWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (Watcher.DebugOn)
    LogPrintf(u"Message: 0x%0X 0x%0X 0x%0X", msg, static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
  if (!AcceptWatcherMessage(msg, wParam, platform::CurrentMessageSender())) return 0;
  switch (msg) {
    case WM_CREATE:
      OnWatcherCreate(hwnd);
      return 0;
    case WM_CLOSE:
      OnWatcherClose(hwnd, wParam);
      return 1;
    case WM_DESTROY:
      DestroyWatcher();
      return 1;
    case WM_TIMER:
      HandleWatcherTimer(wParam);
      return 1;
    case WM_RegisterClient:
      RegisterClient(IdToHwnd(static_cast<uint32_t>(wParam)));
      return 1;
    case WM_UnregisterClient:
      UnregisterClient(IdToHwnd(static_cast<uint32_t>(wParam)));
      return 1;
    case WM_Locked:
      OnLocked();
      return 1;
    case WM_Unlocked:
      OnUnlocked();
      return 1;
    case WM_PlayDtmf:
      PlayDtmfTone(static_cast<WCHAR>(wParam));
      return 1;
    case WM_PimItemCreated:
    case WM_PimItemDeleted:
    case WM_PimItemChanged:
      OnPimItemMessage(msg, lParam);
      return 1;
    case WM_CHANGE_TASKSACTIVE:
      OnTasksActive(wParam);
      return 1;
    // Not built yet: the calendar's state notification; WM_AppointmentsChanged arms
    // WM_RefreshAppointments for 3000 ms here.
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}
