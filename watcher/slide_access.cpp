// FindSlideWnd, PostToSlide and SendToSlide.
#include "watcher/slide_access.h"

#include "library/log_file.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "watcher/watcher_state.h"

// Keeps Kelo's window handle in the watcher state for posting and sending, which both refresh it
// first. A failed search stores null, so the next call looks again. A post returns at once, while
// a send waits for Kelo's answer.
void FindSlideWnd() {
  HWND kept = Watcher.KeloWindow;
  if (kept && IsWindow(kept)) return;
  HWND found = FindPeerWindow(kLockWindowName);
  Watcher.KeloWindow = found;
  if (Watcher.DebugOn) LogPrintf(u"SlideWnd %0X", HwndToId(found));
}

BOOL PostToSlide(UINT msg, WPARAM wParam) {
  FindSlideWnd();
  HWND kelo = Watcher.KeloWindow;
  if (!kelo) return 0;
  return PostMessageW(kelo, msg, wParam, static_cast<LPARAM>(Watcher.DisplayOff.load())) ? 1 : 0;
}

void SendToSlide(UINT msg, WPARAM wParam) {
  FindSlideWnd();
  HWND kelo = Watcher.KeloWindow;
  if (kelo) SendMessageW(kelo, msg, wParam, 0);
}
