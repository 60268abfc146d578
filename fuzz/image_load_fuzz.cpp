// libFuzzer target over the library's picture loading: one input as a picture
// file on the device, loaded with LoadSurface at every scale mode (named .png so
// that the alpha path is taken too, and kept for a render at another size), as
// GIF frames whole and one by one, and from a memory stream with both sizing
// rules; every surface drawn with the blitters it would meet on the lock screen.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/blit.h"
#include "library/image_loading.h"
#include "library/imaging_factory.h"
#include "platform/imaging/limits.h"
#include "platform/kernel/memory.h"
#include "platform/link/device_link.h"
#include "tests/support/heap_display.h"
#include "tests/support/temp_folder.h"

namespace {

std::string g_root;
Display g_display{};
Display g_turned{};  // the same screen turned by 270 degrees

// A 64 x 48 RGB565 screen: enough to draw into, small to clear; and the same screen turned.
void SetUpDisplay() {
  g_display = testing_support::MakeDisplay(64, 48);
  g_display.imagingFactory = GetImagingFactory();
  // Turned: logical x runs down the physical columns, logical y backwards along the rows.
  g_turned = g_display;
  g_turned.rotation = 4;
  g_turned.axesSwapped = 1;
  g_turned.logicalWidth = 48;
  g_turned.logicalHeight = 64;
  g_turned.logicalXStep = 128;
  g_turned.logicalYStep = -2;
  g_turned.origin270 = g_turned.origin = reinterpret_cast<uint8_t*>(g_display.backBuffer) + 63 * 2;
}

// What the lock screen does with a loaded picture: drawn keyed and with its alpha, partly
// off the screen (upright and turned), and laid onto another surface.
void DrawLoaded(const Surface* s) {
  BlitSurface(s, &g_display, -3, 5, 0, 0, 0, 0, BLEND_KEYED_ALPHA, 32);
  BlitSurface(s, &g_display, 7, -2, 0, 0, 1, 1, BLEND_KEYED, 16);
  BlitSurface(s, &g_turned, -1, -3, 0, 0, 0, 0, BLEND_KEYED_ALPHA, 16);
  Surface onto;
  ConstructSurface(&onto);
  if (CreateFilledSurface(&onto, &g_display, 20, 10, 0x40, 1, 16))
    BlitSurfaceToSurface(&onto, &g_display, s, -1, 2, 0, 0, 0, 0, SRCCOPY, 32);
  DestroySurface(&onto);
}

void FreeStream(IStream* stream) {
  if (!stream) return;
  HGLOBAL block = nullptr;
  if (SUCCEEDED(GetHGlobalFromStream(stream, &block)) && block) LocalFree(block);
  stream->Release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_root = testing_support::MakeTempFolder("image-fuzz");
  if (g_root.empty()) return 1;
  std::atexit([] { testing_support::RemoveFolder(g_root); });
  if (mkdir((g_root + "/fs").c_str(), 0700) != 0) return 1;
  platform::link::SetHostRootForTests(g_root);
  // Small enough that no input decodes for long; large enough for every seed.
  platform::imaging::SetPixelLimit(uint64_t{1} << 16);
  SetUpDisplay();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen((g_root + "/fs/input.png").c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  const WCHAR* name = u"\\input.png";

  Surface s;
  ConstructSurface(&s);
  for (int32_t mode : {SCALE_NATURAL, SCALE_LONGER_SIDE, SCALE_THUMBNAIL, SCALE_SHRINK_TO_FIT, SCALE_FIT})
    if (LoadSurface(&s, &g_display, name, mode, 20, 10, 0)) DrawLoaded(&s);
  if (LoadSurface(&s, &g_display, name, SCALE_FIT, 0, 0, 1) && s.sourceImage) {
    ReserveSurfacePixels(&s, 9, 5);
    RenderImage(&s, &g_display, s.sourceImage, 9, 5, RECT{0, 0, 9, 5});
  }
  DestroySurface(&s);

  ConstructSurface(&s);
  int32_t count = 0;
  for (int32_t first : {0, 2})
    if (LoadGifFrames(&s, &g_display, name, first, &count)) {
      DrawLoaded(&s);
      for (int32_t k = 1; s.frameDelays && k <= count && k <= 4; ++k) GetGifFrameDelay(&s, k);
    }
  DestroySurface(&s);

  ConstructSurface(&s);
  for (uint8_t longerSide : {0, 1}) {
    IStream* stream = nullptr;
    ReadFileToStream(name, &stream);
    const int32_t box = 12;
    if (stream && SUCCEEDED(DecodeStreamImage(&s, &g_display, stream, &box, &box, longerSide))) DrawLoaded(&s);
    FreeStream(stream);
  }
  DestroySurface(&s);
  return 0;
}
