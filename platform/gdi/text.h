// GDI text: the text state of a device context (colour, background colour and
// mode, the selected font), measuring (extents, metrics) and DrawTextW, drawn
// with the DC's font over the per-thread glyph engine. Text is drawn without
// smoothing: every pixel is the text colour or untouched, so that text drawn on
// a key colour and keyed out leaves no fringe of the key. A process-wide switch
// turns grey edges on (for a device profile that wants them).
//
// Every text call is safe on any thread; a DC is used by one thread at a time.
#pragma once

#include <string>
#include <vector>

#include "base/text/draw_text_format.h"
#include "platform/gdi/fonts.h"
#include "platform/kernel/types.h"

// ---- background modes ----
#define TRANSPARENT 1
#define OPAQUE 2

#define CLR_INVALID 0xFFFFFFFFu

using LPINT = INT*;


struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using LPTEXTMETRICW = TEXTMETRICW*;

// ---- DC text state ----
// Each returns the value it replaces; CLR_INVALID or 0 for an unknown DC.
COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF colour);
COLORREF GetBkColor(HDC hdc);
// TRANSPARENT or OPAQUE (any other mode: 0 with ERROR_INVALID_PARAMETER).
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);

// ---- measuring ----
// A DC without a selected font measures and draws with a default font: the "Tahoma" face at
// a character height of 12 pixels. Characters below U+0020 have no width and draw nothing;
// the advances of the characters add up without kerning.

// The extent of `count` characters: their advances and the font's line height. FALSE for an
// unknown DC, a null text with count above 0, a negative count or no size pointer.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size);
// The same, and with `fit` the number of characters whose extent stays within maxExtent,
// with `dx` the extent after each character (for all `count` characters when `fit` is null,
// else for the `*fit` that fit).
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size);
BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW metrics);

// ---- drawing ----
// Draws `count` characters (a negative count: up to the terminator) into the rectangle in
// the text colour, over the line boxes in the background colour when the mode is OPAQUE,
// clipped to the rectangle (unless DT_NOCLIP) and to what the DC reaches. Returns the height
// of the text: the number of lines times the line height, and with DT_SINGLELINE and
// DT_VCENTER or DT_BOTTOM the offset from the rectangle's top to the bottom of the line;
// 0 on failure.
//
// Lines: without DT_SINGLELINE the text breaks at CR LF, CR and LF (a break at the very end
// starts no line); with DT_WORDBREAK also at spaces, where the next word would cross the
// rectangle's right edge (the spaces at a break are dropped; a word wider than the rectangle
// keeps a line of its own). An empty text has no lines and a height of 0.
// Ellipsis: with DT_WORD_ELLIPSIS every line wider than the rectangle is cut where "..."
// still fits and ended with "..."; with DT_END_ELLIPSIS only the text's last line is, the
// others are clipped. Lines are aligned left, centred (DT_CENTER) or right (DT_RIGHT); with
// DT_SINGLELINE the line sits at the top, in the middle (DT_VCENTER) or at the bottom
// (DT_BOTTOM). Without DT_NOPREFIX "&x" draws x underlined and "&&" one "&". DT_EXPANDTABS
// puts tab stops every eight average character widths.
// DT_CALCRECT draws nothing: the rectangle's right edge becomes left + the widest line and
// its bottom top + the height of the lines, as they would be drawn.
int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format);

namespace platform {

// ---- grey edges ----
// Off by default. When on, fonts whose lfQuality is not NONANTIALIASED_QUALITY draw with
// grey edges blended over what lies under them.
void SetTextSmoothing(bool on);
bool TextSmoothing();

// ---- recording for in-process tests ----
// While recording, every DrawTextW call is noted (and still drawn).
struct RecordedDrawText {
  std::u16string text;  // the characters passed, `count` of them
  RECT rect;            // the rectangle as passed, before DT_CALCRECT changes it
  UINT format;
  LOGFONTW font;        // the font the DC draws with
  COLORREF textColour;
  int result;           // what the call returned
};
// Starts (clearing what was recorded) or stops recording.
void StartDrawTextRecording();
void StopDrawTextRecording();
std::vector<RecordedDrawText> RecordedDrawTexts();

}  // namespace platform
