// The default skin drawn in place by the lock screen on a phone of each resolution: the
// system installed and started, its screen taken with `ctl screenshot` and the skin's
// pictures found where the screen layout puts them (the slider knob at its rest, the
// track around it, the battery outline at the top right). The screenshots are kept in the
// build folder (skin-on-<profile>.png) for review.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/device_process.h"
#include "tests/support/png_read.h"

namespace {

namespace fs = std::filesystem;

const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";

using testing_support::ReadPngRgba;
using testing_support::RgbImage;
using testing_support::RgbaImage;

// The share of the picture part's solid pixels (alpha 255) that the screen shows unchanged
// at (x, y), within what a 16-bit display keeps of a colour.
double SolidMatch(const RgbImage& screen, const RgbaImage& picture, int partX, int partWidth, int x, int y) {
  int solid = 0, same = 0;
  for (int j = 0; j < picture.height; ++j)
    for (int i = 0; i < partWidth; ++i) {
      const uint8_t* p = picture.At(partX + i, j);
      if (p[3] != 255) continue;
      ++solid;
      int sx = x + i, sy = y + j;
      if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) continue;
      const uint8_t* s = screen.At(sx, sy);
      bool close = true;
      for (int c = 0; c < 3; ++c) close = close && std::abs(s[c] - p[c]) <= 10;
      same += close;
    }
  return solid ? static_cast<double>(same) / solid : 0;
}

// The mean difference per channel between the picture part's solid pixels and the screen
// at (x, y); large where the picture is not.
double MeanDifference(const RgbImage& screen, const RgbaImage& picture, int partX, int partWidth, int x, int y) {
  long sum = 0, count = 0;
  for (int j = 0; j < picture.height; ++j)
    for (int i = 0; i < partWidth; ++i) {
      const uint8_t* p = picture.At(partX + i, j);
      if (p[3] != 255) continue;
      int sx = x + i, sy = y + j;
      if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) return 255;
      const uint8_t* s = screen.At(sx, sy);
      for (int c = 0; c < 3; ++c) sum += std::abs(s[c] - p[c]);
      count += 3;
    }
  return count ? static_cast<double>(sum) / count : 255;
}

// The share of the picture part's bright solid pixels that are bright on the screen at
// (x, y) while the pixels around them are not: for a light mark drawn a little translucent.
double BrightMatch(const RgbImage& screen, const RgbaImage& picture, int partX, int partWidth, int x, int y) {
  int bright = 0, seen = 0;
  for (int j = 0; j < picture.height; ++j)
    for (int i = 0; i < partWidth; ++i) {
      const uint8_t* p = picture.At(partX + i, j);
      if (p[3] != 255 || std::min({p[0], p[1], p[2]}) < 220) continue;
      ++bright;
      int sx = x + i, sy = y + j;
      if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) continue;
      const uint8_t* s = screen.At(sx, sy);
      seen += std::min({s[0], s[1], s[2]}) >= 190;
    }
  return bright ? static_cast<double>(seen) / bright : 0;
}

struct Phone {
  const char* profile;
  int width, height, scale;
};

class SkinOnScreen : public ::testing::TestWithParam<Phone> {};

TEST_P(SkinOnScreen, TheSkinStandsWhereTheLayoutPutsIt) {
  const Phone& p = GetParam();
  testing_support::DeviceProcess phone(p.profile);
  ASSERT_TRUE(phone.ok()) << phone.error();
  const std::string gfx = phone.fs() + "/Program Files/Kelo/gfx";
  RgbaImage knob, track, status;
  ASSERT_TRUE(ReadPngRgba(gfx + "/arrows.png", &knob));
  ASSERT_TRUE(ReadPngRgba(gfx + "/sliden.png", &track));
  ASSERT_TRUE(ReadPngRgba(gfx + "/system.png", &status));
  const int s = p.scale, W = p.width, H = p.height;
  const int knobWidth = knob.width / 2;
  // The bottom area's 60 units hold the track centred; the knob rests 100 units left of the
  // screen's centre, centred on the track's height; the battery outline is the first 21
  // units of the status strip, at the right edge of the top bar.
  const int trackX = (W - track.width) / 2;
  const int rowY = H - 60 * s + (60 * s - track.height) / 2;
  const int knobX = W / 2 - 100 * s, knobY = rowY + (track.height - knob.height) / 2;
  const int batteryX = W - 21 * s;

  phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
  phone.CtlOk({"run", kKelo});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  // The lock fades in; wait for the finished frame (the knob drawn whole).
  const std::string shot = phone.root() + "/screen.png";
  RgbImage screen;
  double knobMatch = 0;
  for (int i = 0; i < 200 && knobMatch < 0.98; ++i) {
    phone.CtlOk({"wait-frames", "1"});
    ASSERT_EQ(phone.CtlOk({"screenshot", shot}), std::to_string(W) + "x" + std::to_string(H));
    ASSERT_TRUE(testing_support::ReadPng(shot, &screen));
    knobMatch = SolidMatch(screen, knob, 0, knobWidth, knobX, knobY);
    if (knobMatch < 0.98) usleep(20000);
  }
  fs::copy_file(shot, std::string(KELO_BUILD_DIR) + "/skin-on-" + p.profile + ".png",
                fs::copy_options::overwrite_existing);

  // The unlock knob, the left half of arrows.png, drawn solid at its rest: of every place
  // near it, the knob fits best exactly there; its other half (the answer knob) is not shown.
  EXPECT_GE(knobMatch, 0.98);
  int bestX = 0, bestY = 0;
  double best = 1e9;
  for (int dy = -6 * s; dy <= 6 * s; ++dy)
    for (int dx = -6 * s; dx <= 6 * s; ++dx) {
      double d = MeanDifference(screen, knob, 0, knobWidth, knobX + dx, knobY + dy);
      if (d < best) best = d, bestX = dx, bestY = dy;
    }
  EXPECT_EQ(bestX, 0);
  EXPECT_EQ(bestY, 0);
  EXPECT_LE(best, 4.0);
  EXPECT_GT(MeanDifference(screen, knob, knobWidth, knobWidth, knobX, knobY), 4 * best + 10);
  // The track's light rim, drawn faint over the curtain, stands around the knob: brighter
  // than the screen just outside it, at its left end and on its top edge.
  auto light = [&screen](int x, int y) {
    const uint8_t* c = screen.At(x, y);
    return c[0] + c[1] + c[2];
  };
  const int middleY = rowY + track.height / 2;
  EXPECT_GT(light(trackX, middleY), light(trackX - 3 * s, middleY) + 60);
  const int topX = trackX + track.width * 3 / 4;
  EXPECT_GT(light(topX, rowY), light(topX, rowY - 3 * s) + 60);
  // The battery outline of the top curtain, at its place and nowhere near it.
  EXPECT_GE(BrightMatch(screen, status, 0, 21 * s, batteryX, 0), 0.95);
  EXPECT_LT(BrightMatch(screen, status, 0, 21 * s, batteryX - 30 * s, 0), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Phones, SkinOnScreen,
                         ::testing::Values(Phone{"qvga", 240, 320, 1}, Phone{"wvga", 480, 800, 2},
                                           Phone{"qvga-landscape", 320, 240, 1}, Phone{"wvga-landscape", 800, 480, 2}),
                         [](const ::testing::TestParamInfo<Phone>& info) {
                           std::string name = info.param.profile;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
