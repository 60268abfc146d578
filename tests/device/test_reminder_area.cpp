// The phone's reminders: a reminder's record and the shell's notification, the bubble's
// pop-up only while the reminders' class has its pop-up bit, the bubble closing on its
// command, and clearing.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_device.h"
#include "tests/support/text_count.h"

namespace {

const std::string kOptions = "HKCU\\ControlPanel\\Notifications\\{15F11F90-8A5F-454c-89FC-BA9B7AAB0CAD}";
const std::string kReminders = "HKCU\\System\\State\\Shell\\Reminders";

bool BubbleVisible(const testing_support::TestDevice& dev) {
  std::string windows = dev.CtlOk({"windows"});
  size_t at = windows.find("class=WinCENotify");
  EXPECT_NE(at, std::string::npos) << windows;
  size_t eol = windows.find('\n', at);
  return windows.substr(at, eol - at).find(" visible") != std::string::npos;
}

TEST(ReminderArea, AReminderIsRecordedAndPopsUpOnlyWithThePopUpBit) {
  testing_support::TestDevice dev("wvga", u"\\Program Files\\Kelo\\kelo.exe", false);
  ASSERT_TRUE(dev.ok()) << dev.error();
  // Every class starts with its pop-up.
  EXPECT_EQ(dev.CtlOk({"reg", "get", kOptions, "Options"}), "dword 0x00000009 9");
  EXPECT_FALSE(BubbleVisible(dev));

  EXPECT_EQ(dev.CtlOk({"reminder", "add", "Dentist", "--location", "Main St"}), "1");
  EXPECT_EQ(dev.CtlOk({"reg", "get", kReminders + "\\1", "Description"}), "sz0 Dentist");
  EXPECT_EQ(dev.CtlOk({"reg", "get", kReminders + "\\1", "Location"}), "sz0 Main St");
  EXPECT_EQ(dev.CtlOk({"reg", "get", kReminders, "Active"}), "sz0 Dentist");
  EXPECT_TRUE(dev.Ctl({"reg", "get", "HKLM\\System\\State\\Shell\\Notifications\\{15F11F90-8A5F-454c-89FC-BA9B7AAB0CAD}\\1",
                       "Title"})
                  .ok);
  EXPECT_TRUE(BubbleVisible(dev));
  // The bubble's close command hides it.
  dev.CtlOk({"post", "WinCENotify", "0x111", "8203", "0xF000"});
  dev.CtlOk({"wait-window", "WinCENotify", "2000", "--hidden"});

  // Without the bit the next reminder comes silently.
  dev.CtlOk({"reg", "set", kOptions, "Options", "dword", "1"});
  EXPECT_EQ(dev.CtlOk({"reminder", "add", "Call back"}), "2");
  EXPECT_FALSE(BubbleVisible(dev));
  std::string trace = dev.CtlOk({"trace", "dump", "--kind", "reminder"});
  EXPECT_EQ(testing_support::Count(trace, "1 shown"), 1) << trace;
  EXPECT_EQ(testing_support::Count(trace, "2 silent"), 1) << trace;
  // The bubble was told of the shown reminder only (WM_NOTIFY with its number).
  std::string received = dev.CtlOk({"received", "WinCENotify"});
  EXPECT_EQ(testing_support::Count(received, "0x004E"), 1) << received;

  dev.CtlOk({"reminder", "clear"});
  EXPECT_EQ(dev.CtlOk({"reg", "list", kReminders}), "\"Active\" sz0");
  EXPECT_FALSE(dev.Ctl({"reminder", "add"}).ok);
  EXPECT_FALSE(dev.Ctl({"reminder", "add", "x", "--when", "now"}).ok);
}

}  // namespace
