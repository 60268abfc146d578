// LoadReminderPanel and UnloadReminderPanel.
#include "lockscreen/panels/reminder_panel.h"

#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "lockscreen/panels/panel_box.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/kept_values.h"
#include "platform/gdi/gdi.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"

namespace {

// Holds the "Active" value and is also the parent of the key with that reminder's details.
constexpr const WCHAR* kRemindersKey = u"System\\State\\Shell\\Reminders";
constexpr int kNoticeCellReminders = 7;
// Applies to the head and the description separately, so together they can take up to 20 lines.
constexpr int32_t kTextLines = 10;

int32_t S(int32_t n) { return ScalePixels(n); }

// A value of the reminder's key; empty when missing.
void ReadReminderValue(const WCHAR* key, const WCHAR* name, WCHAR (&out)[kPanelTextUnits]) {
  out[0] = 0;
  // Cleared a second time because a failed read may have left something in the buffer.
  if (FAILED(RegistryGetString(HKEY_CURRENT_USER, key, name, out, kPanelTextUnits))) out[0] = 0;
}

}  // namespace

// Goes through two registry steps: "Active" names the current reminder, and that name completes
// the path of the key with its time, place and description. Missing values become empty texts, and
// the panel opens all the same.
void LoadReminderPanel() {
  if (LockSettings.DebugOn) LogPrintf(u"Nt loading gfx");
  LoadPanelBox();
  WCHAR active[kPanelTextUnits] = {};
  ReadReminderValue(kRemindersKey, u"Active", active);
  // Keeps the name of the reminder on show after this function returns, cut to the size of the
  // kept buffer.
  _snwprintf(Kept.ShownReminder, kShownReminderUnits, u"%s", active);
  // The reminder's own key; a name too long for the buffer is cut, never written past it.
  WCHAR key[kPanelTextUnits] = {};
  // An "Active" value of "R1" gives System\State\Shell\Reminders\R1.
  _snwprintf(key, kPanelTextUnits, u"%s\\%s", kRemindersKey, active);
  WCHAR time[kPanelTextUnits], location[kPanelTextUnits], description[kPanelTextUnits];
  // The three buffers are declared without a starting value; ReadReminderValue empties each before
  // reading.
  ReadReminderValue(key, u"Time", time);
  ReadReminderValue(key, u"Location", location);
  ReadReminderValue(key, u"Description", description);
  // Large enough for the longest case: 259 + 259 characters, the line break, two brackets and a
  // terminator make 523 of 528 units.
  WCHAR first[2 * kPanelTextUnits + 8] = {};
  // The place gets its own line in brackets only under a time. Alone it stands plain, and with
  // both missing the head is empty.
  if (time[0] == 0)
    _snwprintf(first, sizeof first / sizeof first[0], u"%s", location);
  else if (location[0] != 0)
    _snwprintf(first, sizeof first / sizeof first[0], u"%s\r\n(%s)", time, location);
  else
    _snwprintf(first, sizeof first / sizeof first[0], u"%s", time);

  Surface head{}, body{};
  RenderPanelText(&head, 400, first, DT_CENTER | DT_WORDBREAK | DT_WORD_ELLIPSIS, PanelTextWidth(), kTextLines);
  RenderPanelText(&body, 400, description, DT_WORDBREAK | DT_WORD_ELLIPSIS, PanelTextWidth(), kTextLines);
  // Made of S(10) above the head, S(8) between the texts and about 12 units below the description.
  GrowPanel(head.height + body.height + S(30));
  DrawIntoPanel(head, S(8), S(10));
  // The top margin of 10 and the gap of 8 make the 18 here; the head's height moves the
  // description below it.
  DrawIntoPanel(body, S(8), S(18) + head.height);
  DestroySurface(&head);
  DestroySurface(&body);
  // The texts are already part of the box at this point, so their surfaces could be destroyed
  // before the panel is shown.
  OpenPanel(Screen_Reminder, Action_Reminders, kNoticeCellReminders);
}

// Leaves Kept.ShownReminder as it was set when the panel was loaded.
void UnloadReminderPanel() { UnloadPanel(u"Nt Unloading gfx"); }
