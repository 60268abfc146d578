// The top bar on the phone's screen, driven as the watcher drives it: a stand-in watcher
// (the test peer installed as Pexo2.exe) hands each state message on to Kelo as the
// watcher's relays post it, and each status icon, the signal bars, the data icon and the
// battery gauge appear with their message and go again with the message that clears them.
// The operator name shows as text, as the skin's picture when there is one, and a name that
// is not a plain file name never names a picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/phone_waits.h"
#include "tests/support/device_process.h"
#include "tests/support/picture_files.h"
#include "tests/support/png_read.h"

namespace {

namespace fs = std::filesystem;
namespace pf = picture_files;
using testing_support::RgbImage;

const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";
constexpr int kUnit = 2;  // wvga
constexpr uint32_t kMagenta = 0xFF00FF;

struct Region {
  int x1, y1, x2, y2;
};
// The top bar's parts on a 480-pixel-wide screen: the operator line with the data icon and
// the signal bars at the left, the status icons right of the middle up to 18 units from the
// right edge, the battery gauge in its outline at the right edge.
constexpr Region kLeft{0, 0, 240, 16 * kUnit};
constexpr Region kIcons{300, 0, 480 - 18 * kUnit, 16 * kUnit};
constexpr Region kOperatorName{22 * kUnit, 0, 240, 16 * kUnit};
constexpr Region kGauge{480 - 21 * kUnit, 4 * kUnit, 480, 12 * kUnit};

bool SameIn(const RgbImage& a, const RgbImage& b, const Region& r) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = r.y1; y < r.y2; ++y)
    for (int x = r.x1; x < r.x2; ++x)
      for (int c = 0; c < 3; ++c)
        if (a.At(x, y)[c] != b.At(x, y)[c]) return false;
  return true;
}

// The pixels of the region that are white (the letters) or magenta (the test's pictures).
template <typename Pixel>
int CountIn(const RgbImage& image, const Region& r, Pixel isOne) {
  int n = 0;
  for (int y = r.y1; y < r.y2; ++y)
    for (int x = r.x1; x < r.x2; ++x) n += isOne(image.At(x, y)) ? 1 : 0;
  return n;
}
int BrightIn(const RgbImage& image, const Region& r) {
  return CountIn(image, r, [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; });
}
int MagentaIn(const RgbImage& image, const Region& r) {
  return CountIn(image, r, [](const uint8_t* p) { return p[0] > 240 && p[1] < 16 && p[2] > 240; });
}

class TopBarOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    const std::string kelo = phone.fs() + "/Program Files/Kelo";
    fs::copy_file(std::string(KELO_BUILD_DIR) + "/bin/kelo-testpeer", kelo + "/Pexo2.exe",
                  fs::copy_options::overwrite_existing);
    phone.CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "OffLCD", "binary", "00"});
    phone.CtlOk({"set-state", "operator", "KeloNet"});
    phone.CtlOk({"run", "\\Program Files\\Kelo\\Pexo2.exe", "WatcherPeer"});
    phone.CtlOk({"wait-window", "WatcherPeer", "5000"});
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"run", kKelo});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
    // The lock screen has slid in and taken the lock (it tells the watcher).
    ASSERT_TRUE(phone_waits::StandInGot(phone, "post 0x8019 0x0 0x0 from kelo.exe"));
  }
  // The watcher posts `msg` with wParam (below 256) and lParam to Kelo.
  void WatcherPosts(uint32_t msg, uint32_t wParam, uint32_t lParam = 0) {
    char m[16], how[16], l[16];
    std::snprintf(m, sizeof m, "0x%X", msg);
    std::snprintf(how, sizeof how, "0x%X", 2u | (wParam << 8));
    std::snprintf(l, sizeof l, "0x%X", lParam);
    phone.CtlOk({"post", "WatcherPeer", "0x800B", l, "0"});  // WM_APP + 11: the lParam to give
    phone.CtlOk({"post", "WatcherPeer", "0x800A", m, how});  // WM_APP + 10: hand on to "Kelo"
  }
  RgbImage Shot(const std::string& name) {
    phone.Ctl({"wait-frames", "3", "2000"});
    RgbImage image;
    const std::string file = phone.root() + "/" + name + ".png";
    phone.CtlOk({"screenshot", file});
    EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
    return image;
  }
  // A picture of one colour but for its top-left pixel, the key of the keyed blit.
  void WritePicture(const std::string& name, uint32_t rgb) {
    pf::PngSpec spec;
    spec.width = 40;
    spec.height = 12;
    const std::string file = phone.fs() + "/Program Files/Kelo/gfx/" + name;
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << pf::MakePng(spec, [rgb](int x, int y) {
      return x == 0 && y == 0 ? 0xFF000000u : 0xFF000000u | rgb;
    });
  }

  testing_support::DeviceProcess phone{"wvga"};
};

