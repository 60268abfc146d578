// The wallpaper of each orientation on the in-process phone: still pictures smaller and
// larger than the screen centred on black, an animated GIF drawn frame by frame and timed
// by its delays or the speed setting, a folder of JPG pictures walked in a stable order and
// wrapping, the random start and steps, the defaults, an empty folder, a missing and a
// damaged picture, paths that do not fit, a change of the names, and the debug log lines.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "library/blit.h"
#include "library/file_helpers.h"
#include "library/log_file.h"
#include "library/pixel_format.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/skin/wallpaper_folder.h"
#include "lockscreen/skin/wallpaper_gif.h"
#include "lockscreen/skin/wallpaper_load.h"
#include "lockscreen/window/lock_state.h"
#include "platform/kernel/arithmetic.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "platform/time/clock.h"
#include "tests/support/lockscreen/lock_screen_phone.h"
#include "tests/support/log_files.h"
#include "tests/support/picture_files.h"

namespace {

using lock_screen_phone::LockScreenPhone;
namespace pf = picture_files;

constexpr uint32_t kRed = 0xF80000, kGreen = 0x00FC00, kBlue = 0x0000F8, kWhite = 0xF8FCF8;
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const std::u16string kFolder = u"\\Program Files\\Kelo\\";

pf::Bytes SolidPng(int w, int h, uint32_t rgb) {
  pf::PngSpec spec;
  spec.width = w;
  spec.height = h;
  return pf::MakePng(spec, [rgb](int, int) { return 0xFF000000u | rgb; });
}

pf::Bytes SolidJpeg(uint32_t rgb) {
  pf::JpegSpec spec;
  return pf::MakeJpeg(spec, [rgb](int, int) { return 0xFF000000u | rgb; });
}

// A GIF of 20 x 10 frames, each one colour of the palette, with the given delays.
pf::Bytes FramesGif(const std::vector<int>& delays) {
  std::vector<uint32_t> palette = {kRed, kGreen, kBlue, kWhite};
  std::vector<pf::GifFrame> frames;
  for (size_t i = 0; i < delays.size(); ++i) {
    pf::GifFrame f;
    f.width = 20;
    f.height = 10;
    f.indices.assign(200, static_cast<uint8_t>(i % palette.size()));
    f.delay = delays[i];
    frames.push_back(f);
  }
  return pf::MakeGif(20, 10, palette, frames);
}

void SetName(WCHAR* name, const std::u16string& value) {
  std::fill(name, name + MAX_PATH, u'\0');
  std::copy(value.begin(), value.end(), name);
}

class WallpaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    ComputeLayout();
  }
  // The pixel at logical (x, y) of the back buffer.
  uint16_t Pixel(int32_t x, int32_t y) const {
    const Display& d = LockState.LockDisplay;
    return *reinterpret_cast<const uint16_t*>(d.origin + x * d.logicalXStep + y * d.logicalYStep);
  }
  // True when the pixel is within `tolerance` of the 8-bit colour in each channel.
  bool Near(uint16_t p, uint32_t rgb, int tolerance = 0) const {
    const Display& d = LockState.LockDisplay;
    int r = (p >> d.redShift) << 3, g = ((p >> 5) & (d.greenMask >> 5)) << d.greenDrop, b = (p & 31) << 3;
    int er = (rgb >> 16) & 0xFF, eg = (rgb >> 8) & 0xFF, eb = rgb & 0xFF;
    if (tolerance == 0) return p == PackColor(&d, er, eg, eb);
    return std::abs(r - er) <= tolerance && std::abs(g - eg) <= tolerance && std::abs(b - eb) <= tolerance;
  }
  // A still wallpaper as the painters draw it: the screen-sized copy into the back buffer.
  void ShowStill() { CopyToBackBuffer(&Wallpapers.Picture, &LockState.LockDisplay, 32); }
  void Load(const std::u16string& portrait, const std::u16string& landscape = u"") {
    SetName(LockSettings.Wallpaper, portrait);
    SetName(LockSettings.WallpaperL, landscape);
    UpdateWallpaper();
    LoadWallpaper();
  }
  LockScreenPhone phone{"qvga", 0};
};

