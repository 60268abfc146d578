// LoadBusySmsPanel, UnloadBusySmsPanel and the places of the offer's buttons.
#include "lockscreen/panels/busy_sms_panel.h"

#include "library/blit.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/panels/panel_box.h"
#include "lockscreen/screens/restore_background.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/gdi/gdi.h"
#include "platform/power/power_states.h"
#include "platform/text/format.h"
#include "platform/windows/window.h"

namespace {

// The darkened desktop behind the offer: 11 of 32.
constexpr uint8_t kDesktopBrightness = 11;

int32_t S(int32_t n) { return ScalePixels(n); }
Display* Screen() { return &LockState.LockDisplay; }

// The offer's question in the box.
void DrawQuestion() {
  Surface question{};
  const Surface& box = Panels.PanelBox;
  RenderPanelTextIn(&question, 700, LangTexts.SendSMS, DT_CENTER | DT_WORDBREAK, box.width - S(20), box.height);
  DrawIntoPanel(question, S(10), S(10));
  DestroySurface(&question);
}

// The program in front is remembered, and its screen, darkened, becomes the background.
void TakeDesktopAsBackground() {
  Kept.PreviousForeground = GetForegroundWindow();
  CaptureScreen(&Wallpapers.Picture, Screen());
  CopyToBackBuffer(&Wallpapers.Picture, Screen(), kDesktopBrightness);
  CaptureBackBuffer(&Wallpapers.Picture, Screen());
}

// The top-left corner of the button row: Send at the first gap, Cancel a cell and a gap on.
int32_t ButtonRowY() {
  return ScreenLayout.noticePanelY + Panels.PanelBox.height - Panels.PanelButtons.height - S(6);
}
bool IsInButton(int32_t left, int32_t x, int32_t y) {
  const int32_t top = ButtonRowY();
  return Panels.PanelButtons.width > 0 && x >= left && x < left + Panels.PanelButtonCellWidth && y >= top &&
         y < top + Panels.PanelButtons.height;
}

}  // namespace

void LoadBusySmsPanel(BYTE state) {
  if (LockSettings.DebugOn) LogPrintf(u"Pt loading gfx");
  LoadPanelBox();
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\ptbutton.png", LockState.InstallFolder);
  LoadSurface(&Panels.PanelButtons, Screen(), path, SCALE_NATURAL, 0, 0, 0);
  Panels.PanelButtonCellWidth = Panels.PanelButtons.width / 2;  // full width, not kept in a byte
  DrawQuestion();
  Panels.PanelButtonGap = (Panels.PanelBox.width - Panels.PanelButtons.width) / 3;
  LayoutNoticePanel();  // centred: the slider row does not move the offer
  Touch.AnswerHeld = 0;
  Touch.IgnoreHeld = 0;
  LockState.ScreenState = state;
  LockState.NotificationPanelShown = 1;
  if (state == Screen_BusySmsDesktop) {
    TakeDesktopAsBackground();
    ResumeDisplay(Screen());
    RequestRedraw(0);
    SetFocus(LockState.LockWindow);
    Panels.PanelOpacity = 32;
  } else {
    Panels.PanelOpacity = 2;
  }
  SetSystemPowerState(nullptr, POWER_STATE_ON, 0);
  SetTimer(LockState.LockWindow, kTimerBusySmsEnd, kBusySmsEndMs, nullptr);
}

void UnloadBusySmsPanel(bool restoreBackground) {
  if (LockSettings.DebugOn) LogPrintf(u"Pt Unloading gfx");
  ReleaseSurface(&Panels.PanelBox, true);
  ReleaseSurface(&Panels.PanelButtons, true);
  Panels.PanelButtonCellWidth = 0;
  Panels.PanelButtonGap = 0;
  if (restoreBackground) RestoreBackground();
}

bool IsInBusySmsSend(int32_t x, int32_t y) {
  return IsInButton(ScreenLayout.noticePanelX + Panels.PanelButtonGap, x, y);
}

bool IsInBusySmsCancel(int32_t x, int32_t y) {
  return IsInButton(ScreenLayout.noticePanelX + 2 * Panels.PanelButtonGap + Panels.PanelButtonCellWidth, x, y);
}
