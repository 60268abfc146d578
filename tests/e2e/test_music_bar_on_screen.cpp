// The music bar on a phone: the player's stand-in plays a title with an album picture (`ctl
// music play`), the watcher's stand-in hands the player's messages on to Kelo, and Kelo's
// screen shows the title over the album picture; taps on the bar's buttons send the player
// its commands; a stop brings the normal wallpaper back, and a damaged album picture leaves
// it. The same on a booted phone, locked, with the real watcher passing on the player's
// registry values. The screenshots are kept in the build folder as kelo-music-<step>.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/e2e/phone_waits.h"
#include "tests/e2e/watcher_stand_in.h"
#include "tests/support/device_process.h"
#include "tests/support/picture_files.h"
#include "tests/support/png_read.h"
#include "tests/support/text_count.h"

namespace {

namespace pf = picture_files;
using testing_support::RgbImage;

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;
constexpr uint32_t kWM_ChangeFenuTitle = 0x802D, kWM_ChangeFenuAlbum = 0x802E;
const char* kKey = "HKCU\\Software\\Dovra\\Kelo";

pf::Bytes SolidPng(int w, int h, uint32_t rgb) {
  pf::PngSpec spec;
  spec.width = w;
  spec.height = h;
  return pf::MakePng(spec, [rgb](int, int) { return 0xFF000000u | rgb; });
}

bool Near(const RgbImage& image, int x, int y, uint32_t rgb) {
  const uint8_t* p = image.At(x, y);
  const int want[3] = {static_cast<int>(rgb >> 16) & 0xFF, static_cast<int>(rgb >> 8) & 0xFF,
                       static_cast<int>(rgb) & 0xFF};
  for (int c = 0; c < 3; ++c)
    if (std::abs(p[c] - want[c]) > 12) return false;
  return true;
}

// The screen as kelo-music-<step>.png in the build folder.
RgbImage Screenshot(const testing_support::DeviceProcess& phone, const std::string& step) {
  const std::string file = std::string(KELO_BUILD_DIR) + "/kelo-music-" + step + ".png";
  phone.CtlOk({"screenshot", file});
  RgbImage image;
  EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
  return image;
}

class MusicBarOnAPhone : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    Write("wall.png", SolidPng(240, 320, kBlue));
    Write("album.png", SolidPng(60, 60, kRed));
    Write("damaged.png", std::string("\x89PNG\r\n\x1a\n not a picture", 22));
    phone.CtlOk({"reg", "set", kKey, "Wallpaper", "sz", "\\Program Files\\Kelo\\wall.png"});
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    phone.CtlOk({"reg", "set", kKey, "LastFenuControl", "binary", "01"});
    watcher_stand_in::StartWatcherStandIn(phone);
    phone.CtlOk({"run", "\\Program Files\\Kelo\\kelo.exe"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
    phone.CtlOk({"wait-event", "post", "0x8019", "--timeout", "5000"});
    ASSERT_TRUE(phone.Ctl({"wait-frames", "2"}).ok);
  }
  void Write(const std::string& relative, const std::string& bytes) {
    std::ofstream(phone.fs() + "/Program Files/Kelo/" + relative, std::ios::binary) << bytes;
  }
  // The watcher hands the player's title and album changes on; Kelo redraws with them.
  void PlayerChanged(int albums) {
    watcher_stand_in::WatcherPostsToKelo(phone, kWM_ChangeFenuTitle);
    watcher_stand_in::WatcherPostsToKelo(phone, kWM_ChangeFenuAlbum);
    ASSERT_TRUE(phone_waits::KeloLogHas(phone, "UpdateMusicAlbum", albums));
    ASSERT_TRUE(phone.Ctl({"wait-frames", "3"}).ok);
  }
  RgbImage Shot(const std::string& step) { return Screenshot(phone, step); }
  // The top area's height Kelo last laid out ("TopBar N" in its log).
  int TopAreaHeight() {
    const std::string log = phone_waits::KeloLog(phone);
    int height = -1;
    const std::regex line("TopBar (-?\\d+)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line);
         it != std::sregex_iterator(); ++it)
      height = std::stoi((*it)[1]);
    return height;
  }
  RgbImage Picture(const char* name) {
    RgbImage image;
    EXPECT_TRUE(testing_support::ReadPng(phone.fs() + "/Program Files/Kelo/gfx/" + name, &image)) << name;
    return image;
  }
  // Whether the player's window got `what`, waiting for it.
  bool PlayerGot(const std::string& what) {
    for (int i = 0; i < 300; ++i) {
      if (phone.CtlOk({"received", "Fenu"}).find(what) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }
  testing_support::DeviceProcess phone{"qvga"};
};

TEST_F(MusicBarOnAPhone, ATitleWithItsAlbumPictureShowsAndTheButtonsCommandThePlayer) {
  RgbImage before = Shot("before");
  ASSERT_EQ(before.width, 240);
  EXPECT_TRUE(Near(before, 120, 200, kBlue));

  phone.CtlOk({"music", "play", "Night Train", "--artist", "The Band", "--album", "Roads", "--picture",
               "\\Program Files\\Kelo\\album.png"});
  PlayerChanged(1);
  EXPECT_TRUE(phone_waits::KeloLogHas(phone, "UpdateMusicTitle"));
  EXPECT_TRUE(phone_waits::KeloLogHas(phone, "ShowWMPControl 1(1)"));
  RgbImage playing = Shot("playing");
  // The album picture, fitted to the screen's width, in place of the blue wallpaper; the
  // bottom area below it shows its mirror image or black, never the wallpaper.
  int red = 0, blue = 0;
  for (int y = 0; y < 320; y += 4) {
    red += Near(playing, 4, y, kRed);
    blue += Near(playing, 4, y, kBlue);
  }
  EXPECT_GT(red, 20) << "the album picture is not the background";
  EXPECT_EQ(blue, 0) << "the normal wallpaper still shows";
  // The title block in the date line: bright text over the picture.
  int bright = 0;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 240; ++x) {
      const uint8_t* p = playing.At(x, y);
      bright += p[1] > 150 && p[2] > 150;
    }
  EXPECT_GT(bright, 30) << "no title is drawn";

  // A tap on the play/pause button and one on the forward button reach the player.
  const int top = TopAreaHeight();
  ASSERT_GT(top, 0);
  const RgbImage play = Picture("pplay.png"), forward = Picture("pforward.png");
  const int row = top + 22 - Picture("ppressed.png").height + play.height / 2;
  phone.CtlOk({"tap", "120", std::to_string(row)});
  EXPECT_TRUE(PlayerGot("post 0x0111 0x12D 0x0")) << phone.CtlOk({"received", "Fenu"});
  phone.CtlOk({"tap", std::to_string(240 - forward.width * 5 / 2 + forward.width / 2), std::to_string(row)});
  EXPECT_TRUE(PlayerGot("post 0x0111 0x12E 0x0")) << phone.CtlOk({"received", "Fenu"});
}

TEST_F(MusicBarOnAPhone, AStopBringsTheWallpaperBackAndADamagedAlbumPictureLeavesIt) {
  phone.CtlOk({"music", "play", "Night Train", "--picture", "\\Program Files\\Kelo\\album.png"});
  PlayerChanged(1);
  EXPECT_FALSE(Near(Shot("album"), 4, 150, kBlue));
  phone.CtlOk({"music", "stop"});
  PlayerChanged(2);
  EXPECT_TRUE(Near(Shot("stopped"), 4, 150, kBlue));
  phone.CtlOk({"music", "play", "Broken", "--picture", "\\Program Files\\Kelo\\damaged.png"});
  PlayerChanged(3);
  RgbImage damaged = Shot("damaged-album");
  EXPECT_TRUE(Near(damaged, 4, 150, kBlue));
  EXPECT_TRUE(Near(damaged, 120, 250, kBlue));
}

// The whole system: a booted phone, locked, whose watcher hears the player's values change.
class MusicBarOnABootedPhone : public ::testing::Test {
 protected:
  MusicBarOnABootedPhone() : phone("wvga", /*autostart=*/true) {}
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    for (const char* name : {"OffLCD", "ACOffLCD"}) phone.CtlOk({"reg", "set", kKey, name, "binary", "00"});
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    phone.CtlOk({"reg", "set", kKey, "LastFenuControl", "binary", "01"});
    std::ofstream(phone.fs() + "/Program Files/Kelo/album.png", std::ios::binary) << SolidPng(60, 60, kRed);
    std::ofstream(phone.fs() + "/Program Files/Kelo/damaged.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n not a picture", 22);
    phone.CtlOk({"reboot"});
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    // On battery: the charging picture would stand over the wallpaper.
    phone.CtlOk({"battery", "80", "--ac", "0"});
    phone.CtlOk({"time", "advance", "10000"});
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-event", "post", "0x8019 0x0 0x0", "--timeout", "5000"});
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
    phone.CtlOk({"wait-event", "post", "0x8049 0x1", "--timeout", "5000"});
  }
  // The watcher hears the player's values (the album's after its quiet time) and Kelo draws them.
  void Heard(int albums) {
    phone.CtlOk({"time", "advance", "600"});
    ASSERT_TRUE(phone_waits::KeloLogHas(phone, "UpdateMusicAlbum", albums));
    phone.Ctl({"wait-frames", "3", "2000"});
  }
  RgbImage Shot(const std::string& step) { return Screenshot(phone, "booted-" + step); }
  int RedRows(const RgbImage& image) {
    int red = 0;
    for (int y = 0; y < image.height; y += 4) red += Near(image, 8, y, kRed);
    return red;
  }
  testing_support::DeviceProcess phone;
};

TEST_F(MusicBarOnABootedPhone, PlayShowsTheAlbumTheButtonsReachThePlayerAndStopGivesTheWallpaperBack) {
  const RgbImage before = Shot("before");
  ASSERT_EQ(RedRows(before), 0);
  phone.CtlOk({"music", "play", "Night Train", "--artist", "The Band", "--picture", "\\Program Files\\Kelo\\album.png"});
  Heard(1);
  EXPECT_TRUE(phone_waits::KeloLogHas(phone, "UpdateMusicTitle"));
  EXPECT_GT(RedRows(Shot("playing")), 50);

  // The play/pause button, on the bar's row under the title block.
  std::string log = phone_waits::KeloLog(phone);
  const size_t at = log.rfind("TopBar ");
  ASSERT_NE(at, std::string::npos);
  const int top = std::atoi(log.c_str() + at + 7);
  RgbImage play, pressed;
  ASSERT_TRUE(testing_support::ReadPng(phone.fs() + "/Program Files/Kelo/gfx/pplay.png", &play));
  ASSERT_TRUE(testing_support::ReadPng(phone.fs() + "/Program Files/Kelo/gfx/ppressed.png", &pressed));
  phone.CtlOk({"tap", "240", std::to_string(top + 44 - pressed.height + play.height / 2)});
  bool got = false;
  for (int i = 0; i < 300 && !got; ++i) {
    got = phone.CtlOk({"received", "Fenu"}).find("post 0x0111 0x12D 0x0") != std::string::npos;
    if (!got) usleep(10000);
  }
  EXPECT_TRUE(got) << phone.CtlOk({"received", "Fenu"});

  phone.CtlOk({"music", "stop"});
  Heard(2);
  EXPECT_EQ(RedRows(Shot("stopped")), 0);
  // A damaged album picture leaves the normal wallpaper.
  phone.CtlOk({"music", "play", "Broken", "--picture", "\\Program Files\\Kelo\\damaged.png"});
  Heard(3);
  const RgbImage damaged = Shot("damaged");
  EXPECT_EQ(RedRows(damaged), 0);
  const uint8_t* was = before.At(8, before.height / 2);
  const uint8_t* now = damaged.At(8, damaged.height / 2);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(now[c], was[c], 12) << c;
}

}  // namespace
