// Reading the screen header of the device's shared memory.
#include "platform/screen_view.h"

#include "platform/device_link.h"

namespace platform::screen {

// Gives callers a snapshot of the shared screen header, its orientation alone, or a bump of its
// present counter. Each call fetches the header anew and copes with there being none.
bool Current(ScreenView* view) {
  *view = ScreenView{};
  wire::ScreenHeader* h = link::Screen();
  if (!h) return false;
  view->pixels = link::ScreenPixels();
  view->nativeWidth = static_cast<int>(h->nativeWidth);
  view->nativeHeight = static_cast<int>(h->nativeHeight);
  // Any format other than kFormat555 is taken as kFormat565.
  view->format = h->pixelFormat == kFormat555 ? kFormat555 : kFormat565;
  uint32_t o = h->orientation.load();
  // Just 1, 2 and 4 pass; a 3, for instance, becomes 0.
  view->orientation = (o == 1 || o == 2 || o == 4) ? o : 0;
  return view->pixels != nullptr;
}

uint32_t CurrentOrientation() {
  wire::ScreenHeader* h = link::Screen();
  if (!h) return 0;
  uint32_t o = h->orientation.load();
  return (o == 1 || o == 2 || o == 4) ? o : 0;
}

void CountPresent() {
  if (wire::ScreenHeader* h = link::Screen()) h->presentCount.fetch_add(1);
}

}  // namespace platform::screen
