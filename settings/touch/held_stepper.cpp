// The held stepper's repeat.
#include "settings/touch/held_stepper.h"

#include <cstdint>

#include "platform/time/clock.h"
#include "settings/layout/settings_layout.h"
#include "settings/pages/item_kind.h"
#include "settings/pages/item_steps.h"
#include "settings/pages/settings_items.h"
#include "settings/skin/settings_skin.h"
#include "settings/touch/hit_tests.h"
#include "settings/touch/page_rows.h"
#include "settings/touch/touch_state.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"

namespace {

// Before a repeat the press time goes back so far that the next tick repeats again.
constexpr DWORD kRepeatBackdateMs = 200;

}  // namespace

// Repeats a held stepper by walking the current page's rows from the top, with the same height
// advance for each row, until one has the press point on an arrow. The item's value is changed in
// place, and the shared press time is moved so that it also paces the repeats.
bool RepeatHeldStepper() {
  if (SettingsState.UiState != State_Page || !HeldPast250()) return false;
  const int page = SettingsItems.currentPage;
  if (page < 0 || page >= kPageCount) return false;
  const TouchStateValues& t = TouchState;
  int32_t top = FirstPageRowTop();
  const int count = SettingsItems.pages[page].itemCount;
  for (int i = 0; i < count && i < kItemsPerPage; ++i) {
    SettingsItem& item = SettingsItems.items[page][i];
    if (item.kind != Kind_Caption) {
      if (IsHeldStepperKind(item.kind) && !IsItemDisabled(page, i) && top >= 1 && item.pressedPart != 0) {
        const int32_t stepperX = SettingsLayout.StepperX;
        StepDirection direction = StepDirection::Down;
        // Tested at the press point, not where the finger is now, so sliding off the arrow does
        // not change its direction.
        bool hit = HitMinusArrow(stepperX, top, t.PressX, t.PressY);
        if (!hit && HitPlusArrow(stepperX, top, t.PressX, t.PressY)) {
          hit = true;
          direction = StepDirection::Up;
        }
        if (hit) {
          item.value = StepItemValue(item.kind, item.value, item.maximum, direction, StepHold::Held);
          // The press now counts as 200 ms old, so the 250 ms test passes again once more than 50
          // ms have gone by; a tick 60 ms later sees 260.
          TouchState.PressTime = GetTickCount() - kRepeatBackdateMs;
          return true;
        }
      }
    }
    // Captions take no step but still use up height, so the advance stands outside their test.
    top += PageRowAdvance(item.kind);
    if (top > SettingsLayout.ListBottom) break;
  }
  return false;
}
