// The emergency dialer: opening and closing, keys, the number line and the dial request.
#include "lockscreen/pad/emergency_dialer.h"

#include <cstring>

#include "library/debug_on.h"
#include "library/display.h"
#include "library/emergency_call_list.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "lockscreen/pad/pad_frames.h"
#include "lockscreen/pad/pad_values.h"
#include "lockscreen/pad/password_pad.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "platform/gdi/gdi.h"
#include "platform/input/virtual_keys.h"
#include "platform/registry/registry.h"
#include "platform/shell/emergency_list.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"

namespace {

// Runs the emergency dialer from the slide in to the slide out: it prepares the surfaces, edits
// the number and asks the watcher to dial or hang up. Each key press goes through PressDialerKey,
// which stores the character, forwards the key and renders the number to fit. DialEmergencyNumber
// lets only a number on the phone's emergency list through. The call's progress does not come from
// here: a request just sets CallPlaced or HangUpPending, and DialerState moves on with the
// watcher's reports. The surfaces and key cells are shared with the password pad, so closing has
// to restore the pad's own.
constexpr COLORREF kPadBackground = 0x000000;
constexpr int kSlideFrames = 5;
constexpr UINT kEmergencyListUnits = 1024;
// Star and pound travel as these virtual keys; MapStarPoundKey turns them into characters for the
// phone program.
constexpr UINT kStarKey = VK_F8;
constexpr UINT kPoundKey = VK_F9;
constexpr int32_t kButtonLabelUnits = 18;
constexpr int32_t kBackspaceGrowUnits = 5;

int32_t S(int32_t n) { return ScalePixels(n); }
Display* Screen() { return &LockState.LockDisplay; }

// The largest font of the number line. FitDialedNumber shrinks from here and DialerBackspace grows
// back up to it.
int32_t NumberFontStart() { return PinPad.PadPromptFontHeight + PinPad.PadSpacing; }

void ReleaseDialerSurfaces() {
  ReleaseSurface(&PinPad.StatusLine, true);
  ReleaseSurface(&PinPad.NumberLine, true);
  ReleaseSurface(&Panels.WideButton, true);
  // The widths derived from the freed pictures go with them, so no stale cell size is left.
  Panels.WideButtonHalfWidth = 0;
  ReleaseSurface(&PinPad.CallButtons, true);
  PinPad.CallButtonCellWidth = 0;
  ReleaseSurface(&PinPad.CancelLabel, true);
  ReleaseSurface(&PinPad.EndCallLabel, true);
}

// The width of `text` in a Tahoma font of `height`, measured on a memory DC.
int32_t MeasureNumber(const WCHAR* text, int32_t height) {
  HFONT font = CreateTahomaFont(height, 400);
  // A failed measurement gives 0, which FitDialedNumber takes as fitting, so its loop ends.
  if (!font) return 0;
  HDC dc = CreateCompatibleDC(nullptr);
  SIZE size = {};
  if (dc) {
    HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    // A font must not be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  DeleteObject(font);
  return size.cx;
}

// The new screen slides in from the right while the key row moves from `from` to the place
// the screen's layout has just given it; the screen timer runs again after.
void SlideInWithKeyRowFrom(int32_t from, int32_t step) {
  const int32_t to = ScreenLayout.PadBottomRowY;
  // Whole pixels per frame: from 323 to 400 gives 15, which reaches 398 after five frames. The
  // exact target is therefore set after the loop.
  const int32_t d = (to - from) / kSlideFrames;
  ScreenLayout.PadBottomRowY = from;
  for (int k = 1; k <= kSlideFrames; ++k) {
    ScreenLayout.PadBottomRowY += d;
    PresentPadFrame(ScreenLayout.screenWidth - k * step, k == kSlideFrames);
  }
  ScreenLayout.PadBottomRowY = to;
  SetScreenTimer();
}

}  // namespace

void SlideToEmergencyDialer() {
  KillScreenTimer();
  const int32_t step = ScreenLayout.screenWidth / kSlideFrames;
  PinPad.WrongPinShown = 0;
  // The pad leaves to the left: on a 480 pixel screen the frames stand at -96, -192 and so on to
  // -480.
  for (int k = 1; k <= kSlideFrames; ++k) PresentPadFrame(-k * step, k == kSlideFrames);
  // Taken before LayoutPadBottomRow overwrites it, as the starting point of the key row's move.
  const int32_t remembered = ScreenLayout.PadBottomRowY;
  OpenEmergencyPad();
  // OpenEmergencyPad does not set the screen state, unlike CloseEmergencyPad, so it is set here
  // before the layout and the incoming frames.
  LockState.ScreenState = Screen_EmergencyDialer;
  LayoutPadBottomRow();
  SlideInWithKeyRowFrom(remembered, step);
}

void SlidePadFromDialer() {
  // Asked for before the slide, so the hang-up does not wait for the frames. CloseEmergencyPad
  // checks again, but HangUpPending stops a second request.
  if (IsEmergencyCallActive()) HangUpEmergencyCall();
  KillScreenTimer();
  const int32_t step = ScreenLayout.screenWidth / kSlideFrames;
  for (int k = 1; k <= kSlideFrames; ++k) {
    // The test keeps the byte from wrapping below 0: a fade of 20 goes 12, 4, 0.
    PinPad.DialerButtonFade = static_cast<BYTE>(PinPad.DialerButtonFade >= 8 ? PinPad.DialerButtonFade - 8 : 0);
    PresentPadFrame(k * step, k == kSlideFrames);
  }
  const int32_t remembered = ScreenLayout.PadBottomRowY;
  CloseEmergencyPad();  // the pad's screen again, its key row lowered
  SlideInWithKeyRowFrom(remembered, step);
}

void OpenEmergencyPad() {
  // Digits typed on the password pad do not carry over into the dialer; closing clears them again.
  ClearPinDigits();
  PinPad.DialedNumber[0] = 0;
  PinPad.DialedFontHeight = NumberFontStart();
  ReleaseSurface(&PinPad.StatusLine, false);
  ReleaseSurface(&PinPad.NumberLine, false);
  // The prompt comes first because the background below and BackspaceY are computed from its
  // height.
  DrawPinPrompt(LangTexts.Emergency, -2, 400);
  BuildPadBackground(3 * PinPad.PadSpacing + 2 * PinPad.Prompt.height);
  // This cell and the cancel cell below belong to the password pad as well; RenderPadCornerLabels
  // sets the corners again on closing.
  LoadPadPicture(&ClockFace.cells[kPadKeyStar], u"ecasterik.png");
  RenderText(&ClockFace.cells[kPadKeyCancel], Screen(), PinPad.PadKeyFontHeight, 700, LockSettings.TextColor, u"#",
             DT_SINGLELINE, 0, 0, 0, kPadBackground, 0, 0);
  RenderText(&PinPad.CancelLabel, Screen(), S(kButtonLabelUnits), 700, LockSettings.TextColor, LangTexts.Cancel,
             DT_SINGLELINE, 0, 0, 0, kPadBackground, 0, 0);
  LoadPadPicture(&PinPad.CallButtons, u"buttons.png");
  // The picture holds four cells side by side; the painter uses the first for the normal Call
  // button and the second for the used one.
  PinPad.CallButtonCellWidth = PinPad.CallButtons.width / 4;
  LoadPanelButton(u"buttonB.png");
  const Surface& back = ClockFace.cells[kPadBackCell];
  PinPad.BackspaceX = ScreenLayout.screenWidth - back.width;
  PinPad.BackspaceY =
      2 * PinPad.Prompt.height + LayoutConstants.topBarHeight + 3 * PinPad.PadSpacing - 3 * back.height;
  // The watcher is told 1 on opening and 0 on closing.
  PostToWatcher(WM_EmergencyPad, 1, 0);
  PinPad.BackspaceFade = 0;
  PinPad.DialerButtonFade = 0;
  PinPad.HangUpPending = 0;
  // Dialer_Ended also stands for a dialer where no call has been made yet.
  LockState.DialerState = Dialer_Ended;
  LockState.CallPlaced = 0;
  LockState.DialerBlinkShown = 0;
  SetAllTimer();
}

void CloseEmergencyPad() {
  // A dial request still pending (its call state is still Dialer_Ended) or a call that runs
  // is hung up: the dialer that asked for it goes.
  if (IsEmergencyCallActive()) HangUpEmergencyCall();
  KillTimer(LockState.LockWindow, kTimerCallTime);
  ClearPinDigits();
  PinPad.DialedNumber[0] = 0;
  // Comes after the slide out, whose frames still draw these surfaces.
  ReleaseDialerSurfaces();
  DrawPinPrompt(LangTexts.EnterPw, 0, 700);
  RenderPadCornerLabels();
  PinPad.WrongPinShown = 0;
  PostToWatcher(WM_EmergencyPad, 0, 0);
  LockState.ScreenState = Screen_PasswordPad;
  LockState.DialerBlinkShown = 0;
  LayoutPadBottomRow();
  // The pad's strip makes room for the PIN box, where the dialer's has a second prompt height.
  BuildPadBackground(3 * PinPad.PadSpacing + PinPad.PinBox.height + PinPad.Prompt.height);
  PinPad.BackspaceFade = 0;
  PinPad.DialerButtonFade = 0;
}

void PressDialerKey(BYTE value) {
  // No keys while a call is being dialled; once connected they are accepted again and reach the
  // phone program.
  if (LockState.DialerState == Dialer_Dialing || value > kPadKeyCancel) return;
  WCHAR character;
  UINT key;
  if (value == kPadKeyCancel) {
    character = u'#';
    key = kPoundKey;
  } else if (value == kPadKeyStar) {
    character = u'*';
    key = kStarKey;
  } else {
    character = static_cast<WCHAR>(u'0' + value);
    key = '0' + value;
  }
  const size_t length = wcslen(PinPad.DialedNumber);
  // One unit stays free for the terminator. With the number full the character is dropped, but the
  // key is still forwarded.
  if (length < kDialedNumberUnits - 1) {
    PinPad.DialedNumber[length] = character;
    PinPad.DialedNumber[length + 1] = 0;
  }
  ForwardDialKey(key);
  FitDialedNumber();
}

void DialerBackspace(bool longPress) {
  const size_t length = wcslen(PinPad.DialedNumber);
  if (length == 0) return;
  // Removing the only character is treated like a long press: the line is emptied and the font and
  // fade start afresh.
  if (longPress || length == 1) {
    PinPad.DialedNumber[0] = 0;
    PinPad.DialedFontHeight = NumberFontStart();
    ReleaseSurface(&PinPad.NumberLine, false);
    PinPad.BackspaceFade = 0;
    return;
  }
  PinPad.DialedNumber[length - 1] = 0;
  if (PinPad.DialedFontHeight < NumberFontStart()) {
    // The font may grow back as the number gets shorter. With a start of 50 and a scaled step of
    // 5, 42 becomes 47 and then 50, not 52; FitDialedNumber shrinks it again if that is too wide.
    PinPad.DialedFontHeight += S(kBackspaceGrowUnits);
    if (PinPad.DialedFontHeight > NumberFontStart()) PinPad.DialedFontHeight = NumberFontStart();
  }
  FitDialedNumber();
}

void DialEmergencyNumber() {
  // A request already sent waits for its answer: the same call is not asked for twice.
  if (PinPad.DialedNumber[0] == 0 || LockState.CallPlaced) return;
  if (ValidateEmergencyNumber()) {
    // The message carries no number, so the registry value has to be written before it is posted.
    RegistrySetString(HKEY_CURRENT_USER, kConfigurationKey, u"DialNumber", PinPad.DialedNumber);
    PostToWatcher(WM_DialNumber, 0, 0);
    LockState.CallPlaced = 1;
    PinPad.HangUpPending = 0;
    // A zero tells OnEmergencyDisconnected that the call never ran.
    LockState.DialerCallSeconds = 0;
    return;
  }
  WCHAR text[64] = {};
  _snwprintf(text, 64, u" - %s", LangTexts.Invalid);
  DrawPinMessage(text);
  LockState.DialerBlinkShown = 1;
}

void HangUpEmergencyCall() {
  // Nothing runs, or the hang-up is already asked for.
  if (!IsEmergencyCallActive() || PinPad.HangUpPending) return;
  // The same message dials with 0 and hangs up with 1.
  PostToWatcher(WM_DialNumber, 1, 0);
  PinPad.HangUpPending = 1;
}

bool ValidateEmergencyNumber() {
  const WCHAR* number = PinPad.DialedNumber;
  const size_t length = wcslen(number);
  WCHAR list[kEmergencyListUnits] = {};
  bool valid = false;
  // An empty number or an unreadable list leaves the result false, and nothing is dialled.
  if (length > 0 && SUCCEEDED(SHGetEmergencyCallList(list, kEmergencyListUnits))) {
    if (LockSettings.DebugOn) {
      ForEachEmergencyEntry(list, kEmergencyListUnits, [](const WCHAR* at, size_t entryChars) {
        // The zeroed buffer gives the copied entry its terminator for the log.
        WCHAR entry[kEmergencyListUnits] = {};
        std::memcpy(entry, at, entryChars * sizeof(WCHAR));
        LogPrintf(u"EC list %s", entry);
      });
    }
    valid = EmergencyListHas(list, kEmergencyListUnits, number);
  }
  if (LockSettings.DebugOn) LogPrintf(u"Validate EC %d", valid ? 1 : 0);
  return valid;
}

UINT MapStarPoundKey(UINT key) {
  if (key == kStarKey) return '*';
  if (key == kPoundKey) return '#';
  return key;
}

int ForwardDialKey(UINT key) {
  if (LockState.DialerState == Dialer_Connected) {
    const UINT character = MapStarPoundKey(key);
    // The window handle is kept between keys and looked up again once it no longer names a window.
    if (!PinPad.PhoneWindow || !IsWindow(PinPad.PhoneWindow))
      PinPad.PhoneWindow = FindWindowW(kPhoneProgramWindowName, nullptr);
    if (!PinPad.PhoneWindow) return 0;
    PostMessageW(PinPad.PhoneWindow, WM_DialerKey, character, 0);
    return 1;
  }
  // Outside a connected call the watcher gets the untranslated key code to play its tone.
  PostToWatcher(WM_PlayDtmf, key, 0);
  return 1;
}

void FitDialedNumber() {
  const int32_t limit = ScreenLayout.screenWidth - ClockFace.cells[kPadBackCell].width;
  // The pad's key font is the lower bound, so the loop ends even for a number that still does not
  // fit.
  while (PinPad.DialedFontHeight > PinPad.PadKeyFontHeight &&
         MeasureNumber(PinPad.DialedNumber, PinPad.DialedFontHeight) > limit)
    PinPad.DialedFontHeight -= 1;
  HFONT font = CreateTahomaFont(PinPad.DialedFontHeight, 400);
  // Without a font the number line keeps its previous picture.
  if (!font) return;
  RenderTextFont(&PinPad.NumberLine, Screen(), font, LockSettings.TextColor, PinPad.DialedNumber,
                 DT_RIGHT | DT_SINGLELINE, limit, 2 * PinPad.DialedFontHeight, 0, kPadBackground, 0, 0);
  DeleteObject(font);
}
