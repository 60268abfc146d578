// The nested loop of a message box: posted, sent and timer messages keep being
// handled while the box waits; a quit request met there is passed on afterwards.
#include "platform/windows/message_box.h"

#include <mutex>

#include "platform/link/device_link.h"
#include "platform/windows/local_windows.h"
#include "platform/windows/window.h"

namespace platform {
namespace {

// Asks the device to show a box, then dispatches the calling thread's messages until the answer
// arrives as an event. With no device connected, it records the request under g_recordMutex and
// returns the default button at once.
std::mutex g_recordMutex;
std::vector<RecordedMessageBox>& Recorded() {
  static auto* r = new std::vector<RecordedMessageBox>();
  return *r;
}

}  // namespace

std::vector<RecordedMessageBox> RecordedMessageBoxes() {
  std::lock_guard<std::mutex> g(g_recordMutex);
  return Recorded();
}

void ClearRecordedMessageBoxes() {
  std::lock_guard<std::mutex> g(g_recordMutex);
  Recorded().clear();
}

}  // namespace platform

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags) {
  std::u16string t = text ? text : u"", c = caption ? caption : u"Error";
  if (!platform::link::Connected()) {
    std::lock_guard<std::mutex> g(platform::g_recordMutex);
    platform::Recorded().push_back({t, c, flags});
    return static_cast<int>(wire::DefaultButton(flags));
  }
  platform::EnsureWindowEventsRegistered();
  wire::MessageBoxAnswer box;
  if (!platform::link::Call(wire::MessageBoxRequest{HwndToId(owner), t, c, flags}, &box)) return 0;
  uint32_t id = box.id;
  // Registered before the first check, so an answer is either found there or wakes this thread.
  platform::RegisterMessageBoxWait(id);
  bool quit = false;
  int quitCode = 0;
  int button = 0;
  while (!platform::MessageBoxAnswered(id, &button)) {
    // Without a connection no answer can come, so the wait ends with 0.
    if (!platform::link::Connected()) return 0;
    MSG m;
    if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        // The quit request has been taken off the queue, so it is remembered and posted again
        // after the loop; otherwise the program's outer loop would miss it.
        quit = true;
        quitCode = static_cast<int>(m.wParam);
      } else {
        DispatchMessageW(&m);
      }
      continue;
    }
    WaitMessage();
  }
  if (quit) PostQuitMessage(quitCode);
  return button;
}
