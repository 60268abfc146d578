// The zoom view over the viewer: it starts one step from the fitted picture with the zoom
// source at twice its size, steps to the largest zoom where the view is an exact copy of the
// source, turns with the picture (the sides of every size exchanged, the viewer's box and
// code with it) and leaves back to the viewer; a picture that could not be decoded stays in
// the viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "chooser/skin/chooser_skin.h"
#include "chooser/viewer/viewer_state.h"
#include "chooser/window/chooser_state.h"
#include "chooser/zoom/zoom_view.h"
#include "platform/input/virtual_keys.h"
#include "platform/text/utf.h"
#include "tests/chooser/chooser_phone.h"
#include "tests/support/picture_files.h"

namespace {

class ZoomViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone_.ok()) << phone_.error();
    ChooserState.ChooserMode = Viewer;
    ViewerState.RotationCode = 0;
  }
  void TearDown() override {
    ReleaseViewer();
    ReleaseZoom();
    ViewerState.RotationCode = 0;
  }
  // A 240 x 120 picture in the current slot.
  void View() {
    const std::string path = "\\My Documents\\My Pictures\\wide.png";
    picture_files::PngSpec spec;
    spec.width = 240;
    spec.height = 120;
    std::filesystem::create_directories(std::filesystem::path(phone_.Host(path)).parent_path());
    std::ofstream(phone_.Host(path), std::ios::binary)
        << picture_files::MakePng(spec, [](int x, int) { return x < 120 ? 0xFFFF0000u : 0xFF00FF00u; });
    ViewerState.CurrentPath = platform::Utf8ToUtf16(path);
    ASSERT_TRUE(LoadViewerSlot(ViewerState.CurrentSlot, 0, ViewerState.CurrentPath.c_str()));
  }
  chooser_phone::ChooserPhone phone_;
};

TEST_F(ZoomViewTest, StartsOneStepInAndEndsAtAnExactCopyOfTheSource) {
  View();
  StartZoom(VK_UP);
  ASSERT_EQ(ChooserState.ChooserMode, ZoomView);
  const ZoomGeometry& z = ZoomState.Geometry;
  EXPECT_EQ(ViewerState.ZoomSource.width, 480);
  EXPECT_EQ(ViewerState.ZoomSource.height, 240);
  EXPECT_EQ(z.ZoomWidth, 240 + 6);
  EXPECT_EQ(ZoomState.View.width, z.ZoomWidth);
  EXPECT_EQ(ZoomState.View.height, z.ZoomHeight);
  for (int i = 0; i < 40 && z.ZoomWidth < z.MaxZoomWidth; ++i) ZoomStep(VK_UP);
  ASSERT_EQ(z.ZoomWidth, 480);
  ASSERT_EQ(ZoomState.View.width, 480);
  const size_t pixels = size_t(480) * 240;
  EXPECT_TRUE(std::equal(ZoomState.View.pixels, ZoomState.View.pixels + pixels, ViewerState.ZoomSource.pixels));
  LeaveZoom();
  EXPECT_EQ(ChooserState.ChooserMode, Viewer);
  EXPECT_EQ(z.ZoomWidth, 0);
}

TEST_F(ZoomViewTest, ATurnExchangesEverySideAndTurnsThePictureWithIt) {
  View();
  StartZoom(VK_UP);
  ASSERT_EQ(ChooserState.ChooserMode, ZoomView);
  const int32_t boxWidth = ChooserLayout.viewerBoxWidth, boxHeight = ChooserLayout.viewerBoxHeight;
  const ZoomGeometry before = ZoomState.Geometry;
  RotateZoomForward();
  const ZoomGeometry& z = ZoomState.Geometry;
  EXPECT_EQ(ViewerState.RotationCode, 1);
  EXPECT_EQ(ChooserLayout.viewerBoxWidth, boxHeight);
  EXPECT_EQ(ChooserLayout.viewerBoxHeight, boxWidth);
  EXPECT_EQ(z.ZoomWidth, before.ZoomHeight);
  EXPECT_EQ(z.ZoomHeight, before.ZoomWidth);
  EXPECT_EQ(ZoomState.View.width, before.ZoomHeight);
  EXPECT_EQ(ViewerState.ZoomSource.width, 240);
  EXPECT_EQ(ViewerState.ZoomSource.height, 480);
  const Surface& slot = ViewerSlot(ViewerState.CurrentSlot);
  EXPECT_EQ(slot.width, 120);
  EXPECT_EQ(slot.height, 240);
  RotateZoomBack();
  EXPECT_EQ(ViewerState.RotationCode, 0);
  EXPECT_EQ(ZoomState.Geometry.ZoomWidth, before.ZoomWidth);
  EXPECT_EQ(ChooserLayout.viewerBoxWidth, boxWidth);
}

TEST_F(ZoomViewTest, APictureThatCouldNotBeDecodedStaysInTheViewer) {
  ViewerState.CurrentPath = u"\\My Documents\\My Pictures\\missing.png";
  EXPECT_FALSE(LoadViewerSlot(ViewerState.CurrentSlot, 0, ViewerState.CurrentPath.c_str()));
  StartZoom(VK_UP);
  EXPECT_EQ(ChooserState.ChooserMode, Viewer);
  EXPECT_EQ(ViewerState.ZoomSource.width, 0);
}

}  // namespace
