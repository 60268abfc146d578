// Message boxes on the phone's screen: while a box waits for its answer it is drawn
// over the middle of the screen (caption, text, buttons), and what it covered comes
// back when it is answered.
#include "device/message_box_view.h"

#include <algorithm>
#include <cstring>

#include "device/screen_memory.h"
#include "device/window_server.h"
#include "platform/gdi.h"
#include "platform/gdi_font.h"
#include "platform/gdi_text.h"

namespace device {
namespace {

const char16_t* ButtonTexts(uint32_t flags) {
  switch (flags & 0xF) {
    case 1: return u"OK     Cancel";
    case 2: return u"Abort     Retry     Ignore";
    case 3: return u"Yes     No     Cancel";
    case 4: return u"Yes     No";
    case 5: return u"Retry     Cancel";
    default: return u"OK";
  }
}

uint16_t Pack(uint8_t r, uint8_t g, uint8_t b, uint32_t format) {
  if (format == 2) return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

HFONT MakeFont(int height, bool bold) {
  LOGFONTW lf{};
  lf.lfHeight = -height;
  lf.lfWeight = bold ? 700 : 400;
  lf.lfCharSet = 1;
  const char16_t* face = u"Tahoma";
  std::memcpy(lf.lfFaceName, face, 7 * sizeof(char16_t));
  return CreateFontIndirectW(&lf);
}

}  // namespace

MessageBoxView::MessageBoxView(ScreenMemory& screen, int dpi) : screen_(screen), dpi_(dpi) {}

void MessageBoxView::Show(const MessageBoxRecord& box) {
  int sw = screen_.width(), sh = screen_.height();
  if (sw <= 0 || sh <= 0) return;
  int scale = dpi_ >= 192 ? 2 : 1;
  int pad = 6 * scale;
  int width = sw * 9 / 10;
  int captionHeight = 20 * scale;
  int buttonHeight = 22 * scale;

  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  HFONT textFont = MakeFont(11 * scale, false), captionFont = MakeFont(11 * scale, true);
  // Measure the text in the box's width.
  RECT measure{0, 0, width - 2 * pad, 0};
  HGDIOBJ oldFont = SelectObject(dc, textFont);
  DrawTextW(dc, box.text.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  int textHeight = std::min<int>(measure.bottom - measure.top, sh / 2);
  int height = std::min(sh, captionHeight + pad + textHeight + pad + buttonHeight);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &info, 0, &bits, nullptr, 0);
  if (!dib || !bits) {
    SelectObject(dc, oldFont);
    DeleteObject(textFont);
    DeleteObject(captionFont);
    DeleteDC(dc);
    return;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, dib);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255)), title = CreateSolidBrush(RGB(32, 64, 128)),
         line = CreateSolidBrush(RGB(96, 96, 96));
  RECT all{0, 0, width, height}, bar{0, 0, width, captionHeight}, rule{0, height - buttonHeight, width, height - buttonHeight + 1};
  FillRect(dc, &all, white);
  FillRect(dc, &bar, title);
  FillRect(dc, &rule, line);
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, captionFont);
  SetTextColor(dc, RGB(255, 255, 255));
  RECT captionRect{pad, 0, width - pad, captionHeight};
  DrawTextW(dc, box.caption.c_str(), -1, &captionRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, textFont);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT textRect{pad, captionHeight + pad, width - pad, captionHeight + pad + textHeight};
  DrawTextW(dc, box.text.c_str(), -1, &textRect, DT_WORDBREAK | DT_NOPREFIX);
  RECT buttons{0, height - buttonHeight, width, height};
  DrawTextW(dc, ButtonTexts(box.flags), -1, &buttons, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);

  // Into the screen, over its middle, keeping what lies under it.
  Saved saved;
  saved.id = box.id;
  int x0 = (sw - width) / 2, y0 = (sh - height) / 2;
  const auto* rgb = static_cast<const uint8_t*>(bits);
  size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  uint32_t format = screen_.header()->pixelFormat;
  uint16_t* pixels = screen_.pixels();
  int nativeWidth = screen_.nativeWidth();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int col, row;
      screen_.ToNative(x0 + x, y0 + y, &col, &row);
      size_t index = static_cast<size_t>(row) * nativeWidth + col;
      saved.pixels.emplace_back(static_cast<uint32_t>(index), pixels[index]);
      const uint8_t* p = rgb + y * stride + x * 3;  // blue, green, red
      pixels[index] = Pack(p[2], p[1], p[0], format);
    }
  screen_.header()->presentCount.fetch_add(1);
  shown_.push_back(std::move(saved));

  SelectObject(dc, oldBitmap);
  SelectObject(dc, oldFont);
  DeleteObject(dib);
  DeleteObject(white);
  DeleteObject(title);
  DeleteObject(line);
  DeleteObject(textFont);
  DeleteObject(captionFont);
  DeleteDC(dc);
}

void MessageBoxView::Hide(uint32_t id) {
  auto it = std::find_if(shown_.begin(), shown_.end(), [id](const Saved& s) { return s.id == id; });
  if (it == shown_.end()) return;
  uint16_t* pixels = screen_.pixels();
  for (const auto& [index, value] : it->pixels) pixels[index] = value;
  screen_.header()->presentCount.fetch_add(1);
  shown_.erase(it);
}

}  // namespace device
