// The lock screen comes up on a phone with a stand-in watcher window: started without
// "-hide" Kelo fades the lock screen in, tells the watcher that it holds the lock
// (WM_Locked) and its frames reach the screen over the wallpaper; started with "-hide" it
// stays unseen and draws nothing until the watcher wakes it. The lock screen's coming in is
// recorded frame by frame: seven frames paced at 50 ms with the wallpaper at 4, 8, ... 28 of
// 32, then the lock screen at full opacity.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/phone_waits.h"
#include "tests/support/device_process.h"
#include "tests/support/png_read.h"
#include "tests/support/presented_frames.h"

namespace {

using phone_waits::KeloLogWith;
using phone_waits::StandInGot;
using phone_waits::StandInReceived;
using testing_support::Count;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";
const char* kLocked = "post 0x8019 0x0 0x0 from kelo.exe";

// The wallpaper's one colour, exact in RGB565.
constexpr uint8_t kWallR = 0x20, kWallG = 0x80, kWallB = 0xC0;

// A 24-bit BMP of one colour.
void WriteSolidBmp(const std::string& file, int width, int height) {
  const uint32_t row = static_cast<uint32_t>(width * 3 + 3) & ~3u;
  const uint32_t size = 54 + row * static_cast<uint32_t>(height);
  std::vector<uint8_t> b(size, 0);
  auto put32 = [&b](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &b[54 + row * static_cast<uint32_t>(y) + static_cast<uint32_t>(x) * 3];
      p[0] = kWallB;
      p[1] = kWallG;
      p[2] = kWallR;
    }
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

class LockFadeIn : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    WriteSolidBmp(phone.fs() + "/Program Files/Kelo/wall.bmp", 480, 800);
    phone.CtlOk({"reg", "set", kKey, "Wallpaper", "sz", "\\Program Files\\Kelo\\wall.bmp"});
    // The watcher's stand-in: a window of class and title "Pexo2" that records what it gets.
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
  }

  uint32_t Frames() const { return static_cast<uint32_t>(std::stoul(phone.CtlOk({"frames"}))); }
  // Waits (bounded) until more than `before` frames were presented.
  bool FramesAfter(uint32_t before) const {
    for (int i = 0; i < 500; ++i) {
      if (Frames() > before) return true;
      usleep(10000);
    }
    return false;
  }
  // What a screenshot shows: the share of the whole screen and of its middle band (below
  // the top area, above the slider) in the wallpaper's colour, and the bright pixels of
  // the slider's row at the bottom (the knob and its caption), which only the lock
  // screen's layers draw there.
  struct Shot {
    double wallpaper = -1;
    double wallpaperMiddle = -1;
    size_t brightBottom = 0;
  };
  Shot Screenshot(const std::string& name) const {
    Shot out;
    std::string file = phone.root() + "/" + name + ".png";
    phone.CtlOk({"screenshot", file});
    testing_support::RgbImage image;
    if (!testing_support::ReadPng(file, &image) || image.width == 0) return out;
    auto near = [](uint8_t a, uint8_t b) { return (a > b ? a - b : b - a) <= 8; };
    size_t hits = 0, middle = 0, middleHits = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* p = image.At(x, y);
        bool wall = near(p[0], kWallR) && near(p[1], kWallG) && near(p[2], kWallB);
        hits += wall;
        if (y >= image.height * 3 / 8 && y < image.height * 5 / 8) {
          ++middle;
          middleHits += wall;
        }
        if (y >= image.height * 85 / 100 && p[0] > 200 && p[1] > 200 && p[2] > 200) ++out.brightBottom;
      }
    out.wallpaper = static_cast<double>(hits) / (static_cast<double>(image.width) * image.height);
    out.wallpaperMiddle = static_cast<double>(middleHits) / static_cast<double>(middle);
    return out;
  }
  // The lock screen is on the screen: the wallpaper under it and its slider over it, once
  // the frames of its coming in are done (bounded).
  void ExpectLockScreenShown(const std::string& name, const std::string& what) const {
    Shot shot;
    for (int i = 0; i < 100; ++i) {
      shot = Screenshot(name);
      if (shot.wallpaper > 0.25 && shot.wallpaperMiddle > 0.5 && shot.brightBottom > 500) break;
      usleep(20000);
    }
    EXPECT_GT(shot.wallpaper, 0.25) << what;
    EXPECT_GT(shot.wallpaperMiddle, 0.5) << what;
    EXPECT_GT(shot.brightBottom, 500u) << what;
  }
  bool KeloVisible() const {
    std::string windows = phone.CtlOk({"windows"});
    size_t at = windows.find("class=Kelo ");
    if (at == std::string::npos) return false;
    std::string line = windows.substr(at, windows.find('\n', at) - at);
    return line.find(" visible") != std::string::npos;
  }

  testing_support::DeviceProcess phone;
};

TEST_F(LockFadeIn, WithoutHideTheLockScreenFadesInTakesTheLockAndIsDrawn) {
  uint32_t before = Frames();
  phone.CtlOk({"run", kKelo});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
  ASSERT_TRUE(StandInGot(phone, kLocked)) << StandInReceived(phone);
  EXPECT_EQ(Count(StandInReceived(phone), kLocked), 1) << StandInReceived(phone);
  std::string log = KeloLogWith(phone, "FadeInStart 1");
  EXPECT_NE(log.find("FadeInStart 1"), std::string::npos) << log;
  // The lock time is stored when the lock is taken.
  EXPECT_NE(phone.CtlOk({"reg", "get", kKey, "LastLockTime"}).find("binary"), std::string::npos);
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "on");
  // Its frames reach the screen, the wallpaper under the lock screen's layers.
  ASSERT_TRUE(FramesAfter(before));
  ExpectLockScreenShown("locked", "started without -hide");
}

