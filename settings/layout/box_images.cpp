// Stretching the row boxes and choosing them for a row.
#include "settings/layout/box_images.h"

#include <cstring>

#include "library/blit.h"
#include "library/surface_transforms.h"
#include "settings/pages/item_kind.h"
#include "settings/pages/settings_items.h"
#include "settings/skin/settings_skin.h"
#include "settings/window/settings_state.h"

namespace {

constexpr const char16_t* kBoxFiles[Box_Count] = {u"stbox.png", u"stfirstbox.png", u"stlastbox.png"};
constexpr int kMainRows = 14;

// A three-slice stretch: the left half as it is, the middle column repeated over the width
// gained, the right half as it is; the alpha plane the same way.
void StretchAtMiddleColumn(Surface* box, int32_t width) {
  const int32_t w = box->width, h = box->height;
  if (w <= 0 || h <= 0 || width < w) return;
  Surface wide = {};
  if (!ReserveSurfacePixels(&wide, width, h) || !ReserveSurfaceAlpha(&wide, width, h)) {
    DestroySurface(&wide);
    return;
  }
  wide.width = width;
  wide.height = h;
  std::memset(wide.alpha, 0, wide.alphaBytes);
  const int32_t half = w / 2, gained = width - w;
  const bool alpha = box->alphaBytes != 0;
  for (int32_t y = 0; y < h; ++y) {
    const uint16_t* from = box->pixels + size_t(y) * size_t(w);
    uint16_t* to = wide.pixels + size_t(y) * size_t(width);
    std::memcpy(to, from, size_t(half) * 2);
    for (int32_t x = 0; x < gained; ++x) to[half + x] = from[half];
    std::memcpy(to + half + gained, from + half, size_t(w - half) * 2);
    if (!alpha) {
      std::memset(wide.alpha + size_t(y) * size_t(width), 32, size_t(width));
      continue;
    }
    const uint8_t* a = box->alpha + size_t(y) * size_t(w);
    uint8_t* b = wide.alpha + size_t(y) * size_t(width);
    std::memcpy(b, a, size_t(half));
    std::memset(b + half, a[half], size_t(gained));
    std::memcpy(b + half + gained, a + half, size_t(w - half));
  }
  ReleaseSurface(box, true);
  *box = wide;
}

void CopyBox(Surface* into, RowBoxKind kind, int32_t x, int32_t y) {
  BlitSurfaceToSurface(into, &SettingsState.SettingsDisplay, &PageSurfaces.BoxImages[kind], x, y, BLEND_KEYED,
                       kOpaque);
}

}  // namespace

void StretchBoxImages(int32_t width) {
  if (PageSurfaces.BoxImages[Box_Middle].width == width) return;
  for (int k = 0; k < Box_Count; ++k) {
    Surface& box = PageSurfaces.BoxImages[k];
    LoadSkinImage(&box, kBoxFiles[k]);
    StretchAtMiddleColumn(&box, width);
  }
}

RowBoxKind ItemBoxKind(int page, int item, BoxRow row) {
  const int last = SettingsItems.pages[page].itemCount - 1;
  const SettingsItem* items = SettingsItems.items[page];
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
