// LoadTaskPanel and UnloadTaskPanel.
#include "lockscreen/panels/task_panel.h"

#include <algorithm>

#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "lockscreen/paint/appointment_texts.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/panels/panel_box.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/kept_values.h"
#include "library/text_render.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"

namespace {

// Reads the exported tasks from registry subkeys numbered from 1 and draws a text line for each
// into the shared panel box. LoadTaskPanel loads the box, grows it for the count, draws the lines
// at a running y and opens the panel last. With a count of 0 it returns false before the box is
// grown or opened.
constexpr const WCHAR* kTasksKey = u"Software\\Dovra\\Kelo\\Tasks";
// A task without a due date carries 4501-01-01 00:00.
constexpr DWORD kNoDueHigh = 0x0CB34557u;
constexpr DWORD kNoDueLow = 0xA3DD4000u;
constexpr int kNoticeCellTasks = 8;

int32_t S(int32_t n) { return ScalePixels(n); }

// A missing value, or one of another type, reads as 0, so a task without Importance is not bold.
DWORD ReadDword(HKEY key, const WCHAR* name) {
  DWORD value = 0, size = sizeof value, type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return 0;
  return value;
}

// The line of task `i`; false when its key cannot be opened.
bool ReadTaskLine(unsigned i, WCHAR (&line)[kPanelTextUnits], bool* important) {
  WCHAR path[kPanelTextUnits] = {};
  _snwprintf(path, kPanelTextUnits, u"%s\\%u", kTasksKey, i);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  WCHAR subject[kPanelTextUnits] = {};
  // One unit less than the buffer is offered, so the zeroed last unit still ends a subject stored
  // without a terminator.
  DWORD size = sizeof subject - sizeof(WCHAR), type = 0;
  RegQueryValueExW(key, u"Subject", nullptr, &type, reinterpret_cast<BYTE*>(subject), &size);
  FILETIME due{};
  // The subject's query overwrote `size`, so it is set again; only a value of exactly this size
  // counts as a due date.
  size = sizeof due;
  const bool hasDue =
      RegQueryValueExW(key, u"DueDate", nullptr, &type, reinterpret_cast<BYTE*>(&due), &size) == ERROR_SUCCESS &&
      size == sizeof due;
  *important = ReadDword(key, u"Importance") == 2;
  RegCloseKey(key);
  if (!hasDue || (due.dwHighDateTime == kNoDueHigh && due.dwLowDateTime == kNoDueLow)) {
    _snwprintf(line, kPanelTextUnits, u"%s", subject);
    return true;
  }
  WCHAR date[kAppointmentDateUnits] = {};
  FormatAppointmentDate(&due, date);  // the local date it holds, no zone conversion
  _snwprintf(line, kPanelTextUnits, u"%s: %s", date, subject);
  return true;
}

}  // namespace

bool LoadTaskPanel() {
  if (LockSettings.DebugOn) LogPrintf(u"Task loading gfx");
  LoadPanelBox();
  DWORD count = 0;
  RegistryGetDWORD(HKEY_CURRENT_USER, kTasksKey, u"TaskCount", &count);
  if (count == 0) return false;
  count = std::min<DWORD>(count, kMostTaskEntries);
  // Taken from the kept counter, since `count` is already capped: a counter of 7 gives five lines
  // and the dots.
  const bool more = Kept.UnreadCounters[kCounterTasks].count > kMostTaskEntries;
  // Before scaling, two tasks need 20 + 19 * 2 = 58, and five tasks with the dots 20 + 19 * 5 + 14
  // = 129.
  const int32_t needed = S(20) + (S(14) + S(5)) * static_cast<int32_t>(count) + (more ? S(14) : 0);
  GrowPanel(needed);
  int32_t y = S(10);
  for (unsigned i = 1; i <= count; ++i) {
    WCHAR line[kPanelTextUnits] = {};
    bool important = false;
    // The first key that cannot be opened ends the list; the lines drawn so far stay and the panel
    // still opens.
    if (!ReadTaskLine(i, line, &important)) break;
    Surface text{};
    RenderPanelText(&text, important ? 700 : 400, line, DT_SINGLELINE | DT_WORD_ELLIPSIS, PanelTextWidth(), 2);
    DrawIntoPanel(text, S(8), y);
    y += text.height + S(5);
    DestroySurface(&text);
  }
  if (more) {
    Surface dots{};
    RenderPanelText(&dots, 400, u"...", DT_SINGLELINE | DT_WORD_ELLIPSIS, PanelTextWidth(), 2);
    // y already lies S(5) below the last line; the dots take S(2) of that gap back.
    DrawIntoPanel(dots, S(8), y - S(2));
    DestroySurface(&dots);
  }
  OpenPanel(Screen_Tasks, Action_Tasks, kNoticeCellTasks);
  return true;
}

void UnloadTaskPanel() { UnloadPanel(u"Task Unloading gfx"); }
