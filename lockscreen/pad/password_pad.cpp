// The PIN pad: loading, keys, the check and the wrong-PIN animation.
#include "lockscreen/pad/password_pad.h"

#include <cstring>

#include "library/display.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "lockscreen/clock/reload_clock.h"
#include "lockscreen/input/slider_reset.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/pad/emergency_dialer.h"
#include "lockscreen/pad/pad_frames.h"
#include "lockscreen/pad/pad_values.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/shadow_text.h"
#include "lockscreen/screens/pad_slides.h"
#include "lockscreen/screens/screen_slides.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/unlock.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/gdi/gdi.h"
#include "platform/text/format.h"

namespace {

// Runs the PIN pad from loading to unlock. LoadPasswordPad comes before LoadPasswordKeys, because
// the digit font's height is derived from the key picture it loads. The labels borrow the clock's
// cells, which is why UnloadPasswordPad reloads the clock. A key value enters through PressPadKey,
// fills the next slot of PinPad.EnteredPin and, with the last slot, goes on to CheckPassword,
// which requests the unlock or plays the wrong-PIN animation. Each change of the digits is
// followed by UpdateCornerKey, so the bottom-right key matches them.
constexpr COLORREF kPadBackground = 0x000000;  // the texts are rendered over black, keyed out
constexpr int32_t kPromptUnits = 24;
constexpr int32_t kPadRoomUnits = 40;
constexpr int32_t kWideSpacingUnits = 8;
constexpr int32_t kNarrowSpacingUnits = 4;
constexpr int32_t kCornerLabelUnits = 12;
constexpr int32_t kCornerLabelMarginUnits = 6;
constexpr int32_t kStatusShrinkUnits = 2;

int32_t S(int32_t n) { return ScalePixels(n); }
Display* Screen() { return &LockState.LockDisplay; }

// A one-line text of the pad in the lock-screen colours, with the halo while TextShadow is on.
void RenderPadLine(Surface* target, int32_t height, int32_t weight, const WCHAR* text) {
  if (LockSettings.TextShadow)
    DrawShadowText(target, height, weight, LockSettings.TextColor, text, DT_SINGLELINE, 0, 0, 0, kPadBackground);
  else
    RenderText(target, Screen(), height, weight, LockSettings.TextColor, text, DT_SINGLELINE, 0, 0, 0, kPadBackground,
               0, 0);
}

// The entered digits are overwritten where the compiler cannot drop the stores.
void WipeEnteredPin() {
  volatile char* digits = PinPad.EnteredPin;
  for (int i = 0; i < kPinSlots; ++i) digits[i] = 0;
}

// The bottom-right key follows the digits: backspace while one is entered, else Cancel.
void UpdateCornerKey() { PinPad.PadKeyTable[2] = PinPad.EnteredPin[0] ? kPadKeyBack : kPadKeyCancel; }

}  // namespace

bool LoadPadPicture(Surface* surface, const WCHAR* name) {
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\%s", LockState.InstallFolder, name);
  return LoadSurface(surface, Screen(), path, SCALE_NATURAL, 0, 0, 0);
}

void BuildPadBackground(int32_t height) {
  // A height of zero or less becomes one row, so the scaler is not asked for an empty strip.
  ScaleSurface(&PinPad.Background, Screen(), &SkinImages.topbar, 1, height > 0 ? height : 1, 1, 0);
}

