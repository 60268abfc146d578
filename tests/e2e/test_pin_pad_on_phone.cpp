// The PIN pad and the emergency dialer on a booted phone, with the watcher's stand-in: the
// slide (here the right-arrow key) opens the pad when the PIN is due; a wrong PIN does not
// unlock and clears the boxes, the right one unlocks, typed on the keys or touched on the
// grid; with DebugOn no file on the phone holds the PIN's digits afterwards that did not
// before, and no log line names a pad key. On the dialer 112 is dialled through the
// watcher and shows connected and ended, a number not on the list is refused, and a busy
// line makes the Call button work again. On the high-resolution portrait phone, the
// normal-resolution one and in landscape; the screenshots are kept in the build folder as
// kelo-pad-<profile>.png and kelo-dialer-<profile>.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/watcher_stand_in.h"
#include "tests/support/device_process.h"
#include "tests/support/log_files.h"
#include "tests/support/png_read.h"
#include "tests/support/stored_pins.h"
#include "tests/support/text_count.h"

namespace {

const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const char* kPin = "2580";
// Its protected form as the settings program stores it (made once; the salt is fixed here).
const char* kStoredPin = "$argon2id$v=19$m=65536,t=2,p=1$Kyruzu6ds86hdtZVxjUiCA$q+Mmsr8i7AlN/YFM4/r+SMQFuGqdNonvWoWiaXr9iIY";
constexpr uint32_t kDialingChanged = 0x801A;
constexpr uint32_t kCallStateChanged = 0x8011;
constexpr uint32_t kCallDisconnected = 0x805A;
constexpr uint32_t kLineBusy = 0x805E;
// The key values of the grid by key index, index 0 the bottom-left key.
const int kPadKeyTable[12] = {10, 0, 11, 7, 8, 9, 4, 5, 6, 1, 2, 3};

// How often the PIN stands in each file of the phone's folder, as text of one byte or of
// two bytes a character.
std::map<std::string, int> PinCounts(const std::string& root) {
  std::string wide;
  for (const char* c = kPin; *c; ++c) {
    wide.push_back(*c);
    wide.push_back('\0');
  }
  std::map<std::string, int> counts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    // Read whole, not a character at a time: the installed programs are large.
    std::string bytes(entry.file_size(), '\0');
    std::ifstream(entry.path(), std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    counts[entry.path().string()] = testing_support::Count(bytes, kPin) + testing_support::Count(bytes, wide);
  }
  return counts;
}

class PinPadOnPhone : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"reg", "set", kKey, "PasswordLock", "binary", "01"});
    phone.CtlOk({"reg", "set", kKey, "SavedPassword", "binary", stored_pins::Hex(stored_pins::Bytes(kStoredPin))});
    phone.CtlOk({"reg", "set", kKey, "PasswordTime", "dword", "0"});
    phone.CtlOk({"reg", "set", kKey, "DpadOn", "binary", "01"});
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
  }
  // Kelo locked, then the knob slid to its end by the right-arrow key: the pad comes up.
  void OpenPad() {
    if (!watcherStarted) StartWatcher();
    phone.CtlOk({"run", kKelo});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
    phone.CtlOk({"wait-event", "post", "0x8019", "--timeout", "5000"});  // WM_Locked
    // The lock was taken long ago: the PIN is due.
    phone.CtlOk({"reg", "set", kKey, "LastLockTime", "binary", "0100000000000000"});
    phone.CtlOk({"key", "right", "down"});  // held until the knob reaches its end
    WaitForLog("PW Keys loading gfx");
    phone.CtlOk({"key", "right", "up"});
    Settle();
  }
  void StartWatcher() {
    watcher_stand_in::StartWatcherStandIn(phone);
    watcherStarted = true;
  }
  std::string KeloLog() { return phone.CtlOk({"log", "kelo"}); }
  void WaitForLog(const std::string& text) {
    for (int i = 0; i < 200 && KeloLog().find(text) == std::string::npos; ++i) usleep(25000);
    ASSERT_NE(KeloLog().find(text), std::string::npos) << KeloLog();
  }
  // Until what was sent has been drawn: more frames than an animation of the pad blocks
  // the window for (the shake's ten), so every key sent before is handled.
  void Settle() { phone.CtlOk({"wait-frames", "12", "5000"}); }
  void Key(const std::string& name) { phone.CtlOk({"key", name}); }
  void TypeKeys(const std::string& digits) {
    for (char d : digits) Key(std::string(1, d));
  }
  // Taps the grid's key of `value` where the pad lays it out.
  void TapKey(int value) {
    std::string answer = phone.CtlOk({"screenshot", phone.root() + "/size.png"});
    const int w = std::stoi(answer.substr(0, answer.find('x')));
    const int h = std::stoi(answer.substr(answer.find('x') + 1));
    testing_support::RgbImage key;
    ASSERT_TRUE(testing_support::ReadPng(phone.fs() + "/Program Files/Kelo/gfx/pwkey.png", &key));
    int index = 0;
    while (kPadKeyTable[index] != value) ++index;
    const int row = index / 3, col = index % 3;  // row 0 the bottom row
    const int x = (w - 3 * key.width) / 2 + col * key.width + key.width / 2;
    const int y = h - key.height - row * key.height + key.height / 2 - BottomRowRaise();
    phone.CtlOk({"tap", std::to_string(x), std::to_string(y)});
  }
  // The dialer raises the grid by 60 units for its buttons.
  int BottomRowRaise() { return onDialer ? 60 * Unit() : 0; }
  int Unit() { return std::string(GetParam()).rfind("qvga", 0) == 0 ? 1 : 2; }
  int Unlocks() { return testing_support::Count(phone.CtlOk({"received", "Pexo2"}), "post 0x8018 0x0 0x0"); }
  int Posts(const std::string& what) { return testing_support::Count(phone.CtlOk({"received", "Pexo2"}), what); }
  void Shot(const std::string& name) {
    phone.CtlOk({"screenshot", std::string(KELO_BUILD_DIR) + "/kelo-" + name + "-" + GetParam() + ".png"});
  }
  // TALK on the pad: Emergency Call. The dialer tells the watcher when it is open.
  void ToDialer() {
    const int opened = Posts("post 0x805B 0x1 0x0");
    Key("f3");
    for (int i = 0; i < 200 && Posts("post 0x805B 0x1 0x0") == opened; ++i) usleep(25000);
    Settle();
    onDialer = true;
  }

  testing_support::DeviceProcess phone{GetParam()};
  bool onDialer = false;
  bool watcherStarted = false;
};

