// The caller screen's texts, pictures and buttons.
#include "lockscreen/screens/caller_texts.h"

#include "library/image_loading.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/pad/password_pad.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/shadow_text.h"
#include "lockscreen/screens/call_state.h"
#include "lockscreen/screens/call_types.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"
#include "platform/gdi/gdi.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

// Prepares what the caller screen draws, rendering buttons, picture and texts into surfaces kept
// in Panels, ClockFace and SkinImages. LoadCallerButtons depends on CallType, which must be set
// before it. RenderCallerTexts depends on CallerHasPicture and the picture's width, so the picture
// is settled first. ReleaseCallerSurfaces frees the picture, labels and buttons at the end of the
// call, while the slider's arrows are put back by EndCaller.
CallerInfoValues CallerInfo;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr int32_t kThumbnailBox = 60;
constexpr int32_t kNameGap = 15;

int32_t S(int32_t n) { return ScalePixels(n); }
Display* Screen() { return &LockState.LockDisplay; }

// `box` serves as both width and height; it is 0 wherever the image keeps its natural size.
bool LoadGfx(Surface* surface, const WCHAR* file, int32_t mode, int32_t box) {
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\%s", LockState.InstallFolder, file);
  return LoadSurface(surface, Screen(), path, mode, box, box, 0);
}

// One text through the halo with `TextShadow`, else plain.
void RenderWith(Surface* target, HFONT font, const WCHAR* text, UINT format, int32_t w, int32_t h) {
  if (LockSettings.TextShadow)
    DrawShadowTextFont(target, font, kWhite, text, format, w, h, 0, kBlack);
  else
    RenderTextFont(target, Screen(), font, kWhite, text, format, w, h, 0, kBlack, 0, 0);
}

// A button label: Tahoma 18 scaled, bold, white, with the one-pixel shadow on screens of a
// scale above 1 when `TextShadow` is on.
void RenderButtonLabel(Surface* target, HFONT font, const WCHAR* text) {
  const uint8_t shadow = LockSettings.TextShadow && ScalePixels(1) > 1 ? 1 : 0;
  RenderTextFont(target, Screen(), font, kWhite, text, DT_SINGLELINE, 0, 0, 0, kBlack, shadow, shadow);
}

}  // namespace

// Accepts four or more characters from the space (32) to the question mark (63), a range with the
// digits and + - ( ) * #. "+49 30 12" passes, "112" is too short, and "Unknown" fails on its
// letters.
bool LooksLikeNumber(const WCHAR* text) {
  if (!text || wcslen(text) <= 3) return false;
  for (const WCHAR* c = text; *c; ++c)
    if (*c < 32 || *c > 63) return false;
  return true;
}

// Compares the first seven units only and minds case: "unknown caller" matches, "Unknown" does
// not.
bool IsWithheldNumber(const WCHAR* number) {
  return number && wcsncmp(number, u"unknown", 7) == 0;
}

// In a layout other than these three nothing is loaded, and the picture stays as it was.
void LoadCallerPicture(const WCHAR* file) {
  const BYTE layout = LockSettings.CallerID;
  if (layout == kCallerFullScreen || layout == kCallerFramed)
    LoadGfx(&Panels.CallerPicture, file, SCALE_NATURAL, 0);
  else if (layout == kCallerThumbnail)
    LoadGfx(&Panels.CallerPicture, file, SCALE_FIT, S(kThumbnailBox));
}

void DrawCallerName(const WCHAR* text) {
  if (LockSettings.TextShadow)
    DrawShadowText(&Panels.CallerLine, S(14), FW_BOLD, kWhite, text, DT_SINGLELINE, 0, 0, 0, kBlack);
  else
    RenderText(&Panels.CallerLine, Screen(), S(14), FW_BOLD, kWhite, text, DT_SINGLELINE, 0, 0, 0, kBlack, 0, 0);
}

