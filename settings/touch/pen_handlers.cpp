// Press and release.
#include "settings/touch/pen_handlers.h"

#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/service_checks.h"
#include "messages/program_names.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"
#include "platform/windows/message_box.h"
#include "settings/layout/about_page.h"
#include "settings/layout/backgrounds.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/special_pages.h"
#include "settings/lists/text_list.h"
#include "settings/pages/settings_items.h"
#include "settings/paint/frame_composition.h"
#include "settings/paint/frame_state.h"
#include "settings/paint/transitions.h"
#include "settings/skin/settings_skin.h"
#include "settings/store/config_values.h"
#include "settings/theme/theme_panel.h"
#include "settings/touch/hit_tests.h"
#include "settings/touch/kinetic_scroll.h"
#include "settings/touch/touch_state.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"

namespace {

// The main list's rows begin s(40) below the content's top.
constexpr int32_t kMenuRowsTop = 40;

// The main-list row under y, counted with truncation toward zero; -1 outside rows 0 to 13.
int32_t MenuRowAt(int32_t y) {
  const int32_t rowHeight = SettingsSkin.RowHeight;
  if (rowHeight <= 0) return -1;
  const int32_t row = (y - SettingsState.ScrollOffset - ScalePixels(kMenuRowsTop)) / rowHeight;
  return row >= 0 && row < kPageCount ? row : -1;
}

constexpr int32_t kTapRadius = 15;
const WCHAR* const kNoLanguagePack = u"Language Pack (KeloLanguagePack.zip) does not exist. Please reinstall Kelo.";

// The bottom bar's button boxes: from the button's x at BarTop, its picture's width wide, down
// to the screen's bottom.
bool InBottomButton(int button, int32_t x, int32_t y) {
  const SettingsLayoutValues& l = SettingsLayout;
  const Surface* picture = BottomBarButton(button);
  const int32_t left = l.BottomButtons[button].x;
  return picture && x >= left && x < left + picture->width && y >= l.BarTop && y < SettingsState.ScreenHeight;
}

// A press on the bottom bar: the first of the offered buttons hit is marked.
void PressBottomBar(int32_t x, int32_t y, bool withBack) {
  for (BYTE& pressed : FrameState.BottomPressed) pressed = 0;
  for (int b = withBack ? Bottom_Back : Bottom_Save; b < Bottom_Count; ++b) {
    if (!InBottomButton(b, x, y)) continue;
    FrameState.BottomPressed[b] = 1;
    RedrawAll();
    return;
  }
}

// The main list's scroll metrics back, as a page or list gives the screen to it.
void RestoreMenuMetrics() {
  SettingsLayoutValues& l = SettingsLayout;
  l.ScrollMin = l.MenuScrollMin;
  l.OverscrollRoom = l.MenuOverscrollRoom;
  l.ScrollLimit = l.MenuScrollLimit;
  l.ThumbLength = ThumbLengthFor(l.ScrollLimit);
}

void BackToMenu() {
  const BYTE from = SettingsState.UiState;
  RestoreMenuMetrics();
  SettingsState.UiState = State_Menu;
  SlideToMenu();
  if (from == State_Theme) UnloadThemePage();
  SettingsState.ScrollOffset = TouchState.SavedMenuScroll;
  ScrollBy(0);
}

// The release of a pressed Back: each screen goes back where it came from.
// Not built yet: the release of Save, Default and Exit, which opens their confirm dialog.
void ReleaseBack(int32_t x, int32_t y) {
  if (!FrameState.BottomPressed[Bottom_Back] || !InBottomButton(Bottom_Back, x, y)) return;
  switch (SettingsState.UiState) {
    case State_Page:
    case State_Theme:
    case State_Language: BackToMenu(); break;
    case State_Exception:
      RestoreMenuMetrics();
      SettingsState.UiState = State_Page;
      SlideExceptionsToPage();
      SettingsState.ScrollOffset = 0;
      ScrollBy(0);
      break;
    case State_Timer:
      SlideTimerToPage();
      UnloadTimerPage();
      SettingsState.UiState = State_Page;
      break;
    default: break;
  }
}

// A tap on a main-list row held more than 100 ms opens its page.
void OpenPageOfRow(int32_t x, int32_t y) {
  if (!IsTap(x, y, kTapRadius) || !HeldPast100() || SettingsState.UiState != State_Menu) return;
  const int32_t row = MenuRowAt(y);
  if (row < 0) return;
  SettingsItems.currentPage = static_cast<BYTE>(row);
  TouchState.SavedMenuScroll = SettingsState.ScrollOffset;
  SettingsState.ScrollOffset = 0;
  FrameState.FlingY = 0;
  TouchState.FlingT = 0;
  if (ConfigValues.DebugOn) LogPrintf(u"Pressed %s", SettingsItems.pages[row].title);
  if (row == kAboutPage) {
    BuildAboutPage();
    SettingsState.UiState = State_Page;
    SlideMenuToPage();
  } else if (row == SettingsItems.themePageNumber - 1) {
    LoadThemePage();
    SettingsState.UiState = State_Theme;
    SlideMenuToTheme();
  } else if (row == SettingsItems.languagePageNumber - 1) {
    WCHAR pack[MAX_PATH] = {};
    _snwprintf(pack, MAX_PATH, u"%s\\KeloLanguagePack.zip", SettingsState.ProgramFolder);
    if (!FileExistsLogged(pack)) {
      MessageBoxW(SettingsState.MainWindow, kNoLanguagePack, kLockWindowName, MB_ICONINFORMATION | MB_SETFOREGROUND);
      SettingsState.ScrollOffset = TouchState.SavedMenuScroll;
      return;
    }
    // Not built yet: the language list built from the language pack (BuildLanguageList).
    SettingsState.UiState = State_Language;
    SlideMenuToLanguageList();
  } else {
    BuildPageBackground(row);
    SettingsState.UiState = State_Page;
    SlideMenuToPage();
  }
}

}  // namespace

