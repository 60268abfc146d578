// BlitSurface and BlitSurfacePart: surfaces into the back buffer through the
// logical rotation. The mode, key and opacity are settled once per call; every
// loop runs along the physical rows whatever the turn (rows inside normally,
// columns inside when the axes are exchanged, backwards at 180 degrees), and on
// turned screens the source is gathered into that order (transposed in tiles or
// reversed) for the same vectorised loops as upright ones.
#include <algorithm>
#include <cstring>

#include "base/pixels/pixel_tiles.h"
#include "library/blit.h"
#include "library/blit_clip.h"
#include "library/blit_rows.h"
#include "library/frame_recording.h"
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

// The area's rows, each run contiguous on both sides: one call for all of them, so that the
// case is settled once and not row by row.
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

// Where a blit's pixels go: logical (i, j) of the area at base + i * xs + j * ys (steps in
// pixels), its source at src + j * sw + i (the alpha plane alike).
struct Placed {
  uint16_t* base;
  ptrdiff_t xs, ys;
  const uint16_t* src;
  const uint8_t* alpha;
  ptrdiff_t sw;
  size_t w, h;
};

// 180 degrees: each logical row runs backwards along a physical row. Its source is reversed,
// kReversedRows rows of up to kReversedChunk pixels at a time, into the destination's memory
// order, and the rows drawn by one call of the contiguous loops (a copy goes straight to the
// destination).
constexpr size_t kReversedChunk = 512;
constexpr size_t kReversedRows = 8;

void DrawReversedRows(const Run& r, const Placed& p) {
  alignas(64) uint16_t pixels[kReversedRows][kReversedChunk];
  alignas(64) uint8_t weights[kReversedRows][kReversedChunk];
  for (size_t j = 0; j < p.h; j += kReversedRows) {
    const size_t rows = std::min(kReversedRows, p.h - j);
    for (size_t c = 0; c < p.w; c += kReversedChunk) {
      const size_t m = std::min(kReversedChunk, p.w - c);
      // The lowest address of the chunk in the area's row j (a row's highest address is its
      // first pixel).
      uint16_t* to = p.base + ptrdiff_t(j) * p.ys - ptrdiff_t(c + m - 1);
      const uint16_t* s = p.src + ptrdiff_t(j) * p.sw + ptrdiff_t(c);
      const uint8_t* a = p.alpha ? p.alpha + ptrdiff_t(j) * p.sw + ptrdiff_t(c) : nullptr;
      if (r.rowCase == RowCase::Copy) {
        for (size_t k = 0; k < rows; ++k) base::ReversePixels(to + ptrdiff_t(k) * p.ys, s + ptrdiff_t(k) * p.sw, m);
        continue;
      }
      for (size_t k = 0; k < rows; ++k) {
        base::ReversePixels(pixels[k], s + ptrdiff_t(k) * p.sw, m);
        if (a) base::ReverseBytes(weights[k], a + ptrdiff_t(k) * p.sw, m);
      }
      DrawContiguousRect(r, {rows, p.ys, ptrdiff_t(kReversedChunk)}, to, pixels[0], a ? weights[0] : nullptr, m);
    }
  }
}

// 90 and 270 degrees: each logical column runs along a physical row, forwards (ys 1) or
// backwards (ys -1). The source is transposed in tiles of kTileRows rows and kTileColumns
// columns (whole source cache lines, kept in the first-level cache with the tile), and the
// tile's columns drawn by one call of the contiguous loops.
constexpr size_t kTileRows = 128;
constexpr size_t kTileColumns = 32;

void DrawTransposed(const Run& r, const Placed& p) {
  alignas(64) uint16_t pixels[kTileColumns][kTileRows];
  alignas(64) uint8_t weights[kTileColumns][kTileRows];
  const bool backwards = p.ys < 0;
  for (size_t j = 0; j < p.h; j += kTileRows) {
    const size_t rows = std::min(kTileRows, p.h - j);
    // The lowest address of each column's run in this tile.
    const ptrdiff_t along = backwards ? -ptrdiff_t(j + rows - 1) : ptrdiff_t(j);
    for (size_t i = 0; i < p.w; i += kTileColumns) {
      const size_t columns = std::min(kTileColumns, p.w - i);
      const ptrdiff_t first = ptrdiff_t(j) * p.sw + ptrdiff_t(i);
      base::TransposePixels(p.src + first, p.sw, rows, columns, &pixels[0][0], kTileRows, backwards);
      if (p.alpha) base::TransposeBytes(p.alpha + first, p.sw, rows, columns, &weights[0][0], kTileRows, backwards);
      DrawContiguousRect(r, {columns, p.xs, ptrdiff_t(kTileRows)}, p.base + ptrdiff_t(i) * p.xs + along, pixels[0],
                         p.alpha ? weights[0] : nullptr, rows);
    }
  }
}

// BlitSurfacePart on a screen turned a quarter: the h colours (logical rows) run along each
// of the w physical rows that hold the part's logical columns, xs apart; with ys -1 they run
// from the highest address down, so the colours are reversed a chunk at a time for the row
// loops, which then draw the same chunk on every column.
struct ColourRun {
  uint32_t weight;  // 1 to 32
  bool keyed;
  uint16_t key;
  PixelFormatConstants f;
};

