// The per-thread FreeType engine: one library per thread, each font file opened
// once per thread, one FreeType size per font height, glyphs kept per size.
#include "base/text/font_engine.h"

#include <pthread.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

namespace base::text {
namespace {

// Heights are kept within this many pixels, so that a wild LOGFONT cannot ask FreeType for
// glyphs of gigabytes.
constexpr long kMaxPixelHeight = 1024;
// A size forgets its glyphs beyond this many, and an engine its sizes beyond this many.
constexpr size_t kMaxGlyphsPerSize = 4096;
constexpr size_t kMaxSizes = 64;

// Windows ascent and descent of a face in font units: the OS/2 table's, else the
// horizontal header's, else the em split 4 to 1.
void FaceExtent(FT_Face face, long* ascent, long* descent) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    *ascent = os2->usWinAscent;
    *descent = os2->usWinDescent;
  } else if (face->ascender - face->descender > 0) {
    *ascent = face->ascender;
    *descent = -face->descender;
  } else {
    *ascent = face->units_per_EM * 4 / 5;
    *descent = face->units_per_EM - *ascent;
  }
}

long RoundDiv(long long a, long long b) { return static_cast<long>((2 * a + b) / (2 * b)); }

class FreeTypeSize final : public SizedFont {
 public:
  FreeTypeSize(FT_Face face, FT_Size size, bool embolden, bool oblique, bool smooth)
      : face_(face), size_(size), embolden_(embolden), oblique_(oblique), smooth_(smooth) {}
  ~FreeTypeSize() override { FT_Done_Size(size_); }
  FreeTypeSize(const FreeTypeSize&) = delete;
  FreeTypeSize& operator=(const FreeTypeSize&) = delete;

  // Sizes the face for lfHeight and works out the metrics; false when FreeType refuses.
  bool SetHeight(long lfHeight) {
    long upem = face_->units_per_EM > 0 ? face_->units_per_EM : 2048;
    long asc, desc;
    FaceExtent(face_, &asc, &desc);
    long cell = asc + desc;
    long em26;  // the em in 26.6 pixels
    if (lfHeight > 0) {
      long h = std::min(lfHeight, kMaxPixelHeight);
      em26 = RoundDiv(static_cast<long long>(h) * upem * 64, cell);
      metrics_.ascent = RoundDiv(static_cast<long long>(h) * asc, cell);
      metrics_.descent = h - metrics_.ascent;
    } else {
      long em = lfHeight < 0 ? std::min(-lfHeight, kMaxPixelHeight) : kDefaultCharacterHeight;
      em26 = em * 64;
      metrics_.ascent = RoundDiv(static_cast<long long>(em) * asc, upem);
      metrics_.descent = RoundDiv(static_cast<long long>(em) * desc, upem);
    }
    if (em26 < 1) em26 = 1;
    if (FT_Activate_Size(size_) != 0 || FT_Set_Char_Size(face_, 0, em26, 72, 72) != 0) return false;
    metrics_.height = metrics_.ascent + metrics_.descent;
    metrics_.emPixels = static_cast<int>((em26 + 32) >> 6);
    metrics_.internalLeading = std::max(0, metrics_.height - metrics_.emPixels);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    if (os2 && os2->xAvgCharWidth > 0)
      metrics_.averageWidth = static_cast<int>(RoundDiv(static_cast<long long>(os2->xAvgCharWidth) * em26, upem * 64));
    else
      metrics_.averageWidth = GlyphFor(U'x').advance;
    metrics_.maxWidth = static_cast<int>(RoundDiv(static_cast<long long>(face_->max_advance_width) * em26, upem * 64));
    return true;
  }

  const FontMetrics& Metrics() const override { return metrics_; }

  const Glyph& GlyphFor(char32_t c) override {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    Glyph& g = glyphs_[c];
    if (c >= 0x20) Rasterise(c, &g);
    return g;
  }

  void Trim() {
    if (glyphs_.size() > kMaxGlyphsPerSize) glyphs_.clear();
  }

