/*
 * Keeps program names in numbered registry slots and shows the filled ones in the shared text list
 * widget. The registry is the only store: adding or deleting changes one slot and then rebuilds
 * the widget from the key, so rows are packed while slots may have gaps. The name to add arrives
 * through the configuration value TempExceptionEXE, the one to delete through the widget's
 * selection. Title and hint go into slots that the special pages also use.
 */
#include "settings/lists/exceptions_list.h"

#include "library/config_values.h"
#include "library/debug_on.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/text_render.h"
#include "platform/gdi/text.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/special_pages.h"
#include "settings/layout/text_colours.h"
#include "settings/lists/list_screens.h"
#include "settings/lists/text_list.h"
#include "settings/pages/settings_items.h"
#include "settings/skin/settings_skin.h"
#include "settings/store/config_values.h"
#include "settings/window/settings_state.h"

namespace {

constexpr UINT kSlotChars = MAX_PATH - 1;
// The longest name takes 12 letters, 2 digits and the terminator, 15 units in all.
constexpr UINT kSlotNameUnits = 16;
constexpr char16_t kExceptionsKey[] = u"Software\\Dovra\\Kelo\\Exceptions";

int32_t s(int32_t n) { return ScalePixels(n); }
bool DebugOn() { return ConfigValues.DebugOn != 0; }

void SlotName(int slot, WCHAR (&name)[kSlotNameUnits]) { _snwprintf(name, kSlotNameUnits, u"ExceptionEXE%02d", slot); }

// With create an existing key is opened and a missing one is made; without it a missing key gives
// null. The caller closes the key.
HKEY OpenExceptionsKey(bool create) {
  HKEY key = nullptr;
  if (create) {
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kExceptionsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        &disposition) != 0)
      return nullptr;
    return key;
  }
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kExceptionsKey, 0, KEY_ALL_ACCESS, &key) != 0) return nullptr;
  return key;
}

// Slot i's name: false when the slot does not exist (or holds no text that fits).
bool ReadSlot(HKEY key, int slot, WCHAR (&name)[kSlotNameUnits], WCHAR* value) {
  SlotName(slot, name);
  value[0] = 0;
  return ReadConfigText(key, name, value, kSlotChars, TextOverflow::Refuse);
}

void RenderTexts() {
  RenderText(&SpecialPages.PromptSlot, &SettingsState.SettingsDisplay, s(16), 700, kWhiteText,
             SettingsItems.exceptionsTitle, DT_SINGLELINE, 0, 0, 0, RGB(0, 0, 0), 0, 0);
  RenderText(&SpecialPages.BoxSlot, &SettingsState.SettingsDisplay, s(12), 400, kWhiteText,
             SettingsItems.exceptionHints, DT_SINGLELINE, 0, 0, 0, RGB(0, 0, 0), 0, 0);
}

// Counts one row more than the list holds. With 19 names, rows of 30 and a screen 320 high,
// content is 600 and ScrollMin is 320 - 600 - 80 = -360.
void SetScrollRange(int32_t count) {
  SettingsLayoutValues& l = SettingsLayout;
  const int32_t content = (count + 1) * s(30);
  const int32_t h = SettingsState.ScreenHeight;
  if (content < l.ListBottom) {
    l.ScrollMin = 0;
    SettingsState.ScrollOffset = 0;
    return;
  }
  l.ScrollMin = h - content - h / 4;
  l.OverscrollRoom = h / 4;
  l.ScrollLimit = l.ScrollMin - h / 4;
}

}  // namespace

