// The music bar on the in-process phone: the player's title block in place of the date line
// (one line with the bar closed, artist, title and album name with it open, overlapping by
// the shadow's overlap), the bar's open state kept across titles, a one-blank title keeping
// the date, also after midnight, the album picture as the wallpaper and the normal wallpaper
// when it cannot be loaded, the bar's fade and the pressed glow, and the volume as the bar
// draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "library/blit.h"
#include "library/display.h"
#include "library/pixel_format.h"
#include "library/surface.h"
#include "library/surface_transforms.h"
#include "lockscreen/clock/clock_lines.h"
#include "lockscreen/music/music_bar.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/pressed_glow.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/top_area.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/skin/wallpaper_folder.h"
#include "lockscreen/skin/wallpaper_load.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/private_messages.h"
#include "messages/message_numbers.h"
#include "platform/gdi/text.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "platform/time/clock.h"
#include "tests/support/lockscreen/lock_screen_phone.h"
#include "tests/support/picture_files.h"
#include "tests/platform/system_times.h"

namespace {

using lock_screen_phone::LockScreenPhone;
namespace pf = picture_files;

// Song() writes the player's values under this key. The key below holds the bar's open choice, so
// a song change leaves that choice alone.
const std::string kFenu = "HKCU\\Software\\Dovra\\Fenu";
const std::string kKelo = "HKCU\\Software\\Dovra\\Kelo";
// Written as 0xRRGGBB with the low three bits of each channel clear, so packing to five bits per
// channel loses nothing.
constexpr uint32_t kRed = 0xF80000, kBlue = 0x0000F8;

// The alpha byte is forced to 0xFF, so kRed becomes the opaque pixel 0xFFF80000.
pf::Bytes SolidPng(int w, int h, uint32_t rgb) {
  pf::PngSpec spec;
  spec.width = w;
  spec.height = h;
  return pf::MakePng(spec, [rgb](int, int) { return 0xFF000000u | rgb; });
}

class MusicBarTest : public ::testing::Test {
 protected:
  // The shadow is off by default because it makes the lines overlap; the test that needs it turns
  // it on itself.
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    LockSettings.FenuControl = 1;
    LockSettings.FenuAlbum = 1;
    LockSettings.TextShadow = 0;
    LockSettings.TopCurtain = 0;
    ComputeLayout();
  }
  // Panels and MusicBar are globals that outlive the fixture's phone, so a title, an open bar or a
  // half-done fade would otherwise carry over into the next test.
  void TearDown() override {
    FreeMusicBar();
    Panels.FenuTitleShown = Panels.FenuTitleBlank = Panels.MusicBarOpen = Panels.AlbumBackground = 0;
    MusicBar = MusicBarValues{};
  }
  // All three values are written each time, so an artist or album left out is overwritten with an
  // empty string instead of surviving from the previous song. The panel follows only when the test
  // calls UpdateMusicTitle().
  void Song(const std::string& title, const std::string& artist = "", const std::string& album = "") {
    phone.device().CtlOk({"reg", "set", kFenu, "CurrentTitle", "sz", title});
    phone.device().CtlOk({"reg", "set", kFenu, "CurrentArtist", "sz", artist});
    phone.device().CtlOk({"reg", "set", kFenu, "CurrentAlbumName", "sz", album});
  }
  // `open` is the binary value as hex text, "00" for closed and "01" for open; it takes effect at
  // the next UpdateMusicTitle().
  void BarChoice(const char* open) { phone.device().CtlOk({"reg", "set", kKelo, "LastFenuControl", "binary", open}); }
  int32_t DateHeight() const { return Panels.DateSurface.height; }
  // The wallpaper's pixel at (x, y) as the painters copy it to the screen.
  uint16_t WallpaperPixel(int32_t x, int32_t y) {
    // The wallpaper is copied over the back buffer first, so the pixel read is the wallpaper's and
    // not something painted earlier. The address uses the display's own steps for x and y, and
    // nothing checks the range: (x, y) must lie on the screen.
    CopyToBackBuffer(&Wallpapers.Picture, &LockState.LockDisplay, kOpaque);
    const Display& d = LockState.LockDisplay;
    return *reinterpret_cast<const uint16_t*>(d.origin + x * d.logicalXStep + y * d.logicalYStep);
  }
  uint16_t Packed(uint32_t rgb) const {
    // Packing through the display's own format lets a test compare with a screen pixel without
    // knowing the bit layout.
    return PackColor(&LockState.LockDisplay, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  void NormalWallpaper(uint32_t rgb) {
    phone.WriteInstallFile("wall.png", SolidPng(ScreenLayout.screenWidth, ScreenLayout.screenHeight, rgb));
    const std::u16string name = u"\\Program Files\\Kelo\\wall.png";
    // The copy below brings no terminator, so the zeros filled in here end the name and also
    // remove the tail of a longer earlier one.
    std::fill(LockSettings.Wallpaper, LockSettings.Wallpaper + MAX_PATH, u'\0');
    std::copy(name.begin(), name.end(), LockSettings.Wallpaper);
    UpdateWallpaper();
    LoadWallpaper();
  }
  LockScreenPhone phone{"qvga", 0};
};

TEST_F(MusicBarTest, TheTitleBlockHasOneLineClosedAndThreeOpen) {
  Song("Night Train", "The Band", "Roads");
  BarChoice("00");
  UpdateMusicTitle();
  ASSERT_EQ(Panels.FenuTitleShown, 1);
  EXPECT_EQ(Panels.MusicBarOpen, 0);
  // The height with the bar closed is the unit the open block is measured against; were it zero,
  // the comparison with 3 * line would prove nothing.
  const int32_t line = DateHeight();
  ASSERT_GT(line, 0);
  // Centred with whole-number division: a block 101 wide on a screen of 240 starts at 69.
  EXPECT_EQ(ScreenLayout.dateX, (ScreenLayout.screenWidth - Panels.DateSurface.width) / 2);

  // Open, without shadow: three lines of the same font, none overlapping.
  BarChoice("01");
  UpdateMusicTitle();
  EXPECT_EQ(Panels.MusicBarOpen, 1);
  EXPECT_EQ(DateHeight(), 3 * line);
  // Only a title: the block has one line.
  Song("Night Train");
  UpdateMusicTitle();
  EXPECT_EQ(DateHeight(), line);
}

TEST_F(MusicBarTest, WithAShadowEachLineIsReducedByTheOverlap) {
  LockSettings.TextShadow = 1;
  Song("Night Train", "The Band", "Roads");
  BarChoice("00");
  UpdateMusicTitle();
  const int32_t line = DateHeight();
  BarChoice("01");
  UpdateMusicTitle();
  // With a line of 20 the overlap is 5 - 2 = 3, so three lines take 3 * 17 = 51 and two take 34.
  const int32_t overlap = line / 4 + (1 - 2) * 2;  // qvga: a scaled pixel is a pixel
  EXPECT_EQ(DateHeight(), 3 * (line - overlap));
  // The title is drawn in the text colour, the artist and album in grey, each once.
  Song("Night Train", "The Band");
  platform::StartDrawTextRecording();
  UpdateMusicTitle();
  platform::StopDrawTextRecording();
  std::vector<std::string> texts;
  for (const auto& call : platform::RecordedDrawTexts()) texts.push_back(platform::Utf16ToUtf8(call.text.c_str()));
  // Searched for instead of compared as a whole list, since measuring and drawing can record the
  // same text more than once.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Night Train"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "The Band"), texts.end());
  EXPECT_EQ(DateHeight(), 2 * (line - overlap));
}

TEST_F(MusicBarTest, ALongLineEndsInAnEllipsisWithinTheScreen) {
  Song(std::string(120, 'W') + " end", "artist");
  BarChoice("01");
  UpdateMusicTitle();
  EXPECT_LE(Panels.DateSurface.width, ScreenLayout.screenWidth - 6);
  // With the bar closed the title alone is not shortened.
  BarChoice("00");
  UpdateMusicTitle();
  EXPECT_GT(Panels.DateSurface.width, ScreenLayout.screenWidth);
}

TEST_F(MusicBarTest, TheOpenStateIsKeptWhenTheTitleGoesAndOpensTheNextTitle) {
  Song("First");
  BarChoice("01");
  UpdateMusicTitle();
  ASSERT_EQ(Panels.MusicBarOpen, 1);
  ASSERT_EQ(MusicBar.loaded, 1);
  ASSERT_GT(Panels.MusicPlay.width, 0);
  // An empty title means no title: the bar closes and its pictures are freed. The stored choice
  // must stay "01", because that is what opens the bar again for the next song.
  Song("");
  UpdateMusicTitle();
  EXPECT_EQ(Panels.FenuTitleShown, 0);
  EXPECT_EQ(Panels.MusicBarOpen, 0);
  EXPECT_EQ(MusicBar.loaded, 0);
  EXPECT_EQ(Panels.MusicPlay.width, 0);
  EXPECT_EQ(phone.device().CtlOk({"reg", "get", kKelo, "LastFenuControl"}), "binary 01");
  Song("Second");
  UpdateMusicTitle();
  EXPECT_EQ(Panels.MusicBarOpen, 1);
  // Without `FenuControl` the bar stays closed.
  LockSettings.FenuControl = 0;
  UpdateMusicTitle();
  EXPECT_EQ(Panels.MusicBarOpen, 0);
}

TEST_F(MusicBarTest, AOneBlankTitleLoadsTheBarAndShowsTheNewDateAfterMidnight) {
  SYSTEMTIME t = system_times::St(2027, 3, 9, 23, 59, 0);
  FILETIME f{};
  SystemTimeToFileTime(&t, &f);
  // A FILETIME counts units of 100 nanoseconds, so dividing by 10000 gives milliseconds.
  const int64_t ms = static_cast<int64_t>(((static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 10000);
  platform::clock::UseManualClock(1000, ms);
  std::u16string format = u"M/d/yyyy";
  std::copy(format.begin(), format.end() + 1, LockSettings.DateFormat);
  // A single blank counts as a shown title, unlike the empty string, so the bar loads while the
  // date line keeps the date.
  Song(" ");
  UpdateMusicTitle();
  EXPECT_EQ(Panels.FenuTitleShown, 1);
  EXPECT_EQ(Panels.FenuTitleBlank, 1);
  EXPECT_EQ(MusicBar.loaded, 1);
  // Two minutes after 23:59 on March 9 is 00:01 on March 10, so the date drawn next must be the
  // new day's.
  platform::clock::SetLocalWallMs(ms + 2 * 60 * 1000);
  platform::StartDrawTextRecording();
  UpdateDate(1);
  platform::StopDrawTextRecording();
  bool shown = false;
  for (const auto& call : platform::RecordedDrawTexts()) shown |= platform::Utf16ToUtf8(call.text.c_str()) == "3/10/2027";
  // The manual clock is global, so the real one is put back before the result is checked.
  platform::clock::UseRealClock();
  EXPECT_TRUE(shown);
}

TEST_F(MusicBarTest, TheAlbumPictureStandsOnTheBottomAreaWithItsMirrorUnderIt) {
  // A blue wallpaper underneath means that a red or black pixel can only come from the album
  // background.
  NormalWallpaper(kBlue);
  phone.WriteInstallFile("album.png", SolidPng(50, 50, kRed));
  phone.device().CtlOk({"reg", "set", kFenu, "CurrentAlbum", "sz", "\\Program Files\\Kelo\\album.png"});
  UpdateMusicAlbum();
  ASSERT_EQ(Panels.AlbumBackground, 1);
  // Fitted into the shorter side: 240 x 240, standing on the bottom area.
  const int32_t top = std::max(0, ScreenLayout.bottomAreaTop - 240);
  EXPECT_EQ(WallpaperPixel(120, top + 10), Packed(kRed));
  // The source is only 50 pixels wide, so red in column 0 shows that it was scaled to the full
  // width.
  EXPECT_EQ(WallpaperPixel(0, top + 10), Packed(kRed));
  if (top > 0) {
    EXPECT_EQ(WallpaperPixel(120, top - 1), 0);
  }
  // The mirror strip under it: the picture's colour at 20/32 over black.
  if (ScreenLayout.bottomAreaTop + 2 < ScreenLayout.screenHeight) {
    // A red of 248 at 20/32 is about 155; the checks ask only for something between black and full
    // red, which leaves the rounding free.
    const uint16_t mirror = WallpaperPixel(120, ScreenLayout.bottomAreaTop + 1);
    EXPECT_NE(mirror, 0);
    EXPECT_NE(mirror, Packed(kRed));
  }
}

TEST_F(MusicBarTest, AnAlbumPictureThatCannotBeLoadedLeavesTheNormalWallpaper) {
  NormalWallpaper(kBlue);
  struct Case {
    const char* what;
    std::string album;
    BYTE fenuAlbum;
  } cases[] = {{"damaged", "\\Program Files\\Kelo\\damaged.png", 1},
               {"missing", "\\Program Files\\Kelo\\nothing.png", 1},
               {"empty", "", 1},
               {"FenuAlbum off", "\\Program Files\\Kelo\\album.png", 0}};
  // A PNG signature followed by plain text: the file exists and starts like a picture but cannot
  // be decoded.
  phone.WriteInstallFile("damaged.png", std::string("\x89PNG\r\n\x1a\n broken", 16));
  phone.WriteInstallFile("album.png", SolidPng(50, 50, kRed));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LockSettings.FenuAlbum = 1;
    // Each case first shows a good album picture, so the 0 expected later is a real change back
    // and not a leftover. The last case names that same good picture, leaving the setting as the
    // only cause.
    phone.device().CtlOk({"reg", "set", kFenu, "CurrentAlbum", "sz", "\\Program Files\\Kelo\\album.png"});
    UpdateMusicAlbum();
    ASSERT_EQ(Panels.AlbumBackground, 1);
    LockSettings.FenuAlbum = c.fenuAlbum;
    phone.device().CtlOk({"reg", "set", kFenu, "CurrentAlbum", "sz", c.album});
    UpdateMusicAlbum();
    EXPECT_EQ(Panels.AlbumBackground, 0);
    EXPECT_EQ(WallpaperPixel(120, 100), Packed(kBlue));
  }
}

TEST_F(MusicBarTest, AGlowStartedAt20FadesBy7AfterTheReleaseAndEnds) {
  PressedGlowValues glow;
  PaintPressedGlow(&glow, 1, 10, 20, 30, 30, 20);
  EXPECT_EQ(glow.active, 1);
  EXPECT_EQ(glow.alpha, 20);
  // Another button's release leaves it alone.
  PaintPressedGlow(&glow, 0, 50, 20, 30, 30, 20);
  EXPECT_EQ(glow.alpha, 20);
  std::vector<int32_t> alphas;
  for (int i = 0; i < 3; ++i) {
    PaintPressedGlow(&glow, 0, 10, 20, 30, 30, 20);
    // The fade runs 20, 13, 6; the next step would fall below zero, so the glow ends, recorded
    // here as -1.
    alphas.push_back(glow.active ? glow.alpha : -1);
  }
  EXPECT_EQ(alphas, (std::vector<int32_t>{13, 6, -1}));
}

TEST_F(MusicBarTest, ClosingWhileFadingInTakesTheFadeToZeroAndStops) {
  Song("Song");
  BarChoice("01");
  UpdateMusicTitle();
  for (BYTE start : {4, 12, 20, 28}) {
    SCOPED_TRACE(start);
    Panels.MusicBarOpen = 0;
    MusicBar.fade = start;
    // Five paints must be enough even from 28. Any paints left after zero is reached must not move
    // the fade away from it.
    for (int i = 0; i < 5; ++i) PaintMusicBar(kOpaque);
    EXPECT_EQ(MusicBar.fade, 0);
  }
  Panels.MusicBarOpen = 1;
  MusicBar.fade = 0;
  // Opening runs the other way: ten paints must reach kOpaque and stay there.
  for (int i = 0; i < 10; ++i) PaintMusicBar(kOpaque);
  EXPECT_EQ(MusicBar.fade, kOpaque);
}

TEST_F(MusicBarTest, TheVolumeIsKeptWithin100AndItsKnobStandsOnTheBar) {
  Song("Song");
  BarChoice("01");
  UpdateMusicTitle();
  ComputeTopBarHeight();
  struct Case {
    WPARAM reported;
    BYTE kept;
  } cases[] = {{0, 0}, {55, 55}, {100, 100}, {101, 100}, {255, 100}};
  // Reports above 100 are cut to 100, so 101 and 255 leave the knob at the bar's end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    ASSERT_TRUE(HandleLockPrivateMessage(WM_ChangeFenuVolume, c.reported, 0));
    EXPECT_EQ(Kept.FenuVolume, c.kept);
    // The fade is set to full, so the paint shows the finished bar instead of a step of its
    // opening.
    MusicBar.fade = kOpaque;
    PaintMusicBar(kOpaque);
    // Whole-number division: volume 55 on a bar 150 wide fills 82 pixels. knobX is the knob's left
    // edge, so half its width is taken off to centre it on the end of the filled part.
    const int32_t filled = c.kept * Panels.MusicVolumeOn.width / 100;
    EXPECT_EQ(MusicBar.knobX, ScreenLayout.musicVolumeBarX + filled - Panels.MusicVolumeKnob.width / 2);
  }
}

}  // namespace
