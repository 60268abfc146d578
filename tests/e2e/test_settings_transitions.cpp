// The slide from the settings program's main list to a page, recorded frame by frame: five
// paced frames in which the main list moves left by a fifth of the screen a frame and fades
// (30, 24, 18, 12, 6 of 32) over the page, and then the page at rest; Back brings the list
// in from the left over the page and ends on the main list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/device_process.h"
#include "tests/support/eventually.h"
#include "tests/support/png_read.h"
#include "tests/support/presented_frames.h"

namespace {

using testing_support::Eventually;
using testing_support::RgbImage;

const char* kSettings = "\\Program Files\\Kelo\\KeloSettings.exe";
constexpr int kWidth = 480;
constexpr int kStep = kWidth / 5;
// The content between the status bar and the bottom bar.
constexpr int kTop = 40, kBottom = 700;
// Colour channels come in steps of 8 (5 bits) or 4; a blend is rounded in each.
constexpr int kTolerance = 24;
constexpr int kTelling = 64;
// The backgrounds are blended over the frame before, so a frame's fade shows a little
// stronger than the layer's own opacity; a fade is taken within this of the Part's.
constexpr int kFadeSlack = 8;

// A layer drawn at x offset `x` (negative: moved left) and blended at `opacity` over a
// background: the share of the telling pixels of the content (where layer and background
// differ clearly) that the frame shows so.
double BlendMatch(const RgbImage& frame, const RgbImage& layer, const RgbImage& background, int x, int opacity) {
  long good = 0, all = 0;
  for (int y = kTop; y < kBottom; y += 4) {
    for (int fx = std::max(0, x); fx < std::min(kWidth, kWidth + x); fx += 4) {
      const uint8_t* l = layer.At(fx - x, y);
      const uint8_t* b = background.At(fx, y);
      int contrast = 0;
      for (int c = 0; c < 3; ++c) contrast = std::max(contrast, std::abs(l[c] - b[c]));
      if (contrast < kTelling) continue;
      const uint8_t* f = frame.At(fx, y);
      bool near = true;
      for (int c = 0; c < 3 && near; ++c) near = std::abs(f[c] - (b[c] + (l[c] - b[c]) * opacity / 32)) <= kTolerance;
      good += near ? 1 : 0;
      ++all;
    }
  }
  return all ? static_cast<double>(good) / all : 0.0;
}

struct Fit {
  int x, opacity;
  double match;
};

// The offset (one of the slide's five) and the opacity that explain the frame best.
Fit BestFit(const RgbImage& frame, const RgbImage& layer, const RgbImage& background, const int (&offsets)[5]) {
  Fit best{0, 0, -1.0};
  for (int x : offsets)
    for (int opacity = 0; opacity <= 32; opacity += 2) {
      const double m = BlendMatch(frame, layer, background, x, opacity);
      if (m > best.match) best = Fit{x, opacity, m};
    }
  return best;
}

bool SameContent(const RgbImage& a, const RgbImage& b) {
  long same = 0, all = 0;
  for (int y = kTop; y < kBottom; y += 2)
    for (int x = 0; x < kWidth; x += 2) {
      bool near = true;
      for (int c = 0; c < 3 && near; ++c) near = std::abs(a.At(x, y)[c] - b.At(x, y)[c]) <= kTolerance;
      same += near ? 1 : 0;
      ++all;
    }
  return all && same > all * 99 / 100;
}

class SettingsTransitions : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
    phone.CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "DebugOn", "binary", "00"});
    phone.CtlOk({"run", kSettings});
    phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});
    ASSERT_TRUE(Eventually([&] { return std::stoi(phone.CtlOk({"frames"})) >= 20; }));
  }
  RgbImage Shot(const std::string& name) {
    phone.Ctl({"wait-frames", "3", "2000"});
    RgbImage image;
    const std::string file = phone.root() + "/" + name + ".png";
    phone.CtlOk({"screenshot", file});
    EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
    return image;
  }
  // A press held 200 ms and its release at (x, y), recorded; the recording's frames and ticks.
  void RecordTap(int x, int y, const std::string& folder, std::vector<RgbImage>* frames, std::vector<long>* ticks) {
    phone.CtlOk({"frames", "start"});
    phone.CtlOk({"press", std::to_string(x), std::to_string(y)});
    usleep(200000);
    phone.CtlOk({"release", std::to_string(x), std::to_string(y)});
    phone.Ctl({"wait-frames", "12", "3000"});
    phone.CtlOk({"frames", "stop"});
    const std::string list = phone.CtlOk({"frames", "list"});
    const auto presented = testing_support::FramesPresentedBy(list, "KeloSettings.exe");
    const std::string saved = phone.root() + "/" + folder;
    phone.CtlOk({"frames", "save", saved});
    for (size_t i = 0; i < presented.index.size(); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/frame-%03d.png", presented.index[i]);
      RgbImage frame;
      ASSERT_TRUE(testing_support::ReadPng(saved + name, &frame)) << name;
      frames->push_back(frame);
      ticks->push_back(presented.tick[i]);
    }
  }
  // The first of the slide's five frames, presented 40 to 58 ms apart (each takes 50 ms from
  // its start, its drawing time varies; the tick's frames are 60 ms or more apart). The
  // press's own frame may come 50 ms before the slide, so the last such run is the slide.
  static size_t SlideStart(const std::vector<long>& ticks) {
    for (size_t i = ticks.size() >= 5 ? ticks.size() - 5 : 0; i + 4 < ticks.size(); --i) {
      bool paced = true;
      for (size_t k = i; k < i + 4 && paced; ++k) paced = ticks[k + 1] - ticks[k] >= 40 && ticks[k + 1] - ticks[k] < 58;
      if (paced) return i;
      if (i == 0) break;
    }
    return ticks.size();
  }
  testing_support::DeviceProcess phone{"wvga"};
};

