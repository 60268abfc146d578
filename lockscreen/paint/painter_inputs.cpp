// The painters' inputs from the clock, weather, caller screen, counters, music and battery.
#include "lockscreen/paint/painter_inputs.h"

#include <iterator>

#include "library/scale_pixels.h"
#include "library/text_render.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "platform/format.h"
#include "platform/gdi.h"

// Holds values and rendered texts that the painters read, and renders an unread counter's number
// into its own surface, which has to be done again whenever that count changes.
int32_t NextAlarmX = 0;
Surface SmallClockSurface = {};
int32_t WeatherTextX = 0;
int32_t WeatherIconNumber = 0;
Surface LastCallTimeSurface = {};
Surface UnreadCountText[kUnreadCounterCount] = {};
BYTE AlbumBackground = 0;
BYTE BatteryPowerState = 0;

void DrawUnreadCount(int n) {
  // A count of 0 returns before rendering, so this call leaves the previous number's surface as it
  // was.
  if (n < 0 || n >= kUnreadCounterCount || UnreadCounters[n].count == 0) return;
  WCHAR text[16] = {};
  // Sixteen characters hold any 32-bit number with its sign and the closing zero.
  _snwprintf(text, std::size(text), u"%d", static_cast<int>(UnreadCounters[n].count));
  RenderText(&UnreadCountText[n], &LockDisplay, ScalePixels(12), 600, LockSettings.TextColor, text, DT_SINGLELINE, 0,
             0, 0, LockSettings.ShadowColor, LockSettings.TextEffectShadow, LockSettings.TextEffectOffset);
}
