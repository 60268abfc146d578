// The music player's stand-in: a start of fenu.exe opens its "Fenu" window, which takes the
// player's commands into its registry values and ends the player on WM_CLOSE.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/eventually.h"
#include "tests/support/test_device.h"

namespace {

const std::string kFenuKey = "HKCU\\Software\\Dovra\\Fenu";

std::string Value(const testing_support::TestDevice& phone, const char* name) {
  auto r = phone.Ctl({"reg", "get", kFenuKey, name});
  return r.ok ? r.text : "absent";
}

bool Becomes(const testing_support::TestDevice& phone, const char* name, const std::string& want) {
  return testing_support::Eventually([&] { return Value(phone, name) == want; });
}

TEST(MusicPlayer, ItsWindowTakesTheCommandsAndCloseEndsIt) {
  testing_support::TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  std::ofstream(phone.HostPath("\\Program Files\\Kelo\\fenu.exe")) << "";
  std::string started = phone.CtlOk({"run", "\\Program Files\\Kelo\\fenu.exe"});
  phone.CtlOk({"wait-window", "Fenu", "2000"});
  EXPECT_EQ(Value(phone, "Status"), "absent");
  // Play, pause, next, volume (clamped to 100).
  phone.CtlOk({"post", "Fenu", "0x111", "301", "0"});
  EXPECT_TRUE(Becomes(phone, "Status", "dword 0x00000000 0")) << Value(phone, "Status");
  phone.CtlOk({"post", "Fenu", "0x111", "301", "0"});
  EXPECT_TRUE(Becomes(phone, "Status", "dword 0x00000001 1")) << Value(phone, "Status");
  phone.CtlOk({"post", "Fenu", "0x111", "302", "0"});
  EXPECT_TRUE(Becomes(phone, "Status", "dword 0x00000000 0")) << Value(phone, "Status");
  phone.CtlOk({"post", "Fenu", "0x111", "304", "55"});
  EXPECT_TRUE(Becomes(phone, "MusicVolume", "dword 0x00000037 55")) << Value(phone, "MusicVolume");
  phone.CtlOk({"post", "Fenu", "0x111", "304", "400"});
  EXPECT_TRUE(Becomes(phone, "MusicVolume", "dword 0x00000064 100")) << Value(phone, "MusicVolume");
  std::string music = phone.CtlOk({"trace", "dump", "--kind", "music"});
  EXPECT_NE(music.find("play"), std::string::npos) << music;
  EXPECT_NE(music.find("pause"), std::string::npos) << music;
  EXPECT_NE(music.find("next"), std::string::npos) << music;
  // WM_CLOSE ends the player and its window.
  phone.CtlOk({"post", "Fenu", "0x10", "0", "0"});
  phone.CtlOk({"wait-window", "Fenu", "2000", "--gone"});
  EXPECT_EQ(phone.CtlOk({"proc", "list"}).find("fenu.exe"), std::string::npos);
}

}  // namespace