TEST_F(WallpaperTest, ASmallPictureIsCentredOnBlack) {
  phone.WriteInstallFile("small.png", SolidPng(100, 100, kRed));
  Load(kFolder + u"small.png");
  ASSERT_TRUE(Wallpapers.Picture.pixels);
  EXPECT_EQ(Wallpapers.FrameCount, 0u);
  EXPECT_EQ(Wallpapers.FrameWidth, 0u);
  ShowStill();
  EXPECT_TRUE(Near(Pixel(70, 110), kRed));
  EXPECT_TRUE(Near(Pixel(169, 209), kRed));
  for (auto [x, y] : {std::pair{69, 110}, {170, 209}, {70, 109}, {169, 210}, {0, 0}, {239, 319}})
    EXPECT_EQ(Pixel(x, y), 0) << x << "," << y;
}

TEST_F(WallpaperTest, ALargePictureIsScaledToTheLongerSideAndCentred) {
  // 800 x 600, red on the left half and blue on the right: on a 240 x 320 screen it becomes
  // 426 x 320 and is drawn from x = -93, so the screen shows the middle of the picture.
  pf::PngSpec spec;
  spec.width = 800;
  spec.height = 600;
  phone.WriteInstallFile("large.png", pf::MakePng(spec, [](int x, int) { return 0xFF000000u | (x < 400 ? kRed : kBlue); }));
  Load(kFolder + u"large.png");
  ShowStill();
  for (int y : {0, 160, 319}) {
    EXPECT_TRUE(Near(Pixel(0, y), kRed, 8)) << y;
    EXPECT_TRUE(Near(Pixel(110, y), kRed, 8)) << y;    // picture x 203
    EXPECT_TRUE(Near(Pixel(130, y), kBlue, 8)) << y;   // picture x 223
    EXPECT_TRUE(Near(Pixel(239, y), kBlue, 8)) << y;
  }
}

// Pictures larger than the screen in one direction keep their size (the longer-side rule
// leaves them natural) and are centred, cut on one axis and with black bars on the other;
// larger in both directions they are scaled to the screen's longer side first. Each picture
// is red on its left half and blue on its right half.
TEST_F(WallpaperTest, PicturesOfEverySizeAreCentredOnBlack) {
  struct Case {
    int degrees;
    int w, h;                  // the picture
    int32_t x, y, drawnW, drawnH;  // where it lands on the screen, before the screen cuts it
  } cases[] = {
      {0, 600, 100, -180, 110, 600, 100},   // wider than the screen: bars above and below
      {0, 100, 600, 70, -140, 100, 600},    // taller: bars left and right
      {0, 240, 320, 0, 0, 240, 320},        // exactly the screen
      {0, 640, 400, -136, 0, 512, 320},     // larger both ways: 320 high, cut at the sides
      {0, 400, 640, 20, 0, 200, 320},       // larger both ways: 320 high, bars at the sides
      {90, 100, 600, 110, -180, 100, 600},  // landscape: the turned screen is the box
      {90, 640, 400, 0, 20, 320, 200},      // landscape box: 320 wide, bars above and below
  };
  int turned = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " " << c.w << "x" << c.h);
    if (c.degrees != turned) {
      phone.Turn(c.degrees);
      ComputeLayout();
      turned = c.degrees;
    }
    pf::PngSpec spec;
    spec.width = c.w;
    spec.height = c.h;
    const int half = c.w / 2;
    phone.WriteInstallFile("sized.png", pf::MakePng(spec, [half](int x, int) { return 0xFF000000u | (x < half ? kRed : kBlue); }));
    Load(kFolder + u"sized.png", kFolder + u"sized.png");
    // Always screen-sized: a copy of the whole back buffer, in its own (unturned) layout.
    SIZE size = GetSurfaceSize(&Wallpapers.Picture);
    ASSERT_EQ(size.cx * size.cy, ScreenLayout.screenWidth * ScreenLayout.screenHeight);
    ShowStill();
    const int32_t W = ScreenLayout.screenWidth, H = ScreenLayout.screenHeight;
    const int32_t split = c.x + c.drawnW / 2;
    std::vector<int32_t> xs = {0, c.x - 1, c.x, split - 3, split + 3, c.x + c.drawnW - 1, c.x + c.drawnW, W - 1};
    std::vector<int32_t> ys = {0, c.y - 1, c.y, c.y + c.drawnH / 2, c.y + c.drawnH - 1, c.y + c.drawnH, H - 1};
    for (int32_t y : ys) {
      for (int32_t x : xs) {
        if (x < 0 || y < 0 || x >= W || y >= H) continue;
        const bool inside = x >= c.x && x < c.x + c.drawnW && y >= c.y && y < c.y + c.drawnH;
        if (!inside) {
          EXPECT_EQ(Pixel(x, y), 0) << x << "," << y;
          continue;
        }
        EXPECT_TRUE(Near(Pixel(x, y), x < split ? kRed : kBlue, 8)) << x << "," << y;
      }
    }
  }
}

