// The halo text renderer of the lock screen.
#include "lockscreen/paint/shadow_text.h"

#include <algorithm>

#include "library/blit.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "platform/gdi/gdi.h"

namespace {

// Renders text with a blurred dark halo behind the letters. Both entry points choose a halo unit
// and a near-black colour and pass them to Halo, which stamps shifted copies of the text on a
// larger canvas, gives it an alpha plane, blurs it, sets the coloured text on top and crops spare
// margin. The target is written only by that last crop, so an earlier failure leaves it untouched.
constexpr COLORREF kSoftCopy = 0x636363;

// Owns Halo's two working surfaces; the destructor frees them on each return path, early failures
// included.
struct Temporaries {
  Surface text;
  Surface canvas;
  Temporaries() {
    ConstructSurface(&text);
    ConstructSurface(&canvas);
  }
  ~Temporaries() {
    DestroySurface(&text);
    DestroySurface(&canvas);
  }
};

bool Render(Surface* into, HFONT font, COLORREF colour, const WCHAR* text, UINT format, int32_t boxWidth,
            int32_t boxHeight, int32_t extraWidth, COLORREF background) {
  return RenderTextFont(into, &LockState.LockDisplay, font, colour, text, format, boxWidth, boxHeight, extraWidth,
                        background, 0, 0);
}

bool Keyed(Surface* onto, const Surface* from, int32_t x, int32_t y) {
  return BlitSurfaceToSurface(onto, &LockState.LockDisplay, from, x, y, BLEND_KEYED, kOpaque);
}

// Worked example for the glow with s = 2 and a text of 100 x 20: the canvas is 116 x 36, grey
// copies go to (4,4), (4,8) and (8,4), and the dark one to (8,8). The crop then takes 108 x 28
// from (4,4), which leaves a margin of 4 around the text.
bool Halo(Surface* target, HFONT font, COLORREF colour, const WCHAR* text, UINT format, int32_t boxWidth,
          int32_t boxHeight, int32_t extraWidth, COLORREF background, int32_t s, COLORREF dark) {
  s = std::max<int32_t>(s, 1);
  bool glow = LockSettings.TextShadow != 1;
  Temporaries t;
  uint8_t fill = static_cast<uint8_t>(background & 0xFF);
  if (!Render(&t.text, font, kSoftCopy, text, format, boxWidth, boxHeight, extraWidth, background)) return false;
  int32_t grow = glow ? 8 * s : 2 * s;
  int32_t w = t.text.width + grow, h = t.text.height + grow;
  if (!CreateFilledSurface(&t.canvas, &LockState.LockDisplay, w, h, fill, 0, 0)) return false;
  if (glow) {
    Keyed(&t.canvas, &t.text, 2 * s, 2 * s);
    Keyed(&t.canvas, &t.text, 2 * s, 4 * s);
    Keyed(&t.canvas, &t.text, 4 * s, 2 * s);
    // Reuses t.text, so all grey copies must be stamped before this render replaces them.
    Render(&t.text, font, dark, text, format, boxWidth, boxHeight, extraWidth, background);
    Keyed(&t.canvas, &t.text, 4 * s, 4 * s);
  } else {
    Keyed(&t.canvas, &t.text, s - 1, s);
    Render(&t.text, font, dark, text, format, boxWidth, boxHeight, extraWidth, background);
    Keyed(&t.canvas, &t.text, s, s);
  }
  MakeColorKeyAlpha(&t.canvas, glow ? 16 : 14);
  // The two surfaces swap roles here: t.text receives the blurred halo, and t.canvas is then free
  // for the text in its final colour.
  if (!BlurSurface(&t.text, &LockState.LockDisplay, &t.canvas, glow ? 2 * s : s)) return false;
  Render(&t.canvas, font, colour, text, format, boxWidth, boxHeight, extraWidth, background);
  // The same offset as the dark copy, so the coloured letters lie exactly over it.
  int32_t at = glow ? 4 * s : s;
  Keyed(&t.text, &t.canvas, at, at);
  if (glow) return CropSurface(target, &t.text, w - 4 * s, h - 4 * s, 2 * s, 2 * s, 0);
  // The drop shadow has a smaller margin: with s = 3 and a text of 100 x 20 the canvas is 106 x
  // 26, and the crop takes 105 x 23 from (1,1).
  return CropSurface(target, &t.text, w - s / 2, h - s, s / 2, s / 2, 0);
}

}  // namespace

bool DrawShadowText(Surface* target, int32_t fontHeight, int32_t weight, COLORREF colour, const WCHAR* text,
                    UINT format, int32_t boxWidth, int32_t boxHeight, int32_t extraWidth, COLORREF background) {
  HFONT font = CreateTahomaFont(fontHeight, weight);
  if (!font) return false;
  // Integer division: height 24 gives 4 or 2, while height 10 gives 0 for the glow, which Halo
  // raises to 1.
  int32_t s = LockSettings.TextShadow == 1 ? fontHeight / 6 : fontHeight / 12;
  bool ok = Halo(target, font, colour, text, format, boxWidth, boxHeight, extraWidth, background, s, 0x0A0A0A);
  // Halo renders with the font up to three times, so it is deleted only afterwards.
  DeleteObject(font);
  return ok;
}

bool DrawShadowTextFont(Surface* target, HFONT font, COLORREF colour, const WCHAR* text, UINT format,
                        int32_t boxWidth, int32_t boxHeight, int32_t extraWidth, COLORREF background) {
  int32_t s = LockSettings.TextShadow == 1 ? ScalePixels(2) : ScalePixels(1);
  return Halo(target, font, colour, text, format, boxWidth, boxHeight, extraWidth, background, s, 0x080808);
}
