// Moving the task bar away and back.
#include "settings/window/task_bar.h"

#include "library/log_file.h"
#include "messages/program_names.h"
#include "platform/windows/window.h"
#include "settings/store/config_values.h"
#include "settings/window/settings_state.h"

namespace {

// Another program's mark of a task bar it moved away.
constexpr LONG kMovedAway = -1;

}  // namespace

void HideTaskBar() {
  // A handle kept here means this program has the bar moved, and the rectangle kept with it must
  // last until UnHideTaskBar uses it.
  if (SettingsState.HiddenTaskBar) return;
  if (ConfigValues.DebugOn) LogPrintf(u"Hide TaskBar");
  HWND bar = FindWindowW(kTaskBarClass, nullptr);
  if (!bar) return;
  RECT rect{};
  GetWindowRect(bar, &rect);
  // Returning before the handle is stored leaves HiddenTaskBar null, so UnHideTaskBar does not
  // move a bar that another program put away.
  if (rect.top == kMovedAway || rect.left == kMovedAway) return;
  SettingsState.HiddenTaskBar = bar;
  SettingsState.TaskBarRect = rect;
  SetWindowPos(bar, nullptr, kMovedAway, kMovedAway, 0, 0, SWP_NOZORDER | SWP_NOREDRAW);
}

void UnHideTaskBar() {
  HWND bar = SettingsState.HiddenTaskBar;
  if (!bar) return;
  if (ConfigValues.DebugOn) LogPrintf(u"UnHide TaskBar");
  const RECT& r = SettingsState.TaskBarRect;
  SetWindowPos(bar, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOREDRAW);
  UpdateWindow(bar);
  // Clearing the handle makes a repeated call do nothing and lets the next HideTaskBar read the
  // bar's place afresh.
  SettingsState.HiddenTaskBar = nullptr;
}
