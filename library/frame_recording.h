// Recorded frames: the draws of one frame into the back buffer are kept as a list instead of
// being drawn at once, and at the frame's end compared with the list of the frame that the
// back buffer holds. Only the rectangles where the two lists differ are drawn again, from the
// frame's bottom layer up and clipped to them; every other pixel already holds what the whole
// frame would give it. The pixels come out as drawing the whole list would make them.
//
// A draw is the same as one of the last frame when its call (surface, rectangle, mode,
// opacity, colour) and a fingerprint of the source pixels it reads are the same. The back
// buffer counts as holding the last frame only when nothing else was drawn into it since
// (Display::drawSerial), its turn is the same and the new frame starts with a copy that covers
// the whole screen; otherwise the whole list is drawn.
//
// While a frame is recorded, its draws read their surfaces only at the frame's end. A surface
// that is written meanwhile (by a library call: loading, text, sizing, blits into it, freeing)
// after a draw of it was recorded, or a draw into the back buffer that is not recorded (fills,
// fades, captures, turns), first draws what was recorded so far; the rest of that frame is then
// drawn at once, and the next frame is drawn whole. Code that writes a surface's pixels itself
// in the middle of a recorded frame calls NoteSurfaceWrite first.
//
// Frames that differ everywhere (fades, an animated wallpaper) gain nothing from being kept:
// after kWholeFramesBeforePause kept frames in a row were drawn whole, the next kPausedFrames
// frames are drawn at once without keeping them, then two are kept again to see whether the
// screen has come to rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "library/blit.h"
#include "library/fingerprint.h"

struct LogicalRect {
  int32_t x, y, width, height;
  bool operator==(const LogicalRect&) const = default;
};

constexpr uint32_t kWholeFramesBeforePause = 2;
constexpr uint32_t kPausedFrames = 6;

enum class RecordedKind : uint8_t { Blit, Part, Copy, Fill, Line };

// One draw as called, with what it can change and what it reads.
struct RecordedDraw {
  RecordedKind kind;
  const Surface* surface;  // Blit, Part, Copy
  int32_t x, y, width, height, srcX, srcY;  // the call's arguments (Fill and Line: x1, y1, x2, y2)
  uint32_t mode;
  uint8_t opacity;  // Copy: the brightness
  uint16_t colour;  // Fill and Line
  size_t firstBand, bandCount;  // Copy: its bands in FrameRecording::bands
  LogicalRect bounds;  // the logical pixels it can change
  uint64_t content;    // fingerprint of the pixels it reads (with its bands' for a Copy)
};

struct FrameRecording {
  Display* display = nullptr;
  bool recording = false;  // draws into `display` are kept, not drawn
  bool interrupted = false;  // this frame was drawn at once from some point on
  std::vector<RecordedDraw> draws;  // this frame's
  std::vector<BackgroundBand> bands;
  // The frame that the back buffer holds, and the state of the Display it was drawn on.
  std::vector<RecordedDraw> shown;
  bool shownValid = false;
  uint32_t shownSerial = 0;
  const uint8_t* shownOrigin = nullptr;
  int32_t shownXStep = 0, shownYStep = 0;
  // What the last EndRecordedFrame drew: the whole frame, or these rectangles (none: the frame
  // was the same as the one before).
  bool drewWhole = false;
  std::vector<LogicalRect> redrawn;
  // The pause of frames that differ everywhere: the kept frames drawn whole in a row, the step
  // through the pause and the kept frames after it, and whether the last frame was paused
  // (drawn at once, not kept).
  uint32_t wholeInARow = 0;
  uint32_t pauseStep = 0;
  bool paused = false;
};

// Starts keeping the draws into `display` (one recording at a time in a thread).
void BeginRecordedFrame(FrameRecording* recording, Display* display);
// Draws the frame (what differs from the last one, or all of it) and stops keeping draws.
void EndRecordedFrame(FrameRecording* recording);
// The next frame is drawn whole.
void ForgetRecordedFrame(FrameRecording* recording);

// The recording that keeps draws into `display` now, or null.
FrameRecording* ActiveRecording(const Display* display);
// A surface is about to be written: a recorded draw that reads it is drawn first (see above).
void NoteSurfaceWrite(const Surface* surface);
// The back buffer (or its turn) is about to change by other means than a recorded draw, or to
// be read: what was recorded is drawn first, and the change counted.
void NoteDisplayWrite(Display* display);
// The back buffer is about to be read (presented, captured): what was recorded is drawn first.
void NoteDisplayRead(const Display* display);

// The recorded forms of the drawing calls, with the calls' results.
bool RecordBlit(FrameRecording* r, const Surface* surface, int32_t x, int32_t y, int32_t width, int32_t height,
                int32_t srcX, int32_t srcY, uint32_t mode, uint8_t opacity);
bool RecordPart(FrameRecording* r, const Surface* surface, int32_t x, int32_t y, int32_t width, int32_t height,
                uint32_t mode, uint8_t opacity);
// False when the copy cannot be recorded (a surface without pixels): it is then drawn at once.
bool RecordCopy(FrameRecording* r, const Surface* surface, uint8_t brightness, const BackgroundBand* bands,
                size_t count);
bool RecordFill(FrameRecording* r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour, uint8_t opacity);
bool RecordLine(FrameRecording* r, int32_t x1, int32_t y, int32_t x2, uint16_t colour, uint8_t opacity);
