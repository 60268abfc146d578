// GIF pictures over giflib: the frame count and delays from one pass over the
// records (image data skipped undecoded), and the frames composed in order on a
// black canvas of the logical screen with transparency and disposal.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/imaging/decoders.h"
#include "platform/imaging/limits.h"

namespace platform::imaging {

// Reads GIF records from memory through giflib and builds each frame on a canvas that carries over
// from one to the next. Open makes one pass with a temporary reader to get the size and one delay
// per image, and must succeed before ComposeFrame is called. ComposeFrame keeps a second reader
// going: Restart puts it at the first record with a black canvas, and each ComposeNext lays one
// more image. Reader, canvas and composed_ describe the same point in the file, so a failure while
// composing drops the reader and the next call starts over.
struct GifFrames::Reader {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t position = 0;
  // giflib keeps the Reader's address as UserData, so a Reader must not move in memory while its
  // file is open.
  GifFileType* file = nullptr;
  // Disposal of the frame composed last, applied before the next one is laid on.
  int disposal = DISPOSAL_UNSPECIFIED;
  RECT area{};
  Picture saved;  // the canvas before that frame (disposal "previous")
  GraphicsControlBlock control{};
  // A control block counts for the next image only. This flag is cleared when an image takes it;
  // control itself keeps its old values.
  bool haveControl = false;

  ~Reader() {
    if (file) DGifCloseFile(file, nullptr);
  }
};

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

int ReadFromMemory(GifFileType* file, GifByteType* out, int length) {
  auto* r = static_cast<GifFrames::Reader*>(file->UserData);
  if (length <= 0) return 0;
  // position never passes size, so the subtraction cannot wrap. With 4 bytes left and 10 asked, 4
  // are copied and returned, and the next call returns 0.
  size_t n = std::min(static_cast<size_t>(length), r->size - r->position);
  std::memcpy(out, r->data + r->position, n);
  r->position += n;
  return static_cast<int>(n);
}

// The extension's sub-blocks after the first, read and dropped.
bool SkipExtensionBlocks(GifFileType* file) {
  GifByteType* block = nullptr;
  do {
    if (DGifGetExtensionNext(file, &block) == GIF_ERROR) return false;
  } while (block);
  return true;
}

bool SkipImageData(GifFileType* file) {
  int codeSize = 0;
  GifByteType* block = nullptr;
  // The compressed blocks must be read to their end, or the next record type would be taken from
  // the middle of the image data.
  if (DGifGetCode(file, &codeSize, &block) == GIF_ERROR) return false;
  while (block)
    if (DGifGetCodeNext(file, &block) == GIF_ERROR) return false;
  return true;
}

// Reads an extension record; a graphic control block fills *control.
bool ReadExtension(GifFileType* file, GraphicsControlBlock* control, bool* haveControl) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(file, &code, &block) == GIF_ERROR) return false;
  // block[0] is the length of the sub-block, so its 4 bytes of content start at block + 1.
  if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4) {
    if (DGifExtensionToGCB(4, block + 1, control) == GIF_OK) *haveControl = true;
  }
  return !block || SkipExtensionBlocks(file);
}

void Fill(Picture* p, const RECT& r, uint32_t colour) {
  for (LONG y = r.top; y < r.bottom; ++y) std::fill(p->Row(y) + r.left, p->Row(y) + r.right, colour);
}

}  // namespace

GifFrames::GifFrames() = default;
// Defined here, where Reader is complete, because unique_ptr needs the full type to delete it.
GifFrames::~GifFrames() = default;

