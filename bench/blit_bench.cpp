// The blit modes on a full 480 x 800 surface and on a 64 x 64 icon, each against
// memcpy of the same bytes and pixman's OVER of an r5g6b5 source with an a8 mask
// onto r5g6b5, timed in alternating batches of the same run (counters x_memcpy and
// x_pixman: the blit's time over the reference's; an icon's time is that of a batch
// of calls, ns_per_call that of one). Targets on a full surface:
// SRCCOPY at most 1.2 x memcpy; BLEND_ALL and BLEND_KEYED_ALPHA of a surface with
// mixed alpha at most 5 x memcpy.
#ifdef KELO_BENCH_PIXMAN
#include <pixman.h>
#endif

#include "bench/bench_support.h"
#include "library/blit.h"

using namespace bench_support;

namespace {

constexpr int kScreenW = 480, kScreenH = 800;

struct Scene {
  Display d;
  Surface surface;
  std::vector<uint16_t> copyTarget;
  std::vector<uint8_t> mask8;
#ifdef KELO_BENCH_PIXMAN
  pixman_image_t* source = nullptr;
  pixman_image_t* mask = nullptr;
  pixman_image_t* target = nullptr;
#endif

  Scene(int w, int h, bool withAlpha) : d(MakeDisplay(kScreenW, kScreenH)), copyTarget(size_t(w) * h) {
    RandomSurface(&surface, w, h, withAlpha);
    // pixman gets the same pixels and, as its mask, the alpha plane widened to 8 bits.
    mask8.resize(size_t(w) * h);
    for (size_t i = 0; i < mask8.size(); ++i) mask8[i] = withAlpha ? uint8_t(surface.alpha[i] * 255 / 32) : 255;
#ifdef KELO_BENCH_PIXMAN
    source = pixman_image_create_bits(PIXMAN_r5g6b5, w, h, reinterpret_cast<uint32_t*>(surface.pixels), w * 2);
    // a8 rows are padded to 4 bytes; w is a multiple of 4 here.
    mask = pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(mask8.data()), w);
    target = pixman_image_create_bits(PIXMAN_r5g6b5, kScreenW, kScreenH, reinterpret_cast<uint32_t*>(d.backBuffer),
                                      kScreenW * 2);
#endif
  }
  ~Scene() {
#ifdef KELO_BENCH_PIXMAN
    pixman_image_unref(source);
    pixman_image_unref(mask);
    pixman_image_unref(target);
#endif
    DestroySurface(&surface);
    FreeDisplay(&d);
  }
  void Memcpy() { std::memcpy(copyTarget.data(), surface.pixels, copyTarget.size() * 2); }
#ifdef KELO_BENCH_PIXMAN
  void Pixman() {
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, 0, 0, 0, 0, 0, 0, surface.width, surface.height);
  }
#endif
};

void Blit(benchmark::State& state, uint32_t mode, uint8_t opacity, bool withAlpha, bool icon) {
  Scene scene(icon ? 64 : kScreenW, icon ? 64 : kScreenH, withAlpha);
  auto work = [&] { BlitSurface(&scene.surface, &scene.d, icon ? 100 : 0, icon ? 200 : 0, 0, 0, 0, 0, mode, opacity); };
  const size_t bytes = scene.copyTarget.size() * 2;
  const int batch = BatchFor(bytes);
  RunAgainst(state, work,
             {
                 {"x_memcpy", [&] { scene.Memcpy(); }},
#ifdef KELO_BENCH_PIXMAN
                 {"x_pixman", [&] { scene.Pixman(); }},
#endif
             },
             batch);
  state.SetBytesProcessed(state.iterations() * batch * int64_t(bytes));
}

