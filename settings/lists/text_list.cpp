// The text list widget.
#include "settings/lists/text_list.h"

#include <algorithm>
#include <cstdlib>

#include "library/blit.h"
#include "library/display.h"
#include "library/image_loading.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "platform/gdi/gdi.h"
#include "platform/time/clock.h"

TextList SettingsTextList;

namespace {

constexpr int32_t kRowFontWeight = 500;
constexpr uint8_t kSelectionOpacity = 18;
// The thumb gains 4 a draw while the list is pressed or flung and loses 1 a draw afterwards: 4
// draws to full, 16 to vanish.
constexpr BYTE kThumbFull = 16;
constexpr BYTE kThumbRise = 4;
constexpr DWORD kTapHeldMs = 150;
constexpr COLORREF kSeparatorColour = RGB(200, 200, 200);
constexpr COLORREF kThumbColour = RGB(82, 112, 246);

uint16_t Packed(const Display* display, COLORREF colour) {
  return PackColor(display, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Rows above the list's top (a press between the title band and row 0) lie at negative rows,
// not at row 0.
int32_t FloorDiv(int32_t a, int32_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

void CopyOut(const std::u16string& text, WCHAR* target, size_t capacity) {
  if (capacity == 0) return;
  const size_t n = std::min(text.size(), capacity - 1);
  std::copy_n(text.data(), n, target);
  target[n] = 0;
}

}  // namespace

// Takes the measures and colours and drops the icon flag and the selection; the items and rendered
// rows stay until Clear and Reset.
void TextList::Setup(Display* d, int32_t rowW, int32_t rowH, int32_t top, int32_t font, COLORREF text,
                     COLORREF background, int32_t left, int32_t firstTop, int32_t bar1, int32_t bar2,
                     COLORREF selection) {
  display = d;
  rowWidth = rowW;
  rowHeight = rowH;
  topLimit = top;
  fontHeight = font;
  textColour = text;
  backgroundColour = background;
  x = left;
  listTop = firstTop;
  barLeft = bar1;
  barRight = bar2;
  SetBrushColor(InitBrush(&selectionBrush), Packed(d, selection));
  SetBrushColor(InitBrush(&thumbBrush), Packed(d, kThumbColour));
  separatorColour = Packed(d, kSeparatorColour);
  hasIcon = 0;
  selectedRow = -1;
}

void TextList::SetListRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  listRect = RECT{left, top, right, bottom};
  visibleHeight = bottom - top;
  // A list 400 high with rows of 30 gets 400 / 30 + 1 = 14 row pictures. A row height of zero
  // gives none.
  capacity = rowHeight > 0 ? visibleHeight / rowHeight + 1 : 0;
}

// Clear and AddItem touch only the items. Reset must follow before rows are rendered again, since
// RenderRow checks its index against itemCount, not against the vector.
void TextList::Clear() { items.clear(); }

void TextList::AddItem(const WCHAR* name, const WCHAR* value) {
  items.push_back(TextListItem{name ? name : u"", value ? value : u""});
}

void TextList::Reset(int32_t count) {
  count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(items.size()));
  // The -1 makes RenderRows fill the whole ring anew instead of reusing pictures of the former
  // items.
  ringStart = -1;
  firstRendered = 0;
  renderCount = 0;
  ringSize = std::min(capacity, count);
  // The old pictures are released before assign replaces their records.
  for (Surface& row : ring) DestroySurface(&row);
  ring.assign(static_cast<size_t>(std::max(ringSize, 0)), Surface{});
  itemCount = count;
  contentHeight = count * rowHeight;
  scrollable = count >= capacity ? 1 : 0;
  // The thumb is to the view as the view is to the content: 400 high over 600 of rows gives 400 *
  // 400 / 600 = 266.
  if (scrollable && contentHeight > 0) thumbLength = visibleHeight * visibleHeight / contentHeight;
  RenderRows(0);
}

void TextList::SetRowIcon(const WCHAR* file) {
  LoadSurface(&icon, display, file, SCALE_NATURAL, 0, 0, 0);
  hasIcon = 1;
}

void TextList::RenderRow(int32_t item, int32_t slot) {
  if (item < 0 || item >= itemCount || slot < 0 || slot >= ringSize) return;
  HFONT font = CreateTahomaFont(fontHeight, kRowFontWeight);
  RenderTextFont(&ring[static_cast<size_t>(slot)], display, font, textColour,
                 items[static_cast<size_t>(item)].value.c_str(), DT_WORD_ELLIPSIS | DT_NOPREFIX, rowWidth, rowHeight,
                 0, backgroundColour, 0, 0);
  DeleteObject(font);
  ++renderCount;
}

// Keeps pictures of ringSize consecutive items in a ring: slot ringStart holds item firstRendered.
// Scrolling renders just the rows that come into the window. With 20 items, 14 slots and rows of
// 30, going from offset 0 to 65 puts items 14 and 15 into slots 0 and 1 and moves ringStart to 2.
void TextList::RenderRows(int32_t offset) {
  if (ringSize <= 0 || rowHeight <= 0) return;
  if (ringStart == -1) {
    for (int32_t i = 0; i < ringSize; ++i) RenderRow(i, i);
    ringStart = 0;
    firstRendered = 0;
  }
  const int32_t first = offset / rowHeight;
  const int32_t lastWindow = itemCount - ringSize;  // the highest first-rendered item
  const int32_t k = std::abs(first - firstRendered);
  // After a jump of a whole ring or more no picture can be reused, so the window is rendered
  // afresh from slot 0.
  if (k >= ringSize) {
    firstRendered = std::clamp(first, 0, lastWindow);
    for (int32_t i = 0; i < ringSize && firstRendered + i < itemCount; ++i) RenderRow(firstRendered + i, i);
    ringStart = 0;
    return;
  }
  while (firstRendered < first && firstRendered < lastWindow) {
    RenderRow(firstRendered + ringSize, ringStart);
    ++firstRendered;
    ringStart = (ringStart + 1) % ringSize;
  }
  // Going back, the ring start steps back first; the slot it reaches held the window's last item
  // and now takes its new first one.
  while (first < firstRendered && firstRendered > 0) {
    --firstRendered;
    ringStart = (ringStart + ringSize - 1) % ringSize;
    RenderRow(firstRendered, ringStart);
  }
}

// The scroll offset a is 0 at the top and negative further down; a positive one pulls the rows
// below the top.
void TextList::Draw(int32_t a, double flingVelocity) {
  if (!display) return;
  int32_t y = 0;
  const int32_t d = (itemCount - ringSize) * rowHeight;
  // Past the last window the ring stays put and the rows shift instead. With 20 items, 14 slots
  // and rows of 30, d is 180, so a = -200 draws from y = -20.
  if (-a > d) {
    y = a + d;
    if (firstRendered < itemCount - ringSize) RenderRows(d);
  } else if (a > 0) {
    y = a;
  } else {
    RenderRows(-a);
    // The remainder keeps the sign of a: -65 % 30 is -5, so the first picture, item 2, starts 5
    // above the list's top.
    y = rowHeight > 0 ? a % rowHeight : 0;
  }
  y += listTop;
  for (int32_t i = 0; i < ringSize; ++i) {
    const Surface& row = ring[static_cast<size_t>((ringStart + i) % ringSize)];
    const int32_t textTop = y + (rowHeight - row.height) / 2;
    // Rows whose text would start at or above topLimit are left out, which keeps them off the band
    // above.
    if (textTop > topLimit) {
      if (hasIcon) {
        BlitSurface(&icon, display, x, y + (rowHeight - icon.height) / 2, BLEND_KEYED, kOpaque);
        BlitSurface(&row, display, x + rowHeight, textTop, BLEND_KEYED, kOpaque);
      } else {
        BlitSurface(&row, display, x, textTop, BLEND_KEYED, kOpaque);
      }
    }
    y += rowHeight;
    if (y > topLimit) DrawHorizontalLine(display, 0, y, listRect.right, y, separatorColour, kOpaque);
  }
  if (selectedRow >= 0) {
    // Placed from the item's index and the offset, not from the ring; Press does the reverse sum.
    const int32_t top = a + selectedRow * rowHeight + listTop;
    SelectDrawObject(display, &selectionBrush.header);
    FillRectangle(display, 0, top, listRect.right, top + rowHeight, kSelectionOpacity);
  }
  if (!scrollable) return;
  if (thumbOpacity > 0 && contentHeight > 0) {
    const int32_t t = (-a * visibleHeight) / contentHeight + listTop;
    SelectDrawObject(display, &thumbBrush.header);
    FillRectangle(display, barLeft, t, barRight, t + thumbLength, thumbOpacity);
  }
  if (pressed || flingVelocity != 0.0) thumbOpacity = static_cast<BYTE>(std::min<int>(thumbOpacity + kThumbRise, kThumbFull));
  else if (thumbOpacity > 0) --thumbOpacity;
}

bool TextList::Press(int32_t px, int32_t py, int32_t a) {
  selectedRow = -1;
  if (px < listRect.left || px >= listRect.right || py < listRect.top || py >= listRect.bottom) return false;
  pressX = px;
  pressY = py;
  pressTime = GetTickCount();
  if (rowHeight > 0) {
    // A press above row 0 or below the last row selects nothing, yet Press still returns true
    // inside the list rectangle.
    const int32_t row = FloorDiv(py - a - listTop, rowHeight);
    if (row >= 0 && row < itemCount) selectedRow = row;
  }
  if (scrollable) pressed = 1;
  return true;
}

bool TextList::NearPress(int32_t px, int32_t py) const {
  return std::abs(pressX - px) < rowHeight / 2 && std::abs(pressY - py) < rowHeight / 2;
}

bool TextList::Move(int32_t px, int32_t py, int32_t c) {
  // Once the finger strays half a row from the press the selection is dropped, and moving back
  // does not restore it.
  if (selectedRow >= 0 && !(NearPress(px, py) && py - c > listTop)) selectedRow = -1;
  return selectedRow >= 0;
}

bool TextList::Release(int32_t px, int32_t py, WCHAR* target, size_t targetCapacity) {
  pressed = 0;
  if (selectedRow < 0 || selectedRow >= itemCount || !NearPress(px, py)) return false;
  // Presses of 150 ms or less do not count as a choice. The unsigned difference stays right when
  // the tick count wraps.
  if (GetTickCount() - pressTime <= kTapHeldMs) return false;
  CopyOut(items[static_cast<size_t>(selectedRow)].value, target, targetCapacity);
  return true;
}

bool TextList::GetSelectedName(WCHAR* target, size_t targetCapacity) const {
  if (selectedRow < 0 || selectedRow >= static_cast<int32_t>(items.size())) return false;
  CopyOut(items[static_cast<size_t>(selectedRow)].name, target, targetCapacity);
  return true;
}

void TextList::Destroy() {
  for (Surface& row : ring) DestroySurface(&row);
  ring.clear();
  DestroySurface(&icon);
  items.clear();
  // With the counts at zero and ringStart at -1, later calls to RenderRows return at once until
  // Reset runs again.
  ringSize = itemCount = 0;
  ringStart = -1;
}
