// Kelo's start on a phone: with and without a watcher, a second start forwarding its
// request, a start outside the program folder, and who may close it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/png_read.h"

namespace {

const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";

class KeloStartup : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test sends commands to a phone
  // that did not start.
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }
  // Looks up to 300 times with 10 ms between, so a missing text costs at least three seconds. The
  // dump has no starting mark: text left by an earlier step matches too, so wait for something
  // only the awaited step posts.
  bool TraceHas(const std::string& text) {
    for (int i = 0; i < 300; ++i) {
      if (phone.CtlOk({"trace", "dump"}).find(text) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }
  void StartKeloWithWatcherStandIn() {
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"run", kKelo});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  }
  testing_support::DeviceProcess phone;
};

TEST_F(KeloStartup, WithAWatcherItShowsItsWindowAndAsksForTheBattery) {
  StartKeloWithWatcherStandIn();
  EXPECT_TRUE(TraceHas("post kelo.exe Pexo2 \"Pexo2\"")) << phone.CtlOk({"trace", "dump"});
  std::string received;
  for (int i = 0; i < 300 && received.find("0x8004") == std::string::npos; ++i) {
    received = phone.CtlOk({"received", "Pexo2"});
    usleep(10000);
  }
  EXPECT_NE(received.find("post 0x8004 0x0 0x0 from kelo.exe"), std::string::npos) << received;
  std::string windows = phone.CtlOk({"windows"});
  EXPECT_NE(windows.find("class=Kelo title=\"Kelo\""), std::string::npos) << windows;
  std::string shot = phone.root() + "/kelo.png";
  EXPECT_EQ(phone.CtlOk({"screenshot", shot}), "480x800");
  testing_support::RgbImage image;
  ASSERT_TRUE(testing_support::ReadPng(shot, &image));
  EXPECT_EQ(image.width, 480);
  EXPECT_EQ(image.height, 800);
  // Kelo holds the keys while its display runs, and its log exists from the start.
  EXPECT_TRUE(std::filesystem::exists(phone.fs() + "/Program Files/Kelo/kelo.log"));
}

TEST_F(KeloStartup, ASecondStartForwardsItsRequestAndEnds) {
  StartKeloWithWatcherStandIn();
  // Marks the trace here so that the order check below does not see posts from the first start.
  std::string since = phone.CtlOk({"trace", "last"});
  phone.CtlOk({"run", kKelo, "-VC"});
  EXPECT_TRUE(TraceHas("0x8038 0x1 0x0")) << phone.CtlOk({"trace", "dump", "--since", since});
  phone.CtlOk({"run", kKelo, "-po"});
  EXPECT_TRUE(TraceHas("0x805F 0x0 0x0"));
  phone.CtlOk({"run", kKelo, "-hide"});
  EXPECT_TRUE(TraceHas("0x8035 0x0 0x0"));
  // Dumped only after 0x8035 was seen, the last of the three posts compared below, so the other
  // two need no polling.
  std::string trace = phone.CtlOk({"trace", "dump", "--since", since, "--kind", "post"});
  size_t activate = trace.find("Kelo \"Kelo\"");
  ASSERT_NE(activate, std::string::npos) << trace;
  // The plain re-activation: WM_ACTIVATE 1, WM_SETFOCUS 0, WM_LockNow, in this order.
  size_t a = trace.find("0x0006 0x1 0x0"), f = trace.find("0x0007 0x0 0x0"), l = trace.find("0x8035 0x0 0x0");
  // Checked before the comparison because npos is the largest size_t: with 0x8035 missing, f < l
  // would still hold.
  ASSERT_TRUE(a != std::string::npos && f != std::string::npos && l != std::string::npos) << trace;
  EXPECT_LT(a, f);
  EXPECT_LT(f, l);
  // Each second start ended; one Kelo window remains.
  std::string windows = phone.CtlOk({"windows"});
  // The first and last match coincide only if there are not two. Without a space after it, the
  // text also matches longer class names that begin with Kelo.
  EXPECT_EQ(windows.find("class=Kelo"), windows.rfind("class=Kelo")) << windows;
}

