// The three special pages, each a full-screen picture rendered when it opens: the PIN pad,
// the sleep timer's wheels and the theme page. Only one is open at a time, so they share
// the slots of SpecialPages; the pad's entry state (the keys pressed, the digits entered)
// starts afresh with its page.
#pragma once

#include <cstdint>

#include "library/pin_hash.h"
#include "library/surface.h"
#include "platform/kernel/types.h"

inline constexpr int kGlyphSlotCount = 13;
inline constexpr int kPadKeyCount = 12;
// The key code of each pad position, from the bottom-left key, three a row: the screen shows
// 1 2 3 / 4 5 6 / 7 8 9 / Cancel 0 Backspace (codes 10 and 11).
inline constexpr BYTE kPadMap[kPadKeyCount] = {10, 0, 11, 7, 8, 9, 4, 5, 6, 1, 2, 3};

struct SpecialPagesValues {
  Surface PageSurface;  // the open page, W x H
  // Pad: 0-9 digits, 10 "Cancel", 11 pwback.png, 12 pwasterik.png. Timer: 0-9 digits, 10 "min",
  // 11 "mins", 12 "Start". Theme: 0 "Save Theme", 1 "Load Theme", 3 "Cancel".
  Surface GlyphSlots[kGlyphSlotCount];
  Surface KeySlot;     // pad: pwkey.png; timer: "hour"
  Surface BoxSlot;     // pad: pwbox.png; timer: srcover.png
  Surface PromptSlot;  // pad: the prompt; timer: "hours"; theme: ptbox.png, grown to its panel
  Surface PadBand;     // a column of sttopbar.png as high as the pad's prompt band
  Surface ProgressOn, ProgressOff;  // the theme page's tbaron.png and tbaroff.png
  Surface PanelButton;              // ptbuttonL.png, or ptbutton.png without it

  // ---- the PIN pad ----
  BYTE PromptFontHeight;
  BYTE PadBandMargin;
  int32_t PadBottomRowY;
  BYTE PadPressed[kPadKeyCount];  // the keys pressed, from the bottom-left key
  BYTE EnteredCode[kPinDigits];   // the digits entered, ASCII, from box 0 on; 0 none
  BYTE NewCode[kPinDigits];       // the first entry of a new code
  BYTE PadStep;                   // the next entry: 0 the code in force, 1 a new code, 2 it again
  BYTE WrongCode;

  // ---- the sleep timer ----
  int32_t WheelTop, WheelBottom, CoverY;
  int32_t DigitColumnWidth, WheelRowHeight;
  int32_t StartButtonX, StartButtonY, StartTextX, StartTextY;
  int32_t HourWheelOffset, MinuteWheelOffset;

  // ---- the theme page ----
  int32_t PanelButtonHalfW;
  int32_t PanelX, PanelY, PanelButtonX, PanelButtonY;
  int32_t ThemeButtonX, SaveThemeY, LoadThemeY;
  POINT SaveThemeText, LoadThemeText;
  int32_t ProgressBarX, ProgressBarY;
};

extern SpecialPagesValues SpecialPages;

// The pad's page: keys, glyphs, prompt (the old PIN's when one is stored), the band.
void LoadPasswordPage();
// The pad's pictures given back and its entries wiped.
void UnloadPasswordPage();
// The sleep timer's page: title, wheels, cover, digits, words, the Start button.
void LoadTimerPage();
void UnloadTimerPage();
// The theme page: title, buttons, the progress panel's parts.
void LoadThemePage();
void UnloadThemePage();
// Stretches ptbox.png in PromptSlot to `height` at its middle row (nothing for a lower one).
void GrowPanelBox(int32_t height);
// The pad's prompt rendered anew into PromptSlot (white with the glow's shadow).
void RenderPadPrompt(const WCHAR* prompt);
// The four digits entered on the pad back to none.
void ClearEnteredDigits();
