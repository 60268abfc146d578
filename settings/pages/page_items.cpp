// BuildPageItems, TakeItemValues and FillItemsFromSettings over the page table.
#include "settings/pages/page_items.h"

#include "library/debug_on.h"
#include "library/file_helpers.h"
#include "library/lang_file.h"
#include "library/log_file.h"
#include "library/service_checks.h"
#include "library/vibrate.h"
#include "platform/files/text_files.h"
#include "platform/registry/registry.h"
#include "settings/pages/item_kind.h"
#include "settings/pages/page_table.h"
#include "settings/pages/settings_items.h"
#include "settings/sleep/sleep_timer.h"
#include "settings/store/config_values.h"
#include "settings/store/password_time.h"
#include "settings/store/store_state.h"
#include "settings/texts/common_texts.h"
#include "settings/texts/format_choosers.h"
#include "settings/texts/format_lists.h"
#include "settings/texts/value_texts.h"
#include "settings/window/settings_state.h"

namespace {

// Walks the row table from ItemRows to carry values between ConfigValues and the items of the
// pages. BuildPageItems has to run first: it reads the lists and labels, sets the kind, limit and
// value of the items, and then marks them as built. ValueOf turns a stored value into an item
// value and TakeItemValues turns it back; the row's source tells both which field and unit to use.
// Paths are looked up in the registry instead, and choosers look after their own choice.
constexpr DWORD kHundredMs = 100;
constexpr DWORD kThousandMs = 1000;
constexpr int32_t kLowByte = 0xFF;

// The paths are read from the key as they stand: the chooser writes them there.
bool IsPathSet(const char16_t* name) {
  WCHAR path[kPathUnits] = {};
  // A failed read and an empty text both count as not set.
  return SUCCEEDED(RegistryGetString(HKEY_CURRENT_USER, kConfigurationKey, name, path, kPathUnits)) && path[0] != 0;
}

// The value an item shows for its row, from ConfigValues (and for choosers, their index).
int32_t ValueOf(const ItemRow& row) {
  switch (row.source) {
    case ItemSource::Byte: return ConfigValues.*row.byteValue;
    case ItemSource::Dword: return static_cast<int32_t>(ConfigValues.*row.dwordValue);
    case ItemSource::PasswordTime: return PasswordTimeIndex(ConfigValues.PasswordTime);
    // The division drops the rest, so 1250 ms shows as 12 and is saved as 1200; the mask then
    // keeps the low 8 bits.
    case ItemSource::Hundreds: return static_cast<int32_t>((ConfigValues.*row.dwordValue / kHundredMs) & kLowByte);
    case ItemSource::Thousands: return static_cast<int32_t>((ConfigValues.*row.dwordValue / kThousandMs) & kLowByte);
    case ItemSource::VibrationLed: return VibrationLED;
    case ItemSource::Chooser: return row.chooser(kFindCurrent);
    case ItemSource::PathSet: return IsPathSet(row.pathValue) ? 1 : 0;
    case ItemSource::SleepTimer:
      // FormatSleepTimer sets it once the items are built.
      return 0;
    case ItemSource::None: break;
  }
  return 0;
}

// A wallpaper that names a GIF file makes the GIF items count.
BYTE GifRuleDependsOn() {
  // 0 stands for no dependence; one GIF among the two wallpapers is enough.
  return EndsWithGif(ConfigValues.Wallpaper) || EndsWithGif(ConfigValues.WallpaperL) ? 0 : kNeverEnabled;
}

BYTE DependsOnOf(const ItemRow& row) {
  switch (row.dependsRule) {
    case DependsRule::Fixed: return row.dependsOn;
    case DependsRule::Gif: return GifRuleDependsOn();
    case DependsRule::Stylus: return StylusStatusAvailable() ? row.dependsOn : kNeverEnabled;
    // Once a program is set to run at unlock, the item for the home screen is disabled.
    case DependsRule::UnlockProgram: return IsPathSet(u"UnlockRunEXE") ? kNeverEnabled : row.dependsOn;
  }
  return row.dependsOn;
}

// The lists an item chooses from are read just before the item.
void LoadListsBefore(const ItemRow& row, KFILE* langFile) {
  // These page and item numbers repeat those of the table and must move with its rows. The list
  // has to be in place before ValueOf asks the chooser for the current index.
  if (row.page == 0 && row.item == 2) LoadPasswordTimeTexts(langFile);
  if (row.page == 2 && row.item == 0) LoadDateFormats(langFile);
  if (row.page == 2 && row.item == 1) LoadTimeFormats(langFile);
  if (row.page == 2 && row.item == 2) LoadClockFolders(langFile);
  if (row.page == 3 && row.item == 5) LoadAppointmentDateFormats(langFile);
  if (row.page == 3 && row.item == 6) LoadAppointmentTimeFormats(langFile);
}

void FillLabel(const ItemRow& row, SettingsItem* item, KFILE* langFile) {
  if (row.key) {
    ReadLangValue(langFile, row.key, item->label, row.label, kLabelUnits);
  } else if (row.labelFrom > 0) {
    // labelFrom counts from 1: item 1.7 has 2 and copies the label of item 1.1, which must have
    // been filled earlier in the same pass.
    ReadLangValue(nullptr, nullptr, item->label, SettingsItems.items[row.page][row.labelFrom - 1].label, kLabelUnits);
  } else if (row.kind == Kind_SleepTimer) {
    ReadLangValue(nullptr, nullptr, item->label, CommonTexts.SleepFenu, kLabelUnits);
  }
}

void RecordPositions() {
  SettingsItems.passwordLock = {0, 1};
  SettingsItems.gifSpeed = {5, 4};
  SettingsItems.sleepTimer = {7, 5};
  SettingsItems.lockSound = {8, 0};
  SettingsItems.unlockSound = {8, 1};
  SettingsItems.vibrationLed = {8, 3};
  SettingsItems.hapticFeedback = {8, 4};
  SettingsItems.unlockProgram = {11, 5};
  SettingsItems.unlock2Home = {11, 6};
  // Unlike the positions above, these two count pages from 1: the theme rows are on page 9 of the
  // table, the language row on page 10.
  SettingsItems.themePageNumber = 10;
  SettingsItems.languagePageNumber = 11;
}

void CountItems() {
  size_t count = 0;
  const ItemRow* rows = ItemRows(&count);
  for (SettingsPage& page : SettingsItems.pages) page.itemCount = 0;
  // The last row of a page decides, so its rows must stand in rising order: page 13 ends with item
  // 1 and counts 2.
  for (size_t i = 0; i < count; ++i) SettingsItems.pages[rows[i].page].itemCount = static_cast<BYTE>(rows[i].item + 1);
}

// The texts of the items that show their value as a text, from the loaded values (the
// clock folders and the appointment formats rendered theirs as their choosers ran).
void RenderItemValueTexts() {
  SetPasswordTime(PasswordTimeIndex(ConfigValues.PasswordTime));
  SetWeatherProvider(ConfigValues.ShowWeather);
  SetAppointmentAlignment(ConfigValues.AlignAppointment);
  SetDisplayMode(ConfigValues.DisplayMode);
  RenderPathTexts();
  UpdateGifItems();
}

}  // namespace

