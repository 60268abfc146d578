// DrawUnreadCount: a counter's count rendered for its badge.
#include "lockscreen/paint/unread_count.h"

#include <iterator>

#include "library/scale_pixels.h"
#include "library/text_render.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/format.h"

void DrawUnreadCount(int n) {
  if (n < 0 || n >= kUnreadCounterCount || Kept.UnreadCounters[n].count == 0) return;
  WCHAR text[16] = {};
  _snwprintf(text, std::size(text), u"%d", static_cast<int>(Kept.UnreadCounters[n].count));
  RenderText(&Panels.UnreadCountText[n], &LockState.LockDisplay, ScalePixels(12), 600, LockSettings.TextColor, text,
             DT_SINGLELINE, 0, 0, 0, LockSettings.ShadowColor, LockSettings.TextEffectShadow,
             LockSettings.TextEffectOffset);
}
