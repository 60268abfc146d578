// Presenting frames: pixel-exact through each back-end and orientation, the
// DirectDraw lost-surface restore, suspension, relative rotation on GDI and the
// fade to black with its levels.
#include <gtest/gtest.h>

#include <vector>

#include "library/display.h"
#include "library/pixel_format.h"
#include "platform/time/clock.h"
#include "tests/library/display_fakes.h"
#include "tests/library/display_on.h"
#include "tests/support/screen_blocks.h"

using testing_support::ScreenBlocks;
using testing_support::ScreenBlocksOptions;

namespace {

using display_on::DisplayOn;

uint16_t Mark(int x, int y) { return static_cast<uint16_t>(0x0100 * (y + 1) + x + 1); }

// Draws every logical pixel with its own mark through the logical steps.
void MarkLogicalPixels(Display* d) {
  for (int y = 0; y < d->logicalHeight; ++y)
    for (int x = 0; x < d->logicalWidth; ++x) DrawHorizontalLine(d, x, y, x + 1, y, Mark(x, y), 32);
}

}  // namespace

// Logical (x, y) lands on the seen pixel (x, y) of the screen, whatever the back-end and
// orientation, on a tiny screen and on one larger than the tiles that turned copies work in
// (with ragged edges).
TEST(DisplayPresent, PixelExactThroughEveryBackEnd) {
  struct NativeSize {
    int width, height;
  };
  for (const NativeSize size : {NativeSize{4, 3}, NativeSize{37, 141}})
    for (uint8_t backEnd : {BACKEND_RAW, BACKEND_DIRECTDRAW, BACKEND_GDI}) {
      for (uint32_t code : {0u, 1u, 2u, 4u}) {
        ScreenBlocks blocks(ScreenBlocksOptions{size.width, size.height, 1, code});
        DisplayOn s(backEnd);
        ASSERT_EQ(s.result, 1);
        ASSERT_EQ(s.backEnd, backEnd);
        MarkLogicalPixels(&s.d);
        uint32_t frames = blocks.header()->presentCount;
        ASSERT_TRUE(PresentFrame(&s.d)) << int(backEnd) << " " << code;
        EXPECT_EQ(blocks.header()->presentCount, frames + 1);  // every back-end's present is counted
        const bool quarter = code == 1 || code == 4;
        int seenW = quarter ? size.height : size.width, seenH = quarter ? size.width : size.height;
        ASSERT_EQ(s.d.logicalWidth, seenW);
        ASSERT_EQ(s.d.logicalHeight, seenH);
        for (int y = 0; y < seenH; ++y)
          for (int x = 0; x < seenW; ++x) {
            int col, row;
            testing_support::SeenToNative(code, size.width, size.height, x, y, &col, &row);
            ASSERT_EQ(blocks.Native(col, row), Mark(x, y)) << "back-end " << int(backEnd) << " code " << code << " at "
                                                           << x << "," << y << " of " << size.width << "x"
                                                           << size.height;
          }
      }
    }
}

TEST(DisplayPresent, RawCopiesTheWholeBackBuffer) {
  ScreenBlocks blocks(ScreenBlocksOptions{4, 3});
  DisplayOn s(BACKEND_RAW);
  for (uint32_t i = 0; i < s.d.pixelCount; ++i) s.d.backBuffer[i] = static_cast<uint16_t>(i * 7 + 1);
  ASSERT_TRUE(PresentFrame(&s.d));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(blocks.pixels()[i], i * 7 + 1);
}

TEST(DisplayPresent, DirectDrawRestoresALostSurface) {
  ScreenBlocks blocks(ScreenBlocksOptions{4, 3});
  DisplayOn s(BACKEND_DIRECTDRAW);
  ASSERT_EQ(s.result, 1);
  FillBackBuffer(&s.d, 0x22);
  blocks.header()->surfaceLost = 1;
  ASSERT_TRUE(PresentFrame(&s.d));
  EXPECT_EQ(blocks.header()->surfaceLost, 0u);
  EXPECT_EQ(blocks.pixels()[11], 0x2222);
  blocks.header()->surfaceLost = 1;
  RestoreLostSurface(&s.d);
  EXPECT_EQ(blocks.header()->surfaceLost, 0u);
}

TEST(DisplayPresent, DirectDrawPresentsIntoTheCurrentLock) {
  ScreenBlocks blocks(ScreenBlocksOptions{4, 3});
  display_fakes::SurfaceLayout layout{4, 3, 2, 8, 0};
  display_fakes::RecordingDirectDraw dd(layout, 24);
  DisplayOn s(BACKEND_DIRECTDRAW);
  ASSERT_EQ(s.result, 1);
  FillBackBuffer(&s.d, 0x33);
  int restores = dd.restores;
  dd.lost = true;
  ASSERT_TRUE(PresentFrame(&s.d));
  EXPECT_EQ(dd.restores, restores + 1);
  ASSERT_EQ(dd.frames.size(), 2u);  // the set-up lock and this frame
  EXPECT_EQ(dd.frames.back()[11], 0x3333);
  EXPECT_EQ(dd.frames.back()[12], 0);  // nothing past the frame
  CloseDisplay(&s.d);
  EXPECT_EQ(dd.refs, 0);  // surface and DirectDraw released
  EXPECT_EQ(s.d.ddrawLibrary, nullptr);
  EXPECT_FALSE(PresentFrame(&s.d));
}

