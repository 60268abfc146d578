// Building the language list and installing a language from the pack.
#include "settings/language/language_pack.h"

#include <cstdint>

#include "library/lang_file.h"
#include "library/log_file.h"
#include "library/replace_file.h"
#include "library/scale_pixels.h"
#include "library/text_render.h"
#include "platform/files/files.h"
#include "platform/text/format.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/special_pages.h"
#include "settings/layout/text_colours.h"
#include "settings/lists/text_list.h"
#include "settings/store/config_values.h"
#include "settings/window/settings_state.h"
#include "zip/archive.h"

namespace {

// Fills the settings window's text list with the languages on offer and installs the chosen one
// from the language pack. BuildLanguageList gives each row a fixed key name and a shown text, read
// from the language file with a built-in name to fall back on. ChangeLanguage reads the selected
// key name back, finds that language's item in the pack and has it extracted to a new file that
// replaces lang.ini. Both share SettingsTextList, so the list has to be built before a choice can
// be made.
int32_t s(int32_t n) { return ScalePixels(n); }

// keyName serves three times: in the language file's key, as the name of the list row and in the
// name of the pack's item. Changing it breaks the match with all of them, while displayName is
// only the fallback for the shown text.
struct Language {
  const WCHAR* keyName;
  const WCHAR* displayName;
};

// More rows than kLanguageCount do not compile, but fewer do and leave null names at the end, so
// change the count together with the rows.
constexpr Language kLanguages[kLanguageCount] = {
    {u"Afrikaans", u"Afrikaans"},
    {u"Arabic", u"Arabic"},
    {u"Catalan", u"Català"},
    {u"ChineseSimplified", u"简体中文"},
    {u"ChineseTraditional", u"繁體中文"},
    {u"Croatian", u"Hrvatski"},
    {u"Czech", u"Čeština"},
    {u"Danish", u"Dansk"},
    {u"Dutch", u"Nederlands"},
    {u"English", u"English"},
    {u"Finnish", u"Suomi"},
    {u"French", u"Français"},
    {u"FYROM", u"FYROM"},
    {u"German", u"Deutsch"},
    {u"Greek", u"Ελληνικά"},
    {u"Hebrew", u"Hebrew"},
    {u"Hungarian", u"Magyar"},
    {u"Indonesian", u"Bahasa Indonesia"},
    {u"Italian", u"Italiano"},
    {u"Japanese", u"日本語"},
    {u"Korean", u"Korean"},
    {u"Lithuanian", u"Lietuvių kalba"},
    {u"Norwegian", u"Norsk"},
    {u"Persian", u"Persian"},
    {u"Polish", u"Polski"},
    {u"Portuguese", u"Português"},
    {u"PortugueseBR", u"Português BR"},
    {u"Romanian", u"Română"},
    {u"Russian", u"Русский"},
    {u"Serbian", u"Srpski jezik"},
    {u"Serbian Cyrilic", u"Српски језик"},
    {u"Slovak", u"Slovenčina"},
    {u"Slovenian", u"Slovenščina"},
    {u"Spanish", u"Español"},
    {u"Swedish", u"Svenska"},
    {u"Thai", u"Thai"},
    {u"Turkish", u"Türkçe"},
    // The letter ї carries the combining acute accent U+0301.
    {u"Ukrainian", u"Украї\u0301нська"},
    {u"Vietnamese", u"Tiếng Việt"},
};

constexpr UINT kTextUnits = 260;
// Sizes before scaling; each use goes through s().
constexpr int32_t kRowHeight = 30, kFontHeight = 16, kRowX = 20, kListTitleBand = 40;
constexpr int32_t kTitleWeight = 700;
constexpr COLORREF kSelectionColour = RGB(82, 112, 246);
const WCHAR* const kPackName = u"KeloLanguagePack.zip";
// The new lang.ini while it is being written.
const WCHAR* const kNewLangName = u"lang.ini.new";

void ProgramFile(WCHAR* out, const WCHAR* name) {
  _snwprintf(out, MAX_PATH, u"%s\\%s", SettingsState.ProgramFolder, name);
}

// The item of the open pack written out as the new lang.ini, which then takes the old one's
// place; false (lang.ini untouched) when either step fails.
bool InstallLangItem(ArchiveHandle pack, int32_t index) {
  WCHAR fresh[MAX_PATH] = {}, target[MAX_PATH] = {};
  ProgramFile(fresh, kNewLangName);
  ProgramFile(target, u"lang.ini");
  // Extracted beside lang.ini and not over it, so that an item that breaks off halfway cannot
  // damage the file in use.
  const ArchiveResult result = ExtractItemToFile(pack, index, fresh);
  if (result != ArchiveSuccess) {
    WCHAR why[kTextUnits] = {};
    GetArchiveResultText(result, why, kTextUnits);
    LogPrintf(u"ChangeLanguage: the pack's item cannot be read (%s)", why);
    // Removes whatever part of the item was already written.
    DeleteFileW(fresh);
    return false;
  }
  if (!ReplaceFileWith(fresh, target)) {
    LogPrintf(u"ChangeLanguage: lang.ini cannot be replaced");
    return false;
  }
  return true;
}

}  // namespace

