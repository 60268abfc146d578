// DrawUnreadCount: a counter's count rendered for its badge.
#include "lockscreen/paint/unread_count.h"

#include <iterator>

#include "library/scale_pixels.h"
#include "lockscreen/paint/lock_text.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/kept_values.h"
#include "platform/text/format.h"

// Writes one counter's count as decimal digits and renders them into that counter's surface in
// Panels. An index out of range or a count of 0 returns early and leaves the surface as it was.
void DrawUnreadCount(int n) {
  if (n < 0 || n >= kUnreadCounterCount || Kept.UnreadCounters[n].count == 0) return;
  // Sixteen units hold even the longest int, 11 characters with its sign, and the terminator.
  WCHAR text[16] = {};
  _snwprintf(text, std::size(text), u"%d", static_cast<int>(Kept.UnreadCounters[n].count));
  RenderSmallText(&Panels.UnreadCountText[n], ScalePixels(12), 600, LockSettings.TextColor, text);
}
