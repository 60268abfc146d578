// Press and release on a page's items.
#include "settings/touch/page_actions.h"

#include <algorithm>

#include "library/debug_on.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/vibrate.h"
#include "platform/kernel/handles.h"
#include "platform/processes/shell_execute.h"
#include "platform/registry/registry.h"
#include "platform/windows/window.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/special_pages.h"
#include "settings/links/program_links.h"
#include "settings/lists/exceptions_list.h"
#include "settings/pages/item_kind.h"
#include "settings/pages/item_steps.h"
#include "settings/pages/settings_items.h"
#include "settings/paint/frame_composition.h"
#include "settings/paint/frame_state.h"
#include "settings/paint/transitions.h"
#include "settings/skin/settings_skin.h"
#include "settings/sleep/sleep_timer.h"
#include "settings/store/config_values.h"
#include "settings/texts/format_choosers.h"
#include "settings/texts/value_texts.h"
#include "settings/touch/hit_tests.h"
#include "settings/touch/kinetic_scroll.h"
#include "settings/touch/page_rows.h"
#include "settings/touch/touch_state.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"

namespace {

// Turns a pen press and release on a settings page into marked parts, changed values and actions.
// Both find their item by the same walk: FindItemAt steps down the rows from the scrolled top, and
// HitPart tests each item's box by its kind. The press only marks what it hit or starts a drag.
// The release searches again at its own point, changes the value first and then lets RunItemAction
// act on the result. Screens opened from here slide in before UiState names them.
int32_t s(int32_t n) { return ScalePixels(n); }

constexpr int32_t kTapRadius = 15;
constexpr int32_t kRowItemMargin = 12;
constexpr DWORD kHapticSampleMs = 150;
constexpr int32_t kLowByte = 0xFF;
const WCHAR* const kHomePage = u"http://www.dovra.net/kelo";
const WCHAR* const kDonationPage = u"https://www.dovra.net/kelo/donate";

// The left and top edges belong to the box, the right and bottom ones do not, so two boxes that
// share an edge cannot both match. A width or height of zero or less matches nothing.
bool InBox(int32_t left, int32_t top, int32_t width, int32_t height, int32_t x, int32_t y) {
  return x >= left && x < left + width && y >= top && y < top + height;
}

// These kinds react over the whole row, and their release counts only once HeldPast100 agrees. The
// range test relies on the order of the kind values: a kind placed between Kind_WallpaperPortrait
// and Kind_UnlockProgram becomes a row item too.
bool IsRowItemKind(BYTE kind) {
  return kind == Kind_PasswordSwitch || kind == Kind_ExceptionList || (kind >= Kind_WallpaperPortrait && kind <= Kind_UnlockProgram);
}

// A kind listed here gets two arrow boxes in HitPart and a StepItemValue call on release. The gaps
// count: 9 lies between two ranges and is no stepper, though PageRowAdvance still gives it a row.
bool IsPageStepperKind(BYTE kind) {
  return (kind >= 2 && kind <= 8) || (kind >= 10 && kind <= 21) || kind == 23 || (kind >= 30 && kind <= 35) ||
         (kind >= 50 && kind <= 55);
}

// The part of the item at `top` that the point hits: 1 the switch, row, link, button or minus
// arrow, 2 the plus arrow; 0 none.
BYTE HitPart(const SettingsItem& item, int32_t top, int32_t x, int32_t y) {
  const int32_t w = SettingsState.ScreenWidth;
  const int32_t controlH = SettingsSkin.Switch.height;
  const BYTE kind = item.kind;
  if (kind == Kind_Switch) {
    const int32_t left = SettingsLayout.SwitchX;
    // The frame can reach past the row's right margin, so the box is cut there: on a screen 480
    // wide with s(12) = 12 it ends at 468.
    const int32_t right = std::min(left + SettingsSkin.SwitchFrameWidth, w - s(kRowItemMargin));
    return InBox(left, top, right - left, controlH, x, y) ? 1 : 0;
  }
  if (IsRowItemKind(kind)) return InBox(s(kRowItemMargin), top, w - 2 * s(kRowItemMargin), controlH, x, y) ? 1 : 0;
  if (IsPageStepperKind(kind)) {
    if (HitMinusArrow(SettingsLayout.StepperX, top, x, y)) return 1;
    return HitPlusArrow(SettingsLayout.StepperX, top, x, y) ? 2 : 0;
  }
  if (kind == Kind_TextLine) {
    const int32_t width = PageSurfaces.LinkWidth;
    // The link's box lies above the walk's position. Unscaled, with top at 300, it covers y from
    // 275 to 294, centred across the screen.
    return InBox((w - width) / 2, top - s(25), width, s(20), x, y) ? 1 : 0;
  }
  if (kind == Kind_Button) {
    const int32_t width = PageSurfaces.ButtonHalfW;
    return InBox((w - width) / 2, top + s(15), width, PageSurfaces.ButtonSlot.height, x, y) ? 1 : 0;
  }
  return 0;
}

// The item of the current page under the point, found by the walk: its index and part; -1
// when the walk passes ListBottom or the items end without a hit.
int FindItemAt(int32_t x, int32_t y, BYTE* part) {
  const int page = SettingsItems.currentPage;
  if (page < 0 || page >= kPageCount) return -1;
  int32_t top = FirstPageRowTop();
  const int count = SettingsItems.pages[page].itemCount;
  for (int i = 0; i < count && i < kItemsPerPage; ++i) {
    // The walk only moves down, so once a top lies below ListBottom the later items do too and
    // need no test.
    if (top > SettingsLayout.ListBottom) return -1;
    const SettingsItem& item = SettingsItems.items[page][i];
    const bool linkOrButton = item.kind == Kind_TextLine || item.kind == Kind_Button;
    // Captions, disabled items and items whose top has scrolled to 0 or above cannot be hit, but
    // they still advance the walk; otherwise the items below would be tested in the wrong place.
    // Links and buttons skip the disabled check.
    if (item.kind != Kind_Caption && top > 0 && (linkOrButton || !IsItemDisabled(page, i))) {
      if (const BYTE hit = HitPart(item, top, x, y)) {
        *part = hit;
        return i;
      }
    }
    top += PageRowAdvance(item.kind);
  }
  return -1;
}

void OpenWebPage(const WCHAR* address) {
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = address;
  info.nShow = SW_SHOWNORMAL;
  if (ShellExecuteEx(&info)) {
    // SEE_MASK_NOCLOSEPROCESS leaves the process handle to the caller, who must close it. It can
    // be null even on success, when no new process was started for the address.
    if (info.hProcess) CloseHandle(info.hProcess);
  } else if (ConfigValues.DebugOn) {
    LogPrintf(u"Cannot open %s", address);
  }
}

// A sound or the unlock program: a tap with nothing set starts the chooser; a tap while one
// is set clears it in the key at once (the registry notification renders the item again).
void PickOrClear(SettingsItem& item, const char16_t* valueName, const WCHAR* pattern, bool programFiles,
                 ChooseRequest request) {
  // ReleasePageItem has already flipped the value, so this reads the state after the tap: 0 turned
  // into 1 means nothing was set, and 1 turned into 0 means clear. The value goes back to 0 before
  // the chooser starts, because nothing has been picked yet.
  if (item.value != 0) {
    item.value = 0;
    WCHAR path[MAX_PATH] = {};
    ChooserPattern(path, pattern, programFiles);
    StartChooser(path, request);
  } else {
    RegistrySetString(HKEY_CURRENT_USER, kConfigurationKey, valueName, u"");
  }
}

void OpenExceptionsList() {
  const int32_t scroll = SettingsState.ScrollOffset;
  BuildExceptionList();
  // The page's own offset is put back after the list is built, so the slide runs with it whatever
  // the build left there. The list's offset of 0 is set only once the slide is over.
  SettingsState.ScrollOffset = scroll;
  SlidePageToExceptions();
  SettingsState.UiState = State_Exception;
  SettingsState.ScrollOffset = 0;
}

void SleepTimerTapped(const SettingsItem& item) {
  // A nonzero value stops the timer and stays on the page; only zero opens the timer screen, which
  // is loaded before the slide.
  if (item.value != 0) {
    StopSleepTimer();
    return;
  }
  LoadTimerPage();
  SlidePageToTimer();
  SettingsState.UiState = State_Timer;
}

// The item already holds its new value here: a stepper moved from 2 to 3 passes 3 to its setter.
// Kinds without a case, Kind_Switch among them, end with the value change alone.
void RunItemAction(SettingsItem& item) {
  const int32_t v = item.value;
  switch (item.kind) {
    case Kind_PasswordSwitch:
      LoadPasswordPage();
      SlidePageToPad();
      SettingsState.UiState = State_Password;
      break;
    case Kind_DisplayMode: SetDisplayMode(v); break;
    case Kind_Alignment: SetAppointmentAlignment(v); break;
    case Kind_ExceptionList: OpenExceptionsList(); break;
    case Kind_DateFormat: ChooseDateFormat(v); break;
    case Kind_TimeFormat: ChooseTimeFormat(v); break;
    case Kind_AptTimeFormat: ChooseAppointmentTimeFormat(v); break;
    case Kind_AptDateFormat: ChooseAppointmentDateFormat(v); break;
    case Kind_Time2Format: ChooseTime2Format(v); break;
    case Kind_Weather: SetWeatherProvider(v); break;
    case Kind_ClockFolder: ChooseClockFolder(v); break;
    case Kind_PasswordTime: SetPasswordTime(v); break;
    case Kind_Clock2Folder: ChooseClock2Folder(v); break;
    case Kind_WallpaperPortrait: StartChooser(ConfigValues.Wallpaper, Choose_Wallpaper); break;
    case Kind_WallpaperLandscape: StartChooser(ConfigValues.WallpaperL, Choose_WallpaperLandscape); break;
    case Kind_LockSound: PickOrClear(item, u"LockSound", u"*.wav", false, Choose_LockSound); break;
    case Kind_UnlockSound: PickOrClear(item, u"UnlockSound", u"*.wav", false, Choose_UnlockSound); break;
    case Kind_SleepTimer: SleepTimerTapped(item); break;
    case Kind_UnlockProgram: PickOrClear(item, u"UnlockRunEXE", u"*.exe", true, Choose_UnlockProgram); break;
    case Kind_TextLine: OpenWebPage(kHomePage); break;
    case Kind_Button: OpenWebPage(kDonationPage); break;
    default: break;
  }
}

bool IsItem(ItemPosition position, int page, int index) { return position.page == page && position.item == index; }

}  // namespace

