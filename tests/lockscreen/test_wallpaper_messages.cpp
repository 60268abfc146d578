// The wallpaper through the lock window: the watcher's next-wallpaper message steps the
// folder of the orientation in force, a change of the names loads the new picture, a turn
// of the screen loads the other orientation's wallpaper (and with `IgnoreScreenRotation`
// keeps the one shown), and the fade-in starts an animation from its first frame.
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "library/blit.h"
#include "lockscreen/screens/fade_in.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/skin/wallpaper_folder.h"
#include "lockscreen/skin/wallpaper_load.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_window.h"
#include "lockscreen/window/private_messages.h"
#include "messages/message_numbers.h"
#include "platform/text/utf.h"
#include "tests/support/lockscreen/lock_screen_phone.h"
#include "tests/support/picture_files.h"

namespace {

namespace pf = picture_files;

// Each channel keeps only bits that a 565 pixel can hold (0xF8 is 31 << 3, 0xFC is 63 << 2), so
// the screen format takes nothing off them and the tolerance in Shows is left for the JPEG's own
// loss.
constexpr uint32_t kRed = 0xF80000, kGreen = 0x00FC00, kBlue = 0x0000F8;
const std::u16string kFolder = u"\\Program Files\\Kelo\\";

pf::Bytes SolidJpeg(uint32_t rgb) {
  pf::JpegSpec spec;
  return pf::MakeJpeg(spec, [rgb](int, int) { return 0xFF000000u | rgb; });
}

// Clears the whole buffer first, so the name is zero-terminated and no tail of a longer earlier
// name remains. The copy itself is unbounded: the value must be shorter than MAX_PATH.
void SetName(WCHAR* name, const std::u16string& value) {
  std::fill(name, name + MAX_PATH, u'\0');
  std::copy(value.begin(), value.end(), name);
}

class WallpaperMessages : public ::testing::Test {
 protected:
  // Upright, the wallpaper is a folder of three pictures; on its side it is one blue file. The
  // files and both names have to be there before UpdateWallpaper and LoadWallpaper, which choose
  // and load the picture, and ComputeLayout comes first so that they run with the screen's size
  // known.
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.WriteInstallFile("walls/1.jpg", SolidJpeg(kRed));
    phone.WriteInstallFile("walls/2.jpg", SolidJpeg(kGreen));
    phone.WriteInstallFile("walls/3.jpg", SolidJpeg(kBlue));
    phone.WriteInstallFile("wide/a.jpg", SolidJpeg(kBlue));
    SetName(LockSettings.Wallpaper, kFolder + u"walls");
    SetName(LockSettings.WallpaperL, kFolder + u"wide\\a.jpg");
    ComputeLayout();
    UpdateWallpaper();
    LoadWallpaper();
    LockState.StartingUp = 0;
  }
  // LockState and LockSettings are globals that outlive the fixture, so what a test changed in
  // them would carry over into the next one.
  void TearDown() override {
    LockState.StartingUp = 1;
    LockSettings.IgnoreScreenRotation = 0;
  }
  // The part after the last backslash. Without one, rfind gives npos and npos + 1 wraps to 0, so
  // the whole name is returned.
  std::string Current() const {
    std::string path = platform::Utf16ToUtf8(Wallpapers.Portrait.currentFile);
    return path.substr(path.rfind('\\') + 1);
  }
  // True when the middle of the drawn wallpaper is within 24 of the colour in each channel.
  bool Shows(uint32_t rgb) const {
    // Draws again before each look, so the pixel comes from the picture loaded now and not from an
    // earlier paint.
    CopyToBackBuffer(&Wallpapers.Picture, &LockState.LockDisplay, 32);
    const Display& d = LockState.LockDisplay;
    // Goes through the logical steps instead of a fixed stride, so the same sum finds the middle
    // when the screen is turned: (120, 160) upright, (160, 120) on its side.
    const uint8_t* at = d.origin + (ScreenLayout.screenWidth / 2) * d.logicalXStep +
                        (ScreenLayout.screenHeight / 2) * d.logicalYStep;
    const uint16_t p = *reinterpret_cast<const uint16_t*>(at);
    // Brings each channel back to 8 bits. With a green mask of 0x7E0 and a drop of 2, the pixel
    // 0x07E0 gives 63 << 2 = 252, which is the 0xFC of kGreen.
    const int r = (p >> d.redShift) << 3, g = ((p >> 5) & (d.greenMask >> 5)) << d.greenDrop, b = (p & 31) << 3;
    auto near = [](int a, uint32_t c) { return std::abs(a - static_cast<int>(c & 0xFF)) <= 24; };
    return near(r, rgb >> 16) && near(g, rgb >> 8) && near(b, rgb);
  }
  // The message carries no position, so the window procedure has to learn the new orientation from
  // the device; the rotation must therefore be set before the call.
  void Turn(int degrees) {
    phone.device().CtlOk({"rotate", std::to_string(degrees)});
    LockWndProc(LockState.LockWindow, WM_WINDOWPOSCHANGED, 0, 0);
  }
  lock_screen_phone::LockScreenPhone phone{"qvga", 0};
};

