// Kelo's window over each kind of wallpaper on a phone, upright and turned: a still
// picture smaller than the screen (centred on black), an animated GIF (its frames follow
// one another on the lock screen's redraws) and a folder of JPG pictures (its first
// picture), each with its own picture for landscape; then the watcher's next-wallpaper
// message walking a folder on the screen and its notice of changed names. The screenshots
// are kept in the build folder as kelo-wallpaper-<kind>-<orientation>.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/watcher_stand_in.h"
#include "tests/support/device_process.h"
#include "tests/support/picture_files.h"
#include "tests/support/png_read.h"

namespace {

namespace pf = picture_files;
using testing_support::RgbImage;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;
const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";
const char* kKey = "HKCU\\Software\\Dovra\\Kelo";

pf::Bytes SolidPng(int w, int h, uint32_t rgb) {
  pf::PngSpec spec;
  spec.width = w;
  spec.height = h;
  return pf::MakePng(spec, [rgb](int, int) { return 0xFF000000u | rgb; });
}

pf::Bytes SolidJpeg(int w, int h, uint32_t rgb) {
  pf::JpegSpec spec;
  spec.width = w;
  spec.height = h;
  return pf::MakeJpeg(spec, [rgb](int, int) { return 0xFF000000u | rgb; });
}

// Two frames of w x h, the first in `first`, the second in `second`, each shown 100 ms.
pf::Bytes TwoFrameGif(int w, int h, uint32_t first, uint32_t second) {
  std::vector<pf::GifFrame> frames(2);
  for (int i = 0; i < 2; ++i) {
    frames[i].width = w;
    frames[i].height = h;
    frames[i].indices.assign(static_cast<size_t>(w) * h, static_cast<uint8_t>(i));
    frames[i].delay = 10;
  }
  return pf::MakeGif(w, h, {first, second, 0x000000, 0xFFFFFF}, frames);
}

// The colour of a screen pixel, to within what the phone's 16-bit pixels keep.
bool Near(const RgbImage& image, int x, int y, uint32_t rgb) {
  const uint8_t* p = image.At(x, y);
  const int want[3] = {static_cast<int>(rgb >> 16) & 0xFF, static_cast<int>(rgb >> 8) & 0xFF,
                       static_cast<int>(rgb) & 0xFF};
  for (int c = 0; c < 3; ++c)
    if (std::abs(p[c] - want[c]) > 12) return false;
  return true;
}

class KeloWallpaper : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }
  void Write(const std::string& relative, const std::string& bytes) {
    std::filesystem::path p = phone.fs() + "/Program Files/Kelo/" + relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  void Names(const std::string& portrait, const std::string& landscape) {
    phone.CtlOk({"reg", "set", kKey, "Wallpaper", "sz", portrait});
    phone.CtlOk({"reg", "set", kKey, "WallpaperL", "sz", landscape});
  }
  void Start() {
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"run", kKelo});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
    // The lock screen slides in first; once it holds the lock (WM_Locked) it stands.
    phone.CtlOk({"wait-event", "post", "0x8019", "--timeout", "5000"});
    device::CtlResult r = phone.Ctl({"wait-frames", "2"});
    ASSERT_TRUE(r.ok) << "Kelo presents no frames: " << r.text;
  }
  void Turn(int degrees) {
    phone.CtlOk({"rotate", std::to_string(degrees)});
    // The turn reaches Kelo as a window change; the frames after it are drawn turned.
    device::CtlResult r = phone.Ctl({"wait-frames", "3"});
    ASSERT_TRUE(r.ok) << "no frames after the turn: " << r.text;
  }
  RgbImage Shot(const std::string& kind, const std::string& orientation) {
    std::string file = std::string(KELO_BUILD_DIR) + "/kelo-wallpaper-" + kind + "-" + orientation + ".png";
    phone.CtlOk({"screenshot", file});
    RgbImage image;
    EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
    return image;
  }
  // The 100 x 100 picture (or frame) of `rgb` fills the middle of the screen, with black
  // to its left and right; nothing else the lock screen draws lies on that row.
  void ExpectCentred(const RgbImage& image, uint32_t rgb) {
    const int cx = image.width / 2, cy = image.height / 2;
    for (int dx : {-45, -20, 0, 20, 45}) EXPECT_TRUE(Near(image, cx + dx, cy, rgb)) << cx + dx << "," << cy;
    for (int x : {cx - 55, cx + 55, 2, image.width - 3}) EXPECT_TRUE(Near(image, x, cy, 0)) << x << "," << cy;
  }
  testing_support::DeviceProcess phone{"qvga"};
};

TEST_F(KeloWallpaper, AStillPictureIsCentredOnBlackUprightAndTurned) {
  Write("walls/small.png", SolidPng(100, 100, kRed));
  Write("walls/smallL.png", SolidPng(100, 100, kGreen));
  Names("\\Program Files\\Kelo\\walls\\small.png", "\\Program Files\\Kelo\\walls\\smallL.png");
  Start();
  if (HasFatalFailure()) return;
  RgbImage upright = Shot("still", "portrait");
  ASSERT_EQ(upright.width, 240);
  ASSERT_EQ(upright.height, 320);
  ExpectCentred(upright, kRed);
  Turn(90);
  if (HasFatalFailure()) return;
  RgbImage turned = Shot("still", "landscape");
  ASSERT_EQ(turned.width, 320);
  ASSERT_EQ(turned.height, 240);
  ExpectCentred(turned, kGreen);
}

