// Press and release.
#include "settings/touch/pen_handlers.h"

#include "library/debug_on.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/service_checks.h"
#include "messages/program_names.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"
#include "platform/registry/registry.h"
#include "platform/windows/message_box.h"
#include "platform/windows/window.h"
#include "settings/language/language_pack.h"
#include "settings/layout/about_page.h"
#include "settings/layout/backgrounds.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/special_pages.h"
#include "settings/links/program_links.h"
#include "settings/lists/list_screens.h"
#include "settings/lists/text_list.h"
#include "settings/pages/settings_items.h"
#include "settings/pad/password_pad.h"
#include "settings/paint/dialog_questions.h"
#include "settings/paint/frame_composition.h"
#include "settings/paint/frame_state.h"
#include "settings/paint/transitions.h"
#include "settings/skin/settings_skin.h"
#include "settings/store/config_values.h"
#include "settings/texts/common_texts.h"
#include "settings/theme/theme_buttons.h"
#include "settings/theme/theme_panel.h"
#include "settings/touch/confirm_dialog.h"
#include "settings/touch/hit_tests.h"
#include "settings/touch/kinetic_scroll.h"
#include "settings/touch/page_actions.h"
#include "settings/touch/timer_screen.h"
#include "settings/touch/touch_state.h"
#include "settings/window/settings_state.h"
#include "settings/window/settings_timers.h"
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

// The buttons a screen offers in its bottom bar, as bits of BottomButton.
constexpr BYTE ButtonBit(int button) { return static_cast<BYTE>(1u << button); }
constexpr BYTE kMenuButtons = ButtonBit(Bottom_Save) | ButtonBit(Bottom_Default) | ButtonBit(Bottom_Exit);
constexpr BYTE kAllButtons = kMenuButtons | ButtonBit(Bottom_Back);
constexpr BYTE kBackAndExit = ButtonBit(Bottom_Back) | ButtonBit(Bottom_Exit);

BYTE OfferedButtons() {
  switch (SettingsState.UiState) {
    case State_Menu: return kMenuButtons;
    case State_Timer: return kBackAndExit;
    // The theme page's Back waits for a running theme job.
    case State_Theme: return ThemePanel.ThemeJob != ThemeJob_None ? ButtonBit(Bottom_Exit) : kBackAndExit;
    default: return kAllButtons;
  }
}