void PressPageItem(int32_t x, int32_t y) {
  BYTE part = 0;
  const int index = FindItemAt(x, y, &part);
  if (index < 0) {
    // A miss includes captions, disabled items and the space beside the controls, so the page can
    // be dragged from there.
    StartDrag(y);
    return;
  }
  SettingsItem& item = SettingsItems.items[SettingsItems.currentPage][index];
  const BYTE kind = item.kind;
  if (kind == Kind_Switch) {
    item.pressedPart = 1;
    FrameState.HighlightRow = static_cast<BYTE>(index);
  } else if (IsRowItemKind(kind)) {
    // The pickers show no pressed part, only the lit row; a drag that starts on a row still
    // scrolls the page.
    if (kind == Kind_PasswordSwitch || kind == Kind_ExceptionList) item.pressedPart = 1;
    FrameState.HighlightRow = static_cast<BYTE>(index);
    FrameState.Dragging = 1;
    TouchState.LastY = y;
  } else {
    // A stepper keeps which arrow was hit, 1 for minus or 2 for plus. No drag starts on steppers,
    // links or buttons.
    item.pressedPart = part;
  }
  RedrawAll();
}

void ReleasePageItem(int32_t x, int32_t y) {
  if (!IsTap(x, y, kTapRadius)) return;
  BYTE part = 0;
  const int index = FindItemAt(x, y, &part);
  if (index < 0) return;
  const int page = SettingsItems.currentPage;
  SettingsItem& item = SettingsItems.items[page][index];
  const BYTE kind = item.kind;
  if (IsRowItemKind(kind) && !HeldPast100()) return;
  if (kind == Kind_Switch || kind == Kind_LockSound || kind == Kind_UnlockSound || kind == Kind_UnlockProgram) {
    // The flip needs a value of 0 or 1; a 2 would become -1.
    item.value = 1 - item.value;
  } else if (IsPageStepperKind(kind)) {
    item.value = StepItemValue(kind, item.value, item.maximum, part == 2 ? StepDirection::Up : StepDirection::Down,
                               StepHold::Tap);
  }
  // A tap on this item gives a sample vibration with the vibrationLed item's present value, cut to
  // its low byte, and skips RunItemAction.
  if (IsItem(SettingsItems.hapticFeedback, page, index)) {
    VibrationLED = static_cast<BYTE>(ItemAt(SettingsItems.vibrationLed).value & kLowByte);
    Vibrate(kHapticSampleMs);
    return;
  }
  RunItemAction(item);
}
