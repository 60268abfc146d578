// What every text call starts from: the DC, the font it draws with (the selected
// one or the default font) and that font sized on the calling thread.
#pragma once

#include <memory>

#include "platform/font_engine.h"
#include "platform/gdi_font.h"
#include "platform/gdi_objects.h"
#include "platform/text_layout.h"

namespace platform::gdi {

struct TextContext {
  std::shared_ptr<DeviceContext> dc;
  std::shared_ptr<Font> font;
  text::SizedFont* sized = nullptr;
  bool smooth = false;
};

// False with ERROR_INVALID_HANDLE for an unknown DC, with ERROR_FILE_NOT_FOUND when no font
// file can be opened.
bool OpenTextContext(HDC hdc, TextContext* context);

// The character measure of a sized font for the layout.
text::TextMeasure MeasureOf(text::SizedFont* sized);

}  // namespace platform::gdi
