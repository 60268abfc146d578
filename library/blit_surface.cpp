// BlitSurface and BlitSurfacePart: surfaces into the back buffer through the
// logical rotation. The mode, key and opacity are settled once per call; the
// loop order follows the physical layout (rows inside normally, columns inside
// when the axes are exchanged) so that the inner loop walks neighbouring memory,
// and on turned screens the source is gathered into that order for the same
// vectorised loops as upright ones.
#include <algorithm>
#include <cstring>

#include "library/blit.h"
#include "library/blit_clip.h"
#include "library/blit_rows.h"
#include "library/pixel_format.h"

namespace {

enum class RowCase : uint8_t { Nothing, Copy, Blend, KeyCopy, KeyBlend, Alpha, KeyAlpha };

RowCase ChooseCase(bool withAlpha, uint32_t mode, uint32_t op) {
  if (withAlpha) {
    if (op == 0) return RowCase::Nothing;
    return mode == BLEND_KEYED_ALPHA ? RowCase::KeyAlpha : RowCase::Alpha;
  }
  switch (mode) {
    case SRCCOPY: return RowCase::Copy;
    case BLEND_ALL: return op == 0 ? RowCase::Nothing : op == 32 ? RowCase::Copy : RowCase::Blend;
    case BLEND_KEYED: return op == 0 ? RowCase::Nothing : op == 32 ? RowCase::KeyCopy : RowCase::KeyBlend;
    default: return RowCase::Nothing;
  }
}

struct Run {
  RowCase rowCase;
  uint16_t key;
  uint32_t op;
  PixelFormatConstants f;
};

// Pixels of a run gathered at a time: a strip this many rows deep keeps the source lines it
// reads down a column (pixels and alpha) in the first-level cache.
constexpr size_t kGather = 64;

void DrawContiguous(const Run& r, uint16_t* d, const uint16_t* s, const uint8_t* a, size_t n) {
  switch (r.rowCase) {
    case RowCase::Copy: CopyRow(d, s, n); return;
    case RowCase::Blend: BlendRow(d, s, n, r.op, r.f); return;
    case RowCase::KeyCopy: KeyCopyRow(d, s, n, r.key); return;
    case RowCase::KeyBlend: KeyBlendRow(d, s, n, r.key, r.op, r.f); return;
    case RowCase::Alpha: AlphaRow(d, s, a, n, r.op, r.f); return;
    case RowCase::KeyAlpha: KeyAlphaRow(d, s, a, n, r.key, r.op, r.f); return;
    case RowCase::Nothing: return;
  }
}

// The area's rows on an upright screen, each run contiguous on both sides: one call for all of
// them, so that the case is settled once and not row by row.
void DrawContiguousRect(const Run& r, const RectSteps& steps, uint16_t* d, const uint16_t* s, const uint8_t* a,
                        size_t n) {
  switch (r.rowCase) {
    case RowCase::Copy:
      for (size_t j = 0; j < steps.rows; ++j) CopyRow(d + ptrdiff_t(j) * steps.dStep, s + ptrdiff_t(j) * steps.sStep, n);
      return;
    case RowCase::Blend: BlendRect(steps, d, s, n, r.op, r.f); return;
    case RowCase::KeyCopy: KeyCopyRect(steps, d, s, n, r.key); return;
    case RowCase::KeyBlend: KeyBlendRect(steps, d, s, n, r.key, r.op, r.f); return;
    case RowCase::Alpha: AlphaRect(steps, d, s, a, n, r.op, r.f); return;
    case RowCase::KeyAlpha: KeyAlphaRect(steps, d, s, a, n, r.key, r.op, r.f); return;
    case RowCase::Nothing: return;
  }
}

// n pixels (and their alpha) from s by the source step ss, written to d by the destination
// step ds. On turned screens the destination runs along memory one way or the other (ds is
// 1 or -1) while the source runs down a column or backwards: the source is gathered into
// the destination's memory order, up to kGather pixels at a time, and drawn by the
// contiguous loops.
void DrawRun(const Run& r, uint16_t* d, ptrdiff_t ds, const uint16_t* s, const uint8_t* a, ptrdiff_t ss, size_t n) {
  if (ds == 1 && ss == 1) {
    DrawContiguous(r, d, s, a, n);
    return;
  }
  // A plain copy gains nothing from gathering: one load and one store a pixel either way.
  if ((ds == 1 || ds == -1) && r.rowCase != RowCase::Copy && r.rowCase != RowCase::Nothing) {
    uint16_t pixels[kGather];
    uint8_t weights[kGather];
    for (size_t done = 0; done < n;) {
      const size_t m = n - done < kGather ? n - done : kGather;
      // Backwards, the lowest address takes the last pixel: start there and step back.
      const ptrdiff_t first = ds == 1 ? ptrdiff_t(done) : ptrdiff_t(done + m - 1);
      const ptrdiff_t step = ds == 1 ? ss : -ss;
      const uint16_t* from = s + first * ss;
      for (size_t k = 0; k < m; ++k) pixels[k] = from[ptrdiff_t(k) * step];
      if (a) {
        const uint8_t* fromAlpha = a + first * ss;
        for (size_t k = 0; k < m; ++k) weights[k] = fromAlpha[ptrdiff_t(k) * step];
      }
      uint16_t* to = ds == 1 ? d + ptrdiff_t(done) : d - ptrdiff_t(done + m - 1);
      DrawContiguous(r, to, pixels, a ? weights : nullptr, m);
      done += m;
    }
    return;
  }
  // Other steps (a back buffer whose pixels are not packed): pixel by pixel.
  switch (r.rowCase) {
    case RowCase::Copy: CopyStrided(d, ds, s, ss, n); return;
    case RowCase::Blend: BlendStrided(d, ds, s, ss, n, r.op, r.f); return;
    case RowCase::KeyCopy: KeyCopyStrided(d, ds, s, ss, n, r.key); return;
    case RowCase::KeyBlend: KeyBlendStrided(d, ds, s, ss, n, r.key, r.op, r.f); return;
    case RowCase::Alpha: AlphaStrided(d, ds, s, a, ss, n, r.op, r.f); return;
    case RowCase::KeyAlpha: KeyAlphaStrided(d, ds, s, a, ss, n, r.key, r.op, r.f); return;
    case RowCase::Nothing: return;
  }
}

}  // namespace

