// The main window's timers.
#include "settings/window/settings_timers.h"

#include "library/log_file.h"
#include "platform/windows/window.h"
#include "settings/paint/frame_composition.h"
#include "settings/paint/frame_state.h"
#include "settings/status/clock_texts.h"
#include "settings/store/config_values.h"
#include "settings/store/store_state.h"
#include "settings/theme/theme_control.h"
#include "settings/touch/kinetic_scroll.h"
#include "settings/window/keep_awake.h"
#include "settings/window/settings_shutdown.h"
#include "settings/window/settings_state.h"
#include "settings/window/slide_in.h"
#include "settings/window/task_bar.h"

// Starts and stops the main window's timers and carries out what each one does when it fires. The
// tick redraws a dirty screen and advances the touch movement, and the clock refreshes the time;
// both repeat until KillAllTimer. The exit, starting, highlight, task bar and theme timers are
// one-shots: a window timer repeats by itself, so the dispatcher kills each of them before it
// acts.
void SetTickTimer() { SetTimer(SettingsState.MainWindow, kTickTimer, kTickMs, nullptr); }

void SetAllTimer() {
  // Setting a timer under an identifier already running replaces it, so a call on each focus never
  // adds a second tick or clock.
  SetTimer(SettingsState.MainWindow, kTickTimer, kTickMs, nullptr);
  SetTimer(SettingsState.MainWindow, kClockTimer, kClockMs, nullptr);
  if (ConfigValues.DebugOn) LogPrintf(u"SetAllTimer");
}

// Killing a timer that is not running does no harm, so this may follow an earlier call, as when
// the program ends after losing the focus.
void KillAllTimer() {
  KillTimer(SettingsState.MainWindow, kTickTimer);
  KillTimer(SettingsState.MainWindow, kClockTimer);
  if (ConfigValues.DebugOn) LogPrintf(u"KillAllTimer");
}

void OnSettingsTimer(UINT_PTR id) {
  HWND window = SettingsState.MainWindow;
  switch (id) {
    case kTickTimer:
      // Comes before the redraw, so that a frame drawn in this tick is composed after the panel's
      // texts were updated.
      UpdateThemePanelTexts();
      if (StoreState.Dirty) RedrawAll();
      TouchTick();
      break;
    case kExitTimer:
      KillTimer(window, kExitTimer);
      ExitSettings();
      break;
    case kClockTimer:
      UpdateClockTexts();
      break;
    case kStartingTimer:
      if (ConfigValues.DebugOn) LogPrintf(u"WM_Starting");
      KillTimer(window, kStartingTimer);
      FadeInStart();
      break;
    case kHighlightTimer:
      KillTimer(window, kHighlightTimer);
      FrameState.HighlightRow = kNoRow;
      break;
    case kTaskBarTimer:
      KillTimer(window, kTaskBarTimer);
      HideTaskBar();
      break;
    case kThemeSavedTimer:
      KillTimer(window, kThemeSavedTimer);
      OnThemeSaved();
      break;
    case kThemeLoadedTimer:
      KillTimer(window, kThemeLoadedTimer);
      OnThemeLoaded();
      break;
    case kKeepAwakeTimer:
      OnKeepAwakeTimer();
      break;
    default:
      break;
  }
}
