// The theme panel's values and texts.
#include "settings/theme/theme_panel.h"

#include <algorithm>

#include "base/text/draw_text_format.h"
#include "library/scale_pixels.h"
#include "library/text_render.h"
#include "settings/layout/special_pages.h"
#include "settings/layout/text_colours.h"
#include "settings/skin/settings_skin.h"
#include "settings/window/settings_state.h"

// The one record that a theme job and the window thread share, and the rendering of the panel's
// texts into surfaces sized from the panel and the skin's row height.
ThemePanelValues ThemePanel;

namespace {

constexpr int32_t kPanelFontHeight = 15;
constexpr int32_t kNormalWeight = 400;
constexpr int32_t kBoldWeight = 700;

int32_t PanelTextWidth() {
  // A prompt slot width of 0 or less gives way to the screen's width. The floor of 1 keeps the
  // text width positive when the scaled margin is as wide as the panel.
  const int32_t panel = SpecialPages.PromptSlot.width > 0 ? SpecialPages.PromptSlot.width : SettingsState.ScreenWidth;
  return std::max<int32_t>(panel - ScalePixels(10), 1);
}

}  // namespace

void RenderThemePanelText(Surface* surface, const WCHAR* text, bool bold) {
  const int32_t rowHeight = SettingsSkin.RowHeight;
  RenderText(surface, &SettingsState.SettingsDisplay, ScalePixels(kPanelFontHeight), bold ? kBoldWeight : kNormalWeight,
             kWhiteText, text, bold ? DT_CENTER | DT_SINGLELINE : DT_CENTER | DT_WORDBREAK, PanelTextWidth(),
             bold ? rowHeight : 2 * rowHeight, 0, kBlack, 0, 0);
}

