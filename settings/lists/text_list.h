// TextList: the finger-scrolled list of text rows of the language and exceptions screens.
// Each item is a name (the key the caller acts on) and a value (the text shown). Rows are
// rendered into a small ring of row pictures, only when they scroll into view; the widget
// draws the separators, an optional icon before every row, the pressed row's highlight and a
// thin scroll thumb that fades in while the finger is down or the list moves. The scroll
// offset and the fling are the screen's; every call is handed the offset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/brush.h"
#include "library/surface.h"
#include "platform/kernel/types.h"

struct Display;

struct TextListItem {
  std::u16string name, value;
};

struct TextList {
  // ---- set up by the screen ----
  int32_t rowWidth = 0, rowHeight = 0, topLimit = 0, fontHeight = 0;
  int32_t x = 0, listTop = 0;
  int32_t visibleHeight = 0, contentHeight = 0;
  RECT listRect = {};
  int32_t selectedRow = -1;
  int32_t pressX = 0, pressY = 0;
  DWORD pressTime = 0;
  COLORREF textColour = 0, backgroundColour = 0;
  uint16_t separatorColour = 0;
  // ---- the ring of rendered rows ----
  int32_t ringStart = -1;     // the slot of the first rendered item; -1 nothing rendered yet
  int32_t capacity = 0;       // visible height / row height + 1
  int32_t firstRendered = 0;  // the item in slot ringStart
  int32_t ringSize = 0;       // min(capacity, item count)
  int32_t itemCount = 0;
  int32_t renderCount = 0;    // rows rendered since the last Reset: what scrolling has cost
  // ---- the thumb ----
  int32_t barLeft = 0, barRight = 0, thumbLength = 0;
  BYTE pressed = 0, scrollable = 0, hasIcon = 0, thumbOpacity = 0;  // thumb opacity 0..16
  Display* display = nullptr;
  Brush selectionBrush = {{KIND_BRUSH}, 0};
  Brush thumbBrush = {{KIND_BRUSH}, 0};
  Surface icon = {};
  std::vector<Surface> ring;
  std::vector<TextListItem> items;

  void Setup(Display* display, int32_t rowWidth, int32_t rowHeight, int32_t topLimit, int32_t fontHeight,
             COLORREF textColour, COLORREF backgroundColour, int32_t x, int32_t listTop, int32_t barLeft,
             int32_t barRight, COLORREF selectionColour);
  void SetListRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void Clear();
  void AddItem(const WCHAR* name, const WCHAR* value);
  // Rebuilds the ring for `count` items and renders the first rows.
  void Reset(int32_t count);
  // The picture drawn before every row; a missing file leaves no icon but the rows moved.
  void SetRowIcon(const WCHAR* file);
  void Draw(int32_t offset, double flingVelocity);
  // True when the point lies in the list's rectangle; the row under it is selected.
  bool Press(int32_t x, int32_t y, int32_t offset);
  // True while the selection survives the finger's move.
  bool Move(int32_t x, int32_t y, int32_t offset);
  // True, with the selected row's value copied, when the release is a tap on a row held
  // longer than 150 ms.
  bool Release(int32_t x, int32_t y, WCHAR* target, size_t capacity);
  void ClearSelection() { selectedRow = -1; }
  bool GetSelectedName(WCHAR* target, size_t capacity) const;
  // Gives the pictures back (program exit).
  void Destroy();

 private:
  void RenderRow(int32_t item, int32_t slot);
  void RenderRows(int32_t offset);
  bool NearPress(int32_t x, int32_t y) const;
};

// The one list of the program, filled again whenever the language or exceptions list opens.
extern TextList SettingsTextList;