TEST_F(LockFadeIn, TheLockScreenSlidesInFrameByFrame) {
  phone.CtlOk({"frames", "start"});
  phone.CtlOk({"run", kKelo});
  ASSERT_TRUE(StandInGot(phone, kLocked)) << StandInReceived(phone);  // told after the slide
  phone.CtlOk({"frames", "stop"});
  const testing_support::PresentedFrames frames =
      testing_support::FramesPresentedBy(phone.CtlOk({"frames", "list"}), "kelo.exe");
  const std::vector<int>& index = frames.index;
  const std::vector<long>& tick = frames.tick;
  ASSERT_GE(index.size(), 8u) << phone.CtlOk({"frames", "list"});
  const std::string folder = phone.root() + "/slide-in";
  phone.CtlOk({"frames", "save", folder});
  // The wallpaper at the screen's left edge half way down, where no layer lies.
  auto wallAt = [&](int k) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%03d.png", index[k]);
    testing_support::RgbImage frame;
    EXPECT_TRUE(testing_support::ReadPng(folder + name, &frame)) << name;
    const uint8_t* p = frame.At(2, frame.height / 2);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  for (int k = 0; k < 8; ++k) {
    const int weight = k < 7 ? 4 * (k + 1) : 32;
    const std::vector<int> seen = wallAt(k);
    const int want[3] = {kWallR * weight / 32, kWallG * weight / 32, kWallB * weight / 32};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], want[c], 9) << "frame " << k + 1 << " channel " << c;
    // Each frame waits out the rest of its 50 ms after drawing, so the gap between two
    // presents moves by how much longer one frame took to draw than the other: the gaps
    // are judged with room for that, and their sum over the six paced gaps.
    if (k > 0 && k < 7) {
      EXPECT_GE(tick[k] - tick[k - 1], 20) << "frames " << k << " and " << k + 1 << " are paced";
    }
  }
  EXPECT_GE(tick[6] - tick[0], 6 * 50 - 50) << "the seven sliding frames take their 50 ms each";
}

TEST_F(LockFadeIn, WithHideNothingShowsUntilTheWatcherWakesIt) {
  // Each way the watcher (or a second Kelo) wakes the hidden lock screen brings it up, and
  // the lock is taken once the lock window has the focus.
  struct Wake {
    const char* what;
    std::vector<std::string> ctl;
  } wakes[] = {
      {"the watcher's wake to the front (WM_SETFOCUS 1)", {"post", "Kelo", "0x0007", "1", "0"}},
      {"the plain wake (WM_SETFOCUS 0)", {"post", "Kelo", "0x0007", "0", "0"}},
      {"brought to the front by the watcher", {"window", "front", "Kelo"}},
  };
  int round = 0;
  for (const Wake& wake : wakes) {
    ++round;
    uint32_t before = Frames();
    phone.CtlOk({"run", kKelo, "-hide"});
    // The window exists once the new start's log is open (each start writes its log anew).
    phone.CtlOk({"wait-window", "Kelo", "5000"});
    KeloLogWith(phone, "Start & Hide=1");
    // The display coming on (WM_ACTIVATE 1) does not show a hidden lock screen. Two more
    // messages, each awaited in the log, let anything the start-up left pending run first.
    phone.CtlOk({"post", "Kelo", "0x0006", "1", "0"});
    phone.CtlOk({"post", "Kelo", "0x0008", "0", "0"});
    KeloLogWith(phone, "WM_KILLFOCUS", 1);
    phone.CtlOk({"post", "Kelo", "0x0008", "0", "0"});
    std::string log = KeloLogWith(phone, "WM_KILLFOCUS", 2);
    ASSERT_EQ(Count(log, "WM_KILLFOCUS"), 2) << wake.what << "\n" << log;
    EXPECT_NE(log.find("WM_ACTIVATE 1 0x0 S=0"), std::string::npos) << log;
    EXPECT_FALSE(KeloVisible()) << wake.what;
    EXPECT_EQ(Count(StandInReceived(phone), kLocked), round - 1) << wake.what << "\n" << StandInReceived(phone);
    EXPECT_EQ(Frames(), before) << wake.what;
    // The phone's screen is still black from its start before the first wake.
    if (round == 1) {
      Shot shot = Screenshot("hidden");
      EXPECT_LT(shot.wallpaper, 0.01);
      EXPECT_EQ(shot.brightBottom, 0u);
    }

    phone.CtlOk(wake.ctl);
    // The lock window shows itself and comes to the front.
    phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
    EXPECT_TRUE(StandInGot(phone, kLocked, round)) << wake.what << "\n" << StandInReceived(phone);
    ASSERT_TRUE(FramesAfter(before)) << wake.what;
    ExpectLockScreenShown("woken" + std::to_string(round), wake.what);

    // The phone's shell closes it for the next way.
    phone.CtlOk({"window", "close", "Kelo"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--gone"});
  }
}

}  // namespace
