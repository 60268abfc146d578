// The watcher's radio switch: the radio functions found by ordinal at start-up, every radio
// of a kind switched in list order (two Bluetooth radios both), the phone's state value
// following, and the results for a phone without the functions, without radios and for a
// change the radio refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/text_count.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/radio_switch.h"
#include "watcher/watcher_state.h"

namespace {

using watcher_tests::WatcherPhone;

constexpr const char* kHardware = "System\\State\\Hardware";

std::string Bluetooth(const WatcherPhone& phone) {
  return phone.CtlOk({"reg", "get", std::string("HKLM\\") + kHardware, "Bluetooth"});
}

TEST(RadioSwitch, TheBluetoothRadioGoesOffAndThePhoneSaysSo) {
  WatcherPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"set-state", kHardware, "Bluetooth", "dword", "1"});
  ASSERT_TRUE(LoadRadioFunctions());
  EXPECT_EQ(SetRadioState(kBluetoothRadio, kRadioOff), kRadioSwitched);
  EXPECT_EQ(Bluetooth(phone), "dword 0x00000000 0");
  std::string trace = phone.Trace("radio");
  EXPECT_EQ(testing_support::Count(trace, " off"), 1) << trace;  // the phone and Wi-Fi radios untouched
  EXPECT_NE(trace.find("bluetooth 3 off"), std::string::npos) << trace;
  EXPECT_EQ(SetRadioState(kBluetoothRadio, kRadioOn), kRadioSwitched);
  EXPECT_EQ(Bluetooth(phone), "dword 0x00000001 1");
  FreeRadioFunctions();
  EXPECT_EQ(SetRadioState(kBluetoothRadio, kRadioOff), kNoRadioList);  // freed at exit
}

TEST(RadioSwitch, EveryRadioOfTheKindIsSwitchedInListOrder) {
  WatcherPhone phone(watcher_tests::kWatcherImage, "radios = bluetooth, phone, bluetooth\n");
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"set-state", kHardware, "Bluetooth", "dword", "1"});
  ASSERT_TRUE(LoadRadioFunctions());
  EXPECT_EQ(SetRadioState(kBluetoothRadio, kRadioOff), kRadioSwitched);
  std::string trace = phone.Trace("radio");
  size_t first = trace.find("bluetooth 1 off");
  size_t second = trace.find("bluetooth 3 off");
  ASSERT_NE(first, std::string::npos) << trace;
  ASSERT_NE(second, std::string::npos) << trace;
  EXPECT_LT(first, second);
  EXPECT_EQ(trace.find("phone "), std::string::npos) << trace;
  // A state the radios do not take: each change fails, and so does the switch.
  EXPECT_EQ(SetRadioState(kBluetoothRadio, 7), kRadioChangeFailed);
  FreeRadioFunctions();
}

TEST(RadioSwitch, APhoneWithoutRadiosHasNothingToSwitch) {
  WatcherPhone phone(watcher_tests::kWatcherImage, "radios = none\n");
  ASSERT_TRUE(phone.ok()) << phone.error();
  ASSERT_TRUE(LoadRadioFunctions());
  EXPECT_EQ(SetRadioState(kBluetoothRadio, kRadioOff), kRadioSwitched);
  EXPECT_EQ(phone.Trace("radio"), "");
  FreeRadioFunctions();
}

TEST(RadioSwitch, WithoutTheRadioLibraryNothingIsSwitched) {
  WatcherPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"set-state", kHardware, "Bluetooth", "dword", "1"});
  std::filesystem::remove(phone.HostPath("\\Windows\\ossvcs.dll"));
  EXPECT_FALSE(LoadRadioFunctions());
  EXPECT_EQ(SetRadioState(kBluetoothRadio, kRadioOff), kNoRadioList);
  EXPECT_EQ(Bluetooth(phone), "dword 0x00000001 1");
  FreeRadioFunctions();
}

}  // namespace
