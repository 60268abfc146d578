/*
 * Renders the pop-up menu's labels, starts and ends its slide, and gives the boxes of its items
 * for drawing and touch alike. The item count set by DrawMenuLabels decides both how high the box
 * rises and where Cancel stands. BuildSortLabels has to run before a grid menu opens and again
 * when the sort changes, since DrawMenuLabels renders the sort texts it finds stored.
 */
#include "chooser/chrome/menu_labels.h"

#include "chooser/chrome/chrome_state.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/window/chooser_state.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

constexpr COLORREF kLabelText = RGB(10, 10, 10);
constexpr COLORREF kLabelKey = RGB(200, 200, 200);

void RenderItem(HFONT font, int k, const WCHAR* text) {
  RenderTextFont(&ChooserChrome.itemLabels[k], &ChooserState.ChooserDisplay, font, kLabelText, text,
                 DT_LEFT | DT_TOP, 0, 0, 0, kLabelKey, 0, 0);
}

// The label of one sort key: its text, and two spaces and the direction while it is in force.
void SortLabel(WCHAR* label, ChooserTextId text, bool inForce) {
  const WCHAR* symbol = ChooserText(ChooserLists.SortAscending ? Text_AscendSymbol : Text_DescendSymbol);
  if (inForce) _snwprintf(label, kSortLabelUnits, u"%s  %s", ChooserText(text), symbol);
  else _snwprintf(label, kSortLabelUnits, u"%s", ChooserText(text));
  // _snwprintf writes no terminator when the text fills the buffer, so the last unit is set here
  // and at most 29 remain for text.
  label[kSortLabelUnits - 1] = 0;
}

}  // namespace

void BuildSortLabels() {
  ChooserChromeValues& c = ChooserChrome;
  SortLabel(c.sortLabels[0], Text_SortByName, !ChooserLists.SortByTime);
  SortLabel(c.sortLabels[1], Text_SortByTime, ChooserLists.SortByTime);
  HFONT font = CreateTahomaFont(ChooserState.FontHeight, 700);
  // In a grid menu without the wallpaper-folder item the sorts are its first two items.
  const int first = ChooserState.MenuState == kGridMenu && !ChooserLists.OffersWallpaperFolder ? 0 : 1;
  RenderItem(font, first, c.sortLabels[0]);
  RenderItem(font, first + 1, c.sortLabels[1]);
  if (font) DeleteObject(font);
}

void DrawMenuLabels() {
  ChooserChromeValues& c = ChooserChrome;
  HFONT font = CreateTahomaFont(ChooserState.FontHeight, 700);
  switch (ChooserState.MenuState) {
    case kViewerMenu:
      RenderItem(font, 0, ChooserText(Text_KeloWallpaper));
      RenderItem(font, 1, ChooserText(Text_Delete));
      c.itemCount = 2;
      break;
    case kGridMenu: {
      // The folder is offered as the wallpaper folder only when the lock screen can cycle it.
      int k = 0;
      if (ChooserLists.OffersWallpaperFolder) RenderItem(font, k++, ChooserText(Text_KeloWallpaperFolder));
      RenderItem(font, k++, c.sortLabels[0]);
      RenderItem(font, k++, c.sortLabels[1]);
      RenderItem(font, k++, ChooserText(Text_Refresh));
      c.itemCount = k;
      break;
    }
    case kSoundMenu:
      RenderItem(font, 0, ChooserText(Text_KeloSound));
      RenderItem(font, 1, ChooserText(Text_Play));
      RenderItem(font, 2, ChooserText(Text_Stop));
      c.itemCount = 3;
      break;
    default: break;
  }
  if (font) DeleteObject(font);
  // Has to follow the switch, as the rest position depends on the item count just set.
  ChooserLayout.menuTop = MenuOpenTop();
}

// One row more than the items, for Cancel. With a height of 800, items 40 high, four of them and S
// leaving numbers unchanged, the top is 800 - 15 - 5 * 44 = 565; Cancel then spans 747 to 787.
int32_t MenuOpenTop() {
  return ChooserState.ScreenHeight - S(15) - (ChooserChrome.itemCount + 1) * (ChooserLayout.itemHeight + S(4));
}

// The state is set before the labels are drawn because DrawMenuLabels chooses them by it.
void OpenPopupMenu(BYTE state) {
  ChooserState.MenuState = state;
  DrawMenuLabels();
  ChooserChrome.menuTop = ChooserLayout.menuStartTop;
  ChooserState.MenuOpen = 1;
}

// MenuState stays set while the box sinks; the bottom bar's drawing clears it.
void ClosePopupMenu() {
  ChooserState.MenuOpen = 0;
}

int32_t MenuItemTop(int32_t k) { return ChooserChrome.menuTop + S(4) + k * (ChooserLayout.itemHeight + S(4)); }

int32_t MenuCancelTop() { return MenuItemTop(ChooserChrome.itemCount - 1) + ChooserLayout.itemHeight + S(6); }

namespace {

bool InItemBox(int32_t top, int32_t x, int32_t y) {
  const ChooserLayoutValues& l = ChooserLayout;
  return x >= l.itemX && x < l.itemX + l.itemWidth && y >= top && y < top + l.itemHeight;
}

}  // namespace

// k must be below the item count, which is not checked: the next row's box would overlap Cancel's.
bool InMenuItem(int32_t k, int32_t x, int32_t y) { return InItemBox(MenuItemTop(k), x, y); }
bool InMenuCancel(int32_t x, int32_t y) { return InItemBox(MenuCancelTop(), x, y); }
