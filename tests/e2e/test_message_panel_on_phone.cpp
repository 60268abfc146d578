// The message panel end to end: on a booted, locked phone (the real watcher and Kelo) an SMS,
// an MMS and an e-mail that come raise their counters, the watcher exports each newest unread
// message, and a tap on the counter opens the message panel with its sender and text (the
// screen shows the box with its white text where the lock screen had none). A message with an
// attachment still counts as unread; reading it lowers the counter. With the SMS preview on,
// a new SMS opens the panel by itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/phone_waits.h"
#include "tests/support/device_process.h"
#include "tests/support/png_read.h"

namespace {

using testing_support::RgbImage;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
constexpr int kUnit = 2;  // wvga
// The row of the unread counters on wvga (as the counters' test finds it).
constexpr int kCounterRowBottom = 800 - 60 * kUnit;
constexpr int kCounterRowTop = kCounterRowBottom - 40 * kUnit;
// Where the panel's box stands: centred, above the slider row.
constexpr int kPanelTop = 250, kPanelBottom = kCounterRowTop;

class MessagePanelOnPhone : public ::testing::Test {
 protected:
  MessagePanelOnPhone() : phone("wvga", /*autostart=*/true) {}

  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    // On battery: the charging picture stays off the lock screen.
    phone.CtlOk({"battery", "80", "--ac", "0"});
    for (const char* name : {"DebugOn", "ShowMMS", "LockNotification"}) Set(name, "01");
    // No screen-off while the test looks; the previews wait for a tap on their counter.
    for (const char* name : {"OffLCD", "ACOffLCD", "ShowSMSPreview", "ShowMMSPreview", "ShowEmailPreview"})
      Set(name, "00");
    BootAndLock();
  }

  // As the counters' test: the watcher and Kelo start with the settings written, then the lock.
  void BootAndLock() {
    phone.CtlOk({"reboot"});
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    phone.CtlOk({"time", "advance", "10000"});
    phone.CtlOk({"trace", "clear"});
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-event", "post", "0x8019 0x0 0x0", "--timeout", "5000"});
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
    phone.CtlOk({"wait-event", "post", "0x8049 0x1", "--timeout", "5000"});
  }

  void Set(const std::string& name, const std::string& byte) {
    phone.CtlOk({"reg", "set", kKey, name, "binary", byte});
  }

  RgbImage Shot(const std::string& name) {
    phone.Ctl({"wait-frames", "3", "2000"});
    RgbImage image;
    const std::string file = phone.root() + "/" + name + ".png";
    phone.CtlOk({"screenshot", file});
    EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
    return image;
  }

