// Kelo's entry: a second start forwards its request to the running lock screen; a
// start outside the program folder or without a watcher ends at once; otherwise
// the lock screen starts and runs its message loop.
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "lockscreen/window/install_folder.h"
#include "lockscreen/window/lock_startup.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/start_watcher.h"
#include "messages/command_lines.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/text/format.h"
#include "platform/windows/message_box.h"
#include "platform/windows/window.h"

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
  InitPixelScale();
  if (ForwardToRunningInstance(commandLine)) return 0;
  if (HasSwitch(commandLine, kSwitchHide)) LockState.StartHidden = 1;
  LockState.WatcherWindow = FindPeerWindow(kWatcherWindowName);
  if (!CheckInstallFolder()) {
    WCHAR text[MAX_PATH + 64] = {};
    swprintf(text, u"Please reinstall %s to device.", kLockWindowName);
    MessageBoxW(nullptr, text, kLockWindowName, MB_ICONWARNING);
    if (LockState.WatcherWindow) PostMessageW(LockState.WatcherWindow, WM_CLOSE, 0, 0);
    return 0;
  }
  if (!LockState.WatcherWindow) {
    // Kelo does not go on by itself: the watcher starts it again.
    StartPexo2();
    return 0;
  }
  OpenLogFile(&ProgramLog, u"kelo.log", LOG_WITH_MEMORY);
  if (!InitLockInstance(instance, showCommand)) return 0;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
