// The zoom view's sizes and pan: the first step in and out, zooming in to exactly the largest
// zoom, zooming out down to its floor, the pan held within its limits by the finger and after
// a zoom out, a quarter turn, the scroll indicators and the part of the view the screen shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "chooser/zoom/zoom_geometry.h"

namespace {

ZoomGeometry Begun(int32_t fitW, int32_t fitH, bool zoomIn, int32_t screenW, int32_t screenH) {
  ZoomGeometry z;
  BeginZoom(&z, fitW, fitH, 2);
  FirstZoomSize(&z, zoomIn, screenW, screenH);
  return z;
}

TEST(ZoomGeometry, TheFirstStepCentresTheViewOneThirtySecondFromTheFittedSize) {
  struct Case {
    int32_t fitW, fitH;
    bool in;
    int32_t screenW, screenH;
    int32_t zoomW, zoomH, panX, panY, minX, minY;
  };
  const Case cases[] = {
      // A picture fitted to 240 x 180 on a 240 x 320 screen.
      {240, 180, true, 240, 320, 246, 184, -3, 68, -6, 68},
      {240, 180, false, 240, 320, 234, 176, 3, 72, 3, 72},
      // A small picture: steps of 0 leave the fitted size.
      {40, 30, true, 240, 320, 40, 30, 100, 145, 100, 145},
      // Larger than the screen both ways, centred by an arithmetic shift.
      {480, 800, true, 480, 800, 494, 824, -7, -12, -14, -24},
  };
  for (const Case& c : cases) {
    ZoomGeometry z = Begun(c.fitW, c.fitH, c.in, c.screenW, c.screenH);
    EXPECT_EQ(z.MaxZoomWidth, 2 * c.fitW);
    EXPECT_EQ(z.MaxZoomHeight, 2 * c.fitH);
    EXPECT_EQ(z.ZoomWidth, c.zoomW) << c.fitW;
    EXPECT_EQ(z.ZoomHeight, c.zoomH) << c.fitW;
    EXPECT_EQ(z.PanX, c.panX) << c.fitW;
    EXPECT_EQ(z.PanY, c.panY) << c.fitW;
    EXPECT_EQ(z.PanMinX, c.minX) << c.fitW;
    EXPECT_EQ(z.PanMinY, c.minY) << c.fitW;
  }
}

TEST(ZoomGeometry, ZoomingInEndsExactlyAtTheLargestZoomAndStaysThere) {
  ZoomGeometry z = Begun(240, 180, true, 240, 320);
  int steps = 0;
  ZoomChange last = ZoomChange::Scaled;
  int32_t previousWidth = z.ZoomWidth;
  while ((last = ZoomInSize(&z, 240, 320)) == ZoomChange::Scaled) {
    EXPECT_GT(z.ZoomWidth, previousWidth);
    // The height keeps the picture's shape.
    EXPECT_EQ(z.ZoomHeight, 180 * z.ZoomWidth / 240);
    previousWidth = z.ZoomWidth;
    ASSERT_LT(++steps, 100);
  }
  ASSERT_EQ(last, ZoomChange::AtMaximum);
  EXPECT_EQ(z.ZoomWidth, 480);
  EXPECT_EQ(z.ZoomHeight, 360);
  const ZoomGeometry atMax = z;
  EXPECT_EQ(ZoomInSize(&z, 240, 320), ZoomChange::None);
  EXPECT_EQ(z.PanX, atMax.PanX);
  EXPECT_EQ(z.PanY, atMax.PanY);
  // Zooming in keeps the screen's centre near the same point of the picture: the view's
  // centre stays near the screen's centre, as it started.
  EXPECT_NEAR(z.PanX + z.ZoomWidth / 2, 120, 8);
  EXPECT_NEAR(z.PanY + z.ZoomHeight / 2, 160, 8);
}

TEST(ZoomGeometry, ZoomingOutStopsAtTheFloorAndTheFittedWidth) {
  struct Case {
    int32_t fitW, fitH, smallest;  // smallest: 119<<s
    int32_t floorAtMost;
  };
  // A hi-res screen stops at 238 or less; a picture narrower than the floor stops at its
  // fitted width.
  const Case cases[] = {{480, 360, 238, 238}, {100, 80, 119, 100}};
  for (const Case& c : cases) {
    ZoomGeometry z = Begun(c.fitW, c.fitH, true, 480, 800);
    int steps = 0;
    int32_t before = z.ZoomWidth, lastStepFrom = 0;
    while (ZoomOutSize(&z, 480, 800, c.smallest) == ZoomChange::Scaled) {
      lastStepFrom = before;
      before = z.ZoomWidth;
      ASSERT_LT(++steps, 200);
    }
    EXPECT_LE(z.ZoomWidth, c.floorAtMost) << c.fitW;
    EXPECT_LE(z.ZoomWidth, c.fitW) << c.fitW;
    // The last step went from a width still above the floor or the fitted width.
    EXPECT_GT(lastStepFrom, std::min(c.smallest, c.fitW)) << c.fitW;
    // Smaller than the screen: centred.
    EXPECT_EQ(z.PanX, (480 - z.ZoomWidth) >> 1);
    EXPECT_EQ(z.PanY, (800 - z.ZoomHeight) >> 1);
  }
}

TEST(ZoomGeometry, ThePanStaysWithinItsLimits) {
  ZoomGeometry z = Begun(240, 180, true, 240, 320);
  for (int i = 0; i < 40; ++i) ZoomInSize(&z, 240, 320);
  ASSERT_EQ(z.ZoomWidth, 480);
  struct Move {
    int32_t dx, dy, panX, panY;
  };
  // 480 x 360 on 240 x 320: x within [-240, 0], y within [-40, 0].
  const Move moves[] = {{1000, 1000, 0, 0}, {-1000, -1000, -240, -40}, {100, 10, -140, -30}};
  for (const Move& m : moves) {
    DragZoomPan(&z, m.dx, m.dy);
    EXPECT_EQ(z.PanX, m.panX);
    EXPECT_EQ(z.PanY, m.panY);
  }
  // An axis where the view is smaller than the screen stays centred.
  ZoomGeometry small = Begun(100, 80, true, 240, 320);
  DragZoomPan(&small, -50, 70);
  EXPECT_EQ(small.PanX, small.PanMinX);
  EXPECT_EQ(small.PanY, small.PanMinY);
  EXPECT_GT(small.PanX, 0);
}

TEST(ZoomGeometry, AQuarterTurnExchangesTheSidesAndKeepsThePanInRange) {
  ZoomGeometry z = Begun(240, 180, true, 240, 320);
  for (int i = 0; i < 40; ++i) ZoomInSize(&z, 240, 320);
  DragZoomPan(&z, -1000, -1000);
  TurnZoom(&z, 240, 320);
  EXPECT_EQ(z.FitWidth, 180);
  EXPECT_EQ(z.FitHeight, 240);
  EXPECT_EQ(z.MaxZoomWidth, 360);
  EXPECT_EQ(z.MaxZoomHeight, 480);
  EXPECT_EQ(z.ZoomWidth, 360);
  EXPECT_EQ(z.ZoomHeight, 480);
  // Old pan (-240, -40): x = -40 - 40 = -80 stays; y = -240 + 40 = -200 is held at -160.
  EXPECT_EQ(z.PanX, -80);
  EXPECT_EQ(z.PanY, -160);
  EXPECT_EQ(z.PanMinX, 240 - 360);
  EXPECT_EQ(z.PanMinY, 320 - 480);
  EXPECT_EQ(z.IndicatorX, 240 * 240 / 360);
  EXPECT_EQ(z.IndicatorY, 320 * 320 / 480);
}

TEST(ZoomGeometry, TheShownWindowIsClippedToTheView) {
  struct Case {
    int32_t zoomW, zoomH, panX, panY;
    ZoomWindow window;
  };
  const Case cases[] = {
      {480, 640, -100, -50, {100, 50, 240, 320}},
      // Narrower than the screen: its own width, not padded.
      {200, 640, 20, -50, {0, 50, 200, 320}},
      // Panned to the far corner.
      {480, 640, -240, -320, {240, 320, 240, 320}},
  };
  for (const Case& c : cases) {
    ZoomGeometry z;
    z.ZoomWidth = c.zoomW;
    z.ZoomHeight = c.zoomH;
    z.PanX = c.panX;
    z.PanY = c.panY;
    ZoomWindow w = ShownZoomWindow(z, 240, 320);
    EXPECT_EQ(w.left, c.window.left);
    EXPECT_EQ(w.top, c.window.top);
    EXPECT_EQ(w.width, c.window.width);
    EXPECT_EQ(w.height, c.window.height);
  }
}

TEST(ZoomGeometry, AScreenTurnedUnderTheViewCentresOrHoldsThePan) {
  struct Case {
    int32_t zoomW, zoomH, panX, panY;
    int32_t wantX, wantY, minX, minY;
  };
  // On a screen turned to 800 x 480.
  const Case cases[] = {
      {600, 300, -40, -70, 100, 90, 100, 90},          // smaller: centred
      {1000, 900, -50, -600, -50, -420, -200, -420},  // larger: held within its limits
  };
  for (const Case& c : cases) {
    ZoomGeometry z;
    z.ZoomWidth = c.zoomW;
    z.ZoomHeight = c.zoomH;
    z.PanX = c.panX;
    z.PanY = c.panY;
    FitZoomToScreen(&z, 800, 480);
    EXPECT_EQ(z.PanX, c.wantX) << c.zoomW;
    EXPECT_EQ(z.PanY, c.wantY) << c.zoomW;
    EXPECT_EQ(z.PanMinX, c.minX) << c.zoomW;
    EXPECT_EQ(z.PanMinY, c.minY) << c.zoomW;
  }
}

}  // namespace