TEST_F(WallpaperTest, LandscapeShowsItsOwnPictureCentredInTheTurnedScreen) {
  phone.WriteInstallFile("p.png", SolidPng(100, 100, kRed));
  phone.WriteInstallFile("l.png", SolidPng(100, 100, kGreen));
  SetName(LockSettings.Wallpaper, kFolder + u"p.png");
  SetName(LockSettings.WallpaperL, kFolder + u"l.png");
  UpdateWallpaper();
  phone.Turn(90);
  ComputeLayout();
  ASSERT_TRUE(LoadWallpaper());
  ShowStill();
  EXPECT_TRUE(Near(Pixel(110, 70), kGreen));
  EXPECT_TRUE(Near(Pixel(209, 169), kGreen));
  EXPECT_EQ(Pixel(109, 70), 0);
  EXPECT_EQ(Pixel(319, 239), 0);
  // Back upright: the portrait picture.
  phone.Turn(0);
  ComputeLayout();
  ASSERT_TRUE(LoadWallpaper());
  ShowStill();
  EXPECT_TRUE(Near(Pixel(70, 110), kRed));
}

TEST_F(WallpaperTest, EmptyNamesGiveTheSkinsPictures) {
  Load(u"", u"");
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.Wallpaper), "\\Program Files\\Kelo\\gfx\\wallpaper.jpg");
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.WallpaperL), "\\Program Files\\Kelo\\gfx\\wallpaperL.jpg");
  EXPECT_FALSE(Wallpapers.Portrait.cycling);
  EXPECT_FALSE(Wallpapers.Landscape.cycling);
  // The default skin's pictures load and fill the screen.
  EXPECT_TRUE(LoadWallpaper());
  EXPECT_TRUE(Wallpapers.Picture.pixels);
  phone.Turn(270);
  ComputeLayout();
  EXPECT_TRUE(LoadWallpaper());
}