  static bool White(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
  static int WhiteInPanelArea(const RgbImage& image) {
    int n = 0;
    for (int y = kPanelTop; y < kPanelBottom && y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) n += White(image.At(x, y)) ? 1 : 0;
    return n;
  }

  // The middle of the columns of the counter row that changed from `before`: the new
  // counter's icon (the only counter shown).
  static int ChangedCounterX(const RgbImage& before, const RgbImage& after) {
    int left = after.width, right = -1;
    for (int y = kCounterRowTop; y < kCounterRowBottom; ++y)
      for (int x = 0; x < after.width; ++x)
        for (int c = 0; c < 3; ++c)
          if (before.At(x, y)[c] != after.At(x, y)[c]) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
    return right < 0 ? -1 : (left + right) / 2;
  }

  // A screenshot once the counter row differs from `before` (or after about five seconds).
  RgbImage ShotOnceTheCounterShows(const RgbImage& before) {
    RgbImage now;
    for (int i = 0; i < 50; ++i) {
      now = Shot("counter");
      if (ChangedCounterX(before, now) >= 0) break;
      usleep(100000);
    }
    return now;
  }

  // Taps the counter that came since `before` and waits for the panel of `type`; the screenshot
  // with the panel.
  RgbImage TapCounterAndWaitForPanel(const RgbImage& before, int type, const std::string& shot) {
    const RgbImage after = ShotOnceTheCounterShows(before);
    const int x = ChangedCounterX(before, after);
    EXPECT_GE(x, 0) << "no counter came";
    // A tap: the finger down and, 120 ms later, up again in place.
    const std::string tapY = std::to_string((kCounterRowTop + kCounterRowBottom) / 2);
    phone.CtlOk({"drag", std::to_string(x), tapY, std::to_string(x + 1), tapY, "120", "--steps", "1"});
    // The message pop-up's timer (300 ms) loads the panel.
    phone.CtlOk({"time", "advance", "400"});
    EXPECT_TRUE(phone_waits::KeloLogHas(phone, "Message loading gfx " + std::to_string(type)))
        << phone_waits::KeloLog(phone);
    // The box fades in by a step a frame (one frame per 66 ms of phone time).
    for (int i = 0; i < 8; ++i) {
      phone.CtlOk({"time", "advance", "70"});
      phone.Ctl({"wait-frames", "1", "500"});
    }
    return Shot(shot);
  }

  testing_support::DeviceProcess phone;
};

TEST_F(MessagePanelOnPhone, ATapOnEachMessageCounterOpensThePanelWithTheSenderAndText) {
  struct Case {
    const char* name;
    std::vector<std::string> arrive;
    int type;  // ShownMessageType
    std::string counterLine;
    std::string shown;  // the panel's log line: sender and text
  } cases[] = {
      {"sms", {"sms", "Anna Berg", "See you at eight"}, 0, "WM_CHANGE_MESSAGINGSMSUNREAD 1",
       "Msg Anna Berg(See you at eight)"},
      {"mms", {"mms", "Bo Lind", "Holiday pictures"}, 1, "WM_CHANGE_MESSAGINGMMSUNREAD 1",
       "Msg Bo Lind(Holiday pictures)"},
      {"e-mail", {"mail", "Work", "Carla Diaz", "Minutes of Monday", "--email", "carla@example.org"}, 2,
       "WM_CHANGE_MESSAGINGTOTALEMAILUNREAD 1", "Msg Carla Diaz(Minutes of Monday)"},
  };
  phone.CtlOk({"store", "add", "Work"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RgbImage before = Shot(std::string(c.name) + "-before");
    const std::string id = phone.CtlOk(c.arrive);
    ASSERT_TRUE(phone_waits::KeloLogHas(phone, c.counterLine)) << phone_waits::KeloLog(phone);
    if (c.type == 2) phone.CtlOk({"time", "advance", "3500"});  // the e-mail's export waits 3 s
    const RgbImage panel = TapCounterAndWaitForPanel(before, c.type, std::string(c.name) + "-panel");
    EXPECT_TRUE(phone_waits::KeloLogHas(phone, c.shown)) << phone_waits::KeloLog(phone);
    // The box with its white lines stands where the lock screen showed little white.
    EXPECT_GT(WhiteInPanelArea(panel), WhiteInPanelArea(before) + 300) << c.name;
    // Read: the counter goes back to 0 and the watcher's record of the store is gone.
    phone.CtlOk({"msg", "read", id});
    const std::string zero = c.counterLine.substr(0, c.counterLine.size() - 1) + "0";
    ASSERT_TRUE(phone_waits::KeloLogHas(phone, zero)) << phone_waits::KeloLog(phone);
    // Once the pop-up's ticks have passed (each brings the lock screen up again), a long
    // press on the panel dismisses it.
    for (int i = 0; i < 8; ++i) phone.CtlOk({"time", "advance", "500"});
    phone.CtlOk({"drag", "240", "400", "242", "400", "400", "--steps", "2"});
    ASSERT_TRUE(phone_waits::KeloLogHas(phone, "Dismiss Notify", static_cast<int>(&c - cases) + 1))
        << phone_waits::KeloLog(phone);
    phone.CtlOk({"time", "advance", "1000"});
  }
}

TEST_F(MessagePanelOnPhone, AnUnreadSmsWithAnAttachmentCountsAndShowsUntilItIsRead) {
  const RgbImage before = Shot("before");
  const std::string id = phone.CtlOk({"sms", "Anna Berg", "Photo attached"});
  ASSERT_TRUE(phone_waits::KeloLogHas(phone, "WM_CHANGE_MESSAGINGSMSUNREAD 1")) << phone_waits::KeloLog(phone);
  // The attachment flag alone: still unread, still one.
  phone.CtlOk({"msg", "flag", id, "0x10"});
  EXPECT_EQ(phone.CtlOk({"reg", "get", "HKCU\\System\\State\\Messages\\SMS\\Unread", "Count"}), "dword 0x00000001 1");
  const RgbImage panel = TapCounterAndWaitForPanel(before, 0, "attachment-panel");
  EXPECT_TRUE(phone_waits::KeloLogHas(phone, "Msg Anna Berg(Photo attached)")) << phone_waits::KeloLog(phone);
  EXPECT_GT(WhiteInPanelArea(panel), WhiteInPanelArea(before) + 300);
  // Read with its attachment: the counter goes to 0.
  phone.CtlOk({"msg", "flag", id, "0x11"});
  EXPECT_TRUE(phone_waits::KeloLogHas(phone, "WM_CHANGE_MESSAGINGSMSUNREAD 0")) << phone_waits::KeloLog(phone);
}

TEST_F(MessagePanelOnPhone, WithTheSmsPreviewANewSmsOpensThePanelByItself) {
  Set("ShowSMSPreview", "01");
  BootAndLock();
  phone.CtlOk({"sms", "Anna Berg", "On my way"});
  ASSERT_TRUE(phone_waits::KeloLogHas(phone, "WM_ShowMessage")) << phone_waits::KeloLog(phone);
  phone.CtlOk({"time", "advance", "400"});
  EXPECT_TRUE(phone_waits::KeloLogHas(phone, "Msg Anna Berg(On my way)")) << phone_waits::KeloLog(phone);
}

}  // namespace
