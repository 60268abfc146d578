// The main list and the scroll thumb.
#include "settings/paint/main_list.h"

#include <algorithm>

#include "library/blit.h"
#include "library/scale_pixels.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/settings_layout.h"
#include "settings/paint/frame_state.h"
#include "settings/paint/page_drawing.h"
#include "settings/skin/settings_skin.h"
#include "settings/window/settings_state.h"

namespace {

// Draws the main list as one ready background picture with the lit row over it, and the scroll
// thumb. Both follow SettingsState.ScrollOffset, and the thumb's brightness lives in FrameState
// between draws.
constexpr int kMainRows = 14;
constexpr BYTE kThumbBrightest = 20;
constexpr BYTE kThumbRise = 4;

Display* D() { return &SettingsState.SettingsDisplay; }

}  // namespace

void DrawMainList(int32_t x, uint8_t opacity) {
  const int32_t scroll = SettingsState.ScrollOffset;
  BlitSurface(&PageSurfaces.MainBackground, D(), x, scroll - SettingsLayout.CentreY, BLEND_ALL, opacity);
  if (FrameState.HighlightRow == kNoRow) return;
  // DrawRowHighlight paints only the row that equals HighlightRow, so at most one pass draws.
  for (int row = 0; row < kMainRows; ++row)
    DrawRowHighlight(row, x, scroll + ScalePixels(40) + row * SettingsSkin.RowHeight, opacity);
}

void DrawScrollIndicator(int32_t x) {
  const SettingsLayoutValues& l = SettingsLayout;
  if (l.ScrollMin == 0 || x != 0) return;
  FrameStateValues& f = FrameState;
  if (f.ThumbOpacity != 0 && l.ScrollLimit != 0) {
    // The product is widened to 64 bits before dividing. Offset -300 of limit -600 on 590 usable
    // pixels gives p = 295.
    const int32_t p = static_cast<int32_t>(int64_t{SettingsState.ScrollOffset} *
                                           (SettingsState.ScreenHeight - ScalePixels(50)) / l.ScrollLimit);
    const int32_t top = p + l.StatusBarHeight - l.ThumbLength / 4;
    SelectDrawObject(D(), &SettingsSkin.HighlightBrush.header);
    FillRectangle(D(), l.ThumbLeft, top, l.ThumbRight, top + l.ThumbLength, f.ThumbOpacity);
  }
  // The fade counts draws, not time: 5 draws from 0 to 20, 20 draws back. The new value shows at
  // the next draw.
  if (!f.Dragging && f.FlingY == 0.0)
    f.ThumbOpacity = f.ThumbOpacity > 0 ? f.ThumbOpacity - 1 : 0;
  else
    f.ThumbOpacity = std::min<BYTE>(f.ThumbOpacity + kThumbRise, kThumbBrightest);
}