TEST_F(WallpaperTest, MissingDamagedAndEmptyFolder) {
  // A file that does not exist: nothing is loaded, the painters draw on black.
  Load(kFolder + u"nothere.jpg");
  EXPECT_FALSE(LoadWallpaper());
  EXPECT_EQ(GetSurfaceSize(&Wallpapers.Picture).cx, 0);
  EXPECT_FALSE(CopyToBackBuffer(&Wallpapers.Picture, &LockState.LockDisplay, 32));  // a surface without pixels clears
  EXPECT_EQ(Pixel(120, 160), 0);

  // A picture that cannot be decoded: a screen-sized black wallpaper.
  phone.WriteInstallFile("damaged.jpg", "\xFF\xD8\xFF\xE0 not a picture at all");
  Load(kFolder + u"damaged.jpg");
  EXPECT_FALSE(LoadWallpaper());
  ShowStill();
  EXPECT_EQ(Pixel(0, 0), 0);
  EXPECT_EQ(Pixel(120, 160), 0);

  // A damaged GIF: no frames, no wallpaper.
  phone.WriteInstallFile("damaged.gif", "GIF89a\x14\x00\x0a\x00 broken");
  Load(kFolder + u"damaged.gif");
  EXPECT_EQ(Wallpapers.FrameCount, 0u);
  EXPECT_EQ(GetSurfaceSize(&Wallpapers.Picture).cx, 0);
  EXPECT_FALSE(DrawGifFrame(32));

  // A folder without JPG pictures does not cycle; its name is then taken as a picture that
  // cannot be decoded: black.
  phone.WriteInstallFile("nojpg/a.png", SolidPng(10, 10, kRed));
  Load(kFolder + u"nojpg");
  EXPECT_FALSE(Wallpapers.Portrait.cycling);
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.Wallpaper), "\\Program Files\\Kelo\\nojpg\\");
  EXPECT_TRUE(FileExists(LockSettings.Wallpaper));  // "folder\" names the folder
  EXPECT_FALSE(LoadWallpaper());
  ShowStill();
  EXPECT_EQ(Pixel(120, 160), 0);
  EXPECT_FALSE(NextWallpaper());
}

// A picture whose name is not a picture name to the folder rule ("photo.jpeg": only .jpg,
// .png, .bmp and .gif are) is taken for a folder, "photo.jpeg\". That path names a folder, so
// the picture file of that name is not opened: no wallpaper, black, as on the phone.
TEST_F(WallpaperTest, APictureTakenForAFolderIsNotOpened) {
  phone.WriteInstallFile("photo.jpeg", SolidJpeg(kRed));
  Load(kFolder + u"photo.jpeg");
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.Wallpaper), "\\Program Files\\Kelo\\photo.jpeg\\");
  EXPECT_FALSE(Wallpapers.Portrait.cycling);
  EXPECT_FALSE(FileExists(LockSettings.Wallpaper));
  EXPECT_FALSE(LoadWallpaper());
  ShowStill();
  EXPECT_EQ(Pixel(120, 160), 0);
  // The same picture under a picture name is shown.
  phone.WriteInstallFile("photo.jpg", SolidJpeg(kRed));
  Load(kFolder + u"photo.jpg");
  EXPECT_TRUE(LoadWallpaper());
  ShowStill();
  EXPECT_TRUE(Near(Pixel(120, 160), kRed, 8));
}

class WallpaperFolder : public WallpaperTest {
 protected:
  void SetUp() override {
    WallpaperTest::SetUp();
    // Three JPG pictures in a stable (name) order, and pictures of other kinds, never shown.
    phone.WriteInstallFile("walls/1.jpg", SolidJpeg(kRed));
    phone.WriteInstallFile("walls/2.JPG", SolidJpeg(kGreen));
    phone.WriteInstallFile("walls/3.jpg", SolidJpeg(kBlue));
    phone.WriteInstallFile("walls/0.png", SolidPng(16, 16, kWhite));
    phone.WriteInstallFile("walls/4.gif", FramesGif({10}));
    phone.WriteInstallFile("walls/5.bmp", pf::MakeBmp(pf::BmpSpec{}, [](int, int) { return 0xFFFFFFFFu; }));
  }
  // The colour shown in the middle of the screen (the 16 x 16 picture is centred).
  bool Shows(uint32_t rgb) {
    ShowStill();
    return Near(Pixel(ScreenLayout.screenWidth / 2, ScreenLayout.screenHeight / 2), rgb, 24);
  }
  std::string Current(const WallpaperSideValues& side) const {
    std::string path = platform::Utf16ToUtf8(side.currentFile);
    return path.substr(path.rfind('\\') + 1);
  }
};

