// The settings reader's companions: posting and sending to the watcher's window, the
// one-byte registry values, the lock and unlock sound decisions and the touch settle time.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "lockscreen/input/touch_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/settings/registry_byte.h"
#include "lockscreen/settings/sound_plans.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "platform/text/utf.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/test_device.h"

namespace {

using testing_support::TestDevice;

// The same key is spelled two ways here: this form goes to the device's control commands, while
// the functions under test take `HKEY_CURRENT_USER` plus `Software\\Dovra\\Kelo`. A test can
// therefore store a value from outside and read it through the code, or write through the code and
// check the stored form from outside.
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

struct Seen {
  UINT msg;
  WPARAM w;
  LPARAM l;
};
// Global because a window procedure is a plain function with no test object to reach. It outlives
// a test, so it is cleared before the messages that are counted.
std::vector<Seen> g_watcherSaw;

// Answers `WM_DeviceOff` with 1, so that the sender's result can be told from the 0 returned when
// no watcher is found. Other messages, those of window creation among them, must reach
// `DefWindowProcW`, or `CreateWindowExW` would fail.
LRESULT FakeWatcherProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_Vibrate || msg == WM_DeviceOff) {
    g_watcherSaw.push_back({msg, w, l});
    return msg == WM_DeviceOff ? 1 : 0;
  }
  return DefWindowProcW(hwnd, msg, w, l);
}

TEST(WatcherLink, NothingGoesOutWithoutAWatcherWindow) {
  TestDevice dev;
  ASSERT_TRUE(dev.ok()) << dev.error();
  EXPECT_EQ(PostToWatcher(WM_Vibrate, 35, 0), 0);
  EXPECT_EQ(SendToWatcher(WM_DeviceOff, 0, 0), 0);
}

