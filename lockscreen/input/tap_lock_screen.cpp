// Taps on the lock screen: the counter icons, the clock that swaps with the second clock,
// the music bar and the appointment lines.
#include "lockscreen/input/tap_lock_screen.h"

#include "library/blit.h"
#include "library/debug_on.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "lockscreen/clock/reload_clock.h"
#include "lockscreen/input/hit_areas.h"
#include "lockscreen/input/music_commands.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/music/music_bar.h"
#include "lockscreen/panels/missed_call_panel.h"
#include "lockscreen/panels/task_panel.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/paint/slider_caption.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/settings/registry_byte.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/skin/top_area.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "messages/message_numbers.h"
#include "platform/registry/registry.h"
#include "platform/windows/window.h"

namespace {

constexpr int32_t kTopUnits = 16;
constexpr int32_t kClockTopUnits = 28;

bool StrictlyBetween(int32_t v, int32_t low, int32_t high) { return v > low && v < high; }

void CopyText(WCHAR* to, size_t units, const WCHAR* from) {
  size_t i = 0;
  for (; i + 1 < units && from[i]; ++i) to[i] = from[i];
  to[i] = 0;
}

// A tap on a counter icon (its row strictly between the row's edges).
bool TapCounter() {
  if (!IsTap() || !StrictlyBetween(Touch.TouchY, ScreenLayout.counterRowY, ScreenLayout.counterRowBottom)) return false;
  for (int i = LockSettings.LastIconIndex; i >= 0; --i) {
    int32_t left, top, width, height;
    if (!CounterIconArea(i, &left, &top, &width, &height)) continue;
    if (Kept.UnreadCounters[i].pressed && StrictlyBetween(Touch.TouchX, left, left + width)) {
      UnreadAction(i);
      return true;
    }
  }
  return false;
}

// The top curtain at the mean of its old and new heights, once, for a smooth change.
void StepTopCurtain(int32_t oldHeight) {
  if (!LockSettings.TopCurtain) return;
  const int32_t newHeight = ScreenLayout.topAreaHeight;
  BuildTopBarBackground((oldHeight + newHeight) / 2);
  RedrawScreen(kOpaque, kOpaque);
}

// A tap on the clock swaps the first and the second clock.
bool TapClock() {
  if (!IsTap() || !StrictlyBetween(Touch.TouchY, ScalePixels(kTopUnits), ScreenLayout.dateY)) return false;
  if (!Touch.SecondClockShown) {
    if (!LockSettings.Clock2Path[0]) return true;
    CopyText(LockSettings.ClockFolder, kClockFolderUnits, LockSettings.Clock2Path);
    CopyText(LockSettings.ClockFormat, kTimeFormatUnits, LockSettings.Time2Format);
    Touch.SecondClockShown = 1;
  } else {
    if (!LockSettings.ClockPath[0]) return true;
    CopyText(LockSettings.ClockFolder, kClockFolderUnits, LockSettings.ClockPath);
    CopyText(LockSettings.ClockFormat, kTimeFormatUnits, LockSettings.TimeFormat);
    Touch.SecondClockShown = 0;
  }
  LockAnimation.clockAlpha = 0;
  ReloadClock();
  EaseClockBlock();
  ComputeLayout();
  ComputeTopBarHeight();
  return true;
}

// A tap on the music bar: a held button acts, else the bar opens or closes.
bool TapMusicBar() {
  if (!(IsFenuTitleShown() && LockSettings.FenuControl)) return false;
  if (Panels.MusicBarOpen) {
    const ScreenLayoutValues& l = ScreenLayout;
    struct Button {
      BYTE* held;
      const Surface* picture;
      int32_t x;
      WPARAM command;
    } buttons[] = {{&Touch.PlayHeld, &Panels.MusicPlay, l.musicPlayX, MUSIC_PLAY_PAUSE},
                   {&Touch.ForwardHeld, &Panels.MusicForward, l.musicForwardX, MUSIC_NEXT},
                   {&Touch.BackwardHeld, &Panels.MusicBackward, l.musicBackwardX, MUSIC_PREVIOUS}};
    for (const Button& b : buttons) {
      if (!*b.held) continue;
      *b.held = 0;
      SIZE s = GetSurfaceSize(b.picture);
      if (IsTouchInArea(b.x, l.musicButtonsY, s.cx, s.cy)) SendMusicCommand(b.command);
      Touch.PressX = Touch.PressY = 0;
      return true;
    }
    if (Touch.VolumeKnobHeld) {
      Touch.VolumeKnobHeld = 0;
      SendMusicCommand(MUSIC_VOLUME_DONE);
      Touch.PressX = Touch.PressY = 0;
      return true;
    }
    if (!IsTap()) return true;
    const int32_t bandTop = ScalePixels(kTopUnits) + ScreenLayout.topAreaHeight;
    if (StrictlyBetween(Touch.TouchY, bandTop, bandTop + GetSurfaceSize(&SkinImages.ppressed).cy)) return true;
    LockAnimation.appointmentAlpha = 0;
    Touch.AppointmentLinesShown = LockSettings.ShowAppointment;
  } else {
    if (!IsTap()) return true;
    DWORD status = 0;
    if (RegistryGetDWORD(HKEY_CURRENT_USER, u"Software\\Dovra\\Fenu", u"Status", &status) == S_OK)
      Kept.FenuPlayState = static_cast<BYTE>(status);
    if (LockSettings.ShowAppointment) Touch.AppointmentLinesShown = 0;
  }
  const int32_t oldHeight = ScreenLayout.topAreaHeight;
  Panels.MusicBarOpen = Panels.MusicBarOpen ? 0 : 1;
  WriteRegistryByte(HKEY_CURRENT_USER, kConfigurationKey, u"LastFenuControl", Panels.MusicBarOpen);
  UpdateMusicTitle();
  StepTopCurtain(oldHeight);
  ComputeTopBarHeight();
  RequestRedraw(0);
  SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
  return true;
}

// A tap on the appointment lines shows one line or all of them.
void TapAppointments() {
  if (!LockSettings.ShowAppointment || !IsTap()) return;
  const int32_t top = ScreenLayout.appointmentsY;
  const int32_t bottom = ScreenLayout.lastCallY - (Panels.LastCallLineShown ? ScalePixels(4) : 0) +
                         GetSurfaceSize(&SkinImages.triangle).cy;
  if (!StrictlyBetween(Touch.TouchY, top, bottom)) return;
  const int32_t oldHeight = ScreenLayout.topAreaHeight;
  LockAnimation.appointmentAlpha = 0;
  Touch.AppointmentLinesShown =
      Touch.AppointmentLinesShown == LockSettings.ShowAppointment ? 1 : LockSettings.ShowAppointment;
  StepTopCurtain(oldHeight);
  ComputeTopBarHeight();
  if (LockSettings.DebugOn) LogPrintf(u"Appointment shown pressed.");
  RequestRedraw(0);
}

// A counter's highlight and the view caption of its slide-to-view action.
void ViewCounter(int index, BYTE action) {
  Kept.UnreadCounters[index].highlight = kOpaque;
  SetViewCaption(action);
}

}  // namespace