// A full landscape surface (800 x 480) on the screen turned sideways: the transposed loop
// order, writing along the physical rows while reading down the surface's columns.
void BlitTurned(benchmark::State& state, uint32_t mode, uint8_t opacity, bool withAlpha) {
  Scene scene(kScreenH, kScreenW, withAlpha);
  TurnDisplay(&scene.d);
  auto work = [&] { BlitSurface(&scene.surface, &scene.d, 0, 0, 0, 0, 0, 0, mode, opacity); };
  const size_t bytes = scene.copyTarget.size() * 2;
  RunAgainst(state, work, {{"x_memcpy", [&] { scene.Memcpy(); }}}, BatchFor(bytes));
  state.SetBytesProcessed(state.iterations() * BatchFor(bytes) * int64_t(bytes));
}

void Memcpy(benchmark::State& state, bool icon) {
  Scene scene(icon ? 64 : kScreenW, icon ? 64 : kScreenH, false);
  for (auto _ : state) {
    scene.Memcpy();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(scene.copyTarget.size()) * 2);
}

#ifdef KELO_BENCH_PIXMAN
void Pixman(benchmark::State& state, bool icon) {
  Scene scene(icon ? 64 : kScreenW, icon ? 64 : kScreenH, true);
  for (auto _ : state) {
    scene.Pixman();
    benchmark::ClobberMemory();
  }
}
#endif

}  // namespace

BENCHMARK_CAPTURE(Memcpy, full, false);
#ifdef KELO_BENCH_PIXMAN
BENCHMARK_CAPTURE(Pixman, full_over_a8, false);
#endif
BENCHMARK_CAPTURE(Blit, full_SRCCOPY, SRCCOPY, 32, false, false)->UseManualTime();
BENCHMARK_CAPTURE(Blit, full_BLEND_ALL_16, BLEND_ALL, 16, false, false)->UseManualTime();
BENCHMARK_CAPTURE(Blit, full_BLEND_ALL_mixed_alpha, BLEND_ALL, 32, true, false)->UseManualTime();
BENCHMARK_CAPTURE(Blit, full_BLEND_KEYED_32, BLEND_KEYED, 32, false, false)->UseManualTime();
BENCHMARK_CAPTURE(Blit, full_BLEND_KEYED_16, BLEND_KEYED, 16, false, false)->UseManualTime();
BENCHMARK_CAPTURE(Blit, full_BLEND_KEYED_ALPHA_mixed_alpha, BLEND_KEYED_ALPHA, 32, true, false)->UseManualTime();
BENCHMARK_CAPTURE(Blit, full_BLEND_KEYED_ALPHA_mixed_alpha_16, BLEND_KEYED_ALPHA, 16, true, false)->UseManualTime();
BENCHMARK_CAPTURE(BlitTurned, turned_SRCCOPY, SRCCOPY, 32, false)->UseManualTime();
BENCHMARK_CAPTURE(BlitTurned, turned_BLEND_KEYED_32, BLEND_KEYED, 32, false)->UseManualTime();
BENCHMARK_CAPTURE(BlitTurned, turned_BLEND_KEYED_ALPHA_mixed_alpha, BLEND_KEYED_ALPHA, 32, true)->UseManualTime();
BENCHMARK_CAPTURE(Memcpy, icon, true);
#ifdef KELO_BENCH_PIXMAN
BENCHMARK_CAPTURE(Pixman, icon_over_a8, true);
#endif
BENCHMARK_CAPTURE(Blit, icon_SRCCOPY, SRCCOPY, 32, false, true)->UseManualTime();
BENCHMARK_CAPTURE(Blit, icon_BLEND_ALL_16, BLEND_ALL, 16, false, true)->UseManualTime();
BENCHMARK_CAPTURE(Blit, icon_BLEND_ALL_mixed_alpha, BLEND_ALL, 32, true, true)->UseManualTime();
BENCHMARK_CAPTURE(Blit, icon_BLEND_KEYED_32, BLEND_KEYED, 32, false, true)->UseManualTime();
BENCHMARK_CAPTURE(Blit, icon_BLEND_KEYED_ALPHA_mixed_alpha, BLEND_KEYED_ALPHA, 32, true, true)->UseManualTime();

BENCHMARK_MAIN();
