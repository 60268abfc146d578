// Every language of this build's pack fits its texts on the default skin: the unlock, view,
// power-off and one-way answer captions in the track beside the knob, the two-way answer and
// ignore texts each in their half of it (in the captions' font), and the labels of a waiting
// call's wide buttons on them (in the buttons' font).
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "library/image_loading.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"
#include "platform/gdi/gdi.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"
#include "tests/lockscreen/skin_fixture.h"

namespace {

namespace fs = std::filesystem;
using CaptionFitTest = skin_fixture::SkinTest;

// The width of `text` rendered in Tahoma of `height` units: the slider captions' font is 19
// units of weight 500, the call buttons' 18 units of weight 700.
int TextWidth(const WCHAR* text, int height = 19, int weight = 500) {
  HFONT font = CreateTahomaFont(ScalePixels(height), weight);
  Surface surface{};
  RenderTextFont(&surface, &LockState.LockDisplay, font, 0xFFFFFF, text, DT_SINGLELINE, 0, 0, 0, 0, 0, 0);
  DeleteObject(font);
  int width = surface.width;
  ReleaseSurface(&surface, true);
  return width;
}

TEST_F(CaptionFitTest, EveryLanguageFitsItsSliderCaptions) {
  LoadSkinGraphics();
  const int room = SkinImages.sliden.width - SkinImages.knobWidth;
  ASSERT_GT(room, 0);
  // A waiting call's buttons: buttonL.png and buttonR.png, each a normal and a pressed half.
  Surface wide{};
  int buttonCell = 1 << 30;
  for (const char16_t* name :
       {u"\\Program Files\\Kelo\\gfx\\buttonL.png", u"\\Program Files\\Kelo\\gfx\\buttonR.png"}) {
    ASSERT_TRUE(LoadSurface(&wide, &LockState.LockDisplay, name, SCALE_NATURAL, 0, 0, 0));
    buttonCell = std::min(buttonCell, wide.width / 2);
  }
  ReleaseSurface(&wide, true);
  LockSettings.CallerID = 1;
  std::vector<fs::path> languages;
  for (const auto& e : fs::directory_iterator(std::string(KELO_BUILD_DIR) + "/language-pack"))
    if (e.path().extension() == ".ini") languages.push_back(e.path());
  ASSERT_GE(languages.size(), 2u);
  for (const fs::path& language : languages) {
    SCOPED_TRACE(language.filename().string());
    fs::copy_file(language, kelo + "/lang.ini", fs::copy_options::overwrite_existing);
    LoadLangTexts();
    struct Caption {
      const WCHAR* text;
      int room;
    } captions[] = {
        {LangTexts.QxUText, room},       {LangTexts.QxVText, room},       {LangTexts.QxPOText, room},
        {LangTexts.QxAText, room},       {LangTexts.QxEAnswer, room / 2}, {LangTexts.QxEEnd, room / 2},
    };
    for (const Caption& c : captions) {
      ASSERT_NE(c.text[0], 0);
      EXPECT_LE(TextWidth(c.text), c.room) << platform::Utf16ToUtf8(c.text);
    }
    WCHAR hold[64], end[64];
    _snwprintf(hold, 64, u"%s + %s", LangTexts.HoldCall, LangTexts.Answer);
    _snwprintf(end, 64, u"%s + %s", LangTexts.EndCall, LangTexts.Answer);
    for (const WCHAR* label : {static_cast<const WCHAR*>(LangTexts.Ignore), static_cast<const WCHAR*>(hold),
                               static_cast<const WCHAR*>(end)})
      EXPECT_LE(TextWidth(label, 18, 700), buttonCell) << platform::Utf16ToUtf8(label);
  }
  fs::remove(kelo + "/lang.ini");
  LockSettings.CallerID = 0;
}

}  // namespace