TEST_P(PinPadOnPhone, AWrongPinClearsTheRightOneUnlocksAndNoFileHoldsThePin) {
  // Counted before Kelo runs (with the watcher's stand-in installed): reading the whole
  // folder, the installed programs with it, may take longer than the pad stays open untouched.
  StartWatcher();
  const std::map<std::string, int> before = PinCounts(phone.root());
  OpenPad();
  Shot("pad");
  for (char d : std::string("2581")) TapKey(d - '0');  // one digit wrong, touched on the grid
  Settle();
  EXPECT_EQ(Unlocks(), 0);
  EXPECT_NE(phone.CtlOk({"windows"}).find("visible foreground"), std::string::npos);
  TypeKeys(kPin);  // the boxes were cleared: four more digits make a new PIN, on the keys
  phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
  EXPECT_EQ(Unlocks(), 1);
  const std::map<std::string, int> after = PinCounts(phone.root());
  for (const auto& [file, count] : after) {
    auto was = before.find(file);
    EXPECT_EQ(count, was == before.end() ? 0 : was->second) << file << " holds the PIN";
  }
  const std::string log = KeloLog();
  EXPECT_NE(log.find("PW digit entered"), std::string::npos) << log;
  EXPECT_EQ(log.find("WM_KEYDOWN 3"), std::string::npos) << log;  // no digit key's code
  EXPECT_EQ(log.find("key="), std::string::npos) << log;
  EXPECT_EQ(log.find("S=7 "), std::string::npos) << log;
}

TEST_P(PinPadOnPhone, ALegacyFourDigitPinUnlocks) {
  phone.CtlOk({"reg", "set", kKey, "SavedPassword", "binary", "31323334"});
  OpenPad();
  TypeKeys("1234");
  phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
  EXPECT_EQ(Unlocks(), 1);
}

TEST_P(PinPadOnPhone, TheDialerCallsAnEmergencyNumberAndRefusesAnyOther) {
  OpenPad();
  ToDialer();
  EXPECT_EQ(Posts("post 0x805B 0x1 0x0"), 1);  // the watcher knows the dialer is open
  TypeKeys("1120");
  Key("f3");
  Settle();
  EXPECT_NE(KeloLog().find("Validate EC 0"), std::string::npos);
  EXPECT_EQ(Posts("post 0x805C 0x0 0x0"), 0);
  Key("f4");  // END without a call: back to the pad
  Settle();
  onDialer = false;
  ToDialer();  // opened again, with an empty number
  for (int digit : {1, 1, 2}) TapKey(digit);  // touched on the grid, then TALK
  Key("f3");
  phone.CtlOk({"wait-event", "post", "0x805C", "--timeout", "5000"});
  EXPECT_EQ(Posts("post 0x805C 0x0 0x0"), 1) << KeloLog();
  EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "DialNumber"}), "sz0 112");
  watcher_stand_in::WatcherPostsToKelo(phone, kDialingChanged);
  watcher_stand_in::WatcherPostsToKelo(phone, kCallStateChanged);
  Settle();
  Shot("dialer");
  Key("f4");  // END in the call: hang up
  phone.CtlOk({"wait-event", "post", "0x805C 0x1", "--timeout", "5000"});
  EXPECT_EQ(Posts("post 0x805C 0x1 0x0"), 1);
  watcher_stand_in::WatcherPostsToKelo(phone, kCallDisconnected);
  Settle();
  // The line is busy the next time: Call works again after it.
  Key("f3");
  Settle();
  EXPECT_EQ(Posts("post 0x805C 0x0 0x0"), 2);
  watcher_stand_in::WatcherPostsToKelo(phone, kDialingChanged);
  watcher_stand_in::WatcherPostsToKelo(phone, kLineBusy);
  Settle();
  Key("f3");
  Settle();
  EXPECT_EQ(Posts("post 0x805C 0x0 0x0"), 3);
  EXPECT_EQ(Unlocks(), 0);
}

INSTANTIATE_TEST_SUITE_P(Phones, PinPadOnPhone, ::testing::Values("wvga", "qvga", "wvga-landscape"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
