// The halo texts: the sizes of the normal shadow and of the glow against the plain text,
// the text's own colour on top, and a halo even for fonts too small for a unit.
#include <algorithm>
#include <gtest/gtest.h>

#include "library/pixel_format.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "lockscreen/paint/shadow_text.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "platform/gdi/gdi.h"
#include "tests/lockscreen/skin_fixture.h"

namespace {

using ShadowTextTest = skin_fixture::SkinTest;

struct Owned {
  Surface s{};
  Owned() { ConstructSurface(&s); }
  ~Owned() { DestroySurface(&s); }
};

TEST_F(ShadowTextTest, NormalAndGlowSizes) {
  const char16_t* text = u"Tuesday, 5 May";
  Owned plain, halo;
  ASSERT_TRUE(RenderText(&plain.s, &LockState.LockDisplay, 14, 500, 0xFFFFFF, text, 0x20, 0, 0, 0, 0, 0, 0));
  struct Case {
    BYTE textShadow;
    int extraWidth, extraHeight;
  } cases[] = {{1, 3, 2},    // s = 14 / 6 = 2: w + 2s - s/2, h + 2s - s
               {2, 4, 4}};   // s = 14 / 12 = 1: w + 8s - 4s both ways
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.textShadow));
    LockSettings.TextShadow = c.textShadow;
    ASSERT_TRUE(DrawShadowText(&halo.s, 14, 500, 0xFFFFFF, text, 0x20, 0, 0, 0, 0));
    EXPECT_EQ(halo.s.width, plain.s.width + c.extraWidth);
    EXPECT_EQ(halo.s.height, plain.s.height + c.extraHeight);
    ASSERT_EQ(halo.s.alphaBytes, static_cast<uint32_t>(halo.s.width * halo.s.height));
    // The text's white stands somewhere, opaque, over the halo.
    // (as the plain rendering stores it: text is drawn in RGB555 and widened)
    uint16_t white = *std::max_element(plain.s.pixels, plain.s.pixels + plain.s.width * plain.s.height);
    int whites = 0;
    for (int i = 0; i < halo.s.width * halo.s.height; ++i) whites += halo.s.pixels[i] == white && halo.s.alpha[i] == 32;
    EXPECT_GT(whites, 10);
    EXPECT_EQ(halo.s.alpha[0], 0);  // the corner shows what lies under it
  }
  LockSettings.TextShadow = 0;
}

TEST_F(ShadowTextTest, SmallFontsKeepAHalo) {
  Owned halo;
  LockSettings.TextShadow = 2;  // 11 / 12 would give no unit
  ASSERT_TRUE(DrawShadowText(&halo.s, 11, 400, 0xFFFFFF, u"in 2 hours", 0x20, 0, 0, 0, 0));
  int soft = 0;
  for (uint32_t i = 0; i < halo.s.alphaBytes; ++i) soft += halo.s.alpha[i] > 0 && halo.s.alpha[i] < 32;
  EXPECT_GT(soft, 0);
  HFONT font = CreateTahomaFont(14, 700);
  LockSettings.TextShadow = 1;
  EXPECT_TRUE(DrawShadowTextFont(&halo.s, font, 0xFFFFFF, u"  Last Call ", 0x20, 0, 0, 0, 0));
  EXPECT_GT(halo.s.width, 0);
  DeleteObject(font);
  LockSettings.TextShadow = 0;
}

}  // namespace
