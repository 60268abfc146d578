// Recorded frames: keeping a frame's draws, finding where it differs from the last frame and
// drawing only there (frame_recording.h).
#include "library/frame_recording.h"

#include <algorithm>
#include <cstring>

#include "library/blit_clip.h"
#include "library/blit_rows.h"
#include "library/pixel_format.h"

namespace {

// Drawing calls reach this code through the Record functions, which append a RecordedDraw with its
// bounds and a fingerprint of its source pixels to the recording that Active names for this
// thread. EndRecordedFrame then either replays the list whole through DrawWhole, or has FindDamage
// compare it with the shown list and runs DrawInside for each damaged rectangle. The Note
// functions cut this short: Interrupt draws the kept list at once, and the rest of the frame is no
// longer kept. Active is cleared before anything is replayed, so the replayed calls find no
// recording and really draw.
thread_local FrameRecording* Active = nullptr;

// ---- rectangles ----

bool Meets(const LogicalRect& a, const LogicalRect& b) {
  // Edges are half-open, so rectangles that only touch do not meet: x 0 with width 10 against x 10
  // fails at 10 < 10.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Rectangles that lie apart give a width or height of 0 instead of a negative one, which callers
// test for before drawing.
LogicalRect Intersection(const LogicalRect& a, const LogicalRect& b) {
  const int32_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int32_t x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The smallest rectangle around both, so it can take in pixels that belong to neither.
LogicalRect Union(const LogicalRect& a, const LogicalRect& b) {
  const int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int32_t x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Adds r to the rectangles to draw again, merged with every one it meets, so that they stay
// apart (a pixel is drawn again once).
void AddDamage(std::vector<LogicalRect>* rects, LogicalRect r) {
  if (r.width <= 0 || r.height <= 0) return;
  // A merged rectangle has grown and may now meet one that was already passed, so the scan starts
  // over after each merge. Every merge removes an entry, so the loop ends.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects->size(); ++i)
      if (Meets((*rects)[i], r)) {
        // The union reads the entry, so it comes before the erase; the erase shifts the later
        // indices, hence the break.
        r = Union(r, (*rects)[i]);
        rects->erase(rects->begin() + ptrdiff_t(i));
        merged = true;
        break;
      }
  }
  rects->push_back(r);
}

// ---- fingerprints of what the draws read ----

// The rows of a rectangle of a surface's pixels and of its alpha plane.
void AddArea(Fingerprint* f, const Surface* s, int32_t srcX, int32_t srcY, int32_t width, int32_t height, bool alpha) {
  // Offsets here count pixels: a pixel takes two bytes and its alpha one, hence span * 2 and span.
  // The height must be at least 1, or height - 1 would wrap.
  const size_t w = size_t(s->width);
  const size_t first = size_t(srcY) * w + size_t(srcX);
  const size_t span = size_t(height - 1) * w + size_t(width);
  // A run of the fingerprint costs about as much as reading a kilobyte more, so rows that leave
  // out at most kRowGapInOneRun pixels between them are taken as one run too.
  constexpr size_t kRowGapInOneRun = 256;
  // For a surface 640 wide, an area of 64 x 10 spans 9 * 640 + 64 = 5824 pixels, more than 4 * 640
  // = 2560, and leaves out 576 per row, so it is read row by row. An area 400 wide leaves out only
  // 240 and goes in one run.
  if (span <= 4 * size_t(width) * size_t(height) || w - size_t(width) <= kRowGapInOneRun) {
    // The run of memory from the first pixel read to the last, in one go: it holds every pixel
    // read (and a few beside them, which only makes the fingerprint stricter).
    f->Add(s->pixels + first, span * 2);
    if (alpha) f->Add(s->alpha + first, span);
    return;
  }
  for (int32_t j = 0; j < height; ++j) {
    f->Add(s->pixels + first + size_t(j) * w, size_t(width) * 2);
    if (alpha) f->Add(s->alpha + first + size_t(j) * w, size_t(width));
  }
}

// A part reads h consecutive pixels from first, one for each row it draws. The plan's numbers are
// added too, so the same pixels drawn elsewhere or with another weight or key give another value.
// They are widened into an array of one type because hashing the struct itself could take in
// padding bytes.
void AddPart(Fingerprint* f, const Surface* s, const PartArea& part) {
  f->Add(s->pixels + part.first, size_t(part.h) * 2);
  const uint64_t fields[] = {uint64_t(part.first), uint64_t(part.w), uint64_t(part.h), uint64_t(part.dx),
                             uint64_t(part.dy), part.weight, part.keyed, part.key};
  f->Add(fields, sizeof fields);
}

// ---- drawing the recorded draws ----

// The rectangle a logical one covers on the packed physical rows of the back buffer.
struct PhysicalRect {
  // row1 and column1 are one past the last.
  size_t row0, row1, column0, column1;
};

// PhysicalOf finds rows and columns by dividing by the row length, which works only if pixels are
// adjacent (2 bytes apart), rows run downwards in memory and the buffer is a whole number of rows.
bool IsPacked(const Display* d) {
  if (!d->backBuffer || !d->origin || d->xStep != 2 || d->yStep <= 0 || d->yStep % 2 != 0) return false;
  const uint32_t p = uint32_t(d->yStep / 2);
  return p != 0 && d->pixelCount % p == 0;
}

// Maps two opposite corner pixels to buffer indices and sorts their rows and columns, so it works
// on any quarter turn. With p = 240, origin 239, lx = 240 and ly = -1, the rectangle {10, 5, 20,
// 4} has corners 2634 and 7191, which gives rows 10 to 29 and columns 231 to 234. r must not be
// empty and must lie on the screen.
PhysicalRect PhysicalOf(const Display* d, const LogicalRect& r) {
  const size_t p = size_t(d->yStep / 2);
  const ptrdiff_t origin = (d->origin - reinterpret_cast<const uint8_t*>(d->backBuffer)) / 2;
  const ptrdiff_t lx = d->logicalXStep / 2, ly = d->logicalYStep / 2;
  const size_t a = size_t(origin + ptrdiff_t(r.x) * lx + ptrdiff_t(r.y) * ly);
  const size_t b = size_t(origin + ptrdiff_t(r.x + r.width - 1) * lx + ptrdiff_t(r.y + r.height - 1) * ly);
  return {std::min(a / p, b / p), std::max(a / p, b / p) + 1, std::min(a % p, b % p), std::max(a % p, b % p) + 1};
}

// CopyToBackBuffer's pixels inside r (the surface covers the back buffer).
void CopyInside(const RecordedDraw& draw, Display* d, const LogicalRect& r) {
  // One offset serves both buffers, because the surface's pixels lie in the physical order of the
  // back buffer, whatever the turn.
  const PhysicalRect pr = PhysicalOf(d, r);
  const size_t p = size_t(d->yStep / 2), n = pr.column1 - pr.column0;
  const uint32_t level = ClampWeight(draw.opacity);
  const PixelFormatConstants f{d->formatShift, d->spreadMask};
  for (size_t row = pr.row0; row < pr.row1; ++row) {
    uint16_t* to = d->backBuffer + row * p + pr.column0;
    const uint16_t* from = draw.surface->pixels + row * p + pr.column0;
    // 32 is full weight and needs no blending; a level of 24 passes the remaining 8 as the weight
    // of the fill value 0.
    if (level == 32)
      CopyRow(to, from, n);
    else
      BlendFillFromRow(to, from, n, 0, 32 - level, f);
  }
}

// The brush lives on this stack frame, so the display's own brush has to be put back before
// returning, or brushSlot would point at a dead object.
void DrawWithBrush(Display* d, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour, uint8_t opacity) {
  Brush brush;
  InitBrush(&brush);
  SetBrushColor(&brush, colour);
  DrawObject* previous = d->brushSlot;
  d->brushSlot = &brush.header;
  FillRectangle(d, x1, y1, x2, y2, opacity);
  d->brushSlot = previous;
}

// Replays a draw with the arguments it was called with, leaving the clipping to the library call.
// The caller must have cleared Active first.
void DrawWhole(const FrameRecording& r, const RecordedDraw& draw) {
  Display* d = r.display;
  switch (draw.kind) {
    case RecordedKind::Blit:
      BlitSurface(draw.surface, d, draw.x, draw.y, draw.width, draw.height, draw.srcX, draw.srcY, draw.mode,
                  draw.opacity);
      return;
    case RecordedKind::Part:
      BlitSurfacePart(draw.surface, d, draw.x, draw.y, draw.width, draw.height, draw.mode, draw.opacity);
      return;
    case RecordedKind::Copy:
      // The bands are found by index at replay time, since the vector may have moved while later
      // copies were added.
      CopyToBackBufferUnderParts(draw.surface, d, draw.opacity, r.bands.data() + draw.firstBand, draw.bandCount);
      return;
    case RecordedKind::Fill:
      // For Fill and Line, width and height hold the end coordinates x2 and y2, not sizes.
      DrawWithBrush(d, draw.x, draw.y, draw.width, draw.height, draw.colour, draw.opacity);
      return;
    case RecordedKind::Line:
      DrawHorizontalLine(d, draw.x, draw.y, draw.width, draw.y, draw.colour, draw.opacity);
      return;
  }
}

void DrawPartInside(const Surface* s, Display* d, PartArea part, const LogicalRect& r) {
  const LogicalRect area{int32_t(part.dx), int32_t(part.dy), int32_t(part.w), int32_t(part.h)};
  const LogicalRect in = Intersection(area, r);
  if (in.width <= 0 || in.height <= 0) return;
  // Each drawn row has its own source pixel, so cutting rows off the top moves first by as many:
  // with dy 100 and a cut at 103 it moves by 3. Cutting columns leaves it alone. This must run
  // before dy is overwritten.
  part.first += in.y - part.dy;
  part.dx = in.x, part.dy = in.y, part.w = in.width, part.h = in.height;
  DrawPlannedPart(s, d, part);
}

// The draw's pixels inside r, as drawing it whole gives them there.
void DrawInside(const FrameRecording& rec, const RecordedDraw& draw, const LogicalRect& r) {
  Display* d = rec.display;
  const LogicalRect in = Intersection(draw.bounds, r);
  if (in.width <= 0 || in.height <= 0) return;
  switch (draw.kind) {
    case RecordedKind::Blit: {
      // The source rectangle of the drawn area moves with the cut (bounds: the clipped area).
      BlitArea area;
      // RecordBlit kept this draw only after the same clipping succeeded, so area is filled in.
      ClipBlit(draw.surface->width, draw.surface->height, d->logicalWidth, d->logicalHeight, draw.x, draw.y,
               draw.width, draw.height, draw.srcX, draw.srcY, &area);
      // If the clipped area starts at x 20 reading source column 5, a cut at x 50 reads from
      // column 5 + 50 - 20 = 35.
      BlitSurface(draw.surface, d, in.x, in.y, in.width, in.height, area.srcX + in.x - area.x,
                  area.srcY + in.y - area.y, draw.mode, draw.opacity);
      return;
    }
    case RecordedKind::Part: {
      PartArea part;
      // The plan is made from the original arguments and cut afterwards, so each row keeps the
      // source pixel it has in the whole draw.
      if (PlanBlitPart(draw.surface, d, draw.x, draw.y, draw.width, draw.height, draw.mode, draw.opacity, &part))
        DrawPartInside(draw.surface, d, part, r);
      return;
    }
    case RecordedKind::Copy:
      // The copy lays down the background first; the bands then go over it in their recorded
      // order, as each may blend with what lies below.
      CopyInside(draw, d, in);
      for (size_t i = 0; i < draw.bandCount; ++i) {
        const BackgroundBand& band = rec.bands[draw.firstBand + i];
        PartArea part;
        if (PlanBlitPart(band.part, d, band.x, band.y, band.width, 0, BLEND_ALL, band.opacity, &part))
          DrawPartInside(band.part, d, part, r);
      }
      return;
    case RecordedKind::Fill:
      // Turns the cut back into corners, with the right and bottom ones exclusive as in
      // RecordFill's bounds.
      DrawWithBrush(d, in.x, in.y, in.x + in.width, in.y + in.height, draw.colour, draw.opacity);
      return;
    case RecordedKind::Line:
      DrawHorizontalLine(d, in.x, in.y, in.x + in.width, in.y, draw.colour, draw.opacity);
      return;
  }
}

// firstBand is left out because it is only a position in one frame's band list; the bands
// themselves are covered by content. The surfaces are compared as pointers and not read, so a
// shown draw may name a surface that no longer exists.
bool SameDraw(const RecordedDraw& a, const RecordedDraw& b) {
  return a.kind == b.kind && a.surface == b.surface && a.x == b.x && a.y == b.y && a.width == b.width &&
         a.height == b.height && a.srcX == b.srcX && a.srcY == b.srcY && a.mode == b.mode && a.opacity == b.opacity &&
         a.colour == b.colour && a.bandCount == b.bandCount && a.bounds == b.bounds && a.content == b.content;
}

// The rectangles where this frame's draws differ from the shown frame's; false when the
// difference is best drawn whole. Lists of one length are compared draw by draw; otherwise
// what lies between their common beginning and end differs.
bool FindDamage(const FrameRecording& r, std::vector<LogicalRect>* damage) {
  const std::vector<RecordedDraw>& now = r.draws;
  const std::vector<RecordedDraw>& was = r.shown;
  if (now.size() == was.size()) {
    for (size_t i = 0; i < now.size(); ++i)
      if (!SameDraw(now[i], was[i])) {
        // Both places count: a blit that moved must be drawn at its new bounds and uncovered at
        // its old ones.
        AddDamage(damage, now[i].bounds);
        AddDamage(damage, was[i].bounds);
      }
  } else {
    // With A B C D shown and A B X C D now, head and tail are both 2 and only X is damage.
    // Limiting tail to shorter - head keeps one draw from being matched from both ends, as in A A
    // against A A A.
    size_t head = 0, tail = 0;
    const size_t shorter = std::min(now.size(), was.size());
    while (head < shorter && SameDraw(now[head], was[head])) ++head;
    while (tail < shorter - head && SameDraw(now[now.size() - 1 - tail], was[was.size() - 1 - tail])) ++tail;
    for (size_t i = head; i < now.size() - tail; ++i) AddDamage(damage, now[i].bounds);
    for (size_t i = head; i < was.size() - tail; ++i) AddDamage(damage, was[i].bounds);
  }
  // Past half the screen, or in many pieces, the whole frame costs about the same.
  uint64_t area = 0;
  // AddDamage keeps the rectangles apart, so no pixel is counted twice.
  for (const LogicalRect& d : *damage) area += uint64_t(d.width) * uint64_t(d.height);
  // On 320 x 240 the limit is 38400 pixels. No damage at all also returns true, and then nothing
  // is drawn.
  return damage->size() <= 16 && area * 2 <= r.display->pixelCount;
}

// The back buffer holds the shown frame, on the same turn, and the new frame's first draw
// covers every pixel.
bool CanDrawDifference(const FrameRecording& r) {
  const Display* d = r.display;
  // An earlier frame's pixels can be reused only while the serial and the turn are unchanged.
  // IsPacked is needed by CopyInside, and the check for an empty list guards front() below.
  if (!r.shownValid || d->drawSerial != r.shownSerial || d->origin != r.shownOrigin ||
      d->logicalXStep != r.shownXStep || d->logicalYStep != r.shownYStep || !IsPacked(d) || r.draws.empty())
    return false;
  // Each damaged rectangle is rebuilt on top of this copy. Without it, translucent draws would
  // blend a second time over pixels that already hold them.
  const RecordedDraw& first = r.draws.front();
  return first.kind == RecordedKind::Copy &&
         uint64_t(first.surface->width) * uint64_t(first.surface->height) >= d->pixelCount &&
         uint64_t(d->logicalWidth) * uint64_t(d->logicalHeight) == d->pixelCount;
}

// Draws what was recorded so far whole and lets the rest of the frame draw at once.
void Interrupt(FrameRecording* r) {
  // These are cleared before the replay so that ActiveRecording gives null to the calls made
  // below. With recording false, EndRecordedFrame later drops the shown frame.
  r->recording = false;
  r->interrupted = true;
  Active = nullptr;
  for (const RecordedDraw& draw : r->draws) DrawWhole(*r, draw);
  // What has been drawn must leave the list, or it could be drawn again.
  r->draws.clear();
  r->bands.clear();
}

// A Copy depends on its bands' parts as well as on its own surface, so both are searched.
bool Reads(const FrameRecording& r, const Surface* s) {
  for (const RecordedDraw& draw : r.draws) {
    if (draw.surface == s) return true;
    for (size_t i = 0; i < draw.bandCount; ++i)
      if (r.bands[draw.firstBand + i].part == s) return true;
  }
  return false;
}

// Draws without any area, such as a fill with x2 <= x1, would change nothing and stay out of the
// comparison.
void Keep(FrameRecording* r, RecordedDraw draw) {
  if (draw.bounds.width > 0 && draw.bounds.height > 0) r->draws.push_back(draw);
}

// Everything starts at zero, so fields that a kind does not use are equal when SameDraw compares
// them.
RecordedDraw Draw(RecordedKind kind, const Surface* s, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t mode, uint8_t opacity) {
  RecordedDraw d{};
  d.kind = kind, d.surface = s, d.x = x, d.y = y, d.width = width, d.height = height, d.mode = mode;
  d.opacity = opacity;
  return d;
}

}  // namespace

// Each call needs its EndRecordedFrame: beginning again on the same recording clears the kept
// draws without drawing them.
void BeginRecordedFrame(FrameRecording* r, Display* display) {
  if (Active && Active != r) Interrupt(Active);
  // The shown list describes the other display's back buffer.
  if (r->display != display) {
    r->shownValid = false;
    r->shown.clear();
  }
  r->display = display;
  r->draws.clear();
  r->bands.clear();
  r->interrupted = false;
  r->paused = false;
  // After two whole frames, pauseStep goes from 1 to 6 over the paused frames. The next two frames
  // are kept with steps 7 and 8, and 8 resets it to 0. Two are needed because a paused frame
  // leaves no shown list: the first kept one is drawn whole, and only the second can be compared.
  // If that one is drawn in part, wholeInARow falls to 0 and the pause ends.
  if (r->wholeInARow < kWholeFramesBeforePause) {
    r->pauseStep = 0;
  } else if (r->pauseStep < kPausedFrames) {
    ++r->pauseStep;
    r->paused = true;
    r->recording = false;
    return;
  } else if (++r->pauseStep == kPausedFrames + 2) {
    r->pauseStep = 0;
  }
  r->recording = true;
  Active = r;
}

void EndRecordedFrame(FrameRecording* r) {
  if (Active == r) Active = nullptr;
  Display* d = r->display;
  r->redrawn.clear();
  r->drewWhole = false;
  if (!r->recording || !d) {
    // Drawn at once (paused, or from some point on): the back buffer holds no recorded frame.
    r->shownValid = false;
    r->shown.clear();
    r->recording = false;
    r->drewWhole = true;
    // Interrupted frames count towards the pause, but paused ones do not, as they say nothing
    // about what changed.
    if (!r->paused) ++r->wholeInARow;
    return;
  }
  r->recording = false;
  std::vector<LogicalRect> damage;
  // When FindDamage returns false, damage may already hold rectangles; they are dropped with the
  // local vector.
  if (CanDrawDifference(*r) && FindDamage(*r, &damage)) {
    // Within a rectangle the draws run in list order, bottom layer first, so the blending comes
    // out as in the whole frame.
    for (const LogicalRect& rect : damage)
      for (const RecordedDraw& draw : r->draws)
        if (Meets(draw.bounds, rect)) DrawInside(*r, draw, rect);
    r->redrawn = std::move(damage);
  } else {
    for (const RecordedDraw& draw : r->draws) DrawWhole(*r, draw);
    r->drewWhole = true;
  }
  r->wholeInARow = r->drewWhole ? r->wholeInARow + 1 : 0;
  // Swapping keeps both vectors' memory for the next frames. The bands are not carried over, so a
  // shown draw's firstBand must not be followed.
  std::swap(r->shown, r->draws);
  r->draws.clear();
  r->shownValid = true;
  // Read after the drawing above, so that any serial counted during it belongs to the shown frame.
  r->shownSerial = d->drawSerial;
  r->shownOrigin = d->origin;
  r->shownXStep = d->logicalXStep;
  r->shownYStep = d->logicalYStep;
}

// Called in the middle of a recorded frame, this leaves the kept draws alone and makes that same
// frame be drawn whole.
void ForgetRecordedFrame(FrameRecording* r) {
  r->shownValid = false;
  r->shown.clear();
}

// Gives null in a paused or interrupted frame too, so the caller draws directly.
FrameRecording* ActiveRecording(const Display* display) {
  FrameRecording* r = Active;
  return r && r->recording && r->display == display ? r : nullptr;
}

// Writing a surface before its first recorded draw costs nothing; only a kept draw that reads it
// forces the list out.
void NoteSurfaceWrite(const Surface* surface) {
  FrameRecording* r = Active;
  if (r && r->recording && Reads(*r, surface)) Interrupt(r);
}

void NoteDisplayRead(const Display* display) {
  if (FrameRecording* r = ActiveRecording(display)) Interrupt(r);
}

// The kept draws go out first, because they come before this change. The serial is counted even
// when nothing is recorded, so that a write between two frames is noticed.
void NoteDisplayWrite(Display* display) {
  if (FrameRecording* r = ActiveRecording(display)) Interrupt(r);
  ++display->drawSerial;
}

bool RecordBlit(FrameRecording* r, const Surface* surface, int32_t x, int32_t y, int32_t width, int32_t height,
                int32_t srcX, int32_t srcY, uint32_t mode, uint8_t opacity) {
  if (!BlitReadable(surface)) return false;
  const Display* d = r->display;
  BlitArea area;
  // Nothing of the blit is on the screen, so there is nothing to keep, yet the call counts as
  // done.
  if (!d->origin || !ClipBlit(surface->width, surface->height, d->logicalWidth, d->logicalHeight, x, y, width, height,
                              srcX, srcY, &area))
    return true;
  RecordedDraw draw = Draw(RecordedKind::Blit, surface, x, y, width, height, mode, opacity);
  draw.srcX = srcX, draw.srcY = srcY;
  draw.bounds = {area.x, area.y, area.width, area.height};
  // What the blit reads: the key (the first pixel), the area's pixels and their alpha.
  Fingerprint f(surface->pixels[0]);
  AddArea(&f, surface, area.srcX, area.srcY, area.width, area.height, BlitHasAlpha(surface));
  draw.content = f.Value();
  Keep(r, draw);
  return true;
}

bool RecordPart(FrameRecording* r, const Surface* surface, int32_t x, int32_t y, int32_t width, int32_t height,
                uint32_t mode, uint8_t opacity) {
  if (!BlitReadable(surface)) return false;
  const Display* d = r->display;
  PartArea part;
  if (!d->origin || surface->width == 0 || !PlanBlitPart(surface, d, x, y, width, height, mode, opacity, &part))
    return true;
  RecordedDraw draw = Draw(RecordedKind::Part, surface, x, y, width, height, mode, opacity);
  // The bounds come from the plan, as the height drawn can differ from the argument: bands pass 0.
  draw.bounds = {int32_t(part.dx), int32_t(part.dy), int32_t(part.w), int32_t(part.h)};
  Fingerprint f(0);
  AddPart(&f, surface, part);
  draw.content = f.Value();
  Keep(r, draw);
  return true;
}

bool RecordCopy(FrameRecording* r, const Surface* surface, uint8_t brightness, const BackgroundBand* bands,
                size_t count) {
  const Display* d = r->display;
  if (!d->backBuffer || !BlitReadable(surface) || surface->width == 0 || surface->height == 0) return false;
  // Every band is checked before any is stored, so a false return leaves the recording as it was.
  for (size_t i = 0; i < count; ++i)
    if (!BlitReadable(bands[i].part)) return false;
  RecordedDraw draw = Draw(RecordedKind::Copy, surface, 0, 0, surface->width, surface->height, 0, brightness);
  // Pixels past the end of the back buffer are not copied, so a change there must not count as
  // damage.
  const uint64_t pixels = std::min<uint64_t>(uint64_t(surface->width) * uint64_t(surface->height), d->pixelCount);
  draw.bounds = {0, 0, d->logicalWidth, d->logicalHeight};
  Fingerprint f(ClampWeight(brightness));
  f.Add(surface->pixels, size_t(pixels) * 2);
  draw.firstBand = r->bands.size();
  draw.bandCount = count;
  for (size_t i = 0; i < count; ++i) {
    const BackgroundBand& band = bands[i];
    r->bands.push_back(band);
    // SameDraw does not look at the bands, so their placement has to enter the fingerprint, even
    // for a band whose plan fails below.
    const int64_t fields[] = {band.x, band.y, band.width, band.opacity, band.part->width};
    f.Add(fields, sizeof fields);
    PartArea part;
    if (d->origin && band.part->width != 0 &&
        PlanBlitPart(band.part, d, band.x, band.y, band.width, 0, BLEND_ALL, band.opacity, &part))
      AddPart(&f, band.part, part);
  }
  draw.content = f.Value();
  r->draws.push_back(draw);
  return true;
}

// A fill reads no source pixels, so content stays 0 and the arguments alone decide whether it is
// the same.
bool RecordFill(FrameRecording* r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour, uint8_t opacity) {
  RecordedDraw draw = Draw(RecordedKind::Fill, nullptr, x1, y1, x2, y2, 0, opacity);
  draw.colour = colour;
  draw.bounds = {x1, y1, x2 - x1, y2 - y1};
  Keep(r, draw);
  return true;
}

// The end x2 is exclusive, and the bounds are one row high.
bool RecordLine(FrameRecording* r, int32_t x1, int32_t y, int32_t x2, uint16_t colour, uint8_t opacity) {
  RecordedDraw draw = Draw(RecordedKind::Line, nullptr, x1, y, x2, 1, 0, opacity);
  draw.colour = colour;
  draw.bounds = {x1, y, x2 - x1, 1};
  Keep(r, draw);
  return true;
}
