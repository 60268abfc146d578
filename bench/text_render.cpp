// Rendering a 20-character slider caption (RenderText, 19 pixels, weight 500)
// with its drop shadow and without, against FreeType's own rasterisation of the
// same glyphs in the same run: each character loaded and rendered in one bit a
// pixel at the same size, once for the shadow and once for the text. The
// counter "ratio" is RenderText's time over FreeType's.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <chrono>

#include "library/display.h"
#include "library/surface.h"
#include "library/text_render.h"
#include "platform/gdi/fonts.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char16_t kCaption[] = u"slide to unlock 1234";
static_assert(sizeof kCaption / sizeof kCaption[0] == 21);
constexpr int32_t kHeight = 19;
constexpr int32_t kWeight = 500;

// The caption's face opened straight with FreeType at the size the text engine draws a cell
// height of kHeight at.
struct DirectFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  bool ok = false;
  DirectFace() {
    platform::gdi::FontFile file;
    if (!platform::gdi::ResolveFontFile(u"Tahoma", kWeight, false, &file)) return;
    if (FT_Init_FreeType(&library) != 0) return;
    if (FT_New_Face(library, file.path.c_str(), file.faceIndex, &face) != 0) return;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    long cell = os2 ? os2->usWinAscent + os2->usWinDescent : face->ascender - face->descender;
    long em26 = (2L * kHeight * face->units_per_EM * 64 + cell) / (2 * cell);
    ok = FT_Set_Char_Size(face, 0, em26, 72, 72) == 0;
  }
  ~DirectFace() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  // Every character rasterised; the sum of the bitmaps' widths keeps the work observable.
  long RasteriseCaption() const {
    long inked = 0;
    for (const char16_t* c = kCaption; *c; ++c) {
      if (FT_Load_Char(face, *c, FT_LOAD_TARGET_MONO) != 0) continue;
      if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) continue;
      inked += face->glyph->bitmap.width;
    }
    return inked;
  }
};

void CaptionBench(benchmark::State& state) {
  const uint8_t shadow = static_cast<uint8_t>(state.range(0));
  DirectFace direct;
  if (!direct.ok) {
    state.SkipWithError("no font for the caption");
    return;
  }
  Display display{};
  ConstructDisplay(&display);
  UseRgb565Format(&display);
  Surface surface{};
  ConstructSurface(&surface);

  double renderNs = 0, freetypeNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    long inked = direct.RasteriseCaption();
    if (shadow) inked += direct.RasteriseCaption();
    benchmark::DoNotOptimize(inked);
    auto t1 = Clock::now();
    bool ok = RenderText(&surface, &display, kHeight, kWeight, 0x969696, kCaption, DT_SINGLELINE, 0, 0, 0, 0,
                         shadow, 2);
    benchmark::DoNotOptimize(surface.pixels);
    auto t2 = Clock::now();
    if (!ok) {
      state.SkipWithError("RenderText failed");
      break;
    }
    double render = std::chrono::duration<double, std::nano>(t2 - t1).count();
    freetypeNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    renderNs += render;
    state.SetIterationTime(render * 1e-9);
  }
  if (freetypeNs > 0) state.counters["ratio"] = renderNs / freetypeNs;
  state.counters["freetype_us"] = benchmark::Counter(freetypeNs * 1e-3, benchmark::Counter::kAvgIterations);
  DestroySurface(&surface);
  DestroyDisplay(&display);
}

}  // namespace

BENCHMARK(CaptionBench)->ArgName("shadow")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);
