// Loading the lock screen's texts and rendering the ones that are drawn as they are.
#include "lockscreen/skin/lang_texts.h"

#include <iterator>

#include "library/lang_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "lockscreen/paint/caller_glint.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/shadow_text.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"
#include "platform/gdi/gdi.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"

// The rows of kLangEntries hold the addresses of these buffers, so reading a row writes straight
// into this object. It starts zeroed, which makes a text that has not been read an empty string.
LangTextsValues LangTexts = {};

// Takes capacity and buffer from the same field, so the two cannot disagree when an array in
// LangTextsValues is resized. The capacity counts WCHARs, not bytes: In gives 10.
#define LANG_ENTRY(field, key, text, condition) \
  { key, text, static_cast<UINT>(std::size(LangTexts.field)), condition, LangTexts.field }

// A new text needs a field in LangTextsValues, a row here and a higher kLangEntryCount. A surplus
// row does not compile, but a missing one leaves a zeroed entry at the end, with null pointers,
// that LoadLangTexts would still visit.
const LangEntry kLangEntries[kLangEntryCount] = {
    LANG_ENTRY(In, u"s_In=", u"in", Lang_Always),
    LANG_ENTRY(Day, u"s_Day=", u"day", Lang_Always),
    LANG_ENTRY(Days, u"s_Days=", u"days", Lang_Always),
    LANG_ENTRY(Hour, u"s_Hour=", u"hour", Lang_Always),
    LANG_ENTRY(Hours, u"s_Hours=", u"hours", Lang_Always),
    LANG_ENTRY(Minute, u"s_Minute=", u"minute", Lang_Always),
    LANG_ENTRY(Minutes, u"s_Minutes=", u"minutes", Lang_Always),
    LANG_ENTRY(Unknown, u"s_Unknown=", u"unknown", Lang_Always),
    LANG_ENTRY(NoService, u"s_NoService=", u"No Service", Lang_Always),
    LANG_ENTRY(FlightMode, u"s_FlightMode=", u"Flight Mode", Lang_Always),
    LANG_ENTRY(Tomorrow, u"s_Tomorrow=", u"Tomorrow", Lang_Always),
    LANG_ENTRY(Yesterday, u"s_Yesterday=", u"Yesterday", Lang_Always),
    LANG_ENTRY(Cancel, u"s_Cancel=", u"Cancel", Lang_Always),
    LANG_ENTRY(EnterPw, u"s_EnterPw=", u"Enter Password", Lang_Always),
    LANG_ENTRY(WrongPw, u"s_WrongPw=", u"Wrong Password", Lang_Always),
    LANG_ENTRY(Emergency, u"s_Emergency=", u"Emergency Call", Lang_Always),
    LANG_ENTRY(Busy, u"s_Busy=", u"busy", Lang_Always),
    LANG_ENTRY(Invalid, u"s_Invalid=", u"invalid", Lang_Always),
    LANG_ENTRY(Calling, u"s_Calling=", u"calling", Lang_Always),
    LANG_ENTRY(Connected, u"s_Connected=", u"connected", Lang_Always),
    LANG_ENTRY(QxUText, u"s_QxUText=", u"slide to unlock", Lang_Always),
    LANG_ENTRY(QxVText, u"s_QxVText=", u"slide to view", Lang_Always),
    LANG_ENTRY(QxPOText, u"s_QxPOText=", u"slide to power off", Lang_Always),
    LANG_ENTRY(LastCall, u"s_LastCall=", u"Last Call", Lang_CallerId),
    LANG_ENTRY(SendSMS, u"s_SendSMS=", u"Send a busy SMS?", Lang_CallerIdBusySms),
    LANG_ENTRY(BusySMSBody, u"s_BusySMSBody=", u"I'm busy right now. I'll call you back later.",
               Lang_CallerIdBusySms),
    LANG_ENTRY(Send, u"s_Send=", u"Send", Lang_CallerIdBusySms),
    LANG_ENTRY(QxAText, u"s_QxAText=", u"slide to answer", Lang_CallerId),
    LANG_ENTRY(QxEAnswer, u"s_QxEAnswer=", u"answer", Lang_CallerId),
    LANG_ENTRY(QxEEnd, u"s_QxEEnd=", u"ignore", Lang_CallerId),
    LANG_ENTRY(Ignore, u"s_Ignore=", u"Ignore", Lang_CallerId),
    LANG_ENTRY(HoldCall, u"s_HoldCall=", u"Hold Call", Lang_CallerId),
    // Read whatever CallerID says: the emergency dialer's End button carries it too.
    LANG_ENTRY(EndCall, u"s_EndCall=", u"End Call", Lang_Always),
    LANG_ENTRY(Answer, u"s_Answer=", u"Answer", Lang_CallerId),
    LANG_ENTRY(Vibrate, u"s_Vibrate=", u"Vibrate", Lang_VolumeControl),
    LANG_ENTRY(Silent, u"s_Silent=", u"Silent", Lang_VolumeControl),
    LANG_ENTRY(System, u"s_System=", u"System", Lang_VolumeControl),
    LANG_ENTRY(Ringtone, u"s_Ringtone=", u"Ringtone", Lang_VolumeControl),
    LANG_ENTRY(Volume, u"s_Volume=", u"Volume", Lang_VolumeControl),
    LANG_ENTRY(Owner, u"s_Owner=", u"Owner:", Lang_Always),
};

