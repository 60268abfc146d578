// The PIN pad's keys, its steps and the phone's keys on it.
#include "settings/pad/password_pad.h"

#include <sodium.h>

#include <algorithm>
#include <iterator>

#include "library/log_file.h"
#include "library/pin_hash.h"
#include "platform/input/virtual_keys.h"
#include "platform/time/clock.h"
#include "settings/layout/special_pages.h"
#include "settings/pages/settings_items.h"
#include "settings/paint/frame_composition.h"
#include "settings/paint/transitions.h"
#include "settings/store/config_values.h"
#include "settings/store/saved_password.h"
#include "settings/texts/common_texts.h"
#include "settings/touch/hit_tests.h"
#include "settings/touch/touch_state.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"

namespace {

// Taps and the phone's keys meet in ApplyPadKey, which fills or empties the boxes of EnteredCode
// in SpecialPages; filling the last box runs RunPasswordStep straight away. PadStep, kept in the
// same structure, tells that function whether the digits are the code in force, a new code or its
// repeat, so it must hold the right starting step before the last digit arrives. Success and
// Cancel both slide back to the page, unload the pad and return to State_Page.
constexpr int32_t kPadColumns = 3;
constexpr int32_t kPadRows = 4;

enum PadStepValue : BYTE { Step_CurrentCode = 0, Step_NewCode = 1, Step_NewCodeAgain = 2 };

bool DebugOn() { return ConfigValues.DebugOn != 0; }

// The pad position under the point, counted from the bottom-left key, three a row; -1 outside
// the keys. The keys' boxes include their left and top edges, for the press and the release
// alike.
int PadPositionAt(int32_t x, int32_t y) {
  const Surface& key = SpecialPages.KeySlot;
  const int32_t kw = key.width, kh = key.height;
  // Without a key size no point can hit, and the divisions below would be by zero.
  if (kw <= 0 || kh <= 0) return -1;
  const int32_t top = SettingsState.ScreenHeight - kPadRows * kh;
  const int32_t left = (SettingsState.ScreenWidth - kPadColumns * kw) / 2;
  if (y < top || x < left || x >= left + kPadColumns * kw) return -1;
  const int32_t col = (x - left) / kw, row = (y - top) / kh;
  // A point just below the screen gives row 4, which would turn into a position of -3 to -1.
  if (row >= kPadRows) return -1;
  // Rows count from the top but positions from the bottom: the top row's middle key is (4 - 1 - 0)
  // * 3 + 1 = 10, the bottom-left key 0.
  return (kPadRows - 1 - row) * kPadColumns + col;
}

void ClearPadMarks() { std::fill(std::begin(SpecialPages.PadPressed), std::end(SpecialPages.PadPressed), 0); }

const char* EnteredDigits() { return reinterpret_cast<const char*>(SpecialPages.EnteredCode); }

// Back to the page the pad was opened from, the lock item set to `lockValue`.
void LeavePad(int32_t lockValue) {
  SlidePadToPage();
  UnloadPasswordPage();
  SettingsState.UiState = State_Page;
  ItemAt(SettingsItems.passwordLock).value = lockValue;
}

void CancelPad() {
  SlidePadToPage();
  UnloadPasswordPage();
  SettingsState.UiState = State_Page;
}

void Backspace() {
  BYTE* code = SpecialPages.EnteredCode;
  if (HeldPast250()) {
    ClearEnteredDigits();
    return;
  }
  // The test comes before the decrement, so the unsigned index runs from the last box down to 0.
  // With 1 and 2 entered, box 1 is emptied.
  for (size_t slot = kPinDigits; slot-- > 0;) {
    if (code[slot] != 0) {
      code[slot] = 0;
      return;
    }
  }
}

void TypeDigit(BYTE digit) {
  BYTE* code = SpecialPages.EnteredCode;
  for (size_t slot = 0; slot < kPinDigits; ++slot) {
    if (code[slot] != 0) continue;
    // Digits are stored as characters: '0' is 48, so a typed zero is not taken for an empty box.
    code[slot] = static_cast<BYTE>('0' + digit);
    if (DebugOn()) LogPrintf(u"PW digit in box %d", static_cast<int>(slot));
    if (slot == kPinDigits - 1) {
      ClearPadMarks();
      RunPasswordStep();
    }
    return;
  }
}

}  // namespace

void PadPress(int32_t x, int32_t y) {
  const int position = PadPositionAt(x, y);
  if (position < 0) return;
  ClearPadMarks();
  SpecialPages.PadPressed[position] = 1;
  RedrawAll();
}

void PadRelease(int32_t x, int32_t y) {
  const int position = PadPositionAt(x, y);
  if (position >= 0) {
    // The position would name the digit: the line says only that a key was released.
    if (DebugOn()) LogPrintf(u"PadRelease");
    // Only the key marked by PadPress counts: sliding onto another key before the release applies
    // nothing.
    if (SpecialPages.PadPressed[position]) ApplyPadKey(kPadMap[position]);
  }
  ClearPadMarks();
}

void ApplyPadKey(BYTE key) {
  if (key == kPadBackspace) Backspace();
  else if (key == kPadCancel) CancelPad();
  else if (key <= 9) TypeDigit(key);
}

bool OldCodeMatches() {
  return VerifyPin(ConfigValues.SavedPassword, ConfigValues.SavedPasswordSize, EnteredDigits());
}

bool NewCodeMatches() {
  // Takes the same time wherever the digits differ, which memcmp does not promise; zero means
  // equal.
  return sodium_memcmp(SpecialPages.EnteredCode, SpecialPages.NewCode, kPinDigits) == 0;
}

void RunPasswordStep() {
  SpecialPagesValues& p = SpecialPages;
  // The step moves on before it is judged, so a branch that must be repeated has to set PadStep
  // back itself.
  const BYTE step = p.PadStep++;
  switch (step) {
    case Step_CurrentCode:
      if (OldCodeMatches()) {
        ForgetSavedPassword();
        LeavePad(0);
      } else {
        // As often as it happens: the pad sets no limit on attempts and no delay.
        p.WrongCode = 1;
        SlidePadPrompt(CommonTexts.EnterWrongPw);
        p.PadStep = Step_CurrentCode;
      }
      break;
    case Step_NewCode:
      // The first entry is set aside because the repeat is typed into the same boxes.
      std::copy(std::begin(p.EnteredCode), std::end(p.EnteredCode), std::begin(p.NewCode));
      SlidePadPrompt(CommonTexts.ReenterPw);
      p.WrongCode = 0;
      break;
    case Step_NewCodeAgain:
      if (NewCodeMatches()) {
        KeepNewPassword(p.EnteredCode);
        LeavePad(1);
      } else {
        // A mismatch starts over: 1234 then 1243 asks for a new code again, and that entry
        // replaces NewCode.
        SlidePadPrompt(CommonTexts.EnterNewPw);
        p.WrongCode = 0;
        p.PadStep = Step_NewCode;
      }
      break;
    default: break;
  }
}

void PadKeyDown(WPARAM) { TouchState.PressTime = GetTickCount(); }

void PadKeyUp(WPARAM key) {
  if (DebugOn()) LogPrintf(u"PW key released");
  if (key == VK_CANCEL) ApplyPadKey(kPadCancel);
  else if (key == VK_BACK || key == VK_CLEAR) ApplyPadKey(kPadBackspace);
  else if (key >= '0' && key <= '9') ApplyPadKey(static_cast<BYTE>(key - '0'));
  else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) ApplyPadKey(static_cast<BYTE>(key - VK_NUMPAD0));
}