 private:
  void Rasterise(char32_t c, Glyph* g) {
    if (FT_Activate_Size(size_) != 0) return;
    FT_UInt index = FT_Get_Char_Index(face_, c);
    FT_Int32 flags = smooth_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(face_, index, flags) != 0) return;
    FT_GlyphSlot slot = face_->glyph;
    if (oblique_) FT_GlyphSlot_Oblique(slot);
    if (embolden_) FT_GlyphSlot_Embolden(slot);
    g->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, smooth_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return;
    const FT_Bitmap& b = slot->bitmap;
    if (b.width == 0 || b.rows == 0 || !b.buffer) return;
    g->left = slot->bitmap_left;
    g->top = slot->bitmap_top;
    g->width = static_cast<int>(b.width);
    g->rows = static_cast<int>(b.rows);
    g->coverage.assign(static_cast<size_t>(g->width) * g->rows, 0);
    int pitch = b.pitch < 0 ? -b.pitch : b.pitch;
    for (int y = 0; y < g->rows; ++y) {
      // A negative pitch stores the lowest row first.
      const unsigned char* row = b.buffer + static_cast<size_t>(b.pitch < 0 ? g->rows - 1 - y : y) * pitch;
      uint8_t* out = &g->coverage[static_cast<size_t>(y) * g->width];
      if (b.pixel_mode == FT_PIXEL_MODE_MONO) {
        for (int x = 0; x < g->width; ++x) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else if (b.pixel_mode == FT_PIXEL_MODE_GRAY) {
        int levels = b.num_grays > 1 ? b.num_grays - 1 : 255;
        for (int x = 0; x < g->width; ++x) out[x] = static_cast<uint8_t>(row[x] * 255 / levels);
      }
    }
  }

  FT_Face face_;  // owned by the engine
  FT_Size size_;
  bool embolden_;
  bool oblique_;
  bool smooth_;
  FontMetrics metrics_;
  std::unordered_map<char32_t, Glyph> glyphs_;  // nodes: references stay valid as it grows
};

using SizeKey = std::tuple<std::string, int, long, bool, bool, bool>;

class Engine {
 public:
  Engine() { ready_ = FT_Init_FreeType(&library_) == 0; }
  ~Engine() {
    sizes_.clear();
    for (auto& [key, face] : faces_) FT_Done_Face(face);
    if (ready_) FT_Done_FreeType(library_);
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  SizedFont* SizeFor(const FontSpec& font, bool smooth) {
    if (!ready_) return nullptr;
    bool embolden = font.bold && !font.file.boldFace;
    bool oblique = font.italic && !font.file.italicFace;
    SizeKey key{font.file.path, font.file.faceIndex, font.height, embolden, oblique, smooth};
    auto it = sizes_.find(key);
    if (it != sizes_.end()) {
      it->second->Trim();
      return it->second.get();
    }
    FT_Face face = FaceFor(font.file);
    if (!face) return nullptr;
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) return nullptr;
    if (sizes_.size() >= kMaxSizes) sizes_.clear();
    auto sized = std::make_unique<FreeTypeSize>(face, size, embolden, oblique, smooth);
    if (!sized->SetHeight(font.height)) return nullptr;
    return sizes_.emplace(key, std::move(sized)).first->second.get();
  }

 private:
  FT_Face FaceFor(const FontFile& file) {
    auto key = std::make_pair(file.path, file.faceIndex);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.path.c_str(), file.faceIndex, &face) != 0) return nullptr;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    faces_.emplace(key, face);
    return face;
  }

  FT_Library library_ = nullptr;
  bool ready_ = false;
  std::map<std::pair<std::string, int>, FT_Face> faces_;
  std::map<SizeKey, std::unique_ptr<FreeTypeSize>> sizes_;
};

// The engine of each thread lives in a thread-specific slot: freed when its thread ends,
// but never during exit() on the main thread, where static destructors may still draw.
pthread_key_t EngineKey() {
  static pthread_key_t key = [] {
    pthread_key_t k;
    pthread_key_create(&k, [](void* engine) { delete static_cast<Engine*>(engine); });
    return k;
  }();
  return key;
}

Engine* ThreadEngine() {
  pthread_key_t key = EngineKey();
  auto* engine = static_cast<Engine*>(pthread_getspecific(key));
  if (!engine) {
    engine = new Engine();
    pthread_setspecific(key, engine);
  }
  return engine;
}

}  // namespace

SizedFont* SizedFontFor(const FontSpec& font, bool smooth) { return ThreadEngine()->SizeFor(font, smooth); }

TextMeasure MeasureOf(SizedFont* sized) {
  TextMeasure m;
  m.advance = [sized](char32_t c) { return sized->Advance(c); };
  m.lineHeight = sized->Metrics().height;
  m.tabWidth = 8 * sized->Metrics().averageWidth;
  return m;
}

}  // namespace base::text