TEST(DisplayPresent, SuspendedRefusesFrames) {
  ScreenBlocks blocks(ScreenBlocksOptions{4, 3});
  DisplayOn s(BACKEND_RAW);
  FillBackBuffer(&s.d, 0x44);
  EXPECT_TRUE(BeginFrame(&s.d));
  EXPECT_TRUE(SuspendDisplay(&s.d));
  EXPECT_EQ(IsDisplaySuspended(&s.d), 1);
  EXPECT_FALSE(BeginFrame(&s.d));
  EXPECT_EQ(s.d.lastError, ERR_SUSPENDED);
  s.d.lastError = 0;
  EXPECT_FALSE(EndFrame(&s.d));
  EXPECT_EQ(s.d.lastError, ERR_SUSPENDED);
  EXPECT_FALSE(PresentFrame(&s.d));
  EXPECT_EQ(blocks.pixels()[0], 0);
  EXPECT_TRUE(ResumeDisplay(&s.d));
  EXPECT_EQ(IsDisplaySuspended(&s.d), 0);
  EXPECT_TRUE(PresentFrame(&s.d));
  EXPECT_EQ(blocks.pixels()[0], 0x4444);
}

// With the layout kept while the screen turns (GDI), the picture stays where it was on the glass.
TEST(DisplayPresent, GdiRelativeRotationKeepsThePhysicalPicture) {
  for (uint32_t code : {1u, 2u, 4u}) {
    ScreenBlocks blocks(ScreenBlocksOptions{4, 3, 1, 0});
    DisplayOn s(BACKEND_GDI);
    ASSERT_EQ(s.result, 1);
    blocks.header()->orientation = static_cast<wire::Orientation>(code);  // the screen turns
    SetRelativeRotation(&s.d, static_cast<uint8_t>(code));
    EXPECT_EQ(s.d.rotation, code);
    EXPECT_EQ(s.d.axesSwapped, (code == 1 || code == 4) ? 1 : 0);
    ASSERT_EQ(s.d.logicalWidth, 4);
    ASSERT_EQ(s.d.logicalHeight, 3);
    MarkLogicalPixels(&s.d);
    ASSERT_TRUE(PresentFrame(&s.d));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(blocks.Native(x, y), Mark(x, y)) << code << " at " << x << "," << y;
  }
}

TEST(DisplayPresent, ApplyOrientationUnlessGdi) {
  {
    ScreenBlocks blocks(ScreenBlocksOptions{4, 3});
    DisplayOn s(BACKEND_RAW);
    ApplyOrientationUnlessGdi(&s.d, 2);
    EXPECT_EQ(s.d.rotation, 2);
    EXPECT_EQ(s.d.logicalXStep, -2);
    ApplyOrientation(&s.d, 3);  // not a code: the origin stays
    EXPECT_EQ(s.d.logicalXStep, 2);
    EXPECT_EQ(s.d.origin, s.d.origin180);
  }
  {
    ScreenBlocks blocks(ScreenBlocksOptions{4, 3});
    DisplayOn s(BACKEND_GDI);
    ApplyOrientationUnlessGdi(&s.d, 2);
    EXPECT_EQ(s.d.rotation, 0);
    EXPECT_EQ(s.d.logicalXStep, 2);
  }
}

TEST(DisplayPresent, FadeOutLevels) {
  platform::clock::UseManualClock();
  struct Case {
    int32_t step;
    std::vector<uint32_t> levels;
    uint32_t waitedMs;
  } cases[] = {
      {4, {31, 27, 23, 19, 15, 11, 7}, 6 * 50},
      {30, {31}, 0},
      {0, {}, 26 * 50},  // taken as 1: levels 31 down to 6, each followed by its wait
      {40, {31}, 50},    // 31 - 40 is below 0: one wait, then the loop ends
  };
  for (int l = 31; l >= 6; --l) cases[2].levels.push_back(static_cast<uint32_t>(l));
  for (const Case& c : cases) {
    ScreenBlocks blocks(ScreenBlocksOptions{4, 3});
    display_fakes::SurfaceLayout layout{4, 3, 2, 8, 0};
    display_fakes::RecordingDirectDraw dd(layout, 12);
    DisplayOn s(BACKEND_DIRECTDRAW);
    ASSERT_EQ(s.result, 1);
    for (uint32_t i = 0; i < 12; ++i) s.d.backBuffer[i] = static_cast<uint16_t>(0xFFFF - i * 0x0841);
    std::vector<uint16_t> expected(s.d.backBuffer, s.d.backBuffer + 12);
    dd.frames.clear();
    uint32_t started = GetTickCount();
    FadeOutScreen(&s.d, c.step);
    EXPECT_EQ(GetTickCount() - started, c.waitedMs) << "step " << c.step;
    ASSERT_EQ(dd.frames.size(), c.levels.size() + 1) << "step " << c.step;
    // Each frame darkens the previous one.
    for (size_t f = 0; f < c.levels.size(); ++f) {
      for (uint16_t& p : expected) p = Scale(&s.d, p, c.levels[f]);
      EXPECT_EQ(dd.frames[f], expected) << "step " << c.step << " frame " << f;
    }
    EXPECT_EQ(dd.frames.back(), std::vector<uint16_t>(12, 0));
  }
}
