// The ring update of both lists: from scratch after a rebuild, row by row while the list
// scrolls by less than the ring, and the whole ring once after a longer jump.
#include "chooser/paint/row_ring.h"

#include <algorithm>
#include <cstdlib>

#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paths/path_parts.h"
#include "chooser/window/chooser_state.h"
#include "library/path_helpers.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/text/wide_strings.h"

// Slots and flags run in parallel. The slots in use form a circle in which ringPosition holds row
// firstRendered and the following slots hold the rows after it.
RowRing ChooserRowRing;

namespace {

// Renders row `row` of RowList into a slot, as a file row (the name after its folder) or a
// folder row (its entry without the leading backslash, and the entry's flag).
void RenderRow(HFONT font, bool folderRows, int32_t row, int32_t slot) {
  if (row < 0 || row >= static_cast<int32_t>(ChooserLists.RowList.size())) return;
  if (slot < 0 || slot >= static_cast<int32_t>(ChooserRowRing.slots.size())) return;
  const PictureEntry& entry = ChooserLists.RowList[static_cast<size_t>(row)];
  WCHAR shown[MAX_PATH] = {};
  if (folderRows) {
    // A path too long for the buffer is not copied, so the row is rendered with empty text.
    if (entry.path.size() < MAX_PATH) CopyWithoutFirstChar(entry.path.c_str(), shown);
    ChooserRowRing.flags[static_cast<size_t>(slot)] = entry.flag;
  } else {
    CopyAfterLastSeparator(entry.path.c_str(), shown);
  }
  RenderTextFont(&ChooserRowRing.slots[static_cast<size_t>(slot)], &ChooserState.ChooserDisplay, font,
                 RGB(10, 10, 10), shown, DT_LEFT | DT_TOP, ChooserState.ScreenWidth, RowHeight(), 0,
                 RGB(255, 255, 255), 0, 0);
  ++ChooserRowRing.renderCount;
}

void UpdateRing(bool folderRows, int32_t offset) {
  RowState& state = ChooserLists.Rows;
  const int32_t n = std::min<int32_t>(state.slotsInUse, static_cast<int32_t>(ChooserRowRing.slots.size()));
  const int32_t count = static_cast<int32_t>(ChooserLists.RowList.size());
  if (n <= 0) return;
  HFONT font = CreateTahomaFont(S(14), 500);
  // The row that should be first in the ring: an offset of 130 with 56-pixel rows gives row 2.
  const int32_t i = std::max(0, offset / RowHeight());
  if (state.ringPosition < 0) {
    for (int32_t k = 0; k < n; ++k) RenderRow(font, folderRows, k, k);
    state.ringPosition = 0;
    state.firstRendered = 0;
  } else {
    const int32_t d = std::abs(i - state.firstRendered);
    if (d < n && state.firstRendered < i) {
      // Scrolling down reuses the slot of the topmost row for the next row below. With 14 slots,
      // going from row 0 to 2 renders rows 14 and 15 into slots 0 and 1 and leaves ringPosition at
      // 2. It stops once the last row is in the ring.
      while (state.firstRendered < i && state.firstRendered + n < count) {
        RenderRow(font, folderRows, state.firstRendered + n, state.ringPosition);
        ++state.firstRendered;
        state.ringPosition = (state.ringPosition + 1) % n;
      }
    } else if (d < n && state.firstRendered > i) {
      // The reverse: the position steps back first, then the row above replaces the bottommost
      // one. From that state, going to row 1 renders it into slot 1, over row 15.
      while (state.firstRendered > i && state.firstRendered > 0) {
        state.ringPosition = (state.ringPosition + n - 1) % n;
        --state.firstRendered;
        RenderRow(font, folderRows, state.firstRendered, state.ringPosition);
      }
    } else if (d >= n) {
      // No rendered row can be kept after such a jump. The clamp keeps the ring full at the end:
      // with 30 rows and 14 slots, row 25 becomes 16.
      state.firstRendered = std::clamp(i, 0, std::max(0, count - n));
      for (int32_t k = 0; k < n; ++k) RenderRow(font, folderRows, state.firstRendered + k, k);
      state.ringPosition = 0;
    }
  }
  if (font) DeleteObject(font);
}

}  // namespace

// The ring only grows, so pictures already in it are kept and slotsInUse may be less than its
// size.
void SizeRowRing(int32_t visibleRows) {
  const size_t size = static_cast<size_t>(std::max(0, visibleRows + 2));
  if (ChooserRowRing.slots.size() < size) {
    ChooserRowRing.slots.resize(size, Surface{});
    ChooserRowRing.flags.resize(size, 0);
  }
}

void DrawFileRows(int32_t offset) { UpdateRing(false, offset); }
void DrawFolderRows(int32_t offset) { UpdateRing(true, offset); }

// Maps the index-th row from the top to its slot. With 14 slots and ringPosition 2, index 13 gives
// 15 % 14 = 1. The index must not be negative.
int32_t RingSlot(int32_t index) {
  const int32_t n = ChooserLists.Rows.slotsInUse;
  if (n <= 0) return 0;
  return (std::max(0, ChooserLists.Rows.ringPosition) + index) % n;
}

void ReleaseRowRing() {
  // The surfaces are destroyed before the vector is cleared, as they can no longer be reached
  // afterwards.
  for (Surface& slot : ChooserRowRing.slots) DestroySurface(&slot);
  ChooserRowRing.slots.clear();
  ChooserRowRing.flags.clear();
}
