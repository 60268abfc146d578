// Reading the screen header of the device's shared memory.
#include "platform/display/screen_view.h"

#include "platform/link/device_link.h"

namespace platform::screen {

// Takes a snapshot of the shared screen header and counts presented frames in it. Current resets
// the view first, so a missing device leaves null pixels. Unknown formats become Rgb565 and
// unknown orientations Upright, so callers meet only known values.
bool Current(ScreenView* view) {
  *view = ScreenView{};
  wire::ScreenHeader* h = link::Screen();
  if (!h) return false;
  view->pixels = link::ScreenPixels();
  view->nativeWidth = static_cast<int>(h->nativeWidth);
  view->nativeHeight = static_cast<int>(h->nativeHeight);
  view->format = h->pixelFormat == wire::PixelFormat::Rgb555 ? wire::PixelFormat::Rgb555 : wire::PixelFormat::Rgb565;
  // Loaded once, so that the value tested is the value stored even if the orientation changes
  // meanwhile.
  wire::Orientation o = h->orientation.load();
  bool known =
      o == wire::Orientation::Turned90 || o == wire::Orientation::Turned180 || o == wire::Orientation::Turned270;
  view->orientation = known ? o : wire::Orientation::Upright;
  return view->pixels != nullptr;
}

void CountPresent() {
  wire::ScreenHeader* h = link::Screen();
  if (!h) return;
  h->presentCount.fetch_add(1);
  if (h->recordFrames.load() != 0) link::Ask(wire::FramePresentedRequest{});
}

}  // namespace platform::screen
