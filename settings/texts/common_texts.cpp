// Reading the common texts and rendering their pictures.
#include "settings/texts/common_texts.h"

#include <iterator>

#include "library/lang_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "messages/program_names.h"
#include "platform/gdi/gdi.h"
#include "platform/text/format.h"
#include "settings/pages/page_table.h"
#include "settings/pages/settings_items.h"
#include "settings/store/store_state.h"
#include "settings/window/settings_state.h"

// Holds the interface words and the pictures made from them. LoadCommonTexts opens the language
// file, fills the text fields through kTextEntries, renders the pictures from those fields and
// finally reads the page titles. Rendering also uses StoreState.GlowText and the settings display,
// so both must be set before the load. ReleaseCommonTexts later releases the same set of pictures
// through ForEachPicture.
CommonTextsValues CommonTexts = {};

namespace {

// One word to read: its key in the language file, the built-in text used as fallback, and the
// destination with its capacity in units. A null key marks a text that is not looked up in the
// file.
struct TextEntry {
  const char16_t* key;
  const char16_t* text;
  WCHAR* field;
  UINT units;
};

// The capacity is taken with std::size, so the field has to be an array; a pointer member would
// not compile.
#define TEXT_ENTRY(field, key, text) \
  TextEntry { key, text, CommonTexts.field, static_cast<UINT>(std::size(CommonTexts.field)) }
// The choice is the index into ChoiceTexts, and the same index selects the picture in
// ChoicePictures.
#define CHOICE_ENTRY(choice, key, text) \
  TextEntry { key, text, CommonTexts.ChoiceTexts[choice], kTitleUnits }

// Each entry carries its own destination, so the order of the rows has no effect on the result. A
// new text needs a row here to be filled by ReadCommonTexts.
const TextEntry kTextEntries[] = {
    TEXT_ENTRY(OK, u"s_OK=", u"OK"),
    TEXT_ENTRY(No, u"s_No=", u"No"),
    TEXT_ENTRY(Yes, u"s_Yes=", u"Yes"),
    TEXT_ENTRY(Save, u"s_Save=", u"Save"),
    TEXT_ENTRY(Default, u"s_Default=", u"Default"),
    TEXT_ENTRY(Cancel, u"s_Cancel=", u"Cancel"),
    TEXT_ENTRY(Left, u"s_Left=", u"Left"),
    TEXT_ENTRY(Center, u"s_Center=", u"Center"),
    TEXT_ENTRY(Right, u"s_Right=", u"Right"),
    TEXT_ENTRY(EnterNewPw, u"s_EnterNewPw=", u"Enter a new Password"),
    TEXT_ENTRY(ReenterPw, u"s_ReenterPw=", u"Re-enter the new Password"),
    TEXT_ENTRY(EnterOldPw, u"s_EnterOldPw=", u"Enter the Password to turn it off"),
    TEXT_ENTRY(EnterWrongPw, u"s_EnterWrongPw=", u"Wrong Password, please re-enter"),
    TEXT_ENTRY(SleepFenu, u"s_SleepFenu=", u"Sleep Fenu"),
    TEXT_ENTRY(Start, u"s_Start=", u"Start"),
    TEXT_ENTRY(In, u"s_In=", u"in"),
    TEXT_ENTRY(Hour, u"s_Hour=", u"hour"),
    TEXT_ENTRY(Hours, u"s_Hours=", u"hours"),
    TEXT_ENTRY(Min, u"s_Min=", u"min"),
    TEXT_ENTRY(Mins, u"s_Mins=", u"mins"),
    TEXT_ENTRY(ChangeTo, u"s_ChangeTo=", u"Change to"),
    TEXT_ENTRY(Delete, u"s_Delete=", u"Delete"),
    TEXT_ENTRY(On, u"s_On=", u"On"),
    TEXT_ENTRY(Off, u"s_Off=", u"Off"),
    TEXT_ENTRY(Option, u"s_Option=", u"option"),
    TEXT_ENTRY(Settings, u"s_Settings=", u"Settings"),
    TEXT_ENTRY(NoService, u"s_NoService=", u"No Service"),
    TEXT_ENTRY(FlightMode, u"s_FlightMode=", u"Flight Mode"),
    CHOICE_ENTRY(Choice_FullScreen, u"s_FullScreen=", u"Full Screen"),
    CHOICE_ENTRY(Choice_Thumbnail, u"s_Thumbnail=", u"Thumbnail"),
    CHOICE_ENTRY(Choice_Framed, u"s_Framed=", u"Framed"),
    CHOICE_ENTRY(Choice_Lock, u"s_Lock=", u"Lock"),
    CHOICE_ENTRY(Choice_Unlock, u"s_Unlock=", u"Unlock"),
    CHOICE_ENTRY(Choice_Normal, u"s_Normal=", u"Normal"),
    CHOICE_ENTRY(Choice_Glow, u"s_Glow=", u"Glow"),
    CHOICE_ENTRY(Choice_Float, u"s_Float=", u"Float"),
    CHOICE_ENTRY(Choice_Active, u"s_Active=", u"Active"),
    CHOICE_ENTRY(Choice_DueToday, u"s_DueToday=", u"Due Today"),
    CHOICE_ENTRY(Choice_Charging, u"s_Charging=", u"Charging"),
    // The player's own name, which has no key.
    CHOICE_ENTRY(Choice_Fenu, nullptr, kFenuWindowName),
    CHOICE_ENTRY(Choice_FenuBT, u"s_FenuBT=", u"Fenu & BT"),
    CHOICE_ENTRY(Choice_OnlyLocked, u"s_OnlyLocked=", u"Only Locked"),
    CHOICE_ENTRY(Choice_Always, u"s_Always=", u"Always"),
    TEXT_ENTRY(Donate, u"s_Donate=", u"Donate"),
    TEXT_ENTRY(SaveTheme, u"s_SaveTheme=", u"Save Theme"),
    TEXT_ENTRY(LoadTheme, u"s_LoadTheme=", u"Load Theme"),
    TEXT_ENTRY(SavingTheme, u"s_SavingTheme=", u"Saving the current theme to..."),
    TEXT_ENTRY(LoadingTheme, u"s_LoadingTheme=", u"Loading theme..."),
    TEXT_ENTRY(InvalidTheme, u"s_InvalidTheme=", u"Invalid theme, missed file"),
    TEXT_ENTRY(CheckingTheme, u"s_CheckingTheme=", u"Checking theme..."),
};

// The picture styles: text colour, background, format and whether the glow's shadow applies.
struct PictureStyle {
  COLORREF text;
  COLORREF background;
  UINT format;
  // Only a permission: Render adds the shadow when StoreState.GlowText is on as well.
  bool shadowWithGlow;
};
// The two styles with white text, this one and kStyleC, take the glow's shadow; the dark and blue
// texts on light backgrounds do not.
constexpr PictureStyle kStyleW{RGB(255, 255, 255), RGB(0, 0, 0), 0, true};
constexpr PictureStyle kStyleD{RGB(5, 5, 5), RGB(200, 200, 200), 0, false};
constexpr PictureStyle kStyleO{RGB(50, 80, 133), RGB(255, 255, 255), DT_SINGLELINE, false};
constexpr PictureStyle kStyleC{RGB(255, 255, 255), RGB(70, 130, 220), DT_SINGLELINE, true};

constexpr int32_t kBold = 700;
constexpr int32_t kNormal = 400;
constexpr UINT kPictureTextUnits = 64;

// GlowText is read at the moment of rendering, so a later change of it does not alter pictures
// that already exist. The last two arguments are both 1 with a shadow and both 0 without.
void Render(Surface* picture, HFONT font, const PictureStyle& style, const WCHAR* text) {
  bool shadow = style.shadowWithGlow && StoreState.GlowText;
  RenderTextFont(picture, &SettingsState.SettingsDisplay, font, style.text, text, style.format, 0, 0, 0,
                 style.background, shadow ? 1 : 0, shadow ? 1 : 0);
}

// Needs the texts in place, since each picture is drawn from its field in CommonTexts. The three
// fonts are shared by many pictures and are deleted only after the last Render call that uses
// them.
void RenderPictures() {
  HFONT f1 = CreateTahomaFont(ScalePixels(15), kBold);
  HFONT f2 = CreateTahomaFont(ScalePixels(13), kBold);
  HFONT f3 = CreateTahomaFont(ScalePixels(13), kNormal);
  WCHAR text[kPictureTextUnits] = {};
  // With the built-in text this gives ", OK?", a tail to be shown after other words.
  _snwprintf(text, kPictureTextUnits, u", %s?", CommonTexts.OK);
  Render(&CommonTexts.OkQuestion, f1, kStyleW, text);
  Render(&CommonTexts.NoPicture, f1, kStyleD, CommonTexts.No);
  Render(&CommonTexts.YesPicture, f1, kStyleD, CommonTexts.Yes);
  for (Surface& s : CommonTexts.SavePictures) Render(&s, f1, kStyleW, CommonTexts.Save);
  for (Surface& s : CommonTexts.DefaultPictures) Render(&s, f1, kStyleW, CommonTexts.Default);
  Render(&CommonTexts.CancelPicture, f1, kStyleW, CommonTexts.Cancel);
  Render(&CommonTexts.OnPicture, f1, kStyleO, CommonTexts.On);
  Render(&CommonTexts.OffPicture, f1, kStyleO, CommonTexts.Off);
  for (int n = 0; n < kOptionPictureCount; ++n) {
    // The index counts from 0 but the label from 1, so OptionPictures[0] reads "option 1" with the
    // built-in text.
    _snwprintf(text, kPictureTextUnits, u"%s %d", CommonTexts.Option, n + 1);
    Render(&CommonTexts.OptionPictures[n], f2, kStyleC, text);
  }
  for (int c = 0; c < Choice_Count; ++c) Render(&CommonTexts.ChoicePictures[c], f3, kStyleC, CommonTexts.ChoiceTexts[c]);
  DeleteObject(f1);
  DeleteObject(f2);
  DeleteObject(f3);
  // This picture goes through RenderText, which takes a height and weight instead of a font
  // handle, so none of the fonts above is needed.
  constexpr int32_t kDonateHeight = 18;
  RenderText(&CommonTexts.DonatePicture, &SettingsState.SettingsDisplay, ScalePixels(kDonateHeight), kBold,
             kStyleD.text, CommonTexts.Donate, kStyleD.format, 0, 0, 0, kStyleD.background, 0, 0);
}

// Lists the same pictures that RenderPictures draws. A picture added there must be added here too,
// or ReleaseCommonTexts will not release it.
template <typename F>
void ForEachPicture(F f) {
  f(CommonTexts.OkQuestion);
  f(CommonTexts.NoPicture);
  f(CommonTexts.YesPicture);
  for (Surface& s : CommonTexts.SavePictures) f(s);
  for (Surface& s : CommonTexts.DefaultPictures) f(s);
  f(CommonTexts.CancelPicture);
  f(CommonTexts.OnPicture);
  f(CommonTexts.OffPicture);
  for (Surface& s : CommonTexts.OptionPictures) f(s);
  for (Surface& s : CommonTexts.ChoicePictures) f(s);
  f(CommonTexts.DonatePicture);
}

}  // namespace

