// What every text call starts from: the DC, the font it draws with (the selected
// one or the default font) and that font sized on the calling thread.
#pragma once

#include <memory>

#include "base/text/font_engine.h"
#include "base/text/text_layout.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/objects.h"

namespace platform {
// The base library's text engine (fonts, glyphs and the line layout), under the platform's name.
namespace text = base::text;
}  // namespace platform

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

using text::MeasureOf;

}  // namespace platform::gdi