// A press on the bottom bar: the first of the offered buttons hit is marked; false when none.
bool PressBottomBar(int32_t x, int32_t y) {
  for (BYTE& pressed : FrameState.BottomPressed) pressed = 0;
  const BYTE offered = OfferedButtons();
  for (int b = Bottom_Back; b < Bottom_Count; ++b) {
    if (!(offered & ButtonBit(b)) || !InBottomButton(b, x, y)) continue;
    FrameState.BottomPressed[b] = 1;
    RedrawAll();
    return true;
  }
  return false;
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

// The page's own scroll metrics back, as the exceptions list gives the screen to it.
void RestorePageMetrics() {
  SettingsLayoutValues& l = SettingsLayout;
  l.ScrollMin = l.PageScrollMin;
  l.OverscrollRoom = l.PageOverscrollRoom;
  l.ScrollLimit = l.PageScrollLimit;
  l.ThumbLength = ThumbLengthFor(l.ScrollLimit);
}

bool Released(int button, int32_t x, int32_t y) {
  return FrameState.BottomPressed[button] && InBottomButton(button, x, y);
}

// The release of a pressed Back: each screen goes back where it came from.
void ReleaseBack() {
  switch (SettingsState.UiState) {
    case State_Page:
    case State_Theme:
    case State_Language: BackToMenu(); break;
    case State_Exception:
      RestorePageMetrics();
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

// The bottom bar at pen-up: Back goes back; Save, Default and Exit open their confirm dialog
// (nothing is saved, reset or left before its Yes).
void ReleaseBottomBar(int32_t x, int32_t y) {
  if (Released(Bottom_Back, x, y)) ReleaseBack();
  else if (Released(Bottom_Save, x, y)) FrameState.DialogMode = Dialog_Save;
  else if (Released(Bottom_Default, x, y)) FrameState.DialogMode = Dialog_Default;
  else if (Released(Bottom_Exit, x, y)) FrameState.DialogMode = Dialog_Exit;
}

// The exceptions list's Add button: from 0 at the status bar's foot, addbutton.png and s(1)
// wide and s(40) high.
bool InAddButton(int32_t x, int32_t y) {
  const int32_t top = SettingsLayout.StatusBarHeight;
  return x >= 0 && x < ListScreens.AddButton.width + ScalePixels(1) && y >= top && y < top + ScalePixels(40);
}

// The chooser started for a program of the program-files folder, which it will name in
// TempExceptionEXE (emptied first).
void AddExceptionTapped() {
  RegistrySetString(HKEY_CURRENT_USER, kConfigurationKey, u"TempExceptionEXE", u"");
  WCHAR path[MAX_PATH] = {};
  ChooserPattern(path, u"*.exec", true);
  StartChooser(path, Choose_Exception);
}

// A tap on a row of the language or exceptions list opens the dialog that names it.
void ReleaseListRow(int32_t x, int32_t y, Surface* question, const WCHAR* word, BYTE mode) {
  WCHAR value[MAX_PATH] = {};
  if (!SettingsTextList.Release(x, y, value, MAX_PATH)) {
    SettingsTextList.ClearSelection();
    return;
  }
  RenderDialogQuestion(question, word, value);
  FrameState.DialogMode = mode;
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
    BuildLanguageList();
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
    PressDialog(x, y);
    return;
  }
  const int32_t barTop = SettingsLayout.BarTop;
  const BYTE state = SettingsState.UiState;
  switch (state) {
    case State_Menu:
      if (y >= barTop) {
        PressBottomBar(x, y);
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
        PressBottomBar(x, y);
        return;
      }
      if (state == State_Exception && InAddButton(x, y)) {
        FrameState.AddExceptionPressed = 1;
        RedrawAll();
      }
      if (SettingsTextList.Press(x, y, SettingsState.ScrollOffset)) {
        StartDrag(y);
        RedrawAll();
      }
      return;
    case State_Page:
    case State_Timer:
    case State_Theme:
      if (y >= barTop) {
        if (!PressBottomBar(x, y) && state != State_Page) FrameState.HighlightRow = kNoRow;
        return;
      }
      if (state == State_Page) PressPageItem(x, y);
      else if (state == State_Timer) PressTimerScreen(x, y);
      else PressThemePage(x, y);
      return;
    case State_Password: PadPress(x, y); return;
    default: return;
  }
}

void CheckPageRelease(int32_t x, int32_t y) {
  if (FrameState.DialogMode != Dialog_None) {
    ReleaseDialog(x, y, true);
    return;
  }
  if (y >= SettingsLayout.BarTop) {
    ReleaseBottomBar(x, y);
    return;
  }
  switch (SettingsState.UiState) {
    case State_Page: ReleasePageItem(x, y); break;
    case State_Timer: ReleaseTimerScreen(x, y); break;
    case State_Theme: ReleaseThemePage(x, y); break;
    default: break;
  }
}

void CheckRelease(int32_t x, int32_t y) {
  if (FrameState.DialogMode != Dialog_None) {
    ReleaseDialog(x, y, false);
    return;
  }
  if (y >= SettingsLayout.BarTop) {
    ReleaseBottomBar(x, y);
    return;
  }
  switch (SettingsState.UiState) {
    case State_Language:
      ReleaseListRow(x, y, &DialogQuestions.ChangeLanguage, CommonTexts.ChangeTo, Dialog_Language);
      break;
    case State_Exception:
      if (ConfigValues.DebugOn) LogPrintf(u"CheckRelease: State_Exception");
      if (InAddButton(x, y)) AddExceptionTapped();
      else ReleaseListRow(x, y, &DialogQuestions.DeleteException, CommonTexts.Delete, Dialog_DeleteException);
      break;
    case State_Menu: OpenPageOfRow(x, y); break;
    default: break;
  }
}

void OnPenUp(int32_t x, int32_t y) {
  const BYTE state = SettingsState.UiState;
  if (state == State_Password) {
    PadRelease(x, y);
    return;
  }
  DecideFling();
  FrameStateValues& f = FrameState;
  if (state == State_Page || state == State_Timer || state == State_Theme) {
    if (!TouchState.StepperRepeated) CheckPageRelease(x, y);
    // The row tapped to start the chooser stays lit while it comes up.
    if (f.HighlightRow != kNoRow && SettingsState.ChooserStarted)
      SetTimer(SettingsState.MainWindow, kHighlightTimer, kHighlightMs, nullptr);
    else
      f.HighlightRow = kNoRow;
    f.SleepStartPressed = f.ThemeSavePressed = f.ThemeLoadPressed = f.ThemeCancelPressed = 0;
    const int page = SettingsItems.currentPage;
    if (page >= 0 && page < kPageCount)
      for (SettingsItem& item : SettingsItems.items[page]) item.pressedPart = 0;
    TouchState.PressX = x;
    TouchState.PressY = y;
  } else {
    CheckRelease(x, y);
    if (state != State_Menu) SettingsTextList.pressed = 0;
    f.HighlightRow = kNoRow;
  }
  f.Dragging = 0;
  f.AddExceptionPressed = 0;
  for (BYTE& pressed : f.BottomPressed) pressed = 0;
}