TEST_F(WallpaperFolder, CyclesInOrderAndWraps) {
  Load(kFolder + u"walls");
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.Wallpaper), "\\Program Files\\Kelo\\walls\\");
  ASSERT_TRUE(Wallpapers.Portrait.cycling);
  EXPECT_EQ(Current(Wallpapers.Portrait), "1.jpg");
  EXPECT_TRUE(Shows(kRed));
  const char* expected[] = {"2.JPG", "3.jpg", "1.jpg", "2.JPG"};
  const uint32_t colours[] = {kGreen, kBlue, kRed, kGreen};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(NextWallpaper());
    EXPECT_EQ(Current(Wallpapers.Portrait), expected[i]);
    EXPECT_TRUE(Shows(colours[i]));
  }
}

TEST_F(WallpaperFolder, ANameEndingInASlashIsTakenAsItIs) {
  Load(kFolder + u"walls/");
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.Wallpaper), "\\Program Files\\Kelo\\walls/");
  ASSERT_TRUE(Wallpapers.Portrait.cycling);
  EXPECT_EQ(Current(Wallpapers.Portrait).substr(Current(Wallpapers.Portrait).rfind('/') + 1), "1.jpg");
}

TEST_F(WallpaperFolder, OnlyTheTurnedSideMovesAndOnlyOnTheLockScreen) {
  Load(kFolder + u"walls", kFolder + u"walls");
  phone.Turn(90);
  ComputeLayout();
  EXPECT_TRUE(NextWallpaper());
  EXPECT_EQ(Current(Wallpapers.Landscape), "2.JPG");
  EXPECT_EQ(Current(Wallpapers.Portrait), "1.jpg");
  EXPECT_TRUE(Shows(kGreen));
  // Not on another screen, nor while a music title shows.
  LockState.ScreenState = Screen_PasswordPad;
  EXPECT_FALSE(NextWallpaper());
  LockState.ScreenState = Screen_Locked;
  Panels.FenuTitleShown = 1;
  EXPECT_FALSE(NextWallpaper());
  Panels.FenuTitleShown = 0;
  EXPECT_EQ(Current(Wallpapers.Landscape), "2.JPG");
  // A single picture in landscape does not cycle.
  SetName(LockSettings.WallpaperL, kFolder + u"walls\\3.jpg");
  UpdateWallpaper();
  EXPECT_FALSE(Wallpapers.Landscape.cycling);
  EXPECT_FALSE(NextWallpaper());
  EXPECT_EQ(Current(Wallpapers.Portrait), "1.jpg");
}

TEST_F(WallpaperFolder, RandomStartAndStepsWrapToTheFirst) {
  for (int i = 3; i < 12; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "walls/p%02d.jpg", i);
    phone.WriteInstallFile(name, SolidJpeg(kWhite));
  }
  // 1.jpg, 2.JPG, 3.jpg, p03.jpg ... p11.jpg: twelve pictures in name order.
  std::vector<std::string> order = {"1.jpg", "2.JPG", "3.jpg"};
  for (int i = 3; i < 12; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "p%02d.jpg", i);
    order.push_back(name);
  }
  auto indexOf = [&order](const std::string& n) {
    return static_cast<int>(std::find(order.begin(), order.end(), n) - order.begin());
  };
  // The generator's draw for a tick, as the lock screen makes it.
  auto skipAt = [](uint32_t tick) {
    platform::SRand(tick);
    return static_cast<int>(((tick & 10u) + static_cast<uint32_t>(platform::Rand())) % 10u);
  };
  platform::clock::UseManualClock(5000);
  LockSettings.WallpaperRandom = 1;
  for (uint32_t start : {5000u, 5003u, 5017u}) {
    platform::clock::UseManualClock(start);
    Load(kFolder + u"walls");
    ASSERT_TRUE(Wallpapers.Portrait.cycling);
    int expected = skipAt(start);
    EXPECT_EQ(indexOf(Current(Wallpapers.Portrait)), expected) << start;
    EXPECT_LT(expected, 10);
    int at = expected;
    for (int step = 0; step < 8; ++step) {
      platform::clock::Advance(977);
      int n = 1 + skipAt(GetTickCount());
      ASSERT_TRUE(NextWallpaper());
      int want = at + n < 12 ? at + n : 0;  // past the end: the first picture
      EXPECT_EQ(indexOf(Current(Wallpapers.Portrait)), want) << "step " << step << " n " << n;
      at = want;
    }
  }
  LockSettings.WallpaperRandom = 0;
  platform::clock::UseRealClock();
}

