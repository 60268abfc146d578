// The theme page's buttons.
#include "settings/theme/theme_buttons.h"

#include "library/debug_on.h"
#include "library/surface_transforms.h"
#include "platform/registry/registry.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/special_pages.h"
#include "settings/links/program_links.h"
#include "settings/paint/frame_composition.h"
#include "settings/paint/frame_state.h"
#include "settings/texts/common_texts.h"
#include "settings/theme/theme_jobs.h"
#include "settings/theme/theme_panel.h"
#include "settings/touch/hit_tests.h"
#include "settings/window/settings_state.h"

namespace {


// The release handler passes this to IsTap, and a release that IsTap turns down starts nothing.
constexpr int32_t kTapRadius = 15;
const WCHAR* const kArchiveName = u"THEME.KELO";

// The left and top edges count as inside, the right and bottom ones do not: with left 10 and width
// 100, x from 10 to 109 hits and 110 misses.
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
  RenderThemePanelText(&ThemePanel.OperationText, CommonTexts.SavingTheme, false);
  RenderThemePanelText(&ThemePanel.ArchiveText, kArchiveName, true);
  ReleaseSurface(&ThemePanel.FileText, false);
}

}  // namespace

void PressThemePage(int32_t x, int32_t y) {
  FrameStateValues& f = FrameState;
  // The release leaves these marks set, so each press clears them first; at most one is set
  // afterwards.
  f.ThemeSavePressed = f.ThemeLoadPressed = f.ThemeCancelPressed = 0;
  const BYTE job = ThemePanel.ThemeJob;
  if (job != ThemeJob_None) {
    if (!InPanelButton(x, y)) {
      f.HighlightRow = kNoRow;
      return;
    }
    // A running load sets no mark, so releasing on the button then does nothing.
    if (job == ThemeJob_Saving || job == ThemeJob_Refused) f.ThemeCancelPressed = 1;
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
  // The mark and the release position must agree: a finger that slides from one button to the
  // other starts neither job.
  if (f.ThemeSavePressed && InSaveTheme(x, y)) {
    RenderSavePanelTexts();
    StartThemeSave();
  } else if (f.ThemeLoadPressed && InLoadTheme(x, y)) {
    // Written before the chooser starts, because RequestThemeLoad later reads the chosen path from
    // LoadTheme.
    RegistrySetString(HKEY_CURRENT_USER, kConfigurationKey, u"LoadTheme", u"");
    WCHAR path[MAX_PATH] = {};
    ChooserPattern(path, u"*.kelo", false);
    StartChooser(path, Choose_Theme);
  } else if (f.ThemeCancelPressed && InPanelButton(x, y)) {
    // Setting both marks spares asking which job runs; StartThemeSave and HandOverLoad each clear
    // their own before the next job. A cancelled save stays marked as running until OnThemeSaved.
    ThemePanel.CancelSave = ThemePanel.CancelLoad = 1;
    // OnThemeLoaded leaves a refused job standing, so this tap is what dismisses the notice and
    // lets another job start.
    if (ThemePanel.ThemeJob == ThemeJob_Refused) ThemePanel.ThemeJob = ThemeJob_None;
  }
}
