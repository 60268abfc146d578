// The volume control and the keyboard hook on a booted phone (the real watcher and Kelo, with
// `VolumeControl` on): with Kelo not in front a volume key opens the ring-volume control
// instead of changing the volume (with the lock screen in front Kelo keeps the key, and
// "kelo.exe -vc" opens the control over it); on the control the volume keys step the system volume with a beep, the
// ring bar sets the ring volume and beeps at it on release, and the Vibrate and Silent buttons
// switch the sound profile (a volume key in vibrate or silent switches the sound back on and
// leaves the volume); during a call the same keys open the in-call control and change the
// phone's gain. With DebugOn no digit key code reaches the watcher's log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/phone_waits.h"
#include "tests/support/device_process.h"
#include "tests/support/eventually.h"
#include "tests/support/text_count.h"

namespace {

using phone_waits::KeloLogHas;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const std::string kRing = "HKCU\\ControlPanel\\SoundCategories\\Ring";
// wvga with the high-resolution skin: vcbar.png 80 x 80 (segments of 20), vcbutton.png two
// cells of 240 x 64. The bars' top is (800 - 4 * 80 - 2 * 64) / 2 = 176; the system bar at
// x 90, the ring bar at x 320; the buttons at x 120, under the bars and their labels.
constexpr int kBarTop = 176, kSegment = 20;
constexpr int kRingBarX = 320 + 40;
constexpr int kButtonX = 240, kVibrateY = 530, kSilentY = 600;

class VolumeControlOnAPhone : public ::testing::Test {
 protected:
  VolumeControlOnAPhone() : phone("wvga", /*autostart=*/true) {}

  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    for (const char* name : {"DebugOn", "VolumeControl"}) phone.CtlOk({"reg", "set", kKey, name, "binary", "01"});
    for (const char* name : {"NoKeyBoardHook", "OffLCD", "ACOffLCD"})
      phone.CtlOk({"reg", "set", kKey, name, "binary", "00"});
    phone.CtlOk({"reg", "set", kRing, "InitVol", "dword", "2"});
    phone.CtlOk({"volume", "0x80008000"});
    phone.CtlOk({"reboot"});
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    phone.CtlOk({"wait-event", "hook", "installed", "--timeout", "5000"});
    phone.CtlOk({"time", "advance", "10000"});
  }

  void Lock() {
    phone.CtlOk({"trace", "clear"});
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-event", "post", "0x8019 0x0 0x0", "--timeout", "5000"});
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
    phone.CtlOk({"wait-event", "post", "0x8049 0x1", "--timeout", "5000"});
  }

  // A volume key while the control is closed opens it (once more in Kelo's log).
  void OpenWith(const char* key) {
    const int before = Opened();
    phone.CtlOk({"key", key});
    ASSERT_TRUE(KeloLogHas(phone, "Start Volume Control", before + 1)) << phone_waits::KeloLog(phone);
  }
  int Opened() { return testing_support::Count(phone_waits::KeloLog(phone), "Start Volume Control"); }

  // A tap that lasts a moment of the phone's time.
  void Tap(int x, int y) {
    phone.CtlOk({"press", std::to_string(x), std::to_string(y)});
    phone.CtlOk({"release", std::to_string(x), std::to_string(y)});
  }

  std::string Profile() { return phone.CtlOk({"profile"}); }
  // Waits until the sound profile is `want` (Kelo hears of a change through the watcher).
  bool ProfileBecomes(const std::string& want) {
    for (int i = 0; i < 300; ++i) {
      if (Profile() == want) return true;
      usleep(10000);
    }
    return false;
  }
  std::string Volume() { return phone.CtlOk({"volume"}); }
  // Whether the answer of a control command becomes `want`.
  bool Becomes(const std::vector<std::string>& command, const std::string& want) {
    return testing_support::Eventually([&] { return phone.CtlOk(command) == want; });
  }
  int Beeps() { return testing_support::Count(phone.CtlOk({"sounds"}), "beep"); }
  bool BeepsBecome(int n) {
    for (int i = 0; i < 300; ++i) {
      if (Beeps() >= n) return true;
      usleep(10000);
    }
    return false;
  }
  bool VolumeBecomes(const std::string& want) {
    for (int i = 0; i < 300; ++i) {
      if (Volume() == want) return true;
      usleep(10000);
    }
    return false;
  }

  testing_support::DeviceProcess phone;
};

