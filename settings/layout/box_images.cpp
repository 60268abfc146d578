// Stretching the row boxes and choosing them for a row.
#include "settings/layout/box_images.h"

#include "library/blit.h"
#include "library/surface_transforms.h"
#include "settings/layout/middle_stretch.h"
#include "settings/pages/item_kind.h"
#include "settings/pages/settings_items.h"
#include "settings/skin/settings_skin.h"
#include "settings/window/settings_state.h"

namespace {

// Keeps the three boxes at one common width and copies the one that suits a row's place in its
// group. The drawing functions do not stretch, so StretchBoxImages must have run for the current
// width. The file names stand in the order of RowBoxKind, which indexes them.
constexpr const char16_t* kBoxFiles[Box_Count] = {u"stbox.png", u"stfirstbox.png", u"stlastbox.png"};
constexpr int kMainRows = 14;

void CopyBox(Surface* into, RowBoxKind kind, int32_t x, int32_t y) {
  BlitSurfaceToSurface(into, &SettingsState.SettingsDisplay, &PageSurfaces.BoxImages[kind], x, y, BLEND_KEYED,
                       kOpaque);
}

}  // namespace

void StretchBoxImages(int32_t width) {
  // The three are stretched together, so the middle one's width speaks for all of them. They are
  // loaded afresh because StretchAtMiddle cannot make a picture narrower, as a turn to portrait
  // needs.
  if (PageSurfaces.BoxImages[Box_Middle].width == width) return;
  for (int k = 0; k < Box_Count; ++k) {
    Surface& box = PageSurfaces.BoxImages[k];
    LoadSkinImage(&box, kBoxFiles[k]);
    StretchAtMiddle(&box, width, StretchAxis::Across);
  }
}

RowBoxKind ItemBoxKind(int page, int item, BoxRow row) {
  const int last = SettingsItems.pages[page].itemCount - 1;
  const SettingsItem* items = SettingsItems.items[page];
  // The start is tested before the end, so a lone one-row item, or one between two captions, takes
  // the first box.
  if (item == 0 && row != BoxRow_Lower) return Box_First;
  if (item == last && row != BoxRow_Upper) return Box_Last;
  if (item > 0 && items[item - 1].kind == Kind_Caption && row != BoxRow_Lower) return Box_First;
  if (item < last && items[item + 1].kind == Kind_Caption && row != BoxRow_Upper) return Box_Last;
  return Box_Middle;
}

void DrawItemBox(int page, int item, int32_t x, int32_t y, BoxRow row) {
  CopyBox(&PageSurfaces.PageBackground, ItemBoxKind(page, item, row), x, y);
}

void DrawMainBox(int index, int32_t x, int32_t y, BoxRow row) {
  RowBoxKind kind = Box_Middle;
  if (index == 0 && row != BoxRow_Lower) kind = Box_First;
  else if (index == kMainRows - 1 && row != BoxRow_Upper) kind = Box_Last;
  CopyBox(&PageSurfaces.MainBackground, kind, x, y);
}