TEST_F(KeloWallpaper, AnAnimatedPictureShowsItsFramesInTurnUprightAndTurned) {
  Write("walls/anim.gif", TwoFrameGif(100, 100, kRed, kBlue));
  Write("walls/animL.GIF", TwoFrameGif(100, 100, kGreen, kYellow));
  phone.CtlOk({"reg", "set", kKey, "GifEndless", "binary", "01"});
  Names("\\Program Files\\Kelo\\walls\\anim.gif", "\\Program Files\\Kelo\\walls\\animL.GIF");
  Start();
  if (HasFatalFailure()) return;
  // Over the redraws both frames appear: each redraw moves the animation by the time it
  // took, at most 60 ms' worth, so two frames of 100 ms alternate every few redraws.
  auto framesSeen = [this](const std::string& orientation, uint32_t a, uint32_t b) {
    std::set<uint32_t> seen;
    for (int i = 0; i < 30 && seen.size() < 2; ++i) {
      RgbImage image = Shot("gif", orientation);
      if (image.width == 0) break;
      const int cx = image.width / 2, cy = image.height / 2;
      for (uint32_t c : {a, b})
        if (Near(image, cx, cy, c)) seen.insert(c);
      EXPECT_TRUE(Near(image, cx - 55, cy, 0));  // black around the frame
      if (!phone.Ctl({"wait-frames", "1"}).ok) {
        ADD_FAILURE() << "the redraws stopped";
        break;
      }
    }
    return seen.size();
  };
  EXPECT_EQ(framesSeen("portrait", kRed, kBlue), 2u);
  Turn(90);
  if (HasFatalFailure()) return;
  RgbImage turned = Shot("gif", "landscape");
  ASSERT_EQ(turned.width, 320);
  EXPECT_EQ(framesSeen("landscape", kGreen, kYellow), 2u);
}

TEST_F(KeloWallpaper, AFolderShowsItsFirstJpgUprightAndTurned) {
  Write("walls/p/1.jpg", SolidJpeg(100, 100, kRed));
  Write("walls/p/2.jpg", SolidJpeg(100, 100, kBlue));
  Write("walls/p/0.png", SolidPng(100, 100, kYellow));  // not a JPG: never shown
  Write("walls/l/a.JPG", SolidJpeg(100, 100, kGreen));
  Write("walls/l/b.jpg", SolidJpeg(100, 100, kBlue));
  Names("\\Program Files\\Kelo\\walls\\p", "\\Program Files\\Kelo\\walls\\l\\");
  Start();
  if (HasFatalFailure()) return;
  ExpectCentred(Shot("folder", "portrait"), kRed);
  Turn(270);
  if (HasFatalFailure()) return;
  ExpectCentred(Shot("folder", "landscape"), kGreen);
}

// Kelo with the watcher's stand-in (tests/e2e/watcher_stand_in.h).
class KeloWallpaperFromTheWatcher : public KeloWallpaper {
 protected:
  void StartWithWatcher() {
    watcher_stand_in::StartWatcherStandIn(phone);
    phone.CtlOk({"run", kKelo});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  }
  void WatcherPosts(uint32_t msg) { watcher_stand_in::WatcherPostsToKelo(phone, msg); }
  // Waits, frame by frame, until the middle of the screen shows `rgb`; false when it does
  // not within 100 frames.
  bool WaitForMiddle(uint32_t rgb) {
    for (int i = 0; i < 100; ++i) {
      device::CtlResult r = phone.Ctl({"pixel", "120", "160"});
      unsigned value = 0;
      if (r.ok && std::sscanf(r.text.c_str(), "#%x", &value) == 1) {
        RgbImage one;
        one.width = one.height = 1;
        one.rgb = {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
        if (Near(one, 0, 0, rgb)) return true;
      }
      phone.Ctl({"wait-frames", "1", "200"});
    }
    return false;
  }
};

TEST_F(KeloWallpaperFromTheWatcher, TheNextWallpaperWalksTheFolderAndChangedNamesShow) {
  Write("walls/p/1.jpg", SolidJpeg(100, 100, kRed));
  Write("walls/p/2.jpg", SolidJpeg(100, 100, kBlue));
  Write("walls/p/3.jpg", SolidJpeg(100, 100, kGreen));
  Write("walls/one.png", SolidPng(100, 100, kYellow));
  Names("\\Program Files\\Kelo\\walls\\p", "");
  StartWithWatcher();
  ASSERT_TRUE(WaitForMiddle(kRed));
  // WM_NextWallpaper three times: the second, the third and the first picture again.
  for (uint32_t colour : {kBlue, kGreen, kRed}) {
    WatcherPosts(0x8026);
    EXPECT_TRUE(WaitForMiddle(colour)) << std::hex << colour;
  }
  ExpectCentred(Shot("folder", "walked"), kRed);
  // The settings name one picture; the watcher passes the change on (WM_WallpaperChanged),
  // and the next frame drawn (here for a changed status icon) shows it.
  phone.CtlOk({"reg", "set", kKey, "Wallpaper", "sz", "\\Program Files\\Kelo\\walls\\one.png"});
  WatcherPosts(0x802A);
  WatcherPosts(0x8020);  // WM_CHANGE_SN_WIFI
  EXPECT_TRUE(WaitForMiddle(kYellow));
  // A single picture does not cycle.
  WatcherPosts(0x8026);
  WatcherPosts(0x8020);
  phone.Ctl({"wait-frames", "2", "500"});
  ExpectCentred(Shot("changed", "portrait"), kYellow);
}

}  // namespace
