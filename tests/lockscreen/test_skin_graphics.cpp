// The skin at start-up on the default skin of this build: the required-image test and its
// order, the clock face and its format for each kind of clock folder, and the pictures and
// sizes the skin loader prepares.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "library/pixel_format.h"
#include "library/surface_transforms.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/clock_format.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_files.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"
#include "tests/lockscreen/skin_fixture.h"

namespace {

namespace fs = std::filesystem;
using skin_fixture::SkinTest;

// Converts to UTF-8 so that the checks compare plain literals and a failure prints readable text.
std::string Text(const WCHAR* w) { return platform::Utf16ToUtf8(w); }

// Copies at most capacity - 1 units and sets the last one to zero itself, because wcsncpy writes
// no terminator when the text fills the space. The capacity counts the terminator and must be at
// least 1, as capacity - 1 is unsigned.
void SetText(WCHAR* field, UINT capacity, const char16_t* text) {
  wcsncpy(field, text, capacity - 1);
  field[capacity - 1] = 0;
}

// The cells are released before the face is reset; the other way round the reset would overwrite
// the surfaces still to be released.
void ReleaseClock() {
  for (Surface& cell : ClockFace.cells) ReleaseSurface(&cell, true);
  ClockFace = {};
}

using SkinFilesTest = SkinTest;

TEST_F(SkinFilesTest, AllFortyFourPresentPass) {
  WCHAR path[MAX_PATH] = {};
  EXPECT_TRUE(CheckSkinFiles(path, MAX_PATH));
  EXPECT_EQ(Text(path), "\\Program Files\\Kelo\\gfx\\pbutton.png");  // the last one tested
  // Table order is part of the contract, since it decides which of several missing pictures is
  // named. The entries at both ends of the table are pinned here.
  EXPECT_EQ(std::u16string(kRequiredSkinImages[0]), u"topbar.png");
  EXPECT_EQ(std::u16string(kRequiredSkinImages[42]), u"smenu.png");
  EXPECT_EQ(std::u16string(kRequiredSkinImages[43]), u"pbutton.png");
}

// Where several files are missing, their order in the case differs from the table's: sback.png is
// listed first, yet stbg.png is reported because the table reaches it earlier.
TEST_F(SkinFilesTest, TheFirstMissingInTableOrderIsReported) {
  struct Case {
    std::vector<std::string> missing;
    std::string reported;
  } cases[] = {
      {{"smenu.png"}, "smenu.png"},
      {{"pbutton.png"}, "pbutton.png"},
      {{"topbar.png"}, "topbar.png"},
      {{"sback.png", "stbg.png"}, "stbg.png"},
      {{"zoominout.png", "arrows.png", "pwkey.png"}, "arrows.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    // The files are moved aside and put back within the same pass, so each case starts from a
    // complete folder. The checks between are EXPECTs, which let the restoring run even after a
    // failure.
    for (const auto& n : c.missing) fs::rename(gfx + "/" + n, gfx + "/" + n + ".away");
    WCHAR path[MAX_PATH] = {};
    EXPECT_FALSE(CheckSkinFiles(path, MAX_PATH));
    EXPECT_EQ(Text(path), "\\Program Files\\Kelo\\gfx\\" + c.reported);
    for (const auto& n : c.missing) fs::rename(gfx + "/" + n + ".away", gfx + "/" + n);
  }
  // The message start-up shows for it.
  WCHAR text[MAX_PATH] = {};
  _snwprintf(text, MAX_PATH, kSkinMissingFormat, u"\\Program Files\\Kelo\\gfx\\smenu.png", u"Kelo");
  EXPECT_EQ(Text(text), "File (\\Program Files\\Kelo\\gfx\\smenu.png) is missed, please reinstall Kelo.");
}

TEST_F(SkinFilesTest, AFolderCountsAndPathsAreCutToTheBuffer) {
  // A folder under a required name passes the existence test.
  fs::rename(gfx + "/exit.png", gfx + "/exit.away");
  fs::create_directories(gfx + "/exit.png");
  WCHAR path[MAX_PATH] = {};
  EXPECT_TRUE(CheckSkinFiles(path, MAX_PATH));
  // The folder has to go first, because a file cannot be renamed onto a directory.
  fs::remove(gfx + "/exit.png");
  fs::rename(gfx + "/exit.away", gfx + "/exit.png");
  // A buffer too short for the first path: the cut path is tested (and missing).
  WCHAR small[12];
  // The filler makes a write past the given capacity visible.
  std::fill(std::begin(small), std::end(small), u'#');
  // A capacity of 10 leaves nine characters and the terminator: "\Program " is nine long, the zero
  // lands in small[9], and small[10] must still hold the filler.
  EXPECT_FALSE(CheckSkinFiles(small, 10));
  EXPECT_EQ(Text(small), "\\Program ");
  EXPECT_EQ(small[10], u'#');
  // All pictures are in place again by now, so these two fail only because of the missing buffer
  // and the zero capacity.
  EXPECT_FALSE(CheckSkinFiles(nullptr, MAX_PATH));
  EXPECT_FALSE(CheckSkinFiles(path, 0));
}

using ClockFormatTest = SkinTest;

// LoadClockFormat reads the folder and the format from LockSettings, fills ClockFace and may
// rewrite ClockFormat. A panel turns "h':'mm tt" into "hh':'mm" and keeps the marker as amPm = 1,
// while the analogue faces put a format of their own in its place.
TEST_F(ClockFormatTest, EachFolderKindChoosesItsFaceAndFormat) {
  struct Case {
    const char16_t* folder;
    const char16_t* timeFormat;
    BYTE type;
    const char* format;
    BYTE amPm;
    int height;  // units of the normal-resolution skin
  } cases[] = {
      {u"clock\\", u"H':'mm", Clock_Digits, "H':'mm", 0, 60},
      {u"clock\\", u"h':'mm tt", Clock_Digits, "h':'mm tt", 0, 60},  // a digit clock keeps TimeFormat
      {u"clockH\\", u"HH':'mm", Clock_Digits, "HH':'mm", 0, 70},
      {u"clockD\\", u"h':'mm tt", Clock_Panel, "hh':'mm", 1, 84},
      {u"clockD\\", u"H':'mm", Clock_Panel, "HH':'mm", 0, 84},
      {u"clockA\\", u"h':'mm tt", Clock_Analogue, "H':'mm", 0, 150},
      {u"clockS\\", u"H':'mm", Clock_Analogue, "Hmmss", 0, 150},
      {u"none\\", u"H':'mm", Clock_Analogue, "H':'mm", 0, 0},  // no clock: an empty face
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.folder) + " " + Text(c.timeFormat));
    // Without this, a height or a cell left from the case before could satisfy the checks of this
    // one.
    ReleaseClock();
    SetText(LockSettings.ClockFolder, kClockFolderUnits, c.folder);
    // Set anew for each case, because the load before may have replaced the format.
    SetText(LockSettings.ClockFormat, kTimeFormatUnits, c.timeFormat);
    LoadClockFormat();
    EXPECT_EQ(ClockFace.type, c.type);
    EXPECT_EQ(Text(LockSettings.ClockFormat), c.format);
    EXPECT_EQ(ClockFace.height, c.height);
    // The amPm column is compared for panels only; its 0 in the other rows checks nothing.
    if (c.type == Clock_Panel) {
      EXPECT_EQ(ClockFace.amPm, c.amPm);
      // Centred: 240 - 216 leaves 24 units, so the panel starts at 12.
      EXPECT_EQ(ScreenLayout.clockPanelX, (240 - 216) / 2);
      EXPECT_GT(ClockFace.cells[kClockPanelCell].width, 0);
    }
    if (c.type != Clock_Analogue) {
      EXPECT_EQ(ClockFace.blankDigit, 1);  // every digit folder has b.png
    }
    // The folder without a clock also reports the analogue type but has height 0, so it has no
    // position to check.
    if (c.type == Clock_Analogue && c.height) {
      EXPECT_EQ(ScreenLayout.clockX, (240 - 150) / 2);
    }
  }
  ReleaseClock();
}

