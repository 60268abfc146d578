// The lock screen's one-line texts.
#include "lockscreen/paint/lock_text.h"

#include "library/text_render.h"
#include "lockscreen/paint/shadow_text.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"

namespace {

// The lock screen draws its texts over black.
constexpr COLORREF kLockBackground = 0x000000;

}  // namespace

// The two branches exclude each other: a failed DrawShadowText is returned as it is, without a
// second try through RenderText. The last two zeros stand where RenderSmallText passes its shadow
// and offset settings.
bool RenderLineText(Surface* target, int32_t fontHeight, int32_t weight, const WCHAR* text) {
  if (LockSettings.TextShadow)
    return DrawShadowText(target, fontHeight, weight, LockSettings.TextColor, text, DT_SINGLELINE, 0, 0, 0,
                          kLockBackground);
  return RenderText(target, &LockState.LockDisplay, fontHeight, weight, LockSettings.TextColor, text, DT_SINGLELINE, 0,
                    0, 0, kLockBackground, 0, 0);
}

// Unlike RenderLineText, the caller picks the colour, `TextShadow` has no say, and ShadowColor
// takes the place of the black background argument.
bool RenderSmallText(Surface* target, int32_t fontHeight, int32_t weight, COLORREF colour, const WCHAR* text) {
  return RenderText(target, &LockState.LockDisplay, fontHeight, weight, colour, text, DT_SINGLELINE, 0, 0, 0,
                    LockSettings.ShadowColor, LockSettings.TextEffectShadow, LockSettings.TextEffectOffset);
}
