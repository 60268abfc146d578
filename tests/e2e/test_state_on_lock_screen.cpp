// The phone's state values on the locked phone, end to end: a booted phone (the real watcher
// and Kelo) shows each unread counter that `set-state` changes while locked, and one set
// before the boot at the first lock; a reminder that comes while locked pops up or is shown
// by the lock screen as the watcher's `LockNotification` says, with the system's pop-up
// options given back at the unlock and at the watcher's exit; and a refused registration
// leaves the later state values unwatched. While locked the desktop cannot come to the front
// and a pop-up of the notification bubble is noticed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/phone_waits.h"
#include "tests/support/device_process.h"
#include "tests/support/log_files.h"
#include "tests/support/png_read.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Count;
using testing_support::RgbImage;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const std::string kReminderOptionsKey = "HKCU\\ControlPanel\\Notifications\\{15F11F90-8A5F-454c-89FC-BA9B7AAB0CAD}";
const std::string kSmsOptionsKey = "HKCU\\ControlPanel\\Notifications\\{A877D65B-239C-47a7-9304-0D347F580408}";
constexpr int kUnit = 2;  // wvga
// The row of the unread counters on wvga: above the bottom area (60 units from the bottom),
// as tall as the counters' icons.
constexpr int kCounterRowBottom = 800 - 60 * kUnit;
constexpr int kCounterRowTop = kCounterRowBottom - 40 * kUnit;