void BuildLanguageList() {
  const int32_t w = SettingsState.ScreenWidth;
  const SettingsLayoutValues& l = SettingsLayout;
  TextList& list = SettingsTextList;
  const int32_t top = l.StatusBarHeight + s(kListTitleBand);
  list.Setup(&SettingsState.SettingsDisplay, w - s(12), s(kRowHeight), l.StatusBarHeight, s(kFontHeight), kDarkText,
             RGB(255, 255, 255), s(kRowX), top, w - s(5), w - s(1), kSelectionColour);
  list.SetListRect(0, top, w, l.BarTop);
  // Without this a second build would add the languages again below the old rows.
  list.Clear();
  KFILE* langFile = OpenLangFile(SettingsState.ProgramFolder);
  for (const Language& language : kLanguages) {
    WCHAR key[kTextUnits] = {}, text[kTextUnits] = {};
    // The equals sign belongs to the key and keeps l_Portuguese= distinct from l_PortugueseBR=.
    _snwprintf(key, kTextUnits, u"l_%s=", language.keyName);
    ReadLangValue(langFile, key, text, language.displayName, kTextUnits);
    // The row keeps the untranslated key name beside the shown text, because ChangeLanguage builds
    // the item's name from it.
    list.AddItem(language.keyName, text);
  }
  list.Reset(kLanguageCount);
  WCHAR title[kTextUnits] = {};
  ReadLangValue(langFile, u"s_ChangeLanguage=", title, u"Change Language", kTextUnits);
  RenderText(&SpecialPages.PromptSlot, &SettingsState.SettingsDisplay, s(kFontHeight), kTitleWeight, kWhiteText,
             title, 0, 0, 0, 0, kBlack, 0, 0);
  if (langFile) fclose(langFile);
  // One row more than there are languages: 39 of them in rows of 30 pixels give 40 * 30 = 1200.
  SetListScrollMetrics((kLanguageCount + 1) * s(kRowHeight), l.ListBottom, 0);
}

void ChangeLanguage() {
  WCHAR name[kTextUnits] = {};
  if (SettingsTextList.GetSelectedName(name, kTextUnits)) {
    WCHAR packPath[MAX_PATH] = {}, item[kTextUnits] = {};
    ProgramFile(packPath, kPackName);
    ArchiveHandle pack = OpenArchiveFile(packPath, nullptr);
    // A selected German gives lang.German.ini. Built even when the pack did not open, since the
    // log lines below print it.
    _snwprintf(item, kTextUnits, u"lang.%s.ini", name);
    const bool debug = ConfigValues.DebugOn != 0;
    if (debug) LogPrintf(u"ChangeLanguage %s %d", item, static_cast<int>(reinterpret_cast<uintptr_t>(pack)));
    // Stays -1 when the pack cannot be opened, so the one test below covers both a missing pack
    // and a missing item.
    int32_t index = -1;
    if (pack) {
      SetExtractFolder(pack, SettingsState.ProgramFolder);
      LocateArchiveItem(pack, item, true, &index, nullptr);
    }
    if (debug) LogPrintf(u"ChangeLanguage %s %d", item, static_cast<int>(index));
    if (index < 0) LogPrintf(u"ChangeLanguage: %s is not in %s; lang.ini is kept", item, kPackName);
    else InstallLangItem(pack, index);
    // Only after the install, which still reads the item from the open pack.
    if (pack) CloseArchiveReader(pack);
  }
  // Runs whether the install worked, failed or nothing was selected.
  SettingsTextList.ClearSelection();
}
