// Leaving the settings program.
#include "settings/window/settings_shutdown.h"

#include "library/display.h"
#include "messages/message_numbers.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/windows/message_box.h"
#include "platform/windows/window.h"
#include "settings/paint/frame_state.h"
#include "settings/status/setting_notifications.h"
#include "settings/store/store_state.h"
#include "settings/window/settings_state.h"
#include "settings/window/settings_timers.h"
#include "settings/window/task_bar.h"

namespace {

// The fade-out's step of brightness per frame.
constexpr int32_t kFadeOutStep = 5;

}  // namespace

// Only arranges the end: ExitSettings runs later, from the timer's message, so the caller can
// still return normally.
void FinishSettings() {
  FrameState.Dragging = 0;
  // Set before the notice, because a message box keeps dispatching messages to the main window
  // while it is open.
  SettingsState.Leaving = 1;
  // Loaded as 1 and saved as 0 shows the notice; loaded as 0 it never appears.
  if (StoreState.CallerIDAtLoad != 0 && StoreState.CallerIDAtSave == 0)
    MessageBoxW(nullptr, kSoftResetNotice, kLockWindowName, MB_ICONINFORMATION | MB_SETFOREGROUND);
  SetTimer(SettingsState.MainWindow, kExitTimer, 0, nullptr);
}

bool ExitSettings() {
  if (SettingsState.Ended) return true;
  // Set before the teardown, so a call that arrives during one of the steps below returns at once.
  SettingsState.Ended = 1;
  // The tick draws, so it is stopped before the display is closed.
  KillAllTimer();
  PostToPeer(kWatcherWindowName, WM_UnregisterClient, static_cast<WPARAM>(HwndToId(SettingsState.MainWindow)), 0);
  CloseSettingNotifications();
  PostToPeer(kChooserWindowName, WM_CLOSE, 0, 0);
  // A close that comes while start-up still waits in its first-run notice finds no display yet.
  if (SettingsState.SettingsDisplay.backBuffer) {
    FadeOutScreen(&SettingsState.SettingsDisplay, kFadeOutStep);
    CloseDisplay(&SettingsState.SettingsDisplay);
  }
  // This only makes the message loop end at its next turn, so the task bar is still given back
  // below.
  PostQuitMessage(0);
  UnHideTaskBar();
  return true;
}