void BuildExceptionList() {
  LoadSkinImage(&ListScreens.AddButton, u"addbutton.png");
  const int32_t w = SettingsState.ScreenWidth;
  const SettingsLayoutValues& l = SettingsLayout;
  TextList& list = SettingsTextList;
  // Setup has to come first: SetListRect divides by its row height, and SetRowIcon needs its
  // display and sets the icon flag that Setup clears. Reset comes after the last AddItem because
  // it sizes and renders the rows.
  list.Setup(&SettingsState.SettingsDisplay, w - s(12), s(30), l.StatusBarHeight, s(16), kDarkText,
             RGB(255, 255, 255), s(10), l.StatusBarHeight + s(40), w - s(5), w - s(1), RGB(248, 8, 8));
  list.SetListRect(0, l.StatusBarHeight + s(40), w, l.BarTop);
  list.Clear();
  WCHAR icon[MAX_PATH] = {};
  _snwprintf(icon, MAX_PATH, u"%s\\gfx\\delete.png", SettingsState.ProgramFolder);
  list.SetRowIcon(icon);
  HKEY key = OpenExceptionsKey(false);
  if (!key) return;
  int32_t count = 0;
  for (int slot = 0; slot < kExceptionSlots; ++slot) {
    WCHAR name[kSlotNameUnits];
    WCHAR value[MAX_PATH];
    // Missing and freed slots leave no gap on the screen: slots 0 and 3 filled become rows 0 and
    // 1.
    if (!ReadSlot(key, slot, name, value) || value[0] == 0) continue;
    // The value is what the row draws; the name is what GetSelectedName hands back to
    // DeleteException.
    list.AddItem(value, value);
    ++count;
  }
  RegCloseKey(key);
  list.Reset(count);
  RenderTexts();
  SetScrollRange(count);
}

void AddException() {
  WCHAR chosen[MAX_PATH] = {};
  HKEY config = OpenConfigurationKey();
  const bool read = ReadConfigText(config, u"TempExceptionEXE", chosen, kSlotChars, TextOverflow::Refuse);
  if (config) RegCloseKey(config);
  if (!read || chosen[0] == 0) return;
  if (DebugOn()) LogPrintf(u"AddException %s", chosen);
  HKEY key = OpenExceptionsKey(true);
  if (!key) return;
  // Two quick picks of one program post twice: a name already listed is not added again.
  int freeSlot = -1;
  bool listed = false;
  // The search goes on past the first free slot, because the chosen name may stand in a later one.
  for (int slot = 0; slot < kExceptionSlots && !listed; ++slot) {
    WCHAR name[kSlotNameUnits];
    WCHAR value[MAX_PATH];
    if (!ReadSlot(key, slot, name, value)) continue;
    if (DebugOn()) LogPrintf(u"AddException %s %s", name, value);
    if (value[0] == 0) {
      if (freeSlot < 0) freeSlot = slot;
    } else if (_wcsicmp(value, chosen) == 0) {
      listed = true;
    }
  }
  // With no free slot left nothing is written, and the list is still rebuilt.
  if (!listed && freeSlot >= 0) {
    WCHAR name[kSlotNameUnits];
    SlotName(freeSlot, name);
    WriteConfigText(key, name, chosen);
  }
  RegCloseKey(key);
  BuildExceptionList();
}

void DeleteException() {
  TextList& list = SettingsTextList;
  WCHAR selected[MAX_PATH] = {};
  if (!list.GetSelectedName(selected, MAX_PATH) || selected[0] == 0) {
    list.ClearSelection();
    return;
  }
  if (DebugOn()) LogPrintf(u"DeleteException %s", selected);
  HKEY key = OpenExceptionsKey(true);
  if (!key) return;
  for (int slot = 0; slot < kExceptionSlots; ++slot) {
    WCHAR name[kSlotNameUnits];
    WCHAR value[MAX_PATH];
    if (!ReadSlot(key, slot, name, value)) continue;
    if (DebugOn()) LogPrintf(u"DeleteException %s %s", name, value);
    // The whole name: a name that only begins another entry frees nothing of it.
    if (_wcsicmp(value, selected) == 0) {
      // The value is emptied, not removed: AddException takes a slot as free only when it exists
      // and is empty.
      WriteConfigText(key, name, u"");
      break;
    }
  }
  RegCloseKey(key);
  list.ClearSelection();
  BuildExceptionList();
}
