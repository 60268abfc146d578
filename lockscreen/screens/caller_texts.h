// The caller screen's model and what it builds: the caller shown (name and number), the
// caller's texts in the clock's first cells, the caller line kept for the last-call line,
// the fallback pictures, the buttons and knob of the call's kind and the End button.
#pragma once

#include "platform/kernel/types.h"

// The caller's texts hold at most 259 characters.
inline constexpr int kCallerTextUnits = 260;

struct CallerInfoValues {
  WCHAR name[kCallerTextUnits] = {};    // may be empty
  WCHAR number[kCallerTextUnits] = {};  // "unknown" for a withheld number, then the s_Unknown text
};
extern CallerInfoValues CallerInfo;

// The clock cells the caller screen borrows.
inline constexpr int kCallerNameCell = 0;
inline constexpr int kCallerNumberCell = 1;
inline constexpr int kCallerPropertyCell = 2;
inline constexpr int kCallerFrameCell = 3;
// The `CallerID` layouts.
inline constexpr BYTE kCallerFullScreen = 1;
inline constexpr BYTE kCallerThumbnail = 2;
inline constexpr BYTE kCallerFramed = 3;

// False for 3 characters or fewer; otherwise whether every character lies in 32..63 (blanks,
// digits and the signs among them: + # * ( ) -).
bool LooksLikeNumber(const WCHAR* text);
// The number given is a withheld one ("unknown", its first seven characters compared).
bool IsWithheldNumber(const WCHAR* number);
// A picture of the skin folder into the caller picture: at its own size in layouts 1 and 3,
// fitted into 60 x 60 scaled pixels in layout 2, nothing in other layouts.
void LoadCallerPicture(const WCHAR* file);
// The caller line: Tahoma 14 scaled, bold, white on black, one line, with the halo when
// `TextShadow` is on.
void DrawCallerName(const WCHAR* text);
// The name into the name cell (word-wrapped: centred in the screen's box in layouts 1 and 3,
// else left-aligned in a box narrowed by the picture and 15 scaled pixels when the caller has
// one) and the number line into the number cell (measured), Tahoma 20 scaled, weight 600.
void RenderCallerTexts(const WCHAR* name, const WCHAR* numberLine);
// The knob at rest, the held bytes cleared and the buttons of the call's kind: call waiting,
// buttonL.png with its three labels and buttonR.png as the wide button; otherwise buttons.png
// and, for the two-way slider, the knob in the middle as qxearrows.png.
void LoadCallerButtons();
// buttonD.png as the wide button (the End button while dialling out).
void LoadEndButton();
// The caller screen's pictures and labels released with their buffers (EndCaller).
void ReleaseCallerSurfaces();
