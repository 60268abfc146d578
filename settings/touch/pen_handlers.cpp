// Press and release.
#include "settings/touch/pen_handlers.h"

#include "library/scale_pixels.h"
#include "platform/time/clock.h"
#include "settings/layout/settings_layout.h"
#include "settings/lists/text_list.h"
#include "settings/pages/settings_items.h"
#include "settings/paint/frame_composition.h"
#include "settings/paint/frame_state.h"
#include "settings/skin/settings_skin.h"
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
        // Not built yet: the bottom bar's Save, Default and Exit buttons.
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
        // Not built yet: the bottom bar's Back, Save, Default and Exit buttons.
        return;
      }
      // Not built yet: the exceptions list's Add button.
      if (SettingsTextList.Press(x, y, SettingsState.ScrollOffset)) {
        StartDrag(y);
        RedrawAll();
      }
      return;
    default:
      // Not built yet: the presses on a page's items, the sleep timer's Start button and wheels, the theme
      // page's buttons, the bottom bar of those screens, and the password pad.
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
    // Not built yet: the release on a page's items, the Start button, the theme page's buttons and the bottom bar
    // (CheckPageRelease, skipped after a held stepper's repeat), and the tapped row kept lit while the chooser
    // comes up.
    FrameState.HighlightRow = kNoRow;
    TouchState.PressX = x;
    TouchState.PressY = y;
  } else {
    // Not built yet: the release that opens a page from the main list, the lists' rows and the bottom bar
    // (CheckRelease).
    if (state != State_Menu) SettingsTextList.pressed = 0;
    FrameState.HighlightRow = kNoRow;
  }
  FrameState.Dragging = 0;
}
