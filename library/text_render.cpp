// RenderText and RenderTextFont: the text drawn into a 16-bit bitmap, read back
// through an RGB555 DIB section and copied into the surface in the Display's format.
#include "library/text_render.h"

#include <algorithm>
#include <cstring>

#include "library/display.h"
#include "library/surface.h"
#include "library/tahoma_font.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/text/wide_strings.h"
#include "library/frame_recording.h"

namespace {

// The GDI objects of one rendering, given back together.
struct TextCanvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HDC dibDc = nullptr;
  HBITMAP dib = nullptr;
  HBRUSH brush = nullptr;
  int width = 0;
  int height = 0;
};

void ReleaseCanvas(TextCanvas* c) {
  if (c->dibDc) DeleteDC(c->dibDc);
  if (c->dc) DeleteDC(c->dc);
  if (c->dib) DeleteObject(c->dib);
  if (c->bitmap) DeleteObject(c->bitmap);
  if (c->brush) DeleteObject(c->brush);
}

// A bitmap of width x height selected into the canvas's DC and filled with `fill`.
bool MakeFilledBitmap(TextCanvas* c, int width, int height, COLORREF fill) {
  c->bitmap = CreateBitmap(width, height, 1, 16, nullptr);
  if (!c->bitmap || !SelectObject(c->dc, c->bitmap)) return false;
  c->width = width;
  c->height = height;
  c->brush = CreateSolidBrush(fill);
  RECT all{0, 0, width, height};
  return c->brush && FillRect(c->dc, &all, c->brush);
}

// Reads the top `rows` rows of the bitmap through a bottom-up RGB555 DIB section into the
// surface, widened to RGB565 when the Display asks for it.
bool CopyIntoSurface(TextCanvas* c, int rows, Surface* surface, const Display* display) {
  const uint8_t* bits = nullptr;
  if (rows > 0) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = c->width;
    info.bmiHeader.biHeight = rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    c->dibDc = CreateCompatibleDC(nullptr);
    c->dib = CreateDIBSection(c->dibDc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    if (!c->dibDc || !c->dib || !memory || !SelectObject(c->dibDc, c->dib)) return false;
    if (!BitBlt(c->dibDc, 0, 0, c->width, rows, c->dc, 0, 0, SRCCOPY)) return false;
    bits = static_cast<const uint8_t*>(memory);
  }
  if (!ReserveSurfacePixels(surface, c->width, rows)) return false;
  surface->alphaBytes = 0;
  size_t stride = (static_cast<size_t>(c->width + 1) * 2) & ~size_t{3};
  bool widen = display->formatTag == 128;
  for (int i = 0; i < rows; ++i) {
    const auto* in = reinterpret_cast<const uint16_t*>(bits + static_cast<size_t>(rows - 1 - i) * stride);
    uint16_t* out = surface->pixels + static_cast<size_t>(i) * c->width;
    if (!widen) {
      std::memcpy(out, in, static_cast<size_t>(c->width) * 2);
      continue;
    }
    for (int x = 0; x < c->width; ++x) out[x] = static_cast<uint16_t>((in[x] & 0x1F) | ((in[x] & 0xFFE0) << 1));
  }
  surface->width = c->width;
  surface->height = rows;
  return true;
}

bool Render(TextCanvas* c, Surface* surface, const Display* display, HFONT font, COLORREF textColour,
            const WCHAR* text, UINT format, int32_t width, int32_t height, int32_t extraWidth, COLORREF background,
            uint8_t shadow, int32_t shadowOffset) {
  c->dc = CreateCompatibleDC(nullptr);
  if (!c->dc) return false;
  SetBkMode(c->dc, TRANSPARENT);
  // A DC starts without a font, so SelectObject gives null also when it succeeds.
  if (!platform::gdi::FindFont(font)) return false;
  SelectObject(c->dc, font);

  int64_t w = width, h = height;
  if (width == 0) {
    SIZE extent{};
    if (!GetTextExtentExPointW(c->dc, text, static_cast<int>(wcslen(text)), 0, nullptr, nullptr, &extent))
      return false;
    w = int64_t{extent.cx} + 1;
    h = int64_t{extent.cy} + 1;
  } else {
    w += extraWidth;
  }
  format |= DT_NOPREFIX;
  int64_t offset = std::max<int32_t>(shadowOffset, 0);
  int64_t boxW = shadow ? w + offset : w, boxH = shadow ? h + offset : h;
  if (boxW <= 0 || boxH <= 0 || boxW > INT32_MAX || boxH > INT32_MAX) return false;
  int bw = static_cast<int>(boxW), bh = static_cast<int>(boxH), c0 = static_cast<int>(offset);

  if (shadow) {
    if (!MakeFilledBitmap(c, bw, bh, kShadowFill)) return false;
    SetTextColor(c->dc, kShadowInk);
    RECT r{c0 + 1, c0, bw, bh};
    DrawTextW(c->dc, text, -1, &r, format);
  } else if (!MakeFilledBitmap(c, bw, bh, background)) {
    return false;
  }
  SetTextColor(c->dc, textColour);
  RECT r{1, 0, bw, bh};
  int drawn = DrawTextW(c->dc, text, -1, &r, format);
  // A text taller than the box (more lines than the box was measured for) is cut at the box,
  // so that no rows below the bitmap are read.
  int rows = static_cast<int>(std::min<int64_t>(int64_t{drawn} + offset, bh));
  return CopyIntoSurface(c, rows, surface, display);
}

}  // namespace

bool RenderTextFont(Surface* surface, const Display* display, HFONT font, COLORREF textColour, const WCHAR* text,
                    UINT format, int32_t width, int32_t height, int32_t extraWidth, COLORREF background,
                    uint8_t shadow, int32_t shadowOffset) {
  NoteSurfaceWrite(surface);
  if (!surface || !display) return false;
  TextCanvas canvas;
  bool ok = Render(&canvas, surface, display, font, textColour, text ? text : u"", format, width, height, extraWidth,
                   background, shadow, shadowOffset);
  ReleaseCanvas(&canvas);
  return ok;
}

bool RenderText(Surface* surface, const Display* display, int32_t fontHeight, int32_t fontWeight,
                COLORREF textColour, const WCHAR* text, UINT format, int32_t width, int32_t height,
                int32_t extraWidth, COLORREF background, uint8_t shadow, int32_t shadowOffset) {
  NoteSurfaceWrite(surface);
  HFONT font = CreateTahomaFont(fontHeight, fontWeight);
  if (!font) return false;
  bool ok = RenderTextFont(surface, display, font, textColour, text, format, width, height, extraWidth, background,
                           shadow, shadowOffset);
  DeleteObject(font);
  return ok;
}