bool BlitSurface(const Surface* surface, Display* display, int32_t x, int32_t y, int32_t width, int32_t height,
                 int32_t srcX, int32_t srcY, uint32_t mode, uint8_t opacity) {
  if (!BlitReadable(surface)) return false;
  BlitArea area;
  if (!display->origin || !ClipBlit(surface->width, surface->height, display->logicalWidth, display->logicalHeight, x,
                                    y, width, height, srcX, srcY, &area))
    return true;
  const bool withAlpha = BlitHasAlpha(surface);
  const Run run{ChooseCase(withAlpha, mode, ClampWeight(opacity)), surface->pixels[0], ClampWeight(opacity),
                {display->formatShift, display->spreadMask}};
  if (run.rowCase == RowCase::Nothing) return true;

  const ptrdiff_t sw = surface->width;
  const ptrdiff_t xs = display->logicalXStep / 2, ys = display->logicalYStep / 2;  // in pixels
  uint16_t* base = reinterpret_cast<uint16_t*>(display->origin) + area.x * xs + area.y * ys;
  const size_t first = size_t(area.srcY) * size_t(sw) + size_t(area.srcX);
  const uint16_t* src = surface->pixels + first;
  const uint8_t* alpha = withAlpha ? surface->alpha + first : nullptr;

  if (!display->axesSwapped) {
    // Whole rows on both sides: one block copy.
    if (run.rowCase == RowCase::Copy && xs == 1 && area.width == sw && ys == sw) {
      std::memmove(base, src, size_t(area.width) * size_t(area.height) * 2);
      return true;
    }
    if (xs == 1) {
      DrawContiguousRect(run, {size_t(area.height), ys, sw}, base, src, alpha, size_t(area.width));
      return true;
    }
    for (int32_t j = 0; j < area.height; ++j)
      DrawRun(run, base + j * ys, xs, src + j * sw, alpha ? alpha + j * sw : nullptr, 1, size_t(area.width));
  } else {
    // Columns outside, in strips of kGather rows, so that the source lines read down each
    // column stay in the cache from one column to the next.
    for (int32_t j0 = 0; j0 < area.height; j0 += int32_t(kGather)) {
      const size_t n = std::min<size_t>(kGather, size_t(area.height - j0));
      for (int32_t i = 0; i < area.width; ++i)
        DrawRun(run, base + i * xs + j0 * ys, ys, src + j0 * sw + i, alpha ? alpha + j0 * sw + i : nullptr, sw, n);
    }
  }
  return true;
}

bool BlitSurfacePart(const Surface* surface, Display* display, int32_t x, int32_t y, int32_t width, int32_t height,
                     uint32_t mode, uint8_t opacity) {
  if (!BlitReadable(surface)) return false;
  // A surface of no width holds no colours, whatever its height says.
  if (!display->origin || surface->width == 0) return true;
  PartArea part;
  if (!PlanBlitPart(surface, display, x, y, width, height, mode, opacity, &part)) return true;
  const int64_t w = part.w, h = part.h, dx = part.dx, dy = part.dy;
  const uint32_t weight = part.weight;
  const bool keyed = part.keyed;
  const uint16_t key = part.key;
  const PixelFormatConstants f{display->formatShift, display->spreadMask};

  const ptrdiff_t xs = display->logicalXStep / 2, ys = display->logicalYStep / 2;
  uint16_t* base = reinterpret_cast<uint16_t*>(display->origin) + dx * xs + dy * ys;
  const uint16_t* colours = surface->pixels + part.first;
  if (!display->axesSwapped) {
    for (int64_t k = 0; k < h; ++k) {
      const uint16_t c = colours[k];
      if (keyed && c == key) continue;
      uint16_t* d = base + k * ys;
      if (xs == 1)
        weight == 32 ? FillRow(d, size_t(w), c) : BlendFillRow(d, size_t(w), c, weight, f);
      else
        weight == 32 ? FillStrided(d, xs, size_t(w), c) : BlendFillStrided(d, xs, size_t(w), c, weight, f);
    }
  } else {
    // Columns outside: each column takes the colours of every row.
    for (int64_t i = 0; i < w; ++i) {
      uint16_t* d = base + i * xs;
      for (int64_t k = 0; k < h; ++k, d += ys) {
        const uint16_t c = colours[k];
        if (keyed && c == key) continue;
        *d = weight == 32 ? c : BlendPixel(*d, c, weight, f.shift, f.mask);
      }
    }
  }
  return true;
}