void TapLockScreen() {
  // A held music button acts on any release that still lies on it; everything else only on
  // a tap.
  if (TapCounter()) return;
  if (TapClock()) return;
  if (TapMusicBar()) return;
  TapAppointments();
}

void UnreadAction(int index) {
  if (LockSettings.DebugOn) LogPrintf(u"UnreadAction %d", index);
  if (index < 0 || index >= kUnreadCounterCount) return;
  Kept.UnreadCounters[index].pressed = 0;
  if (index == kCounterReminders) {
    PostMessageW(LockState.LockWindow, WM_ShowNotification, Kept.UnreadCounters[index].count, 0);
    return;
  }
  // A second tap cancels the pending action instead of starting one.
  if (LockState.SliderAction != Action_Unlock) {
    SetUnlockCaption();
    return;
  }
  switch (index) {
    case kCounterMissedCalls:
      Kept.UnreadCounters[index].highlight = kOpaque;
      // "slide to view" even when the call log cannot be read: the call history still opens.
      LoadMissedCallPanel(Kept.UnreadCounters[index].count);
      SetViewCaption(Action_CallHistory);
      break;
    case kCounterVoicemail:
      ViewCounter(index, Action_Voicemail);
      break;
    case kCounterSms:
    case kCounterMms:
    case kCounterEmail: {
      const BYTE type = static_cast<BYTE>(index - kCounterSms);
      if (LockSettings.LockNotification) {
        PostMessageW(LockState.LockWindow, WM_ShowMessage, type, 0);
      } else {
        ViewCounter(index, Action_Message);
        Kept.ShownMessageType = type;
      }
      break;
    }
    case kCounterFlexMail:
      ViewCounter(index, Action_FlexMail);
      break;
    case kCounterWindowsLive:
      ViewCounter(index, Action_WindowsLive);
      break;
    case kCounterTasks:
      Kept.UnreadCounters[index].highlight = kOpaque;
      if (LoadTaskPanel()) SetViewCaption(Action_Tasks);
      break;
    default:
      break;
  }
}

void EaseClockBlock() {
  const int32_t target = ScalePixels(kClockTopUnits) + ClockFace.height;
  ScreenLayout.dateY += (target - ScreenLayout.dateY) / 2;
  ComputeTopBarHeight();
  RedrawScreen(kOpaque, kOpaque);
}

