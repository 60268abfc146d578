// GrowPanelBox.
#include "lockscreen/panels/grow_panel_box.h"

#include <utility>

#include "library/blit.h"
#include "library/surface_transforms.h"

// Builds the taller box in a separate surface from three copies and swaps it in at the end, so a
// failure leaves the caller's box untouched.
bool GrowPanelBox(Surface* box, const Display* display, int32_t height) {
  const int32_t h = box->height, w = box->width;
  if (h <= 0 || w <= 0 || height <= h) return true;
  const int32_t m = h / 2;
  Surface row{}, strip{}, grown{};
  ConstructSurface(&row);
  ConstructSurface(&strip);
  ConstructSurface(&grown);
  bool ok = CropSurface(&row, box, w, 1, 0, m, 0) && ScaleSurface(&strip, display, &row, w, height - h, 0, 0) &&
            CreateFilledSurface(&grown, display, w, height, 0, 1, 0);
  if (ok) {
    // With h = 41 and height = 60, m is 20: rows 0 to 19 stay, the strip fills 20 to 38, and old
    // rows 20 to 40 land at 39 to 59. A box of one row has m = 0 and no top part.
    if (m > 0) BlitSurfaceToSurface(&grown, display, box, 0, 0, SourceRect{0, 0, w, m}, SRCCOPY, 32);
    BlitSurfaceToSurface(&grown, display, &strip, 0, m, SRCCOPY, 32);
    BlitSurfaceToSurface(&grown, display, box, 0, m + height - h, SourceRect{0, m, w, h - m}, SRCCOPY, 32);
    // After the swap `grown` holds the old box, which is freed below.
    std::swap(*box, grown);
  }
  DestroySurface(&row);
  DestroySurface(&strip);
  DestroySurface(&grown);
  return ok;
}