HRESULT GifFrames::Open(const uint8_t* data, size_t size) {
  data_ = data;
  size_ = size;
  delays_.clear();
  hasDelays_ = false;
  try {
    Reader r;
    r.data = data;
    r.size = size;
    int error = 0;
    r.file = DGifOpen(&r, ReadFromMemory, &error);
    if (!r.file) return error == D_GIF_ERR_NOT_ENOUGH_MEM ? E_OUTOFMEMORY : E_FAIL;
    width_ = static_cast<uint32_t>(std::max(0, r.file->SWidth));
    height_ = static_cast<uint32_t>(std::max(0, r.file->SHeight));
    for (;;) {
      GifRecordType type;
      // The terminator record is the one way out of this loop to success, so a file cut short
      // before it fails even if its images are whole.
      if (DGifGetRecordType(r.file, &type) == GIF_ERROR) return E_FAIL;
      if (type == TERMINATE_RECORD_TYPE) break;
      if (type == EXTENSION_RECORD_TYPE) {
        if (!ReadExtension(r.file, &r.control, &r.haveControl)) return E_FAIL;
        continue;
      }
      if (type != IMAGE_DESC_RECORD_TYPE) return E_FAIL;
      if (DGifGetImageDesc(r.file) == GIF_ERROR) return E_FAIL;
      const GifImageDesc& d = r.file->Image;
      if (d.Width <= 0 || d.Height <= 0) return E_FAIL;
      if (!WithinPixelLimit(static_cast<uint32_t>(d.Width), static_cast<uint32_t>(d.Height))) return E_OUTOFMEMORY;
      // A frame 50 wide at left 10 gives a width of 60, so the first frame fits whole. Both sides
      // are replaced even if just one was 0.
      if (delays_.empty() && (width_ == 0 || height_ == 0)) {  // no logical screen: the first frame's size
        width_ = static_cast<uint32_t>(d.Left + d.Width);
        height_ = static_cast<uint32_t>(d.Top + d.Height);
      }
      delays_.push_back(r.haveControl ? static_cast<uint32_t>(std::max(0, r.control.DelayTime)) : 0);
      hasDelays_ |= r.haveControl;
      // Without this, a later frame with no control block would take over this one's delay.
      r.haveControl = false;
      if (!SkipImageData(r.file)) return E_FAIL;
    }
    if (delays_.empty() || width_ == 0 || height_ == 0) return E_FAIL;
    if (!WithinPixelLimit(width_, height_)) return E_OUTOFMEMORY;
    return S_OK;
  } catch (const std::bad_alloc&) {
    delays_.clear();
    return E_OUTOFMEMORY;
  }
}

HRESULT GifFrames::Restart() {
  // Dropped first, so that a failure below leaves reader_ null and ComposeFrame restarts next
  // time.
  reader_.reset();
  composed_ = 0;
  auto r = std::unique_ptr<Reader>(new (std::nothrow) Reader);
  if (!r) return E_OUTOFMEMORY;
  r->data = data_;
  r->size = size_;
  int error = 0;
  r->file = DGifOpen(r.get(), ReadFromMemory, &error);
  if (!r->file) return E_FAIL;
  HRESULT hr = AllocatePicture(&canvas_, width_, height_);
  if (FAILED(hr)) return hr;
  std::fill(canvas_.pixels.get(), canvas_.pixels.get() + size_t{width_} * height_, kBlack);
  reader_ = std::move(r);
  return S_OK;
}

