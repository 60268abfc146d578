// Setting the Display up: the device table, back-end fallbacks, the layouts
// and origins of every orientation on each back-end, and the set-up failures.
#include <gtest/gtest.h>

#include "library/display.h"
#include "platform/kernel/errors.h"
#include "tests/library/display_fakes.h"
#include "tests/library/display_on.h"
#include "tests/support/screen_blocks.h"

using testing_support::ScreenBlocks;
using testing_support::ScreenBlocksOptions;

namespace {

using display_on::DisplayOn;

}  // namespace

// Sets up a Display on a simulated screen and checks which back-end it ends with, how its steps
// and origins are laid out, and what remains after a failure. The back-ends are numbered 1 for the
// raw frame buffer, 2 for DirectDraw and 3 for GDI; orientations 0, 90, 180 and 270 degrees have
// the codes 0, 1, 2 and 4. The screen blocks and any fakes must exist before DisplayOn, which runs
// the set-up as it is constructed. The device table and the angle conversion are also tested
// directly, without a screen.
TEST(DisplaySetup, OemTable) {
  struct Case {
    const char16_t* oem;
    uint8_t asked;
    uint8_t chosen;
  } cases[] = {
      {u"HTC Touch HD T8282", 2, 2},  // the first entry keeps the configured back-end
      {u"HTC Touch HD", 3, 3},
      {u"htc touch diamond", 2, 1},  // case-insensitive "HTC"
      {u"X1i", 2, 1},
      {u"Palm Treo 800w", 1, 3},
      {u"Asus CANNES", 1, 2},
      {u"SAMSUNG SCH-i770", 1, 2},
      {u"SAMSUNG SGH-i900", 2, 1},
      {u"sedn100", 2, 1},
      {u"PM300", 2, 1},
      {u"Kelo Reference Phone", 2, 2},
      {u"HT", 2, 2},  // shorter than every entry
      {u"", 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(BackEndForOemName(c.oem, c.asked), c.chosen);
}

// Whole quarter turns wrap in both directions: 450 - 360 = 90 gives code 1, and -450 + 720 = 270
// gives code 4. Angles that are not multiples of 90 give 0, among them both integer limits;
// INT32_MIN also has no positive counterpart in 32 bits, so the conversion cannot rely on negating
// it.
TEST(DisplaySetup, AngleToOrientation) {
  struct Case {
    int32_t angle;
    uint8_t code;
  } cases[] = {{0, 0},     {90, 1},   {180, 2},  {270, 4},    {360, 0},         {-90, 4},
               {450, 1},   {720, 0},  {45, 0},   {-360, 0},   {-450, 4},        {630, 4},
               {INT32_MIN, 0}, {INT32_MAX, 0}};
  for (const Case& c : cases) EXPECT_EQ(AngleToOrientation(c.angle), c.code) << c.angle;
}

// The OEM table turns 1 into 2 for this same name, so keeping 3 shows that a request for GDI is
// settled before the table is used.
TEST(DisplaySetup, DisplayModeGdiSkipsTheTable) {
  ScreenBlocks blocks;
  blocks.SetOem(u"Asus CANNES");
  DisplayOn s(3);
  EXPECT_EQ(s.result, 1);
  EXPECT_EQ(s.backEnd, 3);
  EXPECT_EQ(s.d.backEnd, 3);
  EXPECT_NE(s.d.gdiBitmap, nullptr);
  EXPECT_NE(s.d.imagingFactory, nullptr);
}

TEST(DisplaySetup, OemNameForcesTheRawFrameBuffer) {
  ScreenBlocks blocks;
  blocks.SetOem(u"htc diamond");
  DisplayOn s(2);
  EXPECT_EQ(s.result, 1);
  EXPECT_EQ(s.backEnd, 1);
  // The frame pointer is the screen memory itself, not a copy.
  EXPECT_EQ(s.d.framePointer, reinterpret_cast<uint8_t*>(blocks.pixels()));
}

// Raw and DirectDraw stand in for each other in both directions, and the caller learns the final
// choice from the back-end value, not from the result. In each block the Display is declared last,
// so it is destroyed before the screen it uses.
TEST(DisplaySetup, Fallbacks) {
  {
    ScreenBlocks blocks;
    blocks.system()->rawFrameBuffer = wire::RawFrameBuffer::Fails;  // DirectDraw is tried
    DisplayOn s(1);
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(s.backEnd, 2);
    EXPECT_NE(s.d.primarySurface, nullptr);
  }
  {
    ScreenBlocks blocks;
    // A raw frame buffer that can be reached but has an unsupported format is passed over just
    // like one that fails.
    blocks.system()->rawFrameBuffer = wire::RawFrameBuffer::OtherFormat;  // DirectDraw
    DisplayOn s(1);
    EXPECT_EQ(s.backEnd, 2);
  }
  {
    ScreenBlocks blocks(ScreenBlocksOptions{4, 3, 1, 0, 96, true, false});  // no ddraw.dll
    DisplayOn s(2);
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(s.backEnd, 1);
    EXPECT_EQ(s.d.ddrawLibrary, nullptr);
  }
  {
    ScreenBlocks blocks;
    blocks.system()->directDraw = wire::DirectDraw::Absent;  // DirectDrawCreate fails: the module is given back
    DisplayOn s(2);
    EXPECT_EQ(s.backEnd, 1);
    EXPECT_EQ(s.d.ddrawLibrary, nullptr);
    EXPECT_EQ(s.d.directDraw, nullptr);
  }
}

// With raw access failing and ddraw.dll absent, requests for 1 and 2 end in an error, not in GDI.
// The numbers 0 and 7, which name no back-end, fail the same way. The error is reported both in
// the Display and through GetLastError, and no back buffer is left.
TEST(DisplaySetup, NoBackEnd) {
  ScreenBlocks blocks(ScreenBlocksOptions{4, 3, 1, 0, 96, true, false});
  blocks.system()->rawFrameBuffer = wire::RawFrameBuffer::Fails;
  for (uint8_t asked : {1, 2, 0, 7}) {
    DisplayOn s(asked);
    EXPECT_LT(s.result, 0) << int(asked);
    EXPECT_EQ(s.d.lastError, ERR_NO_BACKEND);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(s.d.backBuffer, nullptr);
  }
}

// formatShift tells the two layouts apart: 15 for RGB555 and 16 for RGB565.
TEST(DisplaySetup, PixelFormatsOfTheBackEnds) {
  ScreenBlocks blocks(ScreenBlocksOptions{4, 3, 2, 0});  // an RGB555 screen
  {
    DisplayOn raw(1);
    EXPECT_EQ(raw.d.formatShift, 15);
    EXPECT_EQ(raw.d.imagingFormat, PixelFormat16bppRGB555);
  }
  {
    DisplayOn dd(2);
    // DirectDraw takes the primary surface's own format, so an RGB555 screen draws true colours.
    EXPECT_EQ(dd.d.formatShift, 15);
    EXPECT_EQ(dd.d.imagingFormat, PixelFormat16bppRGB555);
  }
  {
    DisplayOn gdi(3);
    EXPECT_EQ(gdi.d.formatShift, 16);  // the GDI bitmap is RGB565
    EXPECT_EQ(gdi.d.bitsPerPixel, 16u);
  }
}

// Logical layouts on the raw frame buffer of a 4 x 3 native screen (8-byte rows).
TEST(DisplaySetup, RawLayoutsOfEveryOrientation) {
  // Steps and origins are in bytes. For code 1, moving right in the logical picture goes up one
  // physical row (-8) and moving down goes one pixel right (+2), starting at 2 * 8 = 16. The last
  // logical pixel (2, 3) is then at 16 - 16 + 6 = 6, still inside the 24-byte buffer.
  struct Case {
    uint32_t code;
    int32_t logicalWidth, logicalHeight, logicalXStep, logicalYStep;
    ptrdiff_t origin;
  } cases[] = {
      {0, 4, 3, 2, 8, 0},
      {1, 3, 4, -8, 2, 16},   // first pixel of the last physical row
      {2, 4, 3, -2, -8, 22},  // last pixel
      {4, 3, 4, 8, -2, 6},    // last pixel of the first row
  };
  for (const Case& c : cases) {
    ScreenBlocks blocks(ScreenBlocksOptions{4, 3, 1, c.code});
    DisplayOn s(1);
    ASSERT_EQ(s.result, 1);
    EXPECT_EQ(s.d.screenOrientation, c.code);
    EXPECT_EQ(s.d.screenWidth, 4);  // physical rows
    EXPECT_EQ(s.d.xStep, 2);
    EXPECT_EQ(s.d.yStep, 8);
    EXPECT_EQ(s.d.logicalWidth, c.logicalWidth) << c.code;
    EXPECT_EQ(s.d.logicalHeight, c.logicalHeight) << c.code;
    EXPECT_EQ(s.d.logicalXStep, c.logicalXStep) << c.code;
    EXPECT_EQ(s.d.logicalYStep, c.logicalYStep) << c.code;
    EXPECT_EQ(s.OriginOffset(), c.origin) << c.code;
    EXPECT_EQ(s.d.rotation, c.code);
    EXPECT_EQ(s.d.axesSwapped, (c.code == 1 || c.code == 4) ? 1 : 0);
    EXPECT_EQ(s.d.pixelCount, 12u);
    EXPECT_EQ(s.d.backBufferBytes, 24u);
  }
}

// GDI lays the bitmap out as the screen is seen and never turns it itself.
TEST(DisplaySetup, GdiLayoutsOfEveryOrientation) {
  for (uint32_t code : {0u, 1u, 2u, 4u}) {
    ScreenBlocks blocks(ScreenBlocksOptions{4, 3, 1, code});
    DisplayOn s(3);
    ASSERT_EQ(s.result, 1);
    bool turned = code == 1 || code == 4;
    EXPECT_EQ(s.d.screenWidth, turned ? 3 : 4);
    EXPECT_EQ(s.d.logicalWidth, s.d.screenWidth);
    EXPECT_EQ(s.d.logicalHeight, s.d.screenHeight);
    EXPECT_EQ(s.d.logicalXStep, 2);
    EXPECT_EQ(s.d.logicalYStep, 2 * s.d.screenWidth);
    EXPECT_EQ(s.OriginOffset(), 0);
    EXPECT_EQ(s.d.rotation, 0);
    EXPECT_EQ(s.d.screenOrientation, code);
    // The quarter-turn origins are those of the bitmap after the screen turned.
    auto* b = reinterpret_cast<uint8_t*>(s.d.backBuffer);
    int w = s.d.screenWidth, h = s.d.screenHeight;
    // With 4 x 3 the turned bitmap has rows of 3 pixels. origin90 is then the end of its first row
    // (byte 4), origin270 the start of its last row (byte 18), and origin180 the last pixel (byte
    // 22). The quarter-turn corners are the reverse of the raw layout's.
    EXPECT_EQ(s.d.origin90, b + (h - 1) * 2);
    EXPECT_EQ(s.d.origin270, b + (w - 1) * 2 * h);
    EXPECT_EQ(s.d.origin180, b + h * 2 * w - 2);
  }
}

TEST(DisplaySetup, DirectDrawTurnedPitchesBecomePhysicalRows) {
  for (uint32_t code : {1u, 4u}) {
    ScreenBlocks blocks(ScreenBlocksOptions{4, 3, 1, code});
    DisplayOn s(2);
    ASSERT_EQ(s.result, 1);
    // On a turned screen the surface's x step crosses a whole physical row. Set-up keeps that step
    // here and exchanges the axes, so the remaining fields and the origins match the raw table.
    EXPECT_EQ(s.d.nativeXStep, code == 1 ? -8 : 8);
    EXPECT_EQ(s.d.xStep, 2);
    EXPECT_EQ(s.d.yStep, 8);
    EXPECT_EQ(s.d.screenWidth, 4);  // exchanged back to the physical size
    EXPECT_EQ(s.d.screenHeight, 3);
    EXPECT_EQ(s.d.framePointer, reinterpret_cast<uint8_t*>(blocks.pixels()));
    EXPECT_EQ(s.d.logicalWidth, 3);
    EXPECT_EQ(s.OriginOffset(), code == 1 ? 16 : 6);
  }
}

TEST(DisplaySetup, DirectDrawWithBothPitchesNegative) {
  ScreenBlocks blocks(ScreenBlocksOptions{4, 3});
  // Pixel 11 is byte 22. Going back 3 pixels of 2 bytes and 2 rows of 8 bytes reaches byte 0,
  // where the frame pointer must be once both steps are positive.
  display_fakes::SurfaceLayout layout{4, 3, -2, -8, 11};  // origin at the bottom-right pixel
  display_fakes::RecordingDirectDraw dd(layout, 12);
  DisplayOn s(2);
  ASSERT_EQ(s.result, 1);
  EXPECT_EQ(s.d.xStep, 2);
  EXPECT_EQ(s.d.yStep, 8);
  EXPECT_EQ(s.d.screenWidth, 4);
  EXPECT_EQ(s.d.framePointer, reinterpret_cast<uint8_t*>(dd.buffer.data()));  // the lowest address
}

TEST(DisplaySetup, UnpackedRowsFailAndGiveTheKeysBack) {
  ScreenBlocks blocks(ScreenBlocksOptions{4, 3});
  display_fakes::CountingGx gx;
  // Four pixels need 8 bytes, so each row has 4 spare bytes. Set-up refuses this instead of
  // falling back to the raw frame buffer, and the keys it had opened are closed again.
  display_fakes::SurfaceLayout padded{4, 3, 2, 12, 0};  // rows padded to 12 bytes
  display_fakes::RecordingDirectDraw dd(padded, 18);
  DisplayOn s(2);
  EXPECT_LT(s.result, 0);
  EXPECT_EQ(s.d.lastError, ERR_NO_BACKEND);
  EXPECT_EQ(display_fakes::CountingGx::Opens(), 1);
  EXPECT_EQ(display_fakes::CountingGx::Closes(), 1);
}

// Opens and closes stay paired: set-up opens, suspending closes, resuming opens again and closing
// the Display closes.
TEST(DisplaySetup, KeyCaptureThroughGx) {
  ScreenBlocks blocks;
  display_fakes::CountingGx gx;
  DisplayOn s(1);
  ASSERT_EQ(s.result, 1);
  EXPECT_NE(s.d.gxLibrary, nullptr);
  EXPECT_EQ(display_fakes::CountingGx::Opens(), 1);
  EXPECT_TRUE(SuspendDisplay(&s.d));
  EXPECT_EQ(display_fakes::CountingGx::Closes(), 1);
  EXPECT_TRUE(ResumeDisplay(&s.d));
  EXPECT_EQ(display_fakes::CountingGx::Opens(), 2);
  EXPECT_TRUE(CloseDisplay(&s.d));
  EXPECT_EQ(display_fakes::CountingGx::Closes(), 2);
}

TEST(DisplaySetup, OrientationQueryAndScreenSize) {
  ScreenBlocks blocks(ScreenBlocksOptions{4, 3, 1, 4});
  EXPECT_EQ(QueryDisplayOrientation(), 4);
  DisplayOn s(1);
  // The size is that of the physical screen, 4 x 3, although at code 4 the logical picture is 3 x
  // 4.
  SIZE size = GetDisplayScreenSize(&s.d);
  EXPECT_EQ(size.cx, 4);
  EXPECT_EQ(size.cy, 3);
}