TEST_F(VolumeControlOnAPhone, VolumeKeysAndButtonsOverTheDesktop) {
  // Key or button x state -> effect, in this order on one phone.
  OpenWith("volume-up");
  EXPECT_EQ(Volume(), "0x80008000") << "the key that opens the control changes nothing";
  EXPECT_NE(phone.CtlOk({"trace", "dump", "--kind", "hook"}).find("swallowed vk=0x75 down"), std::string::npos);

  struct Step {
    const char* what;
    const char* key;  // a key, or null for a tap at (x, y)
    int x, y;
    const char* volume;   // the master volume afterwards
    const char* profile;  // the sound profile afterwards
  } steps[] = {
      {"volume-up raises the system volume by a fifth", "volume-up", 0, 0, "0xB333B333", "sound"},
      {"volume-down lowers it again", "volume-down", 0, 0, "0x80008000", "sound"},
      {"Vibrate in sound switches to vibrate", nullptr, kButtonX, kVibrateY, "0x80008000", "vibrate"},
      {"a volume key in vibrate switches the sound on, the volume stays", "volume-up", 0, 0, "0x80008000", "sound"},
      {"Silent in sound switches to silent", nullptr, kButtonX, kSilentY, "0x80008000", "silent"},
      {"Silent in silent switches the sound on", nullptr, kButtonX, kSilentY, "0x80008000", "sound"},
      {"Vibrate in sound, then", nullptr, kButtonX, kVibrateY, "0x80008000", "vibrate"},
      {"Vibrate in vibrate switches the sound on", nullptr, kButtonX, kVibrateY, "0x80008000", "sound"},
      {"volume-up in sound raises the volume", "volume-up", 0, 0, "0xB333B333", "sound"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const int beeps = Beeps();
    const std::string profileBefore = Profile();
    const int ringerNews = testing_support::Count(phone_waits::KeloLog(phone), "WM_CHANGE_SN_PHONERINGER");
    if (s.key)
      phone.CtlOk({"key", s.key});
    else
      Tap(s.x, s.y);
    EXPECT_TRUE(ProfileBecomes(s.profile)) << Profile();
    EXPECT_TRUE(VolumeBecomes(s.volume)) << Volume();
    EXPECT_TRUE(BeepsBecome(beeps + 1)) << phone.CtlOk({"sounds"});
    // Kelo's status icon follows the profile through the watcher before the next step.
    if (Profile() != profileBefore) {
      EXPECT_TRUE(KeloLogHas(phone, "WM_CHANGE_SN_PHONERINGER", ringerNews + 1));
    }
  }
  EXPECT_EQ(Opened(), 1) << "the control stayed open through every step";

  // A press on the ring bar's top segment sets the ring volume to 5; its release beeps at it.
  const int beeps = Beeps();
  Tap(kRingBarX, kBarTop + kSegment / 2);
  EXPECT_TRUE(Becomes({"reg", "get", kRing, "InitVol"}, "dword 0x00000005 5"))
      << phone.CtlOk({"reg", "get", kRing, "InitVol"});
  ASSERT_TRUE(BeepsBecome(beeps + 1));
  EXPECT_EQ(Volume(), "0xB333B333") << "the volume is put back after the ring beep";

  // The control closes by itself after 3 s; the lock screen is back.
  phone.CtlOk({"time", "advance", "3100"});
  EXPECT_TRUE(KeloLogHas(phone, "VolumeControl2Normal"));
}

TEST_F(VolumeControlOnAPhone, WhileLockedTheLockScreenKeepsTheKeysAndMinusVcOpensTheControl) {
  Lock();
  phone.CtlOk({"key", "volume-up"});
  phone.CtlOk({"time", "advance", "100"});
  EXPECT_EQ(Opened(), 0) << "Kelo in front: the watcher's hook lets the key pass";
  EXPECT_EQ(Volume(), "0x80008000") << "and the lock screen keeps it";
  phone.CtlOk({"run", "\\Program Files\\Kelo\\kelo.exe", "-vc"});
  ASSERT_TRUE(KeloLogHas(phone, "Start Volume Control"));
  phone.CtlOk({"key", "volume-down"});
  EXPECT_TRUE(VolumeBecomes("0x4CCD4CCD")) << Volume();
  phone.CtlOk({"time", "advance", "3100"});
  ASSERT_TRUE(KeloLogHas(phone, "VolumeControl2Normal"));
  // The lock screen is back in front, still locked.
  EXPECT_TRUE(phone.Ctl({"wait-window", "Kelo", "2000", "--foreground"}).ok);
}

TEST_F(VolumeControlOnAPhone, DuringACallTheKeysChangeTheInCallGain) {
  phone.CtlOk({"trace", "clear"});
  phone.CtlOk({"call", "incoming", "5550123"});
  phone.CtlOk({"call", "answer"});
  phone.CtlOk({"wait-event", "post", "0x803E 0x1", "--timeout", "5000"});  // WM_TalkingFlag to Kelo
  usleep(200000);  // handled by Kelo before the hook's send
  phone.CtlOk({"phone", "hookswitch", "speaker"});
  OpenWith("volume-up");
  // The call goes through the speaker: its volume is the call's.
  EXPECT_TRUE(KeloLogHas(phone, "IC Hook: 2")) << phone_waits::KeloLog(phone);
  phone.CtlOk({"key", "volume-up"});
  EXPECT_TRUE(testing_support::Eventually([&] {
    return phone.CtlOk({"phone"}).find("speaker=mode:0x6,volume:0xB333,gain:0xB333") != std::string::npos;
  })) << phone.CtlOk({"phone"});
  EXPECT_EQ(Volume(), "0x80008000") << "the system volume is left alone";
}

TEST_F(VolumeControlOnAPhone, NoDigitKeyCodeReachesTheWatchersLog) {
  // Unlocked, the watcher logs the keys its hook sees, but never a digit key.
  for (const char* key : {"left", "1", "2", "5", "8", "0", "numpad3", "numpad9"}) phone.CtlOk({"key", key});
  const std::string log = phone.CtlOk({"log", "pexo2"});
  EXPECT_NE(log.find("Key: 0x25"), std::string::npos) << log;
  for (int code : {0x30, 0x31, 0x32, 0x35, 0x38, 0x63, 0x69}) {
    char text[16];
    std::snprintf(text, sizeof text, "Key: 0x%X", code);
    EXPECT_EQ(log.find(text), std::string::npos) << text;
  }
}

}  // namespace