void CheckPress(int32_t x, int32_t y) {
  TouchStateValues& t = TouchState;
  t.PressX = x;
  t.PressY = y;
  t.PressTime = GetTickCount();
  if (FrameState.DialogMode != Dialog_None) {
    // Not built yet: the confirm dialog's Yes and No buttons (nothing else takes a press while it is open).
    return;
  }
  const int32_t barTop = SettingsLayout.BarTop;
  switch (SettingsState.UiState) {
    case State_Menu:
      if (y >= barTop) {
        PressBottomBar(x, y, false);
        return;
      }
      StartDrag(y);
      if (const int32_t row = MenuRowAt(y); row >= 0) {
        FrameState.HighlightRow = static_cast<BYTE>(row);
        RedrawAll();
      }
      return;
    case State_Language:
    case State_Exception:
      if (y >= barTop) {
        PressBottomBar(x, y, true);
        return;
      }
      // Not built yet: the exceptions list's Add button.
      if (SettingsTextList.Press(x, y, SettingsState.ScrollOffset)) {
        StartDrag(y);
        RedrawAll();
      }
      return;
    case State_Page:
    case State_Timer:
    case State_Theme:
      if (y >= barTop) {
        // The sleep timer and the theme page offer only Back and Exit (and the theme page's Back only while no
        // theme job runs).
        if (SettingsState.UiState == State_Theme && ThemePanel.ThemeJob != ThemeJob_None) return;
        PressBottomBar(x, y, true);
        if (SettingsState.UiState != State_Page && !FrameState.BottomPressed[Bottom_Back]) FrameState.HighlightRow = kNoRow;
        return;
      }
      // Not built yet: the presses on a page's items, the sleep timer's Start button and wheels, and the theme
      // page's buttons.
      return;
    default:
      // Not built yet: the password pad.
      return;
  }
}

void OnPenUp(int32_t x, int32_t y) {
  const BYTE state = SettingsState.UiState;
  if (state == State_Password) {
    // Not built yet: the password pad's release.
    return;
  }
  DecideFling();
  if (state == State_Page || state == State_Timer || state == State_Theme) {
    // Not built yet: the confirm dialog, and the release on a page's items, the Start button and the theme
    // page's buttons (skipped after a held stepper's repeat), and the tapped row kept lit while the chooser
    // comes up.
    if (FrameState.DialogMode == Dialog_None && y >= SettingsLayout.BarTop) ReleaseBack(x, y);
    FrameState.HighlightRow = kNoRow;
    TouchState.PressX = x;
    TouchState.PressY = y;
  } else {
    // Not built yet: the confirm dialog, and the release on the language and exceptions lists' rows and
    // their Add button.
    if (FrameState.DialogMode == Dialog_None) {
      if (y >= SettingsLayout.BarTop) ReleaseBack(x, y);
      else if (state == State_Menu) OpenPageOfRow(x, y);
    }
    if (state != State_Menu) SettingsTextList.pressed = 0;
    FrameState.HighlightRow = kNoRow;
  }
  FrameState.Dragging = 0;
  FrameState.AddExceptionPressed = 0;
  for (BYTE& pressed : FrameState.BottomPressed) pressed = 0;
}