TEST_F(WallpaperFolder, APictureRemovedWhileCyclingIsSkippedAndAnEmptiedFolderStops) {
  Load(kFolder + u"walls");
  std::filesystem::remove(phone.InstallPath("walls/2.JPG"));
  EXPECT_TRUE(NextWallpaper());
  EXPECT_EQ(Current(Wallpapers.Portrait), "3.jpg");
  for (const char* n : {"1.jpg", "3.jpg"}) std::filesystem::remove(phone.InstallPath(std::string("walls/") + n));
  EXPECT_FALSE(NextWallpaper());  // past the end, and the folder holds no JPG any more
  EXPECT_FALSE(Wallpapers.Portrait.cycling);
}

TEST_F(WallpaperFolder, PathsThatDoNotFitAreNotCut) {
  // A folder whose name with the search pattern passes 259 units: it does not cycle.
  std::string deep = "walls";
  std::u16string device = kFolder + u"walls";
  while (device.size() < 250) {
    deep += "/dddddddddddddddddddd";
    device += u"\\dddddddddddddddddddd";
  }
  phone.WriteInstallFile(deep + "/a.jpg", SolidJpeg(kRed));
  ASSERT_LT(device.size() + 1, static_cast<size_t>(MAX_PATH));
  ASSERT_GE(device.size() + 1 + 5, static_cast<size_t>(MAX_PATH));
  Load(device);
  EXPECT_FALSE(Wallpapers.Portrait.cycling);
  EXPECT_EQ(Wallpapers.Portrait.search, INVALID_HANDLE_VALUE);
}

TEST_F(WallpaperFolder, ChangedNamesAreReadAgainAndTheFrameClockRestarts) {
  Load(kFolder + u"walls\\1.jpg");
  EXPECT_TRUE(Shows(kRed));
  phone.device().CtlOk({"reg", "set", kKey, "Wallpaper", "sz", "\\Program Files\\Kelo\\walls\\3.jpg"});
  Wallpapers.FramePosition = 7.5;
  ReloadWallpaperNames();
  EXPECT_EQ(Wallpapers.FramePosition, 1.0);
  EXPECT_TRUE(Shows(kBlue));
  // A folder: its first picture.
  phone.device().CtlOk({"reg", "set", kKey, "Wallpaper", "sz", "\\Program Files\\Kelo\\walls"});
  ReloadWallpaperNames();
  EXPECT_TRUE(Wallpapers.Portrait.cycling);
  EXPECT_TRUE(Shows(kRed));
}

// ---- the animated wallpaper ----