#undef LANG_ENTRY

namespace {

constexpr COLORREF kGreyCaption = 0x969696;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kOwnerColour = 0xC8C8C8;

// Turns a row's condition into the current settings. LoadLangTexts tests the same settings again
// before it renders, so a changed condition has to be changed there too, or labels would be drawn
// from empty texts. The final return covers a value outside the enum.
bool ConditionHolds(LangCondition condition) {
  switch (condition) {
    case Lang_Always:
      return true;
    case Lang_CallerId:
      return LockSettings.CallerID != 0;
    case Lang_CallerIdBusySms:
      return LockSettings.CallerID != 0 && LockSettings.SendBusySMS != 0;
    case Lang_VolumeControl:
      return LockSettings.VolumeControl != 0;
  }
  return false;
}

// Renders with the lock screen's text colour on its shadow colour and with its effect flags.
bool RenderWithEffects(Surface* surface, HFONT font, COLORREF colour, COLORREF background, const WCHAR* text) {
  // The colours and effect flags are taken from the settings at this moment and end up in the
  // picture, so a changed setting shows only once the label is rendered again.
  return RenderTextFont(surface, &LockState.LockDisplay, font, colour, text, DT_SINGLELINE, 0, 0, 0, background,
                        LockSettings.TextEffectShadow, LockSettings.TextEffectOffset);
}

void RenderLastCallLabel() {
  // When no font can be created, the function returns early and the label keeps whatever it held
  // before. The same holds for the other label functions here.
  HFONT font = CreateTahomaFont(ScalePixels(14), 400);
  if (!font) return;
  WCHAR text[40] = {};
  // The blanks become part of the picture and keep the text off its edges. LastCall holds at most
  // 29 characters, so with three blanks and the terminator 33 of the 40 units are used.
  _snwprintf(text, std::size(text), u"  %s ", LangTexts.LastCall);
  if (LockSettings.TextShadow) {
    DrawShadowTextFont(&Panels.LastCallLabel, font, LockSettings.TextColor, text, DT_SINGLELINE, 0, 0, 0,
                       LockSettings.ShadowColor);
  } else {
    RenderTextFont(&Panels.LastCallLabel, &LockState.LockDisplay, font, LockSettings.TextColor, text, DT_SINGLELINE, 0,
                   0, 0, LockSettings.ShadowColor, 0, 0);
  }
  // The font belongs to this function and is deleted after the last rendering that uses it.
  DeleteObject(font);
}

// Send is read only when CallerID and SendBusySMS are both on, which is why LoadLangTexts tests
// both before calling this; Cancel is read regardless of the settings.
void RenderBusySmsLabels() {
  HFONT font = CreateTahomaFont(ScalePixels(14), 700);
  if (!font) return;
  RenderWithEffects(&Panels.BusySmsSendLabel, font, LockSettings.TextColor, LockSettings.ShadowColor, LangTexts.Send);
  RenderWithEffects(&Panels.BusySmsCancelLabel, font, LockSettings.TextColor, LockSettings.ShadowColor,
                    LangTexts.Cancel);
  DeleteObject(font);
}

void RenderVolumeLabels() {
  HFONT font = CreateTahomaFont(ScalePixels(14), 700);
  if (!font) return;
  // The order here is the index order of Panels.VolumeLabels. LayoutVolumeControl looks up the
  // System label there by kVolumeLabelSystem, so the positions must agree with that index.
  const WCHAR* texts[kVolumeLabelCount] = {LangTexts.Vibrate, LangTexts.Silent, LangTexts.System,
                                           LangTexts.Ringtone, LangTexts.Volume};
  // These labels are white on 0 whatever TextColor and ShadowColor say; only the effect flags come
  // from the settings.
  for (int i = 0; i < kVolumeLabelCount; ++i) RenderWithEffects(&Panels.VolumeLabels[i], font, kWhite, 0, texts[i]);
  DeleteObject(font);
}

// Grey caption and white frame 0 of one caller-slider text, in the slider font.
void RenderCallerCaption(HFONT font, Surface* caption, Surface* frame0, const WCHAR* text) {
  // Both pictures use the same font and text and differ only in colour, so they come out the same
  // size.
  RenderTextFont(caption, &LockState.LockDisplay, font, kGreyCaption, text, DT_SINGLELINE, 0, 0, 0, 0, 0, 0);
  RenderTextFont(frame0, &LockState.LockDisplay, font, kWhite, text, DT_SINGLELINE, 0, 0, 0, 0, 0, 0);
}

}  // namespace