void RenderCallerTexts(const WCHAR* name, const WCHAR* numberLine) {
  // One font serves both lines and is deleted after the second.
  HFONT font = CreateTahomaFont(S(20), 600);
  const BYTE layout = LockSettings.CallerID;
  const int32_t w = LockState.LockDisplay.screenWidth, h = LockState.LockDisplay.screenHeight;
  Surface* cells = ClockFace.cells;
  // An empty name leaves its cell untouched, which is why the cells are emptied before this is
  // called.
  if (name && name[0]) {
    if (layout == kCallerFullScreen || layout == kCallerFramed) {
      RenderWith(&cells[kCallerNameCell], font, name, DT_CENTER | DT_WORDBREAK, w, h);
    } else {
      // Beside a picture the name wraps in what is left of the screen's width: before scaling, 240
      // - 60 - 15 = 165 for a 60-unit thumbnail.
      const int32_t narrow = LockState.CallerHasPicture ? Panels.CallerPicture.width + S(kNameGap) : 0;
      RenderWith(&cells[kCallerNameCell], font, name, DT_WORDBREAK, w - narrow, h);
    }
  }
  RenderWith(&cells[kCallerNumberCell], font, numberLine, DT_SINGLELINE, 0, 0);
  DeleteObject(font);
}

void LoadCallerButtons() {
  Slider.KnobX = Slider.SliderRest;
  Touch.AnswerHeld = 0;
  Touch.IgnoreHeld = 0;
  if (LockState.CallType == kCallWaiting) {
    LoadPanelButton(u"buttonR.png");
    LoadGfx(&Panels.CallerButtons, u"buttonL.png", SCALE_NATURAL, 0);
    // This image holds two cells side by side, the one for other incoming calls four, so the same
    // field is derived with a different divisor.
    Panels.CallerButtonCellWidth = Panels.CallerButtons.width / 2;
    HFONT font = CreateTahomaFont(S(18), FW_BOLD);
    WCHAR text[64] = {};
    RenderButtonLabel(&Panels.CallerIgnoreLabel, font, LangTexts.Ignore);
    // `text` can be used for both labels because each is rendered before the next is composed.
    _snwprintf(text, 64, u"%s + %s", LangTexts.HoldCall, LangTexts.Answer);
    RenderButtonLabel(&Panels.CallerHoldLabel, font, text);
    _snwprintf(text, 64, u"%s + %s", LangTexts.EndCall, LangTexts.Answer);
    RenderButtonLabel(&Panels.CallerEndLabel, font, text);
    DeleteObject(font);
    return;
  }
  LoadGfx(&Panels.CallerButtons, u"buttons.png", SCALE_NATURAL, 0);
  Panels.CallerButtonCellWidth = static_cast<uint8_t>(Panels.CallerButtons.width / 4);
  // The knob starts in the middle instead of at its rest, with another arrows image whose half
  // width becomes the knob's. This has to follow the reset of KnobX at the top.
  if (IsSlideToAnswer() && LockSettings.Slide2End) {
    Slider.KnobX = Slider.SliderMiddle;
    LoadGfx(&SkinImages.arrows, u"qxearrows.png", SCALE_NATURAL, 0);
    SkinImages.knobWidth = SkinImages.arrows.width / 2;
  }
}

void LoadEndButton() { LoadPanelButton(u"buttonD.png"); }

void ReleaseCallerSurfaces() {
  ReleaseSurface(&Panels.CallerPicture, true);
  ReleaseSurface(&Panels.CallerIgnoreLabel, true);
  ReleaseSurface(&Panels.CallerHoldLabel, true);
  ReleaseSurface(&Panels.CallerEndLabel, true);
  ReleaseSurface(&Panels.WideButton, true);
  // The widths go to 0 together with their images, so none outlives the image it was measured
  // from.
  Panels.WideButtonHalfWidth = 0;
  ReleaseSurface(&Panels.CallerButtons, true);
  Panels.CallerButtonCellWidth = 0;
}
