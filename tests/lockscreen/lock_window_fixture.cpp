// The in-process lock window of the lock-screen tests.
#include "tests/lockscreen/lock_window_fixture.h"

#include <cstdio>
#include <cstring>

#include "library/display.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_startup.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "messages/message_senders.h"
#include "messages/program_names.h"
#include "platform/kernel/system_info.h"
#include "platform/text/wide_strings.h"
#include "platform/time/clock.h"
#include "platform/windows/local_windows.h"

namespace lock_window_testing {

// Platform has no image, which goes with the process number 0 it gets in Deliver. Kinds without a
// case of their own share a program outside the Kelo folder.
std::u16string SenderImage(SenderKind kind) {
  switch (kind) {
    case SenderKind::Kelo: return u"\\Program Files\\Kelo\\kelo.exe";
    case SenderKind::Pexo2: return u"\\Program Files\\Kelo\\Pexo2.exe";
    case SenderKind::KeloSettings: return u"\\Program Files\\Kelo\\KeloSettings.exe";
    case SenderKind::KeloC: return u"\\Program Files\\Kelo\\keloc.exe";
    case SenderKind::Platform: return u"";
    default: return u"\\Program Files\\Test\\peer.exe";
  }
}

// The lock screen keeps its state in globals that outlive a test, so each start puts them back by
// hand. The order follows a real start: state, settings, window, then display.
void LockWindowTest::SetUp() {
  ASSERT_TRUE(dev.ok()) << dev.error();
  platform::clock::UseManualClock();
  const char16_t* folder = u"\\Program Files\\Kelo";
  // The length is in characters and the copy in bytes, with one more for the terminator: 19
  // characters make 20 * 2 = 40 bytes.
  std::memcpy(LockState.InstallFolder, folder, (wcslen(folder) + 1) * sizeof(WCHAR));
  // This window takes the watcher's place; WatcherReceived later reads what was sent to it.
  dev.CtlOk({"stub-window", "Pexo2", "Pexo2"});

  // The program-wide values as a new start has them.
  LockState.StartingUp = 1;
  LockState.StartHidden = 0;
  LockState.LockActive = 0;
  LockState.ScreenState = Screen_Locked;
  LockState.RedrawPending = 0;
  LockState.OffLcdArmTick = 0;
  LockState.BusySmsPending = 0;
  LockState.CallerWithheld = 0;
  LockState.RelockAfterCall = 0;
  std::memset(Kept.StatusIcons, 0, sizeof Kept.StatusIcons);
  std::memset(Kept.UnreadCounters, 0, sizeof Kept.UnreadCounters);
  Kept.TalkingFlag = Kept.DialingFlag = Kept.ActiveSyncFlag = Kept.DataConnectionLevel = Kept.FenuPlayState =
      Kept.FenuVolume = 0;
  // Set apart from the zeros above, since a start begins with the SMS kind by name.
  Kept.ShownMessageType = kMessageSms;
  std::memset(Kept.ShownReminder, 0, sizeof Kept.ShownReminder);
  Kept.PopupTicks = Kept.RepeatTicks = 0;
  ReadSettings();

  // The window and the display as start-up makes them; drawing suspended until woken.
  ScreenLayout.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  ScreenLayout.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  LockState.InputAngle = LockState.DrawingAngle = LockState.StartupAngle = 0;
  // The class must be registered before CreateWindowExW can find it by name.
  RegisterLockWindowClass(nullptr);
  LockState.LockWindow =
      CreateWindowExW(0x20000000, kLockWindowName, kLockWindowName, 0, 0, 0, ScreenLayout.screenWidth,
                      ScreenLayout.screenHeight, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(LockState.LockWindow, nullptr);
  ConstructDisplay(&LockState.LockDisplay);
  uint8_t mode = BACKEND_RAW;
  // The display is set up for an existing window, so this has to follow the window's creation.
  ASSERT_EQ(InitDisplay(&LockState.LockDisplay, LockState.LockWindow, &mode), 1);
  SuspendDisplay(&LockState.LockDisplay);
  // Cleared last, so messages handled while the window and display are made still see a program
  // starting up.
  LockState.StartingUp = 0;
}

// GoogleTest calls this even when an assertion in SetUp failed, so the window may not exist.
void LockWindowTest::TearDown() {
  if (LockState.LockWindow) {
    KillTimer(LockState.LockWindow, kTimerFadeIn);
    DestroyWindow(LockState.LockWindow);
    LockState.LockWindow = nullptr;
  }
  // The window's end quits the message loop: nothing of it may reach the next test.
  MSG m;
  // Unlike GetMessageW, PeekMessageW returns nonzero for WM_QUIT too, so the loop goes on until
  // the queue is empty.
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  DestroyDisplay(&LockState.LockDisplay);
  platform::clock::UseRealClock();
}

// Calls the window procedure directly, past the message queue, with a sender made up from the
// kind, so a test can play any program and gets the result at once.
LRESULT LockWindowTest::Deliver(UINT msg, WPARAM wParam, LPARAM lParam, SenderKind kind) {
  auto window = platform::FindLocalWindow(LockState.LockWindow);
  if (!window) {
    ADD_FAILURE() << "the lock window is gone";
    // A fatal assertion can't be used in a function that returns a value, so the failure is
    // recorded and the call is skipped.
    return -1;
  }
  platform::MessageSender sender;
  sender.image = SenderImage(kind);
  sender.process = kind == SenderKind::Platform ? 0 : 0x1234;
  return platform::CallLocalProcedure(*window, msg, wParam, lParam, sender);
}

void LockWindowTest::Pump() {
  GetForegroundWindow();  // a round trip: the phone's earlier messages are queued before its answer
  platform::PumpPendingMessages();
}

std::string LockWindowTest::WatcherReceived() const { return dev.CtlOk({"received", "Pexo2"}); }

// Counts posted messages by their text in the stub's record: 0x400 is looked up as "post 0x0400 ".
// The closing space keeps a longer number with the same first digits from matching.
int LockWindowTest::WatcherReceivedCount(UINT msg) const {
  char number[16];
  std::snprintf(number, sizeof number, "post 0x%04X ", msg);
  std::string text = WatcherReceived();
  int n = 0;
  for (size_t at = text.find(number); at != std::string::npos; at = text.find(number, at + 1)) ++n;
  return n;
}

// A failed read, such as that of a value not yet written, gives an empty string, so a test can ask
// before any lock time is stored.
std::string LockWindowTest::StoredLockTime() const {
  device::CtlResult r = dev.Ctl({"reg", "get", "HKCU\\Software\\Dovra\\Kelo", "LastLockTime"});
  return r.ok ? r.text : std::string();
}

}  // namespace lock_window_testing
