// The glyph engine under all text (the platform's GDI text, the device's message boxes):
// FreeType faces sized for a font, the font's metrics in whole pixels, and glyphs
// rasterised once and kept. FreeType objects are not safe to share between threads, so
// every thread has an engine of its own (made on its first text call, freed when the
// thread ends); a font asked for on two threads is measured and drawn alike, as the sizes
// come from the same file by the same rules.
#pragma once

#include <cstdint>
#include <vector>

#include "base/text/font_files.h"
#include "base/text/text_layout.h"

namespace base::text {

// The character height of lfHeight 0.
constexpr int kDefaultCharacterHeight = 12;

// A font's metrics in pixels, from the face's Windows ascent and descent (OS/2 table):
// a negative lfHeight is the em height, a positive one the cell height (ascent + descent).
struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int height = 0;  // ascent + descent: the line height of DrawText
  int internalLeading = 0;
  int averageWidth = 0;
  int maxWidth = 0;
  int emPixels = 0;  // the size the glyphs are drawn at, rounded
};

// One rasterised glyph: `coverage` holds width x rows bytes, top row first, 0 (nothing) to
// 255 (inked); without smoothing every byte is 0 or 255.
struct Glyph {
  int advance = 0;  // pixels the pen moves
  int left = 0;     // from the pen to the first column
  int top = 0;      // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;
};

// A face at one size on the calling thread. Pointers from GlyphFor stay valid until the
// next SizedFontFor call on the same thread.
class SizedFont {
 public:
  virtual ~SizedFont() = default;
  virtual const FontMetrics& Metrics() const = 0;
  // Control characters (below U+0020) have no glyph and no advance; a character the face
  // lacks is drawn as the face's missing-glyph box.
  virtual const Glyph& GlyphFor(char32_t c) = 0;
  int Advance(char32_t c) { return GlyphFor(c).advance; }
};

// A font to draw with: its file, its LOGFONT height (negative: the character height; positive:
// the cell height; 0: kDefaultCharacterHeight), its effective weight and its slant.
struct FontSpec {
  FontFile file;
  int32_t height = 0;
  bool bold = false;
  bool italic = false;
};

// The calling thread's sized face for a font, `smooth` choosing grey edges; null when the
// font file cannot be opened.
SizedFont* SizedFontFor(const FontSpec& font, bool smooth);

// The character measure of a sized font for the line layout: its advances, its line height
// and tab stops every eight average character widths.
TextMeasure MeasureOf(SizedFont* sized);

}  // namespace base::text
