// The windows of this process as the process knows them: procedure, thread and
// class, next to the device's record of the same window.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/windows/thread_queue.h"
#include "platform/windows/window.h"

namespace platform {

struct LocalWindow {
  HWND hwnd = nullptr;
  WNDPROC proc = nullptr;
  DWORD thread = 0;
  std::shared_ptr<ThreadQueue> queue;
  std::u16string className;
  LONG userData = 0;
  bool invalid = false;  // needs WM_PAINT
  bool destroying = false;
};

// Null when the window is not one of this process's.
std::shared_ptr<LocalWindow> FindLocalWindow(HWND hwnd);
void AddLocalWindow(std::shared_ptr<LocalWindow> window);
void RemoveLocalWindow(HWND hwnd);
// Every local window of a thread (for WM_PAINT and WM_QUIT handling).
std::vector<std::shared_ptr<LocalWindow>> LocalWindowsOfThread(DWORD thread);

// This program as the sender of what it posts and sends to itself, and of the messages its
// own calls make (WM_CREATE, WM_DESTROY, WM_PAINT, WM_TIMER).
MessageSender SelfSender();
// Queues a message to a local window as the phone posts it (process 0, no program file): for
// the platform's own threads that tell a window of something (the folder changes). False
// when the window is not this process's.
bool PostFromPhone(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls the window procedure of a local window on the calling thread, with the sender set.
LRESULT CallLocalProcedure(const LocalWindow& w, UINT msg, WPARAM wParam, LPARAM lParam, const MessageSender& sender);

// The device events of the window module (posts and sends from other processes, message
// boxes) are registered once on first use.
void EnsureWindowEventsRegistered();

// Message boxes: the box's answer arrives as a device event; the nested loop waits for it.
void RegisterMessageBoxWait(uint32_t id);
bool MessageBoxAnswered(uint32_t id, int* button);

}  // namespace platform
