// The ring of row pictures of the folder and file lists: each row is rendered once when it
// comes into view and then only copied, because rendering text through the system is slow.
// The ring holds the visible row count + 2 slots, so that the rows cut at both edges of the
// list are there too.
#pragma once

#include <cstdint>
#include <vector>

#include "library/surface.h"
#include "platform/kernel/types.h"

struct RowRing {
  std::vector<Surface> slots;
  std::vector<BYTE> flags;     // a folder row's slot: its folder has a visible sub-folder
  int32_t renderCount = 0;     // rows rendered since the ring was last rebuilt
};

extern RowRing ChooserRowRing;

// The slots for the visible row count (visible rows + 2), pictures kept for reuse.
void SizeRowRing(int32_t visibleRows);
// Brings the ring up to date for a scroll offset (0 or positive: how far the list is
// scrolled down).
void DrawFileRows(int32_t offset);
void DrawFolderRows(int32_t offset);
// The slot that holds row `index` of the ring's window (0 the first rendered row).
int32_t RingSlot(int32_t index);
void ReleaseRowRing();