TEST(WatcherLink, PostsAndSendsReachTheWindowFoundByClassAndTitle) {
  TestDevice dev;
  ASSERT_TRUE(dev.ok()) << dev.error();
  WNDCLASSW wc{};
  wc.lpfnWndProc = FakeWatcherProc;
  wc.lpszClassName = kWatcherWindowName;
  RegisterClassW(&wc);
  // A window of the watcher's class with another title is not the watcher.
  HWND other = CreateWindowExW(0, kWatcherWindowName, u"Other", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // At this point `other` is the sole window of the class, so a lookup that ignored the title
  // would find it and return nonzero.
  EXPECT_EQ(PostToWatcher(WM_Vibrate, 35, 0), 0);
  HWND watcher =
      CreateWindowExW(0, kWatcherWindowName, kWatcherWindowName, 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(watcher, nullptr);
  g_watcherSaw.clear();
  // A post is merely queued: the loop below has to dispatch it before the send, which runs the
  // window procedure directly. Without the loop `WM_DeviceOff` would be recorded first and the
  // indexes checked below would not hold.
  EXPECT_NE(PostToWatcher(WM_Vibrate, 150, 7), 0);
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  EXPECT_EQ(SendToWatcher(WM_DeviceOff, 0, 0), 1);
  ASSERT_EQ(g_watcherSaw.size(), 2u);
  EXPECT_EQ(g_watcherSaw[0].msg, WM_Vibrate);
  EXPECT_EQ(g_watcherSaw[0].w, 150u);
  EXPECT_EQ(g_watcherSaw[0].l, 7);
  EXPECT_EQ(g_watcherSaw[1].msg, WM_DeviceOff);
  DestroyWindow(watcher);
  DestroyWindow(other);
}

TEST(RegistryByte, ReadsAndWritesOneByteUnderAnExistingKey) {
  TestDevice dev;
  ASSERT_TRUE(dev.ok()) << dev.error();
  // A marker that no stored value in this test equals, so a failed read that wrote to the output
  // would show.
  BYTE b = 9;
  EXPECT_FALSE(ReadRegistryByte(HKEY_CURRENT_USER, u"Software\\Dovra\\Missing", u"LastFenuControl", &b));
  EXPECT_FALSE(WriteRegistryByte(HKEY_CURRENT_USER, u"Software\\Dovra\\Missing", u"LastFenuControl", 1));
  // The refused write must not have created the key either.
  EXPECT_FALSE(dev.Ctl({"reg", "get", "HKCU\\Software\\Dovra\\Missing", "LastFenuControl"}).ok);
  // Storing another value creates the key, so the next read fails for the missing value and not
  // for a missing key.
  dev.CtlOk({"reg", "set", kKey, "Other", "binary", "00"});
  EXPECT_FALSE(ReadRegistryByte(HKEY_CURRENT_USER, u"Software\\Dovra\\Kelo", u"LastFenuControl", &b));
  EXPECT_TRUE(WriteRegistryByte(HKEY_CURRENT_USER, u"Software\\Dovra\\Kelo", u"LastFenuControl", 3));
  EXPECT_EQ(dev.CtlOk({"reg", "get", kKey, "LastFenuControl"}), "binary 03");
  // Value names are matched without regard to case.
  EXPECT_TRUE(ReadRegistryByte(HKEY_CURRENT_USER, u"Software\\Dovra\\Kelo", u"lastfenucontrol", &b));
  EXPECT_EQ(b, 3);
  // The number is the same 3, but stored as a dword: the type has to match, and the refused read
  // leaves the marker 9 in place.
  dev.CtlOk({"reg", "set", kKey, "LastFenuControl", "dword", "3"});
  b = 9;
  EXPECT_FALSE(ReadRegistryByte(HKEY_CURRENT_USER, u"Software\\Dovra\\Kelo", u"LastFenuControl", &b));
  EXPECT_EQ(b, 9);
}

// Gives each sound test two existing files and haptic feedback off. Four bytes are enough as
// content, since the tests look at whether a file exists and do not play it.
class LockSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dev.ok()) << dev.error();
    std::filesystem::create_directories(dev.HostPath("\\Windows"));
    std::ofstream(dev.HostPath("\\Windows\\lock.wav")) << "RIFF";
    std::ofstream(dev.HostPath("\\Windows\\unlock.wav")) << "RIFF";
    LockSettings.HapticFeedback = 0;
  }
  void SetSound(const char* name, const std::string& path) { dev.CtlOk({"reg", "set", kKey, name, "sz", path}); }
  TestDevice dev;
};

TEST_F(LockSoundsTest, ASoundCountsOnlyWhenItsFileExists) {
  WCHAR path[MAX_PATH];
  // `path` starts uninitialised, so the empty string checked next was written by the failed read
  // itself.
  EXPECT_FALSE(ReadSoundFile(u"LockSound", path));
  EXPECT_EQ(path[0], 0);
  SetSound("LockSound", "\\Windows\\gone.wav");
  EXPECT_FALSE(ReadSoundFile(u"LockSound", path));
  SetSound("LockSound", "");
  EXPECT_FALSE(ReadSoundFile(u"LockSound", path));
  SetSound("LockSound", "\\Windows\\lock.wav");
  EXPECT_TRUE(ReadSoundFile(u"LockSound", path));
  EXPECT_EQ(platform::Utf16ToUtf8(path), "\\Windows\\lock.wav");
  // A path of 200 characters plays; one of 260 is too long to be read at all.
  std::string dir = "\\Windows\\" + std::string(190, 'd');
  // The path comes to 9 + 190 + 6 = 205 characters, which fits `MAX_PATH` (260) with its
  // terminator.
  std::filesystem::create_directories(dev.HostPath(dir));
  std::ofstream(dev.HostPath(dir + "\\s.wav")) << "RIFF";
  SetSound("LockSound", dir + "\\s.wav");
  EXPECT_TRUE(ReadSoundFile(u"LockSound", path));
  EXPECT_EQ(platform::Utf16ToUtf8(path).size(), dir.size() + 6);
  // 9 + 251 = 260 characters, one too many once the terminator is added. The buffer still held the
  // previous path, so its empty first character shows that this failed read cleared it.
  SetSound("LockSound", "\\Windows\\" + std::string(251, 'x'));
  EXPECT_FALSE(ReadSoundFile(u"LockSound", path));
  EXPECT_EQ(path[0], 0);
}

