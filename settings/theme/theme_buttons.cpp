// The theme page's buttons.
#include "settings/theme/theme_buttons.h"

#include "library/debug_on.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "platform/gdi/gdi.h"
#include "platform/registry/registry.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/special_pages.h"
#include "settings/layout/text_colours.h"
#include "settings/links/program_links.h"
#include "settings/paint/frame_composition.h"
#include "settings/paint/frame_state.h"
#include "settings/skin/settings_skin.h"
#include "settings/texts/common_texts.h"
#include "settings/theme/theme_jobs.h"
#include "settings/theme/theme_panel.h"
#include "settings/touch/hit_tests.h"
#include "settings/window/settings_state.h"

namespace {

int32_t s(int32_t n) { return ScalePixels(n); }

constexpr int32_t kTapRadius = 15;
constexpr int32_t kPanelTextHeight = 15;
constexpr int32_t kNormalWeight = 400;
constexpr int32_t kBoldWeight = 700;
constexpr UINT kCentredWrapped = 17;   // DT_CENTER | DT_WORDBREAK
constexpr UINT kCentredSingle = 33;    // DT_CENTER | DT_SINGLELINE
constexpr COLORREF kBlack = RGB(0, 0, 0);
const WCHAR* const kArchiveName = u"THEME.KELO";

bool InBox(int32_t left, int32_t top, int32_t width, int32_t height, int32_t x, int32_t y) {
  return x >= left && x < left + width && y >= top && y < top + height;
}

bool InSaveTheme(int32_t x, int32_t y) {
  const SpecialPagesValues& p = SpecialPages;
  return InBox(p.ThemeButtonX, p.SaveThemeY, PageSurfaces.ButtonHalfW, PageSurfaces.ButtonSlot.height, x, y);
}

bool InLoadTheme(int32_t x, int32_t y) {
  const SpecialPagesValues& p = SpecialPages;
  return InBox(p.ThemeButtonX, p.LoadThemeY, PageSurfaces.ButtonHalfW, PageSurfaces.ButtonSlot.height, x, y);
}

bool InPanelButton(int32_t x, int32_t y) {
  const SpecialPagesValues& p = SpecialPages;
  return InBox(p.PanelButtonX, p.PanelButtonY, p.PanelButtonHalfW, p.PanelButton.height, x, y);
}

// The progress panel's operation text and archive name for a save; the current-file text
// empty, so that the bar shows.
void RenderSavePanelTexts() {
  Display* display = &SettingsState.SettingsDisplay;
  ThemePanelValues& panel = ThemePanel;
  const int32_t width = SpecialPages.PromptSlot.width - s(10);
  const int32_t row = SettingsSkin.RowHeight;
  RenderText(&panel.OperationText, display, s(kPanelTextHeight), kNormalWeight, kWhiteText, CommonTexts.SavingTheme,
             kCentredWrapped, width, 2 * row, 0, kBlack, 0, 0);
  RenderText(&panel.ArchiveText, display, s(kPanelTextHeight), kBoldWeight, kWhiteText, kArchiveName, kCentredSingle,
             width, row, 0, kBlack, 0, 0);
  ReleaseSurface(&panel.FileText, false);
}

}  // namespace

void PressThemePage(int32_t x, int32_t y) {
  FrameStateValues& f = FrameState;
  f.ThemeSavePressed = f.ThemeLoadPressed = f.ThemeCancelPressed = 0;
  if (f.ThemeJob != 0) {
    if (!InPanelButton(x, y)) {
      f.HighlightRow = kNoRow;
      return;
    }
    if (f.ThemeJob == 1 || f.ThemeJob == 3) f.ThemeCancelPressed = 1;
  } else if (InSaveTheme(x, y)) {
    f.ThemeSavePressed = 1;
  } else if (InLoadTheme(x, y)) {
    // A chooser already coming up keeps the button as it is.
    if (!SettingsState.ChooserStarted) f.ThemeLoadPressed = 1;
  } else {
    f.HighlightRow = kNoRow;
    return;
  }
  RedrawAll();
}

void ReleaseThemePage(int32_t x, int32_t y) {
  if (!IsTap(x, y, kTapRadius)) return;
  FrameStateValues& f = FrameState;
  if (f.ThemeSavePressed && InSaveTheme(x, y)) {
    RenderSavePanelTexts();
    StartThemeSave();
  } else if (f.ThemeLoadPressed && InLoadTheme(x, y)) {
    RegistrySetString(HKEY_CURRENT_USER, kConfigurationKey, u"LoadTheme", u"");
    WCHAR path[MAX_PATH] = {};
    ChooserPattern(path, u"*.kelo", false);
    StartChooser(path, Choose_Theme);
  } else if (f.ThemeCancelPressed && InPanelButton(x, y)) {
    ThemePanel.CancelSave = ThemePanel.CancelLoad = 1;
    if (f.ThemeJob == 3) f.ThemeJob = 0;
  }
}