TEST_F(SettingsTransitions, TheMainListSlidesLeftAndFadesOverThePageFrameByFrame) {
  const RgbImage menu = Shot("menu");
  std::vector<RgbImage> frames;
  std::vector<long> ticks;
  RecordTap(240, 500, "to-page", &frames, &ticks);  // the Wallpaper row
  const size_t start = SlideStart(ticks);
  std::string seen;
  for (long t : ticks) seen += std::to_string(t) + " ";
  ASSERT_LT(start + 5, frames.size()) << "no five paced frames: " << seen;
  ASSERT_GE(start, 1u);
  // The frame the press drew shows the pressed row lit: the layer that slides.
  const RgbImage& pressed = frames[start - 1];
  const RgbImage page = Shot("page");
  const int opacity[] = {30, 24, 18, 12, 6};
  const int offsets[] = {0, -kStep, -2 * kStep, -3 * kStep, -4 * kStep};
  int previous = 33;
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k + 1));
    const Fit fit = BestFit(frames[start + k], pressed, page, offsets);
    EXPECT_GT(fit.match, 0.7);
    EXPECT_EQ(fit.x, offsets[k]);
    EXPECT_NEAR(fit.opacity, opacity[k], kFadeSlack);
    EXPECT_LT(fit.opacity, previous) << "the list does not fade out";
    previous = fit.opacity;
  }
  // Then the page at rest: the next frame is the tick's, with the page alone.
  EXPECT_GE(ticks[start + 5] - ticks[start + 4], 50);
  EXPECT_TRUE(SameContent(frames[start + 5], page));
  EXPECT_FALSE(SameContent(page, menu));
}

TEST_F(SettingsTransitions, BackBringsTheMainListInFromTheLeftAndEndsOnIt) {
  const RgbImage menu = Shot("menu");
  std::vector<RgbImage> frames;
  std::vector<long> ticks;
  RecordTap(240, 500, "to-page", &frames, &ticks);
  const RgbImage page = Shot("page");
  frames.clear();
  ticks.clear();
  RecordTap(40, 770, "back", &frames, &ticks);  // Back, at the bottom bar's left
  const size_t start = SlideStart(ticks);
  std::string seen;
  for (long t : ticks) seen += std::to_string(t) + " ";
  ASSERT_LT(start + 5, frames.size()) << "no five paced frames: " << seen;
  const int opacity[] = {2, 8, 14, 20, 26};
  const int offsets[] = {-kWidth, -kWidth + kStep, -kWidth + 2 * kStep, -kWidth + 3 * kStep, -kWidth + 4 * kStep};
  int previous = -1;
  for (int k = 1; k < 5; ++k) {  // in the first frame the list lies wholly beyond the left edge
    SCOPED_TRACE("frame " + std::to_string(k + 1));
    const Fit fit = BestFit(frames[start + k], menu, page, offsets);
    EXPECT_GT(fit.match, 0.7);
    EXPECT_EQ(fit.x, offsets[k]);
    EXPECT_NEAR(fit.opacity, opacity[k], kFadeSlack);
    EXPECT_GT(fit.opacity, previous) << "the list does not fade in";
    previous = fit.opacity;
  }
  EXPECT_TRUE(SameContent(Shot("back-at-menu"), menu));
}

}  // namespace