class StateOnLockScreen : public ::testing::Test {
 protected:
  StateOnLockScreen() : phone("wvga", /*autostart=*/true) {}

  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    Set("DebugOn", "01");
    // No screen-off while the test looks at the lock screen.
    Set("OffLCD", "00");
    Set("ACOffLCD", "00");
    Set("ShowMMS", "01");
  }

  void Set(const std::string& name, const std::string& byte) {
    phone.CtlOk({"reg", "set", kKey, name, "binary", byte});
  }

  // A new boot, so that the watcher and Kelo start with the settings and values written so
  // far; then the power key off and on, and the lock screen is up and locked.
  void BootAndLock() {
    phone.CtlOk({"reboot"});
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    // Past the first seconds after boot, in which a wake counts as following an unlock.
    phone.CtlOk({"time", "advance", "10000"});
    phone.CtlOk({"trace", "clear"});
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-event", "post", "0x8019 0x0 0x0", "--timeout", "5000"});
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
    // The watcher confirmed the lock.
    phone.CtlOk({"wait-event", "post", "0x8049 0x1", "--timeout", "5000"});
  }

  RgbImage Shot(const std::string& name) {
    phone.Ctl({"wait-frames", "3", "2000"});
    RgbImage image;
    const std::string file = phone.root() + "/" + name + ".png";
    phone.CtlOk({"screenshot", file});
    EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
    return image;
  }

  // A screenshot once the counter row differs from `before` (or after about five seconds).
  RgbImage ShotOnceTheRowChanges(const RgbImage& before) {
    RgbImage now;
    for (int i = 0; i < 50; ++i) {
      now = Shot("after");
      if (RowsDiffer(before, now)) break;
      usleep(100000);
    }
    return now;
  }

  // The red of the counters' badges in the counter row.
  static int BadgePixels(const RgbImage& image) {
    int n = 0;
    for (int y = kCounterRowTop; y < kCounterRowBottom && y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* p = image.At(x, y);
        n += p[0] > 120 && p[1] < 70 && p[2] < 70 ? 1 : 0;
      }
    return n;
  }
  static bool RowsDiffer(const RgbImage& a, const RgbImage& b) {
    if (a.width != b.width || a.height != b.height) return true;
    for (int y = kCounterRowTop; y < kCounterRowBottom; ++y)
      for (int x = 0; x < a.width; ++x)
        for (int c = 0; c < 3; ++c)
          if (a.At(x, y)[c] != b.At(x, y)[c]) return true;
    return false;
  }

  std::string WatcherLog() const {
    return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/Pexo2.log");
  }
  // Whether the watcher's log holds `what` `n` times, waiting for it.
  bool WatcherLogHas(const std::string& what, int n = 1) const {
    for (int i = 0; i < 500; ++i) {
      if (Count(WatcherLog(), what) >= n) return true;
      usleep(10000);
    }
    return false;
  }
  std::string Options(const std::string& key) const { return phone.CtlOk({"reg", "get", key, "Options"}); }
  // The class's Options once it is `want`, or as it is after about five seconds.
  std::string OptionsOnceThey(const std::string& key, const std::string& want) const {
    std::string now;
    for (int i = 0; i < 500 && (now = Options(key)) != want; ++i) usleep(10000);
    return now;
  }

  // Kelo's posts of one message from the watcher so far.
  int PostsToKelo(const std::string& messageAndWParam) const {
    std::string posts = phone.CtlOk({"trace", "dump", "--kind", "post"});
    int n = 0;
    for (size_t at = posts.find("Pexo2.exe Kelo"); at != std::string::npos; at = posts.find("Pexo2.exe Kelo", at + 1)) {
      size_t eol = posts.find('\n', at);
      if (posts.substr(at, eol - at).find(messageAndWParam) != std::string::npos) ++n;
    }
    return n;
  }

  // Slides the knob from its rest past its end.
  // A window's handle as the window list and Kelo's log write it ("0x10012").
  std::string WindowHandle(const std::string& cls) {
    const std::string list = phone.CtlOk({"windows"});
    const size_t at = list.find(" class=" + cls + " ");
    if (at == std::string::npos) return "?";
    const size_t line = list.rfind('\n', at);
    return list.substr(line == std::string::npos ? 0 : line + 1, at - (line == std::string::npos ? 0 : line + 1));
  }
  // Whether Kelo, activated again after `window` had the front, has handled the focus that
  // came with it (its handler ends with the "WM_SETFOCUS: " line), waiting for it.
  bool KeloHandledTheFocusFrom(const std::string& window) {
    const std::string activated = "WM_ACTIVATE 1 " + window + " ";
    for (int i = 0; i < 1500; ++i) {
      const std::string log = phone_waits::KeloLog(phone);
      const size_t at = log.rfind(activated);
      if (at != std::string::npos && log.find("WM_SETFOCUS: ", at) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }
  void SlideToUnlock() {
    RgbImage knob;
    ASSERT_TRUE(testing_support::ReadPng(phone.fs() + "/Program Files/Kelo/gfx/arrows.png", &knob));
    int rest = 480 / 2 - 100 * kUnit, end = rest + 152 * kUnit;
    int half = knob.width / 4;
    int y = 800 - 30 * kUnit;
    phone.CtlOk({"drag", std::to_string(rest + half), std::to_string(y), std::to_string(end + 4 * kUnit + half),
                 std::to_string(y), "300", "--steps", "15"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
    phone.CtlOk({"wait-event", "post", "0x8049 0x0", "--timeout", "5000"});
  }

  testing_support::DeviceProcess phone;
};

TEST_F(StateOnLockScreen, ACounterSetBeforeTheBootShowsAtTheFirstLock) {
  phone.CtlOk({"set-state", "HKCU\\System\\State\\Phone", "Missed Call Count", "dword", "3"});
  BootAndLock();
  EXPECT_TRUE(phone_waits::KeloLogHas(phone, "WM_CHANGE_PHONEMISSEDCALLS 3")) << phone_waits::KeloLog(phone);
  EXPECT_GT(BadgePixels(Shot("first-lock")), 0);
}

TEST_F(StateOnLockScreen, EachCounterSetWhileLockedChangesTheLockScreen) {
  // With `LockNotification` a new count while locked shows the lock screen again with it.
  Set("LockNotification", "01");
  BootAndLock();
  RgbImage before = Shot("before");
  EXPECT_EQ(BadgePixels(before), 0) << "a counter shows before any count";
  struct Counter {
    std::vector<std::string> command;
    std::string keloLine;
  } counters[] = {
      {{"set-state", "HKCU\\System\\State\\Phone", "Missed Call Count", "dword", "2"}, "WM_CHANGE_PHONEMISSEDCALLS 2"},
      {{"set-state", "HKCU\\System\\State\\Messages\\SMS\\Unread", "Count", "dword", "4"}, "WM_CHANGE_MESSAGINGSMSUNREAD 4"},
      {{"set-state", "HKCU\\System\\State\\Messages\\MMS\\Unread", "Count", "dword", "1"}, "WM_CHANGE_MESSAGINGMMSUNREAD 1"},
      {{"set-state", "HKCU\\System\\State\\Messages\\VMail\\Total\\Unread", "Count", "dword", "7"},
       "WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD 7"},
      {{"set-state", "HKCU\\System\\State\\Messages\\TotalEmail\\Unread", "Count", "dword", "15"},
       "WM_CHANGE_MESSAGINGTOTALEMAILUNREAD 15"},
      // The messenger keeps its count with its plug-in.
      {{"reg", "set", "HKLM\\Services\\Windows Live\\Plugins\\Messaging\\IMCall", "UnreadCount", "dword", "5"},
       "WM_CHANGE_WLMUNREAD 5"},
      {{"set-state", "HKCU\\System\\State\\Tasks", "Active", "dword", "6"}, "WM_CHANGE_TASKSACTIVE 6"},
      // A count that goes up changes the number of a counter already shown.
      {{"set-state", "HKCU\\System\\State\\Messages\\SMS\\Unread", "Count", "dword", "12"}, "WM_CHANGE_MESSAGINGSMSUNREAD 12"},
  };
  for (const Counter& c : counters) {
    phone.CtlOk(c.command);
    ASSERT_TRUE(phone_waits::KeloLogHas(phone, c.keloLine)) << c.keloLine << "\n" << phone_waits::KeloLog(phone);
    // The lock screen is drawn again with the new count.
    RgbImage after = ShotOnceTheRowChanges(before);
    EXPECT_TRUE(RowsDiffer(before, after)) << c.keloLine;
    EXPECT_GT(BadgePixels(after), BadgePixels(before) / 2) << c.keloLine;
    before = after;
  }
}

TEST_F(StateOnLockScreen, AReminderWhileLockedPopsUpOrShowsOnTheLockScreen) {
  struct Case {
    const char* name;
    const char* lockNotification;
    bool popsUp;          // the system's bubble shows it
    bool keloShowsIt;     // the watcher asks Kelo to show the reminder
  } cases[] = {
      {"without LockNotification", "00", true, false},
      {"with LockNotification", "01", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone.CtlOk({"reminder", "clear"});
    // Every class shows its pop-ups (bit 3) before the lock.
    phone.CtlOk({"reg", "set", kReminderOptionsKey, "Options", "dword", "9"});
    phone.CtlOk({"reg", "set", kSmsOptionsKey, "Options", "dword", "0xD"});
    Set("LockNotification", c.lockNotification);
    BootAndLock();
    if (!c.popsUp) {
      // While locked the pop-up bit of every class is clear.
      EXPECT_EQ(Options(kReminderOptionsKey), "dword 0x00000001 1");
      EXPECT_EQ(Options(kSmsOptionsKey), "dword 0x00000005 5");
    }
    phone.CtlOk({"reminder", "add", "Dentist", "--location", "Main St"});
    std::string reminders = phone.CtlOk({"trace", "dump", "--kind", "reminder"});
    EXPECT_EQ(Count(reminders, c.popsUp ? " shown" : " silent"), 1) << reminders;
    // The watcher counts the reminder a second after it came.
    phone.CtlOk({"time", "advance", "1100"});
    ASSERT_TRUE(WatcherLogHas("Change_Reminder 1(")) << WatcherLog();
    phone.CtlOk({"wait-event", "post", "0x8051 0x1", "--timeout", "5000"});
    EXPECT_EQ(PostsToKelo("0x8053 0x1"), c.keloShowsIt ? 1 : 0) << phone.CtlOk({"trace", "dump", "--kind", "post"});
    if (c.keloShowsIt) {
      // The pop-up's first tick (500 ms) opens the reminder panel.
      phone.CtlOk({"time", "advance", "600"});
      EXPECT_TRUE(phone_waits::KeloLogHas(phone, "Nt loading gfx")) << phone_waits::KeloLog(phone);
    }
    SlideToUnlock();
    // Given back at the unlock (or never touched).
    EXPECT_EQ(Options(kReminderOptionsKey), "dword 0x00000009 9");
    EXPECT_EQ(Options(kSmsOptionsKey), "dword 0x0000000D 13");
  }
}

TEST_F(StateOnLockScreen, TheWatchersExitWhileLockedGivesThePopUpsBack) {
  phone.CtlOk({"reg", "set", kSmsOptionsKey, "Options", "dword", "0xD"});
  Set("LockNotification", "01");
  BootAndLock();
  EXPECT_EQ(Options(kSmsOptionsKey), "dword 0x00000005 5");
  // The watcher is closed (as the settings program closes it) while the phone is locked.
  phone.CtlOk({"post", "Pexo2", "0x10", "0", "0"});
  phone.CtlOk({"wait-window", "Pexo2", "5000", "--gone"});
  // The watcher's clean-up after its window has gone writes them back.
  EXPECT_EQ(OptionsOnceThey(kSmsOptionsKey, "dword 0x0000000D 13"), "dword 0x0000000D 13");
  EXPECT_EQ(Options(kReminderOptionsKey), "dword 0x00000009 9");
}

TEST_F(StateOnLockScreen, TheDesktopCannotComeToTheFrontWhileLocked) {
  BootAndLock();
  // The shell brings the home screen forward: the watcher, holding the desktop, puts the
  // lock screen back in front.
  phone.CtlOk({"window", "front", "Desktop"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
  // Both activation messages of the desktop (as it came forward and as it lost the front)
  // bring the lock screen back.
  EXPECT_TRUE(WatcherLogHas("Set Kelo Foreground (DT)", 2)) << WatcherLog();
  // After the unlock the desktop is its own again and stays in front.
  SlideToUnlock();
  std::string held = phone.CtlOk({"trace", "dump", "--kind", "intercept"});
  size_t last = held.rfind("Desktop \"Desktop\"");
  ASSERT_NE(last, std::string::npos) << held;
  EXPECT_NE(held.find("given back", last), std::string::npos) << held;
  phone.CtlOk({"window", "front", "Desktop"});
  phone.CtlOk({"wait-window", "Desktop", "5000", "--foreground"});
  EXPECT_EQ(Count(WatcherLog(), "Set Kelo Foreground (DT)"), 2);
}

TEST_F(StateOnLockScreen, TheHomeWindowIsHeldWhileLockedAndLetGoAtTheUnlock) {
  phone.CtlOk({"manila", "open"});
  BootAndLock();
  phone.CtlOk({"wait-window", "Manila", "5000"});
  std::string held = phone.CtlOk({"trace", "dump", "--kind", "intercept"});
  ASSERT_NE(held.find("Manila"), std::string::npos) << held;
  EXPECT_NE(held.find(" held", held.find("Manila")), std::string::npos) << held;
  // Brought forward while locked: the watcher puts the lock screen back in front.
  const std::string manila = WindowHandle("Manila");
  phone.CtlOk({"window", "front", "Manila"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
  EXPECT_TRUE(WatcherLogHas("Set Kelo Foreground (Man)")) << WatcherLog();
  // Kelo takes the front itself when it handles the focus given back to it: until it has, a
  // window opened now would lose the front to it again.
  EXPECT_TRUE(KeloHandledTheFocusFrom(manila)) << phone_waits::KeloLog(phone);
  // Closed while locked: the watcher sees it close and the window goes.
  phone.CtlOk({"manila", "close"});
  phone.CtlOk({"wait-window", "Manila", "5000", "--gone"});
  EXPECT_TRUE(WatcherLogHas("Manila closing")) << WatcherLog();
  // Opened again in front of the lock screen: six seconds after the close the lock screen
  // is put back in front of it.
  phone.CtlOk({"manila", "open"});
  phone.CtlOk({"wait-window", "Manila", "5000", "--foreground"});
  phone.CtlOk({"time", "advance", "6100"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
  // After the unlock the home window is its own again and stays in front.
  SlideToUnlock();
  held = phone.CtlOk({"trace", "dump", "--kind", "intercept"});
  size_t last = held.rfind("Manila");
  ASSERT_NE(last, std::string::npos) << held;
  EXPECT_NE(held.find("given back", last), std::string::npos) << held;
  int bringsBack = Count(WatcherLog(), "Set Kelo Foreground (Man)");
  phone.CtlOk({"window", "front", "Manila"});
  phone.CtlOk({"wait-window", "Manila", "5000", "--foreground"});
  EXPECT_EQ(Count(WatcherLog(), "Set Kelo Foreground (Man)"), bringsBack);
}

TEST_F(StateOnLockScreen, ABubbleThatPopsUpWhileLockedIsNoticed) {
  BootAndLock();
  phone.CtlOk({"reminder", "add", "Dentist"});
  // The watcher, holding the bubble, sees the pop-up; the bubble still gets it.
  EXPECT_TRUE(WatcherLogHas("Notify Msg 0 BL=0")) << WatcherLog();
  std::string received;
  for (int i = 0; i < 500; ++i) {
    received = phone.CtlOk({"received", "WinCENotify"});
    if (received.find("0x004E 0x1") != std::string::npos) break;
    usleep(10000);
  }
  EXPECT_NE(received.find("0x004E 0x1"), std::string::npos) << received;
}

TEST_F(StateOnLockScreen, ARefusedRegistrationLeavesItsValueAndTheLaterOnesUnwatched) {
  // The operator's name is slot 10: the slots before it are watched, it and the rest not.
  phone.CtlOk({"fault", "add", "registry.notify", "HKLM\\System\\State\\Phone\\Current Operator Name"});
  BootAndLock();
  EXPECT_TRUE(WatcherLogHas("ERROR: can't register SNAPI 10")) << WatcherLog();
  EXPECT_TRUE(WatcherLogHas("Finsih Register SNAPI -2147467259")) << WatcherLog();
  phone.CtlOk({"set-state", "HKCU\\System\\State\\Phone", "Missed Call Count", "dword", "2"});
  EXPECT_TRUE(phone_waits::KeloLogHas(phone, "WM_CHANGE_PHONEMISSEDCALLS 2")) << phone_waits::KeloLog(phone);
  // Later slots: the headset, the connections, the reminders. None reaches the watcher.
  phone.CtlOk({"set-state", "headset", "on"});
  phone.CtlOk({"set-state", "connections", "3"});
  phone.CtlOk({"reminder", "add", "Unheard"});
  phone.CtlOk({"time", "advance", "1100"});
  phone.CtlOk({"set-state", "HKCU\\System\\State\\Phone", "Missed Call Count", "dword", "4"});
  EXPECT_TRUE(phone_waits::KeloLogHas(phone, "WM_CHANGE_PHONEMISSEDCALLS 4"));
  std::string log = WatcherLog();
  EXPECT_EQ(Count(log, "Message: 0x804F"), 0) << log;
  EXPECT_EQ(Count(log, "Message: 0x802C"), 0) << log;
  EXPECT_EQ(Count(log, "Message: 0x8057"), 0) << log;
}

}  // namespace