void DrawColourColumns(const ColourRun& r, uint16_t* base, ptrdiff_t xs, ptrdiff_t ys, const uint16_t* colours,
                       size_t w, size_t h) {
  uint16_t reversed[kReversedChunk];
  for (size_t k = 0; k < h; k += kReversedChunk) {
    const size_t m = std::min(kReversedChunk, h - k);
    const uint16_t* run = colours + k;
    uint16_t* d = base + ptrdiff_t(k);
    if (ys < 0) {
      base::ReversePixels(reversed, colours + k, m);
      run = reversed;
      d = base - ptrdiff_t(k + m - 1);
    }
    const RectSteps columns{w, xs, 0};
    if (r.weight == 32 && !r.keyed)
      for (size_t i = 0; i < w; ++i) CopyRow(d + ptrdiff_t(i) * xs, run, m);
    else if (r.weight == 32)
      KeyCopyRect(columns, d, run, m, r.key);
    else if (!r.keyed)
      BlendRect(columns, d, run, m, r.weight, r.f);
    else
      KeyBlendRect(columns, d, run, m, r.key, r.weight, r.f);
  }
}

// Steps of neither kind (a back buffer whose pixels are not packed): pixel by pixel.
void DrawStrided(const Run& r, const Placed& p) {
  for (size_t j = 0; j < p.h; ++j) {
    uint16_t* d = p.base + ptrdiff_t(j) * p.ys;
    const uint16_t* s = p.src + ptrdiff_t(j) * p.sw;
    const uint8_t* a = p.alpha ? p.alpha + ptrdiff_t(j) * p.sw : nullptr;
    const ptrdiff_t ds = p.xs;
    const size_t n = p.w;
    switch (r.rowCase) {
      case RowCase::Copy: CopyStrided(d, ds, s, 1, n); break;
      case RowCase::Blend: BlendStrided(d, ds, s, 1, n, r.op, r.f); break;
      case RowCase::KeyCopy: KeyCopyStrided(d, ds, s, 1, n, r.key); break;
      case RowCase::KeyBlend: KeyBlendStrided(d, ds, s, 1, n, r.key, r.op, r.f); break;
      case RowCase::Alpha: AlphaStrided(d, ds, s, a, 1, n, r.op, r.f); break;
      case RowCase::KeyAlpha: KeyAlphaStrided(d, ds, s, a, 1, n, r.key, r.op, r.f); break;
      case RowCase::Nothing: return;
    }
  }
}

}  // namespace

bool BlitSurface(const Surface* surface, Display* display, int32_t x, int32_t y, int32_t width, int32_t height,
                 int32_t srcX, int32_t srcY, uint32_t mode, uint8_t opacity) {
  if (FrameRecording* r = ActiveRecording(display))
    return RecordBlit(r, surface, x, y, width, height, srcX, srcY, mode, opacity);
  if (!BlitReadable(surface)) return false;
  ++display->drawSerial;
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

  const Placed placed{base, xs, ys, src, alpha, sw, size_t(area.width), size_t(area.height)};
  if (xs == 1) {
    // Whole rows on both sides: one block copy.
    if (run.rowCase == RowCase::Copy && area.width == sw && ys == sw)
      std::memmove(base, src, size_t(area.width) * size_t(area.height) * 2);
    else
      DrawContiguousRect(run, {size_t(area.height), ys, sw}, base, src, alpha, size_t(area.width));
  } else if (xs == -1) {
    DrawReversedRows(run, placed);
  } else if (ys == 1 || ys == -1) {
    DrawTransposed(run, placed);
  } else {
    DrawStrided(run, placed);
  }
  return true;
}

bool BlitSurfacePart(const Surface* surface, Display* display, int32_t x, int32_t y, int32_t width, int32_t height,
                     uint32_t mode, uint8_t opacity) {
  if (FrameRecording* r = ActiveRecording(display)) return RecordPart(r, surface, x, y, width, height, mode, opacity);
  if (!BlitReadable(surface)) return false;
  ++display->drawSerial;
  // A surface of no width holds no colours, whatever its height says.
  if (!display->origin || surface->width == 0) return true;
  PartArea part;
  if (!PlanBlitPart(surface, display, x, y, width, height, mode, opacity, &part)) return true;
  DrawPlannedPart(surface, display, part);
  return true;
}

void DrawPlannedPart(const Surface* surface, Display* display, const PartArea& part) {
  const int64_t w = part.w, h = part.h, dx = part.dx, dy = part.dy;
  const uint32_t weight = part.weight;
  const bool keyed = part.keyed;
  const uint16_t key = part.key;
  const PixelFormatConstants f{display->formatShift, display->spreadMask};

  const ptrdiff_t xs = display->logicalXStep / 2, ys = display->logicalYStep / 2;
  uint16_t* base = reinterpret_cast<uint16_t*>(display->origin) + dx * xs + dy * ys;
  const uint16_t* colours = surface->pixels + part.first;
  const ColourRun run{weight, keyed, key, f};
  if (xs == 1 || xs == -1) {
    // Row k of the part is one colour along a physical row (backwards at 180 degrees: it
    // starts at its lowest address all the same).
    for (int64_t k = 0; k < h; ++k) {
      const uint16_t c = colours[k];
      if (keyed && c == key) continue;
      uint16_t* d = base + k * ys - (xs == 1 ? 0 : w - 1);
      weight == 32 ? FillRow(d, size_t(w), c) : BlendFillRow(d, size_t(w), c, weight, f);
    }
  } else if (ys == 1 || ys == -1) {
    // Turned a quarter: each logical column is a physical row taking the colours in their
    // order (backwards at ys -1), the strip's colours drawn along it by the row loops.
    DrawColourColumns(run, base, xs, ys, colours, size_t(w), size_t(h));
  } else {
    for (int64_t k = 0; k < h; ++k) {
      const uint16_t c = colours[k];
      if (keyed && c == key) continue;
      uint16_t* d = base + k * ys;
      weight == 32 ? FillStrided(d, xs, size_t(w), c) : BlendFillStrided(d, xs, size_t(w), c, weight, f);
    }
  }
}
