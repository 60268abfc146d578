// Message boxes on the phone's screen: while a box waits for its answer it is drawn
// over the middle of the screen (caption, text, buttons), and what it covered comes
// back when it is answered. The box is drawn on a screen canvas (screen_canvas.h).
#include "device/message_box_view.h"

#include <algorithm>

#include "base/text/draw_text_format.h"
#include "base/text/font_engine.h"
#include "device/screen_canvas.h"
#include "device/screen_memory.h"
#include "device/window_server.h"

namespace device {
namespace {

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kTitleBar{32, 64, 128};
constexpr Colour kRule{96, 96, 96};

struct ButtonFace {
  const char16_t* label;
  wire::MessageBoxButton answer;
};

// The buttons of a box's type, left to right.
std::vector<ButtonFace> ButtonsOf(uint32_t flags) {
  using B = wire::MessageBoxButton;
  switch (flags & wire::kMessageBoxTypeMask) {
    case 1: return {{u"OK", B::Ok}, {u"Cancel", B::Cancel}};
    case 2: return {{u"Abort", B::Abort}, {u"Retry", B::Retry}, {u"Ignore", B::Ignore}};
    case 3: return {{u"Yes", B::Yes}, {u"No", B::No}, {u"Cancel", B::Cancel}};
    case 4: return {{u"Yes", B::Yes}, {u"No", B::No}};
    case 5: return {{u"Retry", B::Retry}, {u"Cancel", B::Cancel}};
    default: return {{u"OK", B::Ok}};
  }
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
  int fontHeight = 11 * scale;

  // The text's height in the box's width decides the box's.
  base::text::SizedFont* textFont = CanvasFont(fontHeight, false);
  if (!textFont) return;
  base::text::TextLayout measured =
      base::text::LayOutText(box.text, width - 2 * pad, 0, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX,
                             base::text::MeasureOf(textFont));
  int textHeight = std::min(measured.height, sh / 2);
  int height = std::min(sh, captionHeight + pad + textHeight + pad + buttonHeight);

  ScreenCanvas canvas(width, height);
  canvas.Fill({0, 0, width, height}, kWhite);
  canvas.Fill({0, 0, width, captionHeight}, kTitleBar);
  canvas.Fill({0, height - buttonHeight, width, height - buttonHeight + 1}, kRule);
  canvas.Text(box.caption, {pad, 0, width - pad, captionHeight},
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, fontHeight, true, kWhite);
  canvas.Text(box.text, {pad, captionHeight + pad, width - pad, captionHeight + pad + textHeight},
              DT_WORDBREAK | DT_NOPREFIX, fontHeight, false, kBlack);
  // The button row in equal cells, the default button framed.
  std::vector<ButtonFace> faces = ButtonsOf(box.flags);
  wire::MessageBoxButton standing = wire::DefaultButton(box.flags);
  int x0 = (sw - width) / 2, y0 = (sh - height) / 2;
  Saved saved;
  saved.id = box.id;
  for (size_t i = 0; i < faces.size(); ++i) {
    int left = width * static_cast<int>(i) / static_cast<int>(faces.size());
    int right = width * static_cast<int>(i + 1) / static_cast<int>(faces.size());
    Rect cell{left, height - buttonHeight + 1, right, height};
    if (i > 0) canvas.Fill({left, cell.top, left + 1, height}, kRule);
    if (faces[i].answer == standing) {
      int inset = 3 * scale;
      canvas.Fill({left + inset, cell.top + inset, right - inset, cell.top + inset + scale}, kTitleBar);
      canvas.Fill({left + inset, height - inset - scale, right - inset, height - inset}, kTitleBar);
    }
    canvas.Text(faces[i].label, cell, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, fontHeight,
                faces[i].answer == standing, kBlack);
    saved.buttons.push_back({x0 + cell.left, y0 + cell.top, x0 + cell.right, y0 + cell.bottom, faces[i].answer});
  }

  // Into the screen, over its middle, keeping what lies under it.
  canvas.PutOnScreen(screen_, x0, y0, &saved.pixels);
  shown_.push_back(std::move(saved));
}

bool MessageBoxView::ButtonAt(uint32_t id, int x, int y, wire::MessageBoxButton* button) const {
  for (const Saved& box : shown_) {
    if (box.id != id) continue;
    for (const ShownButton& b : box.buttons)
      if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) {
        *button = b.answer;
        return true;
      }
  }
  return false;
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
