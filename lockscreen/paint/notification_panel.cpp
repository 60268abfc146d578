// DrawNotificationPanel and the panel's fade.
#include "lockscreen/paint/notification_panel.h"

#include <algorithm>

#include "library/blit.h"
#include "library/display.h"
#include "library/scale_pixels.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/opacities.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/panels/busy_sms_panel.h"
#include "lockscreen/panels/message_panel.h"
#include "lockscreen/panels/missed_call_panel.h"
#include "lockscreen/panels/reminder_panel.h"
#include "lockscreen/panels/task_panel.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"

namespace {

// From 0 the fade runs 6, 12, 18, 24, 30, 32, and from 32 it runs 26, 20, 14, 8, 2, 0, so either
// way takes six frames.
constexpr int kPanelFadeStep = 6;

Display* Screen() { return &LockState.LockDisplay; }

// The loaded button picture is what marks the offer, not the screen state. Painting and unloading
// both rely on it, so the picture has to stay loaded until the fade has ended.
bool IsBusySmsOffer() { return Panels.PanelButtons.width > 0; }

// A busy-SMS button: pressed, the label first and the pressed look over it; otherwise the
// normal look and the label over it.
void DrawOfferButton(int32_t x, int32_t y, const Surface& label, bool pressed, uint8_t c) {
  // The button picture holds two cells side by side: the normal look at x 0 and the pressed look
  // at x = cell.
  const int32_t cell = Panels.PanelButtonCellWidth;
  const Surface& buttons = Panels.PanelButtons;
  // A label 60 wide in a cell of 100 starts 20 from the cell's left edge.
  const int32_t labelX = x + (cell - label.width) / 2;
  const int32_t labelY = y + (buttons.height - label.height) / 2;
  if (pressed) {
    BlitSurface(&label, Screen(), labelX, labelY, BLEND_KEYED, c);
    BlitSurface(&buttons, Screen(), x, y, SourceRect{cell, 0, cell, 0}, BLEND_ALL, c);
  } else {
    BlitSurface(&buttons, Screen(), x, y, SourceRect{0, 0, cell, 0}, BLEND_ALL, c);
    BlitSurface(&label, Screen(), labelX, labelY, BLEND_KEYED, c);
  }
}

}  // namespace

void DrawNotificationPanel(uint8_t a) {
  if (Panels.PanelOpacity == 0) return;
  const ScreenLayoutValues& l = ScreenLayout;
  // The weaker of the two opacities wins: with the frame at 32 and the panel's fade at 12,
  // everything in the panel is drawn at 12.
  const uint8_t c = std::min(a, Panels.PanelOpacity);
  const Surface& box = Panels.PanelBox;
  BlitSurface(&box, Screen(), l.noticePanelX, l.noticePanelY, BLEND_ALL, c);
  if (IsBusySmsOffer()) {
    // The row is placed from the box's bottom edge. With a box 200 high, buttons 40 high and a
    // scale of 1, it starts 154 below the panel's top.
    const int32_t rowY = l.noticePanelY + box.height - Panels.PanelButtons.height - ScalePixels(6);
    const int32_t sendX = l.noticePanelX + Panels.PanelButtonGap;
    const int32_t cancelX = sendX + Panels.PanelButtonCellWidth + Panels.PanelButtonGap;
    DrawOfferButton(sendX, rowY, Panels.BusySmsSendLabel, Touch.AnswerHeld != 0, c);
    DrawOfferButton(cancelX, rowY, Panels.BusySmsCancelLabel, Touch.IgnoreHeld != 0, c);
  } else {
    // The icon is one cell of the notice picture, the same one the unread counters use;
    // PanelIconCellX selects the cell.
    const int32_t cell = SkinImages.noticeCellWidth;
    BlitSurface(&SkinImages.notice, Screen(), l.noticePanelIconX, l.noticePanelIconY,
                SourceRect{Panels.PanelIconCellX, 0, cell, 0}, BLEND_KEYED, c);
  }
}

void StepNotificationPanel() {
  BYTE& opacity = Panels.PanelOpacity;
  if (opacity == 0) return;
  const BYTE state = LockState.ScreenState;
  if (state == Screen_BusySmsDesktop) return;  // over the desktop the offer keeps what its loader gave it
  if (state != Screen_Locked) {
    opacity = FadeUp(opacity, kPanelFadeStep);
    return;
  }
  // A fade of exactly 6 drops to 0 and unloads in this same frame; a remainder such as 2 skips the
  // subtraction, which would wrap around in a byte, and is cleared below.
  if (opacity >= kPanelFadeStep) {
    opacity = static_cast<BYTE>(opacity - kPanelFadeStep);
    if (opacity > 0) return;
  }
  // Faded out: the panel goes.
  opacity = 0;
  if (IsBusySmsOffer()) {
    UnloadBusySmsPanel(false);
  } else {
    // SliderAction is the only record of which panel filled the box, so it must keep its value for
    // the whole fade. An action without a panel of its own unloads nothing.
    switch (LockState.SliderAction) {
      case Action_Reminders:
        UnloadReminderPanel();
        break;
      case Action_Message:
        UnloadMessagePanel();
        break;
      case Action_Tasks:
        UnloadTaskPanel();
        break;
      case Action_CallHistory:
        UnloadMissedCallPanel();
        break;
      default:
        break;
    }
  }
  // Reset only after the switch has read it; resetting it earlier would leave the panel loaded.
  LockState.SliderAction = Action_Unlock;
}
