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
//     own window as wParam instead, bit 17 send in place of post; lParam is 0, or what
//     WM_APP+11 set
//   WM_APP+11 (post): the lParam that WM_APP+10 and WM_APP+12 give from now on is wParam
//   WM_APP+12 (post): as WM_APP+10, from a process that declares another program file
//     (lParam bits 24-27: 1 Pexo2.exe, 2 kelo.exe, 3 KeloSettings.exe, 4 keloc.exe of the
//     install folder): with bit 28 clear a copy of this program that it starts itself, not
//     through the phone; with bit 28 set this very process, started over in place
// Started with the command line "hand MSG HOW LPARAM" (numbers), it hands that message on
// as WM_APP+10 does and ends, without a window.
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text/utf.h"

#include "platform/windows/message_box.h"
#include "platform/windows/window.h"

extern "C" char** environ;

namespace {

LPARAM g_lParam = 0;

void HandOn(HWND self, UINT msg, LPARAM how) {
  static const char16_t* kReceivers[] = {nullptr, u"Pexo2", u"Kelo", u"KeloSettings", u"KeloC"};
  uint32_t bits = static_cast<uint32_t>(how);
  uint32_t receiver = bits & 0xFF;
  if (receiver == 0 || receiver >= std::size(kReceivers)) return;
  HWND target = FindWindowW(kReceivers[receiver], kReceivers[receiver]);
  WPARAM given = (bits & 0x10000) ? HwndToId(self) : ((bits >> 8) & 0xFF);
  if (bits & 0x20000) SendMessageW(target, msg, given, g_lParam);
  else PostMessageW(target, msg, given, g_lParam);
}

// Runs this program again as "hand MSG HOW LPARAM", declaring another program file: a new
// process started here, or (inPlace) this very process started over.
void HandOnAs(UINT msg, LPARAM how) {
  static const char* kDeclared[] = {nullptr, "Pexo2.exe", "kelo.exe", "KeloSettings.exe", "keloc.exe"};
  uint32_t bits = static_cast<uint32_t>(how);
  uint32_t declared = (bits >> 24) & 0xF;
  if (declared == 0 || declared >= std::size(kDeclared)) return;
  bool inPlace = (bits & 0x10000000) != 0;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("KELO_IMAGE=", 0) != 0) env.emplace_back(*e);
  env.push_back(std::string("KELO_IMAGE=\\Program Files\\Kelo\\") + kDeclared[declared]);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", hand = "hand", m = std::to_string(msg),
              h = std::to_string(bits & 0xFFFFFF), l = std::to_string(static_cast<long long>(g_lParam));
  char* argv[] = {self.data(), hand.data(), m.data(), h.data(), l.data(), nullptr};
  if (inPlace) {
    execve(self.c_str(), argv, envp.data());
    return;
  }
  signal(SIGCHLD, SIG_IGN);  // the copy is not waited for
  pid_t child = 0;
  posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data());
}

// The "hand MSG HOW LPARAM" command line.
bool HandOnFromCommandLine(const std::u16string& commandLine) {
  std::string text = platform::Utf16ToUtf8(commandLine);
  unsigned msg = 0;
  long how = 0;
  long long lParam = 0;
  if (std::sscanf(text.c_str(), "hand %u %ld %lld", &msg, &how, &lParam) != 3) return false;
  g_lParam = static_cast<LPARAM>(lParam);
  HandOn(nullptr, msg, how);
  return true;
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
    case WM_APP + 13: {  // a box of the type and default button in wParam
      int answer = MessageBoxW(hwnd, u"peer question", u"Peer", static_cast<UINT>(wParam));
      PostMessageW(FindWindowW(u"TestWin", nullptr), WM_APP + 8, static_cast<WPARAM>(answer), 0);
      return 0;
    }
    case WM_APP + 9:
      PostMessageW(FindWindowW(u"Kelo", nullptr), WM_CLOSE, 0, 0);
      return 0;
    case WM_APP + 10:
      HandOn(hwnd, static_cast<UINT>(wParam), lParam);
      return 0;
    case WM_APP + 11:
      g_lParam = static_cast<LPARAM>(wParam);
      return 0;
    case WM_APP + 12:
      HandOnAs(static_cast<UINT>(wParam), lParam);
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
  if (HandOnFromCommandLine(name)) return 0;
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