// With Slide2End only answer and ignore are used, without it only slideToAnswer. ComputeLayout
// tests the same setting when it places the captions, so after the setting changes the captions
// must be built again before the layout is computed.
void BuildCallerSliderText(const WCHAR* slideToAnswer, const WCHAR* answer, const WCHAR* ignore) {
  HFONT font = CreateTahomaFont(ScalePixels(19), 500);
  if (!font) return;
  if (LockSettings.Slide2End) {
    // The glint builders take no arguments, so frame 0 must already be in Panels when they are
    // called.
    RenderCallerCaption(font, &Panels.IgnoreCaption, &Panels.IgnoreGlint[0], ignore);
    BuildIgnoreGlint();
    RenderCallerCaption(font, &Panels.AnswerCaption, &Panels.AnswerGlint[0], answer);
    BuildAnswerGlintLeftward();
  } else {
    RenderCallerCaption(font, &Panels.AnswerCaption, &Panels.AnswerGlint[0], slideToAnswer);
    BuildAnswerGlint();
  }
  DeleteObject(font);
}

// With the setting off nothing is touched, neither the text and its picture nor the position.
void ReadOwnerInfo() {
  if (!LockSettings.ShowOwnerInfo) return;
  WCHAR name[50] = {};
  WCHAR telephone[30] = {};
  RegistryGetString(HKEY_CURRENT_USER, u"ControlPanel\\Owner", u"Name", name, std::size(name));
  RegistryGetString(HKEY_CURRENT_USER, u"ControlPanel\\Owner", u"Telephone", telephone, std::size(telephone));
  // The brackets are added only for a telephone number, so a name alone is shown without an empty
  // pair.
  if (telephone[0]) {
    _snwprintf(Panels.OwnerLineText, kOwnerLineUnits, u"%s (%s)", name, telephone);
  } else {
    // With neither value in the registry this writes an empty text over the previous line, which
    // leads to the release below.
    _snwprintf(Panels.OwnerLineText, kOwnerLineUnits, u"%s", name);
  }
  if (Panels.OwnerLineText[0]) {
    // The extra 40 units leave room for the label: at most 29 characters of Owner, a blank, the
    // line and its terminator need kOwnerLineUnits + 30.
    WCHAR text[kOwnerLineUnits + 40] = {};
    _snwprintf(text, std::size(text), u"%s %s", LangTexts.Owner, Panels.OwnerLineText);
    RenderText(&Panels.OwnerLine, &LockState.LockDisplay, ScalePixels(13), 400, kOwnerColour, text, DT_SINGLELINE, 0, 0,
               0, LockSettings.ShadowColor, LockSettings.TextEffectShadow, LockSettings.TextEffectOffset);
  } else {
    ReleaseSurface(&Panels.OwnerLine, true);
  }
  // Uses the size of the line just rendered, so it has to follow the rendering. On a width of 480
  // a line of 150 starts at 330. ComputeLayout has the same sums for a turned screen.
  ScreenLayout.ownerX = ScreenLayout.screenWidth - Panels.OwnerLine.width;
  ScreenLayout.ownerY = ScreenLayout.screenHeight - Panels.OwnerLine.height;
}

// All texts are read before the first label is rendered, since the labels are drawn from the
// LangTexts buffers.
void LoadLangTexts() {
  KFILE* file = OpenLangFile(LockState.InstallFolder);
  // A row whose condition fails is passed over and its buffer left untouched. The file may be null
  // here; the defaults are used then.
  for (const LangEntry& entry : kLangEntries)
    if (ConditionHolds(entry.condition))
      ReadLangValue(file, entry.key, entry.buffer, entry.defaultText, entry.capacity);
  if (LockSettings.CallerID) RenderLastCallLabel();
  if (LockSettings.CallerID && LockSettings.SendBusySMS) RenderBusySmsLabels();
  if (LockSettings.VolumeControl) RenderVolumeLabels();
  // The slider texts are read with CallerID alone, but their captions are built only when
  // Slide2Answer is on as well.
  if (LockSettings.CallerID && LockSettings.Slide2Answer)
    BuildCallerSliderText(LangTexts.QxAText, LangTexts.QxEAnswer, LangTexts.QxEEnd);
  // Comes after the table has been read because the owner line begins with LangTexts.Owner.
  ReadOwnerInfo();
  // A missing file leaves a null handle, which fclose must not be given.
  if (file) fclose(file);
}
