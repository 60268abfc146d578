// Kelo's start-up test of the skin: each missing required image is named in the message
// box, the watcher is asked to close and Kelo ends; with every image there it starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/device_process.h"

namespace {

namespace fs = std::filesystem;

const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";

class SkinCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    gfx = phone.fs() + "/Program Files/Kelo/gfx";
    spare = phone.root() + "/spare";
    fs::create_directories(spare);
  }
  // Moves the named images out of the gfx folder.
  void Remove(const std::vector<std::string>& names) {
    for (const auto& n : names) fs::rename(gfx + "/" + n, spare + "/" + n);
  }
  void PutBack(const std::vector<std::string>& names) {
    for (const auto& n : names) fs::rename(spare + "/" + n, gfx + "/" + n);
  }
  std::string WaitFor(const std::vector<std::string>& command, const std::string& text) {
    std::string out;
    for (int i = 0; i < 300; ++i) {
      out = phone.CtlOk(command);
      if (out.find(text) != std::string::npos) break;
      usleep(10000);
    }
    return out;
  }
  testing_support::DeviceProcess phone;
  std::string gfx, spare;
};

TEST_F(SkinCheck, AMissingImageIsNamedTheWatcherClosesAndKeloEnds) {
  struct Case {
    std::vector<std::string> missing;
    std::string reported;
  } cases[] = {
      {{"topbar.png"}, "topbar.png"},
      {{"smenu.png"}, "smenu.png"},
      {{"pbutton.png"}, "pbutton.png"},  // the last of the 44: the lock screen tests it too
      {{"stbox.png", "ppressed.png"}, "stbox.png"},  // two missing: the first in table order
  };
  phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    Remove(c.missing);
    std::string since = phone.CtlOk({"trace", "last"});
    phone.CtlOk({"run", kKelo});
    std::string expected = "caption=\"Kelo\" text=\"File (\\Program Files\\Kelo\\gfx\\" + c.reported +
                           ") is missed, please reinstall Kelo.\"";
    std::string boxes = WaitFor({"messageboxes"}, expected);
    EXPECT_NE(boxes.find(expected), std::string::npos) << boxes;
    std::string trace = WaitFor({"trace", "dump", "--since", since}, "ended kelo.exe");
    EXPECT_TRUE(std::regex_search(trace, std::regex("post kelo\\.exe Pexo2 \"Pexo2\" 0x[0-9A-F]+ 0x0010 0x0 0x0")))
        << trace;
    EXPECT_NE(trace.find("ended kelo.exe code=0"), std::string::npos) << trace;
    EXPECT_EQ(phone.CtlOk({"windows"}).find("class=Kelo "), std::string::npos);
    PutBack(c.missing);
  }
  // With every image back the lock screen starts and stays.
  std::string before = phone.CtlOk({"messageboxes"});
  phone.CtlOk({"run", kKelo});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  EXPECT_EQ(phone.CtlOk({"messageboxes"}), before);
}

}  // namespace