void LoadPasswordPad() {
  if (LockSettings.DebugOn) LogPrintf(u"PW loading gfx");
  LoadPadPicture(&PinPad.PinBox, u"pwbox.png");
  LoadPadPicture(&Panels.PinKeyPicture, u"pwkey.png");
  const SIZE key = GetSurfaceSize(&Panels.PinKeyPicture);
  const SIZE box = GetSurfaceSize(&PinPad.PinBox);
  // The cast drops the fraction: a key 160 pixels wide gives digits 45 high.
  PinPad.PadKeyFontHeight = static_cast<int32_t>(key.cx / 3.5);
  // The prompt takes what is left above the keys and boxes, at most 24 units (kept in a
  // byte: never negative, never above 255).
  int32_t room = ScreenLayout.screenHeight - 4 * key.cy - box.cy - S(kPadRoomUnits);
  if (room < 0) room = 0;
  if (room > 255) room = 255;
  PinPad.PadPromptFontHeight = S(kPromptUnits) < room ? S(kPromptUnits) : room;
  // A prompt no taller than the key digits is raised to their height and pays for it with the
  // narrower spacing. With key digits of 45, a prompt of 48 keeps its height and the wide spacing,
  // while one of 30 becomes 45 with the narrow one.
  if (PinPad.PadPromptFontHeight > PinPad.PadKeyFontHeight) {
    PinPad.PadSpacing = S(kWideSpacingUnits);
  } else {
    PinPad.PadPromptFontHeight = PinPad.PadKeyFontHeight;
    PinPad.PadSpacing = S(kNarrowSpacingUnits);
  }
  DrawPinPrompt(LangTexts.EnterPw, 0, 700);
  PinPad.WrongPinShown = 0;
  // The three spacings lie above the prompt, between prompt and boxes, and below the boxes. The
  // prompt has to be rendered first, since its height is part of the sum.
  BuildPadBackground(3 * PinPad.PadSpacing + box.cy + PinPad.Prompt.height);
  for (BYTE& pressed : Touch.PadKeyPressed) pressed = 0;
  ClearPinDigits();
  LayoutPadBottomRow();
  SetAllTimer();
  PinPad.PadFade = 0;
}

void RenderPadCornerLabels() {
  const SIZE key = GetSurfaceSize(&Panels.PinKeyPicture);
  // The longer Emergency text may wrap, so it gets the key's width less a margin; Cancel stays on
  // one line.
  RenderText(&ClockFace.cells[kPadKeyStar], Screen(), S(kCornerLabelUnits), 700, LockSettings.TextColor,
             LangTexts.Emergency, DT_CENTER | DT_WORDBREAK, key.cx - S(kCornerLabelMarginUnits), key.cy, 0,
             kPadBackground, 0, 0);
  RenderText(&ClockFace.cells[kPadKeyCancel], Screen(), S(kCornerLabelUnits), 700, LockSettings.TextColor,
             LangTexts.Cancel, DT_SINGLELINE, 0, 0, 0, kPadBackground, 0, 0);
}

void LoadPasswordKeys() {
  if (LockSettings.DebugOn) LogPrintf(u"PW Keys loading gfx");
  // One font serves all ten digits and is deleted after the loop. If it cannot be created, the
  // digit cells are left as they are, and the corner labels and pictures still load.
  HFONT font = CreateTahomaFont(PinPad.PadKeyFontHeight, 700);
  for (int digit = 0; digit <= 9; ++digit) {
    const WCHAR text[2] = {static_cast<WCHAR>(u'0' + digit), 0};
    if (font)
      RenderTextFont(&ClockFace.cells[digit], Screen(), font, LockSettings.TextColor, text, DT_SINGLELINE, 0, 0, 0,
                     kPadBackground, 0, 0);
  }
  if (font) DeleteObject(font);
  RenderPadCornerLabels();
  LoadPadPicture(&ClockFace.cells[kPadMarkCell], u"pwasterik.png");
  LoadPadPicture(&ClockFace.cells[kPadBackCell], u"pwback.png");
}

void UnloadPasswordPad() {
  if (LockSettings.DebugOn) LogPrintf(u"PW Unloading gfx");
  ReleaseSurface(&PinPad.Background, true);
  ReleaseSurface(&PinPad.Prompt, true);
  ReleaseSurface(&PinPad.PinBox, true);
  ReleaseSurface(&Panels.PinKeyPicture, true);
  ClearPinDigits();
  ReloadClock();
  LayoutPadBottomRow();
}

void ClearPinDigits() {
  WipeEnteredPin();
  UpdateCornerKey();
}