void BuildPageItems() {
  KFILE* langFile = OpenLangFile(SettingsState.ProgramFolder);
  size_t count = 0;
  const ItemRow* rows = ItemRows(&count);
  for (size_t i = 0; i < count; ++i) {
    const ItemRow& row = rows[i];
    LoadListsBefore(row, langFile);
    SettingsItem& item = SettingsItems.items[row.page][row.item];
    // A fresh item comes first, since a row without a label source would otherwise keep an old
    // label.
    item = SettingsItem{};
    FillLabel(row, &item, langFile);
    item.kind = row.kind;
    item.maximum = row.maximum == kMaximumIsLedMax ? StoreState.LedMax : row.maximum;
    item.dependsOn = DependsOnOf(row);
    item.value = ValueOf(row);
  }
  CountItems();
  if (ConfigValues.DebugOn)
    for (const SettingsPage& page : SettingsItems.pages)
      LogPrintf(u"%s (%d)", page.title, static_cast<int>(page.itemCount));
  RecordPositions();
  RenderItemValueTexts();
  // Copies the label of the exceptions item, so it has to follow the loop that fills it.
  ReadLangValue(nullptr, nullptr, SettingsItems.exceptionsTitle, SettingsItems.items[12][6].label, kLabelUnits);
  ReadLangValue(langFile, u"s_ExceptionHints=", SettingsItems.exceptionHints, u"Maximum 20 entries.", kLabelUnits);
  SettingsItems.built = 1;
  FormatSleepTimer();
  // Without a language file the handle is null, and fclose must not be given that.
  if (langFile) fclose(langFile);
}

void TakeItemValues() {
  // Before the build the items hold no settings, and copying them would overwrite the loaded
  // configuration.
  if (!SettingsItems.built) return;
  size_t count = 0;
  const ItemRow* rows = ItemRows(&count);
  for (size_t i = 0; i < count; ++i) {
    const ItemRow& row = rows[i];
    int32_t value = SettingsItems.items[row.page][row.item].value;
    switch (row.source) {
      case ItemSource::Byte: ConfigValues.*row.byteValue = static_cast<BYTE>(value & kLowByte); break;
      case ItemSource::Dword: ConfigValues.*row.dwordValue = static_cast<DWORD>(value); break;
      case ItemSource::PasswordTime:
        // The item holds an index into the password times, the store holds the seconds.
        ConfigValues.PasswordTime = PasswordTimeSeconds(static_cast<BYTE>(value & kLowByte));
        break;
      case ItemSource::Hundreds: ConfigValues.*row.dwordValue = static_cast<DWORD>(value) * kHundredMs; break;
      case ItemSource::Thousands: ConfigValues.*row.dwordValue = static_cast<DWORD>(value) * kThousandMs; break;
      case ItemSource::VibrationLed: VibrationLED = static_cast<BYTE>(value & kLowByte); break;
      default: break;  // the choosers, pickers and the sleep timer wrote theirs already
    }
  }
}

void FillItemsFromSettings() {
  size_t count = 0;
  const ItemRow* rows = ItemRows(&count);
  for (size_t i = 0; i < count; ++i) {
    const ItemRow& row = rows[i];
    switch (row.source) {
      case ItemSource::Byte:
      case ItemSource::Dword:
      case ItemSource::PasswordTime:
      case ItemSource::Hundreds:
      case ItemSource::Thousands:
      case ItemSource::VibrationLed:
        SettingsItems.items[row.page][row.item].value = ValueOf(row);
        break;
      // Choosers, path pickers and the sleep timer keep their item values here; ResetChooserItems
      // sets those of the choosers.
      default: break;
    }
  }
}

void ResetChooserItems() {
  size_t count = 0;
  const ItemRow* rows = ItemRows(&count);
  for (size_t i = 0; i < count; ++i) {
    const ItemRow& row = rows[i];
    if (row.source != ItemSource::Chooser) continue;
    // The second clock starts on entry 1 and the other choosers on entry 0; the index the chooser
    // returns becomes the item's value.
    int first = row.chooser == ChooseClock2Folder ? 1 : 0;
    SettingsItems.items[row.page][row.item].value = row.chooser(first);
  }
}