TEST_F(KeloStartup, WithoutAWatcherItStartsTheWatcherAndEnds) {
  std::string started = phone.CtlOk({"run", kKelo});
  EXPECT_TRUE(TraceHas("start kelo.exe \\Program Files\\Kelo\\Pexo2.exe \"-show\""))
      << phone.CtlOk({"trace", "dump"});
  EXPECT_TRUE(TraceHas("ended kelo.exe code=0"));
  // The watcher it started starts a Kelo of its own; this one ended without a window.
  ASSERT_EQ(started.rfind("process=", 0), 0u) << started;
  // `run` answers with a decimal number after the eight characters of "process=", while the
  // windows list is searched for hex: 26 becomes "process=0x1A ". The closing space keeps 0x1A
  // from matching 0x1A0.
  char process[32];
  std::snprintf(process, sizeof process, "process=0x%X ", static_cast<unsigned>(std::stoul(started.substr(8))));
  std::string windows = phone.CtlOk({"windows"});
  for (size_t at = windows.find("class=Kelo "); at != std::string::npos; at = windows.find("class=Kelo ", at + 1)) {
    // The added space lets the process match even at the end of a line. On a last line without
    // '\n' the length is huge, and substr stops at the end of the text.
    std::string line = windows.substr(at, windows.find('\n', at) - at) + " ";
    EXPECT_EQ(line.find(process), std::string::npos) << windows;
  }
}

TEST_F(KeloStartup, OutsideTheProgramFolderItAsksForAReinstallAndClosesTheWatcher) {
  phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
  // "Program Files2" begins like the right folder, so a check of the bare prefix would wrongly
  // accept it.
  for (const char* folder : {"Storage Card", "Program Files2"}) {
    std::filesystem::create_directories(phone.fs() + "/" + folder);
    std::filesystem::copy_file(phone.fs() + "/Program Files/Kelo/kelo.exe", phone.fs() + "/" + folder + "/kelo.exe",
                               std::filesystem::copy_options::overwrite_existing);
    phone.CtlOk({"run", std::string("\\") + folder + "\\kelo.exe"});
  }
  std::string boxes;
  for (int i = 0; i < 300; ++i) {
    boxes = phone.CtlOk({"messageboxes"});
    // The list has no newline after its last line, so one '\n' means both boxes are up.
    if (std::count(boxes.begin(), boxes.end(), '\n') >= 1) break;
    usleep(10000);
  }
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), '\n'), 1) << boxes;  // two boxes, two lines
  EXPECT_NE(boxes.find("caption=\"Kelo\" text=\"Please reinstall Kelo to device.\""), std::string::npos) << boxes;
  std::string received;
  for (int i = 0; i < 300 && std::count(received.begin(), received.end(), '\n') < 1; ++i) {
    received = phone.CtlOk({"received", "Pexo2"});
    usleep(10000);
  }
  // 0x0010 is WM_CLOSE, here posted by Kelo to the watcher's window.
  EXPECT_NE(received.find("post 0x0010 0x0 0x0 from kelo.exe"), std::string::npos) << received;
  EXPECT_EQ(phone.CtlOk({"windows"}).find("class=Kelo "), std::string::npos);
}

TEST_F(KeloStartup, OnlyThePhoneAndTheSystemsProgramsMayCloseIt) {
  StartKeloWithWatcherStandIn();
  std::filesystem::create_directories(phone.fs() + "/Program Files/Test");
  std::filesystem::copy_file(std::string(KELO_BUILD_DIR) + "/bin/kelo-testpeer",
                             phone.fs() + "/Program Files/Test/peer.exe");
  phone.CtlOk({"run", "\\Program Files\\Test\\peer.exe", "PeerA"});
  phone.CtlOk({"wait-window", "PeerA", "5000"});
  phone.CtlOk({"post", "PeerA", "0x8009", "0", "0"});  // the peer posts WM_CLOSE to Kelo
  EXPECT_TRUE(TraceHas("post peer.exe Kelo \"Kelo\" "));
  // That nothing happens cannot be polled for, so Kelo gets a fixed 200 ms to act on the close
  // before its window is looked for.
  usleep(200000);
  EXPECT_NE(phone.CtlOk({"windows"}).find("class=Kelo "), std::string::npos);
  // The phone's own shell closes it.
  phone.CtlOk({"window", "close", "Kelo"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--gone"});
  EXPECT_TRUE(TraceHas("ended kelo.exe code=0"));
}

TEST(PhoneRegistry, AValueSetFromControlSurvivesARestart) {
  testing_support::DeviceProcess phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "DisplayMode", "binary", "02"});
  // The read below proves something only if the restart succeeded, hence the fatal check.
  ASSERT_TRUE(phone.Restart());
  EXPECT_NE(phone.CtlOk({"reg", "get", "HKCU\\Software\\Dovra\\Kelo", "DisplayMode"}).find("02"), std::string::npos);
}

}  // namespace