TEST_F(ClockFormatTest, TwentyFourHoursMeansAnUpperCaseH) {
  // The first pair spells out its type so that the braced ones after it can convert to it.
  // "h':'mm" shows that a missing tt marker alone does not mean 24 hours.
  for (auto [format, expected] : {std::pair{u"H':'mm", true}, {u"HH':'mm", true}, {u"hh':'mm tt", false},
                                  {u"h':'mm", false}, {u"", false}}) {
    SetText(LockSettings.ClockFormat, kTimeFormatUnits, format);
    EXPECT_EQ(IsClock24Hour(), expected) << Text(format);
  }
  EXPECT_TRUE(ClockSkinExists(u"clock\\"));
  EXPECT_TRUE(ClockSkinExists(u"clockA\\"));
  EXPECT_FALSE(ClockSkinExists(u"none\\"));
  EXPECT_FALSE(ClockSkinExists(nullptr));
}

using SkinGraphicsTest = SkinTest;

TEST_F(SkinGraphicsTest, PicturesAndTheSizesDerivedFromThem) {
  SetText(LockSettings.Clock2Path, kClockFolderUnits, u"clockA\\");
  LoadSkinGraphics();
  EXPECT_EQ(SkinImages.topbar.width, 4);
  EXPECT_EQ(SkinImages.system.width, 224);
  EXPECT_EQ(SkinImages.noticeCellWidth, 26);
  EXPECT_EQ(SkinImages.redCircleHalfWidth, 18);
  EXPECT_EQ(SkinImages.knobWidth, 48);
  EXPECT_EQ(SkinImages.sliden.width, 202);
  EXPECT_EQ(SkinImages.conIconCellWidth, 16);
  EXPECT_GT(SkinImages.triangle.width, 0);
  EXPECT_GT(SkinImages.ppressed.height, 0);
  // The bottom curtain: topbar.png as a one-pixel strip 60 units high.
  EXPECT_EQ(Panels.BottomCurtainStrip.width, 1);
  EXPECT_EQ(Panels.BottomCurtainStrip.height, 60);
  // The about line and its final word.
  EXPECT_GT(Panels.AboutTailWidth, 0);
  EXPECT_GT(Panels.AboutLine.width, Panels.AboutTailWidth);
  // The default clock folder is a digit clock; a valid second clock stays.
  EXPECT_EQ(ClockFace.type, Clock_Digits);
  EXPECT_EQ(Text(LockSettings.Clock2Path), "clockA\\");
  // The expected colours are packed for the same display, since the packed value depends on its
  // pixel format.
  EXPECT_EQ(SkinBrushes.signal.colour, PackColor(&LockState.LockDisplay, 230, 230, 230));
  EXPECT_EQ(SkinBrushes.padBlue.colour, PackColor(&LockState.LockDisplay, 0, 50, 240));
  ReleaseClock();
}