void ReadCommonTexts(KFILE* langFile) {
  for (const TextEntry& e : kTextEntries) {
    if (e.key) ReadLangValue(langFile, e.key, e.field, e.text, e.units);
    else ReadLangValue(nullptr, nullptr, e.field, e.text, e.units);
  }
}

void ReadPageTitles(KFILE* langFile) {
  for (int page = 0; page < kPageCount; ++page) {
    // The title table and SettingsItems.pages share the page index, so their orders must agree. A
    // row without a key is read with a null file, as for the common texts.
    const PageTitleRow& row = kPageTitles[page];
    ReadLangValue(row.key ? langFile : nullptr, row.key, SettingsItems.pages[page].title, row.title, kTitleUnits);
  }
}

void LoadCommonTexts() {
  KFILE* langFile = OpenLangFile(SettingsState.ProgramFolder);
  // This has to precede RenderPictures, which would otherwise draw the fields as they were before
  // the file was read. The file stays open across the rendering because the page titles are still
  // to come from it.
  ReadCommonTexts(langFile);
  RenderPictures();
  ReadPageTitles(langFile);
  // OpenLangFile may give null; the readers are still called then, and only the close is skipped.
  if (langFile) fclose(langFile);
}

void ReleaseCommonTexts() {
  ForEachPicture([](Surface& s) { ReleaseSurface(&s, true); });
}