class AnimatedWallpaper : public WallpaperTest {
 protected:
  void SetUp() override {
    WallpaperTest::SetUp();
    platform::clock::UseManualClock(10000);
  }
  void TearDown() override {
    LockSettings.GifSpeed = 0;
    LockSettings.GifSpeedFactor = 0.0;
    LockSettings.GifEndless = 0;
    platform::clock::UseRealClock();
  }
  void LoadGif(const std::vector<int>& delays) {
    phone.WriteInstallFile("anim.GIF", FramesGif(delays));
    Load(kFolder + u"anim.GIF");
    Wallpapers.FramePosition = 1.0;
    Wallpapers.LastFrameTick = GetTickCount();
  }
  // The colour of the frame drawn now, in the middle of the 20 x 10 frame.
  uint32_t Drawn() {
    EXPECT_TRUE(DrawGifFrame(32));
    EXPECT_EQ(Pixel(0, 0), 0);  // the rest of the screen is black
    uint16_t p = Pixel(120, 160);
    for (uint32_t c : {kRed, kGreen, kBlue, kWhite})
      if (Near(p, c)) return c;
    return 1;
  }
  // Frames seen on a painter's clock of `stepMs` for `steps` steps.
  std::vector<uint32_t> Play(uint32_t stepMs, int steps) {
    std::vector<uint32_t> seen;
    for (int i = 0; i < steps; ++i) {
      seen.push_back(Drawn());
      platform::clock::Advance(stepMs);
      AdvanceGifFrame();
    }
    return seen;
  }
};

TEST_F(AnimatedWallpaper, FramesSideBySideWithTheirDelays) {
  LoadGif({10, 20, 30});
  EXPECT_EQ(Wallpapers.FrameCount, 3u);
  EXPECT_EQ(Wallpapers.FrameWidth, 20u);
  EXPECT_EQ(GetSurfaceSize(&Wallpapers.Picture).cx, 60);
  EXPECT_EQ(GetSurfaceSize(&Wallpapers.Picture).cy, 10);
  EXPECT_EQ(GetGifFrameDelay(&Wallpapers.Picture, 2), 20);
  // Centred: the frame covers (110, 155) to (129, 164).
  DrawGifFrame(32);
  EXPECT_TRUE(Near(Pixel(110, 155), kRed));
  EXPECT_TRUE(Near(Pixel(129, 164), kRed));
  EXPECT_EQ(Pixel(109, 155), 0);
  EXPECT_EQ(Pixel(130, 164), 0);
  EXPECT_EQ(Pixel(110, 154), 0);
}

TEST_F(AnimatedWallpaper, TheFilesDelaysTimeTheFramesAndTheLastOneStays) {
  // 100 ms, 200 ms, 300 ms on a 50 ms clock: 2, 4 and then 6 frames, staying on the last.
  LoadGif({10, 20, 30});
  std::vector<uint32_t> seen = Play(50, 14);
  std::vector<uint32_t> want = {kRed, kRed, kGreen, kGreen, kGreen, kGreen, kBlue,
                                kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(Wallpapers.FramePosition, 3.0);
}

TEST_F(AnimatedWallpaper, EndlessStartsAgainAfterTheLastFrame) {
  LockSettings.GifEndless = 1;
  LoadGif({10, 10});
  std::vector<uint32_t> want = {kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen};
  EXPECT_EQ(Play(50, 8), want);
}

// On the 66 ms redraw clock every call advances 60 ms' worth: 0.6 of a 100 ms frame. Each
// frame of an endless animation, the last one too, is drawn before it starts again.
TEST_F(AnimatedWallpaper, EndlessDrawsTheLastFrameOnTheRedrawClock) {
  LockSettings.GifEndless = 1;
  LoadGif({10, 10});
  std::vector<uint32_t> want = {kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen};
  EXPECT_EQ(Play(66, 8), want);
  LoadGif({10, 10, 10});
  want = {kRed, kRed, kGreen, kGreen, kBlue, kRed, kRed, kGreen, kGreen};  // 3.4, then 4.0 restarts
  EXPECT_EQ(Play(66, 9), want);
}

TEST_F(AnimatedWallpaper, AStoredDelayOfZeroCountsAsTenHundredths) {
  LoadGif({0, 0, 10});
  std::vector<uint32_t> want = {kRed, kRed, kGreen, kGreen, kBlue};
  EXPECT_EQ(Play(50, 5), want);
}

TEST_F(AnimatedWallpaper, ALongPauseAdvancesAtMostSixtyMillisecondsWorth) {
  LoadGif({10, 10, 10});
  platform::clock::Advance(5000);
  AdvanceGifFrame();
  EXPECT_DOUBLE_EQ(Wallpapers.FramePosition, 1.6);  // 6.0 / 10
}

TEST_F(AnimatedWallpaper, SpeedSettingReplacesTheFilesTiming) {
  struct Case {
    BYTE speed;
    uint32_t stepMs;
    double perStep;
  } cases[] = {
      {10, 60, 1.0},   // at most one frame per 60 ms
      {10, 200, 1.0},  // a longer pause does not skip frames
      {10, 30, 0.5},
      {1, 60, 0.1},    // one frame per 600 ms
      {5, 60, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.speed) << " " << c.stepMs);
    LockSettings.GifSpeed = c.speed;
    LockSettings.GifSpeedFactor = c.speed / 10.0;
    LoadGif({50, 50, 50, 50});
    platform::clock::Advance(c.stepMs);
    AdvanceGifFrame();
    EXPECT_NEAR(Wallpapers.FramePosition, 1.0 + c.perStep, 1e-9);
  }
}

