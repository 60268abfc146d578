// The finger's drag (`ctl drag`): it goes down at the start, moves in even steps at the
// device's touch rate and is lifted at the end; the command answers after the release.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_device.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// "post 0x0200 0x1 0x<y<<16|x> from device" for a touch at (x, y).
std::string Touch(const char* msg, unsigned wParam, unsigned x, unsigned y) {
  char line[96];
  std::snprintf(line, sizeof line, "post %s 0x%X 0x%X from device", msg, wParam, (y << 16) | x);
  return line;
}

TEST(TouchDrag, MovesInEvenStepsAndLiftsAtTheEnd) {
  testing_support::TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"stub-window", "Finger"});
  phone.CtlOk({"window", "front", "Finger"});
  phone.CtlOk({"drag", "10", "100", "110", "120", "100", "--steps", "5"});
  std::vector<std::string> got = Lines(phone.CtlOk({"received", "Finger"}));
  std::vector<std::string> touches;
  for (const auto& line : got)
    if (line.find("0x020") != std::string::npos) touches.push_back(line);
  const std::vector<std::string> want = {
      Touch("0x0201", 1, 10, 100), Touch("0x0200", 1, 30, 104), Touch("0x0200", 1, 50, 108),
      Touch("0x0200", 1, 70, 112), Touch("0x0200", 1, 90, 116), Touch("0x0200", 1, 110, 120),
      Touch("0x0202", 0, 110, 120)};
  EXPECT_EQ(touches, want) << phone.CtlOk({"received", "Finger"});
}

TEST(TouchDrag, RefusesBadArguments) {
  testing_support::TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  EXPECT_FALSE(phone.Ctl({"drag", "1", "2", "3"}).ok);
  EXPECT_FALSE(phone.Ctl({"drag", "1", "2", "3", "4", "fast"}).ok);
}

}  // namespace
