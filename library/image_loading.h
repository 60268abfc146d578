// Image loading: pictures (PNG with alpha, JPEG, BMP, GIF) decoded once through
// the Imaging API into the Display's 16-bit format at a size chosen by a scale
// mode and a box; GIF frames side by side; picture streams; contact pictures of
// the personal store. LoadSurface is the entry the programs call.
//
// Settled details: a load that fails leaves the surface with width and height 0 (its buffers
// stay for reuse); sizes are computed in 64 bits and pictures above the surface cap
// (kMaxSurfacePixels) fail; the unscaled path draws into a DIB of the result's own size.
#pragma once

#include <cstdint>

#include "library/display.h"
#include "library/surface.h"
#include "platform/imaging/stream.h"

// Scale modes; the box is (boxW, boxH), (0, 0) meaning the screen in its current orientation.
constexpr int32_t SCALE_NATURAL = 0;        // the picture's own size
constexpr int32_t SCALE_LONGER_SIDE = 1;    // (and any value not listed) the box's longer side, when both sides exceed it
constexpr int32_t SCALE_THUMBNAIL = 2;      // a thumbnail, when both sides exceed the box's longer side
constexpr int32_t SCALE_SHRINK_TO_FIT = 3;  // fitted into the box when a side exceeds its shorter side
constexpr int32_t SCALE_FIT = 4;            // always fitted into the box

// No name: the surface becomes a copy of the back buffer (true). With a name the surface's
// width, height and alpha count become 0 first; keep: its kept image is released and the new
// one kept (LoadImageFileKeep), else LoadImageFile.
bool LoadSurface(Surface* surface, const Display* display, const WCHAR* name, int32_t mode, int32_t boxW,
                 int32_t boxH, uint8_t keep);
bool LoadImageFile(Surface* surface, const Display* display, const WCHAR* name, int32_t mode, int32_t boxW,
                   int32_t boxH);
// As LoadImageFile, the decoded image held in the surface's sourceImage for later renders at
// other sizes. A name is required (no caller lays a kept image out again through this call).
bool LoadImageFileKeep(Surface* surface, const Display* display, const WCHAR* name, int32_t mode, int32_t boxW,
                       int32_t boxH);

// A GIF's frames side by side (first 0: all of them; 1 to n: that frame alone, numbered as
// GetGifFrameDelay numbers them; above n: the first frame alone) with its frame delays; any
// other picture as one frame. *count: the picture's frame count. A still GIF without delays
// loads without frameDelays.
bool LoadGifFrames(Surface* surface, const Display* display, const WCHAR* name, int32_t first, int32_t* count);

// The image rendered at width x height in 32-bit ARGB; the rectangle (x0, y0)-(x1, y1) of it
// goes, rows packed, into the surface's pixels and alpha plane ((A + 1) >> 3), which the caller
// has sized. False when the render or the lock fails or the buffers are too small.
bool RenderImageWithAlpha(Surface* surface, const Display* display, IImage* image, int32_t width, int32_t height,
                          int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The same in the Display's own 16-bit format, without an alpha plane (alphaBytes becomes 0).
bool RenderImage(Surface* surface, const Display* display, IImage* image, int32_t width, int32_t height,
                 const RECT& rectangle);

// (w, h) fitted into the box keeping its aspect; a side one pixel off the box's becomes the box's.
void FitKeepAspect(int32_t boxW, int32_t boxH, int32_t* width, int32_t* height);
// (w, h) scaled, keeping its aspect, so that one side becomes the box's longer side L: the
// width in a box wider than tall, the height in one taller than wide, and in a square box
// the picture's shorter side (w = w x L / h or h = h x L / w, unsigned division).
void ScaleToLongerSide(int32_t boxW, int32_t boxH, int32_t* width, int32_t* height);

// The whole file in a movable local block under a memory stream (not freed by the stream:
// free it with GetHGlobalFromStream and LocalFree). A file that cannot be opened gives 0 and
// no stream, so callers test the stream; a failed mapping or allocation a negative result.
HRESULT ReadFileToStream(const WCHAR* name, IStream** stream);
HRESULT GetStreamSize(IStream* stream, uint32_t* size);
// The picture in the stream rendered into the surface, sized by ScaleToLongerSide (flag set)
// or FitKeepAspect into (*boxW, *boxH). Failure when the picture cannot be rendered.
HRESULT DecodeStreamImage(Surface* surface, const Display* display, IStream* stream, const int32_t* boxW,
                          const int32_t* boxH, uint8_t longerSide);

// Contact search kinds of the personal store.
constexpr uint32_t CONTACT_BY_PHONE = 1;
constexpr uint32_t CONTACT_BY_EMAIL = 2;
constexpr uint32_t CONTACT_BY_FILE_AS = 4;
// The picture of the contact with that phone number, fitted into a box by sizeMode: 2 a square
// of size, 3 half the screen, others the whole screen (both in the current orientation).
bool LoadContactPicture(Surface* surface, const Display* display, int32_t sizeMode, const WCHAR* number,
                        int32_t size);
// The picture of the contact found by `text` (kind: CONTACT_BY_...), its shorter side made
// `size` (ScaleToLongerSide into a square). False without a store, a contact or a picture.
bool LoadContactPictureSized(Surface* surface, const Display* display, const WCHAR* text, int32_t size,
                             uint32_t kind);