TEST_F(WallpaperMessages, TheWatchersNextWallpaperStepsTheFolderOnTheLockScreen) {
  // The folder starts on 1.jpg, so the first step leads to 2.jpg and the third wraps round to the
  // start.
  ASSERT_TRUE(Wallpapers.Portrait.cycling);
  EXPECT_TRUE(Shows(kRed));
  const char* order[] = {"2.jpg", "3.jpg", "1.jpg"};
  const uint32_t colours[] = {kGreen, kBlue, kRed};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(HandleLockPrivateMessage(WM_NextWallpaper, 0, 0));
    EXPECT_EQ(Current(), order[i]);
    EXPECT_TRUE(Shows(colours[i]));
  }
  // On the PIN pad the message is taken and nothing moves.
  LockState.ScreenState = Screen_PasswordPad;
  EXPECT_TRUE(HandleLockPrivateMessage(WM_NextWallpaper, 0, 0));
  LockState.ScreenState = Screen_Locked;
  EXPECT_EQ(Current(), "1.jpg");
}

TEST_F(WallpaperMessages, AChangeOfTheNamesLoadsTheNewPictureFromItsFirstFrame) {
  // Only the registry changes here, not LockSettings, so the handler has to read the name again.
  // The new name is a file and not a folder, which is why cycling ends.
  phone.device().CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "Wallpaper", "sz",
                        "\\Program Files\\Kelo\\walls\\3.jpg"});
  Wallpapers.FramePosition = 4.5;
  EXPECT_TRUE(HandleLockPrivateMessage(WM_WallpaperChanged, 0, 0));
  EXPECT_FALSE(Wallpapers.Portrait.cycling);
  EXPECT_EQ(Wallpapers.FramePosition, 1.0);
  EXPECT_TRUE(Shows(kBlue));
}

TEST_F(WallpaperMessages, ATurnLoadsTheWallpaperOfTheNewOrientation) {
  // A position other than 1.0, so that the check below can only pass if the load reset it.
  Wallpapers.FramePosition = 3.0;
  Turn(90);
  EXPECT_EQ(ScreenLayout.screenWidth, 320);
  EXPECT_EQ(ScreenLayout.screenHeight, 240);
  EXPECT_EQ(Wallpapers.FramePosition, 1.0);
  EXPECT_TRUE(Shows(kBlue));
  // Upright again: the folder's picture where it was.
  Turn(0);
  EXPECT_EQ(ScreenLayout.screenWidth, 240);
  EXPECT_TRUE(Shows(kRed));
}

TEST_F(WallpaperMessages, WithScreenRotationIgnoredTheLayoutAndTheWallpaperStay) {
  LockSettings.IgnoreScreenRotation = 1;
  Turn(90);
  EXPECT_EQ(ScreenLayout.screenWidth, 240);
  EXPECT_EQ(ScreenLayout.screenHeight, 320);
  // Red is the upright folder's first picture; had the turn loaded the other wallpaper, the middle
  // would be blue.
  EXPECT_TRUE(Shows(kRed));
}

TEST_F(WallpaperMessages, TheFadeInStartsAnAnimationFromItsFirstFrame) {
  Wallpapers.FramePosition = 7.25;
  FadeInStart(false);
  EXPECT_EQ(Wallpapers.FramePosition, 1.0);
  LockState.LockActive = 0;
}

}  // namespace
