// The confirm dialog's Yes and No.
#include "settings/touch/confirm_dialog.h"

#include "library/log_file.h"
#include "library/wait_cursor.h"
#include "settings/language/language_pack.h"
#include "settings/layout/settings_layout.h"
#include "settings/links/program_links.h"
#include "settings/lists/text_list.h"
#include "settings/lists/exceptions_list.h"
#include "settings/paint/frame_composition.h"
#include "settings/paint/frame_state.h"
#include "settings/skin/settings_skin.h"
#include "settings/store/config_values.h"
#include "settings/store/reset_settings.h"
#include "settings/store/save_settings.h"
#include "settings/theme/theme_panel.h"
#include "settings/window/settings_shutdown.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"

namespace {

bool InDialogButton(int32_t left, int32_t x, int32_t y) {
  const int32_t top = SettingsLayout.ListBottom;
  return x >= left && x < left + SettingsSkin.ButtonFrameWidth && y >= top && y < top + SettingsSkin.ButtonHeight;
}

bool InYes(int32_t x, int32_t y) { return InDialogButton(SettingsLayout.DialogLeftX, x, y); }
bool InNo(int32_t x, int32_t y) { return InDialogButton(SettingsLayout.DialogRightX, x, y); }

enum class NewLanguage { Keep, Install };

// Save: the values written (a failure is logged by the store; the user's other changes are
// still applied), the watcher and with it Kelo restarted, the program ended. A language
// chosen from the list is installed first; one that cannot be installed changes nothing else.
void SaveAndLeave(NewLanguage language) {
  ShowWaitCursor();
  if (language == NewLanguage::Install) ChangeLanguage();
  SaveAllSettings();
  RestartWatcher();
  ShowArrowCursor();
  FinishSettings();
}

// Exit while a theme job runs: the job is asked to stop at its next check (never killed);
// the program's end waits for its worker.
void ExitSettingsAsked() {
  if (ThemePanel.ThemeJob != ThemeJob_None) ThemePanel.CancelSave = ThemePanel.CancelLoad = 1;
  FinishSettings();
}

void AnswerYes(bool pageRelease) {
  FrameStateValues& f = FrameState;
  const BYTE mode = f.DialogMode;
  if (pageRelease && mode > Dialog_Exit) {
    f.DialogMode = Dialog_None;
    return;
  }
  switch (mode) {
    case Dialog_Save: SaveAndLeave(NewLanguage::Keep); break;
    case Dialog_Default:
      ResetAllSettings();
      f.DialogMode = Dialog_None;
      break;
    case Dialog_Exit: ExitSettingsAsked(); break;
    case Dialog_Language: SaveAndLeave(NewLanguage::Install); break;
    case Dialog_DeleteException:
      f.DialogMode = Dialog_None;
      DeleteException();
      break;
    default: f.DialogMode = Dialog_None; break;
  }
}

}  // namespace

void PressDialog(int32_t x, int32_t y) {
  FrameStateValues& f = FrameState;
  f.YesPressed = f.NoPressed = 0;
  if (InYes(x, y)) f.YesPressed = 1;
  else if (InNo(x, y)) f.NoPressed = 1;
  else return;
  RedrawAll();
}

void ReleaseDialog(int32_t x, int32_t y, bool pageRelease) {
  FrameStateValues& f = FrameState;
  if (f.YesPressed) {
    f.YesPressed = 0;
    if (InYes(x, y)) AnswerYes(pageRelease);
  } else if (f.NoPressed) {
    f.NoPressed = 0;
    if (InNo(x, y)) {
      f.DialogMode = Dialog_None;
      const BYTE state = SettingsState.UiState;
      if (state == State_Language || state == State_Exception) SettingsTextList.ClearSelection();
    }
  }
}
