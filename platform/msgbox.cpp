// The nested loop of a message box: posted, sent and timer messages keep being
// handled while the box waits; a quit request met there is passed on afterwards.
#include "platform/msgbox.h"

#include <mutex>

#include "platform/device_link.h"
#include "platform/window.h"
#include "platform/window_local.h"

namespace platform {
namespace {

std::mutex g_recordMutex;
// The vector is created on first use and never destroyed, so it can still be used while the
// program's statics are torn down. Callers hold g_recordMutex.
std::vector<RecordedMessageBox>& Recorded() {
  static auto* r = new std::vector<RecordedMessageBox>();
  return *r;
}

// The low four bits choose the set of buttons, the MB_DEFBUTTON bits the one among them.
// MB_YESNOCANCEL with MB_DEFBUTTON2 gives IDNO.
int DefaultButton(UINT flags) {
  switch (flags & 0xF) {
    case MB_OKCANCEL: return (flags & MB_DEFBUTTON2) ? IDCANCEL : IDOK;
    case MB_ABORTRETRYIGNORE: return (flags & MB_DEFBUTTON3) ? IDIGNORE : (flags & MB_DEFBUTTON2) ? IDRETRY : IDABORT;
    case MB_YESNOCANCEL: return (flags & MB_DEFBUTTON3) ? IDCANCEL : (flags & MB_DEFBUTTON2) ? IDNO : IDYES;
    case MB_YESNO: return (flags & MB_DEFBUTTON2) ? IDNO : IDYES;
    case MB_RETRYCANCEL: return (flags & MB_DEFBUTTON2) ? IDCANCEL : IDRETRY;
    default: return IDOK;
  }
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
  // Without a device link nobody can answer, so the box is recorded and its default button
  // returned at once.
  if (!platform::link::Connected()) {
    std::lock_guard<std::mutex> g(platform::g_recordMutex);
    platform::Recorded().push_back({t, c, flags});
    return platform::DefaultButton(flags);
  }
  platform::EnsureWindowEventsRegistered();
  wire::WireWriter w;
  w.u32(HwndToId(owner)).str16(t).str16(c).u32(flags);
  std::vector<uint8_t> reply;
  // The answer must hold two 32-bit values, the window and the id that the wait goes by.
  if (!platform::link::Call(wire::Op::MessageBox, w, &reply) || reply.size() < 8) return 0;
  wire::WireReader in(reply);
  in.u32();  // the box's window
  uint32_t id = in.u32();
  platform::RegisterMessageBoxWait(id);
  bool quit = false;
  int quitCode = 0;
  int button = 0;
  while (!platform::MessageBoxAnswered(id, &button)) {
    if (!platform::link::Connected()) return 0;
    MSG m;
    if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        // The quit is only noted here. Posting it again inside the loop would make PeekMessageW
        // return it over and over while the box is still open.
        quit = true;
        quitCode = static_cast<int>(m.wParam);
      } else {
        DispatchMessageW(&m);
      }
      // Takes the next message without sleeping, but checks for the answer first. WaitMessage is
      // reached only when the queue is empty.
      continue;
    }
    WaitMessage();
  }
  if (quit) PostQuitMessage(quitCode);
  return button;
}
