// A small program for the tests of messages between processes. Its command line is
// the class (and title) of its one window. It answers:
//   WM_APP+1 (send): returns wParam + 1
//   WM_APP+2 (send): sends WM_APP+5 to the window of class "TestWin" and returns its answer + 100
//   WM_APP+3 (post): posts WM_APP+6 (wParam = its own window) to "TestWin", then quits
//   WM_APP+4 (send): ends the process at once without answering
//   WM_APP+7 (post): shows a message box "peer box" and posts its answer to "TestWin" as WM_APP+8
//   WM_APP+9 (post): posts WM_CLOSE to the window of class "Kelo"
//   WM_APP+10 (post): hands message wParam on to one of the system's programs, as a
//     program outside the system would: lParam bits 0-7 the receiver (1 "Pexo2", 2 "Kelo",
//     3 "KeloSettings", 4 "KeloC"), bits 8-15 the wParam to give, bit 16 give the peer's
//     own window as wParam instead, bit 17 send in place of post, bits 24-31 the lParam to give
#include <unistd.h>

#include <iterator>
#include <string>

#include "platform/windows/message_box.h"
#include "platform/windows/window.h"

namespace {

void HandOn(HWND self, UINT msg, LPARAM how) {
  static const char16_t* kReceivers[] = {nullptr, u"Pexo2", u"Kelo", u"KeloSettings", u"KeloC"};
  uint32_t bits = static_cast<uint32_t>(how);
  uint32_t receiver = bits & 0xFF;
  if (receiver == 0 || receiver >= std::size(kReceivers)) return;
  HWND target = FindWindowW(kReceivers[receiver], kReceivers[receiver]);
  WPARAM given = (bits & 0x10000) ? HwndToId(self) : ((bits >> 8) & 0xFF);
  LPARAM givenLParam = static_cast<LPARAM>(bits >> 24);
  if (bits & 0x20000) SendMessageW(target, msg, given, givenLParam);
  else PostMessageW(target, msg, given, givenLParam);
}

LRESULT PeerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_APP + 1:
      return static_cast<LRESULT>(wParam + 1);
    case WM_APP + 2: {
      HWND test = FindWindowW(u"TestWin", nullptr);
      return SendMessageW(test, WM_APP + 5, 0, 0) + 100;
    }
    case WM_APP + 3:
      PostMessageW(FindWindowW(u"TestWin", nullptr), WM_APP + 6, HwndToId(hwnd), 0);
      PostQuitMessage(0);
      return 0;
    case WM_APP + 4:
      _exit(3);
    case WM_APP + 7: {
      int answer = MessageBoxW(hwnd, u"peer box", u"Peer", MB_YESNO);
      PostMessageW(FindWindowW(u"TestWin", nullptr), WM_APP + 8, static_cast<WPARAM>(answer), 0);
      return 0;
    }
    case WM_APP + 9:
      PostMessageW(FindWindowW(u"Kelo", nullptr), WM_CLOSE, 0, 0);
      return 0;
    case WM_APP + 10:
      HandOn(hwnd, static_cast<UINT>(wParam), lParam);
      return 0;
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  std::u16string name = commandLine && *commandLine ? commandLine : u"Peer";
  WNDCLASSW wc{};
  wc.lpfnWndProc = PeerProc;
  wc.hInstance = instance;
  wc.lpszClassName = name.c_str();
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(0, name.c_str(), name.c_str(), 0, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 1;
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
  return static_cast<int>(m.wParam);
}