// The first four fields are the inputs, the rest the expected plans. `lockPlays` also decides the
// expected `noStop` and path of the lock plan.
struct SoundCase {
  bool withSound, music, vibrateProfile, haptic;
  DWORD lockVibrate;
  bool lockPlays;
  DWORD unlockVibrate;
  bool unlockPlays;
};

// In these rows music silences everything, vibration included. Without a sound file the haptic
// setting alone gives 35 ms on locking, even in the vibrate profile. With a file that profile
// replaces the sound by 150 ms, which unlocking drops when haptic feedback is on.
TEST_F(LockSoundsTest, PlansForEveryProfileHapticAndMusicState) {
  const SoundCase cases[] = {
      // sound  music  vibrate haptic | lock: vibrate play | unlock: vibrate play
      {true, false, false, false, 0, true, 0, true},
      {true, false, false, true, 35, true, 0, true},
      {true, false, true, false, 150, false, 150, false},
      {true, false, true, true, 150, false, 0, false},
      {false, false, false, false, 0, false, 0, false},
      {false, false, false, true, 35, false, 0, false},
      {false, false, true, true, 35, false, 0, false},
      {true, true, false, true, 0, false, 0, false},
      {false, true, true, true, 0, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sound " << c.withSound << " music " << c.music << " vibrate "
                                    << c.vibrateProfile << " haptic " << c.haptic);
    SetSound("LockSound", c.withSound ? "\\Windows\\lock.wav" : "");
    // The two sounds are made absent differently: the lock sound by an empty value, the unlock
    // sound by a path without a file.
    SetSound("UnlockSound", c.withSound ? "\\Windows\\unlock.wav" : "\\Windows\\gone.wav");
    LockSettings.HapticFeedback = c.haptic ? 1 : 0;
    SoundPlan plan;
    PlanLockSound(c.music, c.vibrateProfile, &plan);
    EXPECT_EQ(plan.vibrateMs, c.lockVibrate);
    EXPECT_EQ(plan.play, c.lockPlays);
    EXPECT_EQ(plan.noStop, c.lockPlays);
    EXPECT_EQ(platform::Utf16ToUtf8(plan.path), c.lockPlays ? "\\Windows\\lock.wav" : "");
    // The same `plan` is filled a second time, so `noStop`, true after a lock sound that plays,
    // has to be reset by the unlock plan.
    PlanUnlockSound(c.music, c.vibrateProfile, &plan);
    EXPECT_EQ(plan.vibrateMs, c.unlockVibrate);
    EXPECT_EQ(plan.play, c.unlockPlays);
    EXPECT_FALSE(plan.noStop);
    EXPECT_EQ(platform::Utf16ToUtf8(plan.path), c.unlockPlays ? "\\Windows\\unlock.wav" : "");
  }
  // The settings are shared by the whole process; later tests must not inherit the last row's
  // value.
  LockSettings.HapticFeedback = 0;
}

TEST(TouchSettled, MoreThanFiftyMillisecondsAfterTheTouchDown) {
  // The start lies 16 ms before the wrap: after 50 ms the counter reads 34, and only an unsigned
  // difference still gives 50. The limit is exclusive, so 50 is not settled and 51 is.
  platform::clock::UseManualClock(0xFFFFFFF0u);  // the tick counter wraps during the touch
  Touch.PressTick = GetTickCount();
  EXPECT_FALSE(HasTouchSettled());
  platform::clock::Advance(50);
  EXPECT_FALSE(HasTouchSettled());
  platform::clock::Advance(1);
  EXPECT_TRUE(HasTouchSettled());
  // The clock is process-wide, so the real one is put back for the tests that follow.
  platform::clock::UseRealClock();
}

}  // namespace