// Lays the next image on the canvas. The disposal of the frame before is put off until here, so
// that ComposeFrame can copy a canvas still showing that frame. Needs a reader from Restart.
HRESULT GifFrames::ComposeNext() {
  Reader& r = *reader_;
  // The previous frame's disposal.
  if (r.disposal == DISPOSE_BACKGROUND) Fill(&canvas_, r.area, kBlack);
  if (r.disposal == DISPOSE_PREVIOUS && r.saved.pixels)
    std::memcpy(canvas_.pixels.get(), r.saved.pixels.get(), size_t{width_} * height_ * 4);
  r.disposal = DISPOSAL_UNSPECIFIED;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(r.file, &type) == GIF_ERROR) return E_FAIL;
    if (type == EXTENSION_RECORD_TYPE) {
      if (!ReadExtension(r.file, &r.control, &r.haveControl)) return E_FAIL;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) return E_FAIL;  // the frame count said there is one more
    break;
  }
  if (DGifGetImageDesc(r.file) == GIF_ERROR) return E_FAIL;
  const GifImageDesc d = r.file->Image;
  // The frame's own colours win over the file's shared ones. With neither, or for an index past
  // the map, the colour is black.
  const ColorMapObject* map = d.ColorMap ? d.ColorMap : r.file->SColorMap;
  const int transparent = r.haveControl ? r.control.TransparentColor : NO_TRANSPARENT_COLOR;
  const int disposal = r.haveControl ? r.control.DisposalMode : DISPOSAL_UNSPECIFIED;
  r.haveControl = false;
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = kBlack;
    if (map && i < map->ColorCount) {
      const GifColorType& c = map->Colors[i];
      colours[i] = kBlack | (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
    }
  }
  // The frame's area on the canvas.
  RECT area{std::min<LONG>(d.Left, static_cast<LONG>(width_)), std::min<LONG>(d.Top, static_cast<LONG>(height_)),
            static_cast<LONG>(std::min<int64_t>(int64_t{d.Left} + d.Width, width_)),
            static_cast<LONG>(std::min<int64_t>(int64_t{d.Top} + d.Height, height_))};
  // Taken after the previous frame's disposal and before any pixel of this one, which is the state
  // the next call must bring back.
  if (disposal == DISPOSE_PREVIOUS) {
    HRESULT hr = AllocatePicture(&r.saved, width_, height_);
    if (FAILED(hr)) return hr;
    std::memcpy(r.saved.pixels.get(), canvas_.pixels.get(), size_t{width_} * height_ * 4);
  }
  // Holds the frame's full width even where the canvas cuts it, since whole lines are read.
  std::unique_ptr<GifPixelType[]> line(new (std::nothrow) GifPixelType[static_cast<size_t>(d.Width)]);
  if (!line) return E_OUTOFMEMORY;
  static constexpr int kStart[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  const int passes = d.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    // An interlaced frame of 10 rows arrives as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    for (int y = d.Interlace ? kStart[pass] : 0; y < d.Height; y += d.Interlace ? kStep[pass] : 1) {
      if (DGifGetLine(r.file, line.get(), d.Width) == GIF_ERROR) return E_FAIL;
      const int64_t cy = int64_t{d.Top} + y;
      // Tested only after the line is read: rows below the canvas must still be decoded to keep
      // the file in step.
      if (cy >= height_) continue;
      uint32_t* row = canvas_.Row(static_cast<uint32_t>(cy));
      for (LONG x = area.left; x < area.right; ++x) {
        GifPixelType index = line[static_cast<size_t>(x - d.Left)];
        // NO_TRANSPARENT_COLOR is -1, which no pixel index equals, so every pixel is then drawn.
        if (index != transparent) row[x] = colours[index];
      }
    }
  }
  r.disposal = disposal;
  r.area = area;
  ++composed_;
  return S_OK;
}

HRESULT GifFrames::ComposeFrame(uint32_t index, Picture* out) {
  if (index >= frameCount()) return E_INVALIDARG;
  try {
    // With frames 0 to 2 laid, composed_ is 3: asking for 2 again just copies the canvas, 4
    // composes two more, and 1 restarts.
    if (!reader_ || index + 1 < composed_) {
      HRESULT hr = Restart();
      if (FAILED(hr)) return hr;
    }
    while (composed_ <= index) {
      HRESULT hr = ComposeNext();
      if (FAILED(hr)) {
        // The canvas may hold half a frame by now; without a reader it cannot be built upon.
        reader_.reset();
        return hr;
      }
    }
  } catch (const std::bad_alloc&) {
    reader_.reset();
    return E_OUTOFMEMORY;
  }
  HRESULT hr = AllocatePicture(out, width_, height_);
  if (FAILED(hr)) return hr;
  std::memcpy(out->pixels.get(), canvas_.pixels.get(), size_t{width_} * height_ * 4);
  // The canvas starts opaque black and takes only opaque colours, so no alpha can arise.
  out->hasAlpha = false;
  return S_OK;
}

}  // namespace platform::imaging