void PressPadKey(BYTE value) {
  switch (value) {
    case kPadKeyCancel:
      SlideOutPad(false);
      return;
    case kPadKeyBack:
      if (IsLongPress()) {
        ClearPinDigits();
      } else {
        // Digits fill from slot 0 without holes, so the first filled slot found from the right is
        // the newest: with two digits entered, slots 3 and 2 are skipped and slot 1 is emptied.
        for (int slot = kPinSlots - 1; slot >= 0; --slot) {
          if (PinPad.EnteredPin[slot]) {
            PinPad.EnteredPin[slot] = 0;
            break;
          }
        }
        UpdateCornerKey();
      }
      return;
    case kPadKeyStar:
      SlideToEmergencyDialer();
      return;
    default:
      break;
  }
  // Values above 9 that no case took, such as 12, must stop here, or they would be stored as
  // characters that are not digits.
  if (value > 9) return;
  for (int slot = 0; slot < kPinSlots; ++slot) {
    if (PinPad.EnteredPin[slot]) continue;
    // Stored as a character because 0 marks an empty slot: the 0 key stores '0', which is nonzero
    // and counts as entered.
    PinPad.EnteredPin[slot] = static_cast<char>('0' + value);
    UpdateCornerKey();
    // Neither the digit nor how many there are reaches the log.
    if (LockSettings.DebugOn) LogPrintf(u"PW digit entered");
    // The last slot is reached only when the others are filled, so the check sees a full PIN. With
    // all four filled, a further digit finds no slot and is ignored.
    if (slot == kPinSlots - 1) CheckPassword();
    return;
  }
}

void CheckPassword() {
  if (StoredPinMatches(PinPad.EnteredPin)) {
    LockState.PinAccepted = 1;
    RequestUnlock(0);
  } else {
    ShowWrongPassword(LangTexts.WrongPw);
  }
}

void ShowWrongPassword(const WCHAR* text) {
  KillScreenTimer();
  const int32_t w = ScreenLayout.screenWidth;
  const int32_t gap = (w - 4 * PinPad.PinBox.width) / 7;
  // For a 480 pixel screen and 60 pixel boxes the gap is 34 and the step 82: the first run uses
  // offsets 0 to -328, the second 412 down to 84. All ten frames are drawn inside this call, with
  // the screen timer stopped.
  const int32_t step = (w - 2 * gap) / 5;
  for (int k = 0; k < 5; ++k) PresentPadFrame(-k * step);
  // The digits and the prompt change between the two runs, so the old ones leave and empty boxes
  // return with the new text.
  WipeEnteredPin();
  UpdateCornerKey();
  DrawPinPrompt(text, 0, 600);
  PinPad.WrongPinShown = 1;
  // Reset before the second run, whose five frames show the band at 0, 2, 4, 6 and 8; later frames
  // raise it to 16.
  PinPad.WrongTint = 0;
  for (int k = 0; k < 5; ++k) PresentPadFrame(w - 2 * gap - k * step);
  SetScreenTimer();
}

void ClosePadForCall(bool dim, bool fast) {
  if (IsEmergencyCallGoingOn()) return;
  SlideOutScreen(dim, fast);
  // The dialer is closed before the unload because closing it brings back the pad's pictures,
  // which UnloadPasswordPad then frees.
  if (LockState.ScreenState == Screen_EmergencyDialer) CloseEmergencyPad();
  UnloadPasswordPad();
  ResetSlider();
}

void DrawPinPrompt(const WCHAR* text, int32_t sizeDelta, int32_t weight) {
  RenderPadLine(&PinPad.Prompt, PinPad.PadPromptFontHeight + S(sizeDelta), weight, text);
}

void DrawPinMessage(const WCHAR* text) {
  RenderPadLine(&PinPad.StatusLine, PinPad.PadPromptFontHeight - S(kStatusShrinkUnits), 400, text);
}

void LoadPanelButton(const WCHAR* name) {
  LoadPadPicture(&Panels.WideButton, name);
  Panels.WideButtonHalfWidth = Panels.WideButton.width / 2;
}