TEST_F(AnimatedWallpaper, TwelveFramesStopOnTheTwelfth) {
  std::vector<int> delays(12, 10);
  LoadGif(delays);
  ASSERT_EQ(Wallpapers.FrameCount, 12u);
  for (int i = 0; i < 40; ++i) {
    platform::clock::Advance(50);
    AdvanceGifFrame();
  }
  EXPECT_EQ(Wallpapers.FramePosition, 12.0);
  // An upper-case .GIF is loaded frame by frame, a lower-case one too.
  phone.WriteInstallFile("anim2.gif", FramesGif({10, 10}));
  Load(kFolder + u"anim2.gif");
  EXPECT_EQ(Wallpapers.FrameCount, 2u);
}

TEST_F(AnimatedWallpaper, OpacityBlendsTheFrameOverBlack) {
  LoadGif({10});
  ASSERT_TRUE(DrawGifFrame(16));
  uint16_t p = Pixel(120, 160);
  EXPECT_FALSE(Near(p, kRed));
  EXPECT_TRUE(Near(p, 0x7C0000, 8));
  ASSERT_TRUE(DrawGifFrame(0));
  EXPECT_EQ(Pixel(120, 160), 0);
}

// ---- the debug log ----

TEST_F(WallpaperFolder, DebugLogLines) {
  phone.WriteInstallFile("anim.gif", FramesGif({10, 25}));
  LockSettings.DebugOn = 1;
  OpenLogFile(&ProgramLog, u"kelo.log", LOG_WITH_MEMORY);
  Load(kFolder + u"walls", kFolder + u"anim.gif");
  NextWallpaper();
  phone.Turn(90);
  ComputeLayout();
  LoadWallpaper();
  CloseLogFile(&ProgramLog);
  LockSettings.DebugOn = 0;
  std::vector<std::string> lines = testing_support::LogLineTexts(phone.InstallPath("kelo.log"));
  auto has = [&lines](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
  EXPECT_TRUE(has("UpdateWallpaper \\Program Files\\Kelo\\walls(\\Program Files\\Kelo\\anim.gif)"));
  EXPECT_TRUE(has("P Directory:\\Program Files\\Kelo\\walls\\1.jpg 1"));
  EXPECT_TRUE(has("Cycle Wallpaper: \\Program Files\\Kelo\\walls\\1.jpg"));
  EXPECT_TRUE(has("Cycle Wallpaper: \\Program Files\\Kelo\\walls\\2.JPG"));
  EXPECT_TRUE(has("Change Wallpaper"));
  EXPECT_TRUE(has("WallpaperL: \\Program Files\\Kelo\\anim.gif"));
  EXPECT_TRUE(has("WP FC=2 WD=20 CX=40 CY=10"));
  EXPECT_TRUE(has("1 - 10"));
  EXPECT_TRUE(has("2 - 25"));
}

}  // namespace