TEST_F(TopBarOnScreen, EachStateShowsWithItsMessageAndGoesWithTheNext) {
  struct Row {
    const char* what;
    uint32_t msg;
    uint32_t onW, onL, offW, offL;
    Region region;
    const char* before;  // a state to set on the phone before the message shows it ("" none)
    const char* after;   // and before the message clears it
  } rows[] = {
      {"Bluetooth", 0x801F, 1, 0, 0, 0, kIcons, "", ""},
      {"Wi-Fi", 0x8020, 2, 0, 0, 0, kIcons, "", ""},
      {"wired headset", 0x804F, 1, 0, 0, 0, kIcons, "", ""},
      {"Bluetooth headset", 0x8027, 1, 0, 0, 0, kIcons, "", ""},
      {"Bluetooth stereo headset", 0x8034, 0x14, 0, 0, 0, kIcons, "", ""},
      {"sound profile", 0x801E, 0, 0, 0, 0, kIcons, "vibrate", "sound"},
      {"connections", 0x802C, 1, 0, 0, 0, kLeft, "", ""},
      {"data technology", 0x8042, 3, 0, 0, 0, kLeft, "", ""},
      {"signal", 0x800A, 100, 0, 0, 0, kLeft, "", ""},
      {"battery", 0x8003, 80, 0, 0, 0, kGauge, "", ""},
  };
  const RgbImage baseline = Shot("baseline");
  ASSERT_GT(baseline.width, 0);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (*r.before) phone.CtlOk({"profile", r.before});
    WatcherPosts(r.msg, r.onW, r.onL);
    EXPECT_FALSE(SameIn(Shot(std::string(r.what) + "-on"), baseline, r.region)) << "not shown";
    if (*r.after) phone.CtlOk({"profile", r.after});
    WatcherPosts(r.msg, r.offW, r.offL);
    EXPECT_TRUE(SameIn(Shot(std::string(r.what) + "-off"), baseline, r.region)) << "not gone";
  }
}

TEST_F(TopBarOnScreen, TheOperatorNameIsTextOrTheSkinsPictureButNeverAPathOfItsOwn) {
  // The name as text: white letters right of the signal bars, no picture.
  const RgbImage text = Shot("text");
  EXPECT_GT(BrightIn(text, kOperatorName), 50);
  EXPECT_EQ(MagentaIn(text, kLeft), 0);
  // The skin's picture of the operator.
  WritePicture("operator/KeloNet.png", kMagenta);
  WatcherPosts(0x8013, 0);  // WM_CHANGE_SN_PHONEOPERATORNAME
  EXPECT_GT(MagentaIn(Shot("picture"), kLeft), 300);
  // A name with a separator: a picture lies where it would lead, yet the name shows as text.
  WritePicture("trap.png", kMagenta);
  WritePicture("operator/a/trap.png", kMagenta);
  for (const char* name : {"..\\trap", "../trap", "a\\trap", "a/trap"}) {
    SCOPED_TRACE(name);
    phone.CtlOk({"set-state", "operator", name});
    WatcherPosts(0x8013, 0);
    const RgbImage shot = Shot("unsafe");
    EXPECT_EQ(MagentaIn(shot, kLeft), 0);
    EXPECT_GT(BrightIn(shot, kOperatorName), 50);
  }
}

}  // namespace