TEST_F(SkinGraphicsTest, ARequiredPictureThatDoesNotDecodeIsNamed) {
  // Every required picture the loader draws from, damaged alone; the others that may be
  // missing are not reported.
  EXPECT_TRUE(LoadSkinGraphics());
  ReleaseClock();
  struct Case {
    const char* file;
    bool reported;
  } cases[] = {{"topbar.png", true},   {"ppressed.png", true}, {"system.png", true},
               {"arrows.png", true},   {"sliden.png", false},  {"notice.png", false},
               {"conicon.png", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = gfx + "/" + c.file;
    fs::rename(file, file + ".away");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the loader opens it.
    std::ofstream(file) << "not a picture";
    WCHAR path[MAX_PATH] = {};
    // Only a required picture makes the load fail and fills the path; for the others the load
    // succeeds and the path stays empty.
    EXPECT_EQ(LoadSkinGraphics(path, MAX_PATH), !c.reported);
    EXPECT_EQ(Text(path), c.reported ? std::string("\\Program Files\\Kelo\\gfx\\") + c.file : "");
    ReleaseClock();
    fs::remove(file);
    fs::rename(file + ".away", file);
  }
  // Without the soft keys the knob is not loaded, so it is not judged either.
  const std::string arrows = gfx + "/arrows.png";
  fs::rename(arrows, arrows + ".away");
  // A folder named arrows.png exists but cannot be decoded. Both loads below meet the same folder,
  // so only NoSoftKey accounts for their different results.
  fs::create_directories(arrows);
  LockSettings.NoSoftKey = 1;
  EXPECT_TRUE(LoadSkinGraphics());
  LockSettings.NoSoftKey = 0;
  EXPECT_FALSE(LoadSkinGraphics());
  ReleaseClock();
  fs::remove(arrows);
  fs::rename(arrows + ".away", arrows);
}

TEST_F(SkinGraphicsTest, AWideKnobPictureKeepsItsFullHalfWidth) {
  // A knob picture of 992 pixels: half of it, not of its width modulo 256.
  fs::copy_file(gfx + "/weather/weather.png", gfx + "/arrows.png", fs::copy_options::overwrite_existing);
  LoadSkinGraphics();
  EXPECT_EQ(SkinImages.arrows.width, 992);
  // 992 / 2 = 496. Cut to a byte, 992 would become 224 and the half 112.
  EXPECT_EQ(SkinImages.knobWidth, 496);
  ReleaseClock();
}

TEST_F(SkinGraphicsTest, ASecondClockWithoutPicturesIsEmptied) {
  SetText(LockSettings.Clock2Path, kClockFolderUnits, u"weather\\");
  LoadSkinGraphics();
  EXPECT_EQ(LockSettings.Clock2Path[0], 0);
  ReleaseClock();
}

TEST_F(SkinGraphicsTest, AMissingTrackIsAnInvisibleStripAndNoSoftKeyLoadsNoSlider) {
  fs::remove(gfx + "/sliden.png");
  // Released first, so that the 202 checked below can only come from this load.
  ReleaseSurface(&SkinImages.sliden, true);
  LoadSkinGraphics();
  EXPECT_EQ(SkinImages.sliden.width, 202);
  EXPECT_EQ(SkinImages.sliden.height, 1);
  // With no alpha bytes the loop below would check nothing and still pass. One row of 202 pixels
  // gives 202 bytes, each 0 for fully transparent.
  ASSERT_EQ(SkinImages.sliden.alphaBytes, 202u);
  for (uint32_t i = 0; i < SkinImages.sliden.alphaBytes; ++i) EXPECT_EQ(SkinImages.sliden.alpha[i], 0);

  // The surfaces and the knob width are cleared by hand, so any size found after the load would be
  // the loader's work.
  ReleaseSurface(&SkinImages.arrows, true);
  ReleaseSurface(&SkinImages.sliden, true);
  ReleaseSurface(&Panels.BottomCurtainStrip, true);
  SkinImages.knobWidth = 0;
  LockSettings.NoSoftKey = 1;
  LoadSkinGraphics();
  EXPECT_EQ(SkinImages.arrows.width, 0);
  EXPECT_EQ(SkinImages.knobWidth, 0);
  EXPECT_EQ(SkinImages.sliden.width, 0);
  EXPECT_EQ(Panels.BottomCurtainStrip.width, 0);  // not sized here
  // LockSettings is global, so the switch is put back for whatever runs next.
  LockSettings.NoSoftKey = 0;
  ReleaseClock();
}

}  // namespace
