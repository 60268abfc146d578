// Interfaces and records of the Imaging API, the subset the programs use: the
// factory that opens pictures, decoded images (IImage), bitmap images held as
// pixels in one format (IBitmapImage), frame decoders with their property items
// (GIF frames and frame delays) and the sink a decoder writes a frame into.
//
// What programs rely on:
// - Every object is reference counted and thread-safe: the factory is made on the window
//   thread and used by worker threads too.
// - An image opened from a file holds the file (it cannot be deleted, ERROR_SHARING_VIOLATION)
//   until its last reference is released, and keeps the whole picture, so that a render at
//   any later size is made from the full-size source.
// - Scaling (CreateBitmapFromImage, GetThumbnail, Draw into a rectangle of another size) is a
//   box average when a side shrinks and bilinear when it grows, whatever the hint.
// - Thumbnails are always exactly the size asked for.
// - Pictures above the pixel limit (limits.h) fail with E_OUTOFMEMORY before any
//   pixel memory is allocated; damaged files fail, they never crash.
#pragma once

#include "platform/imaging/stream.h"
#include "platform/kernel/types.h"
#include "platform/kernel/unknown.h"

using PROPID = ULONG;
using PixelFormatID = UINT;

// One metadata item of a picture: `length` bytes of `type` values at `value`.
struct PropertyItem {
  PROPID id;
  ULONG length;
  WORD type;
  void* value;
};

#define PropertyTagFrameDelay 0x5100
#define PropertyTagTypeLong 4

// ---- pixel formats ----
// The low byte numbers the format, bits 8 to 15 give the bits per pixel, the flags above.
#define PixelFormatIndexed 0x00010000u
#define PixelFormatGDI 0x00020000u
#define PixelFormatAlpha 0x00040000u
#define PixelFormatPAlpha 0x00080000u
#define PixelFormatCanonical 0x00200000u
#define PixelFormatDontCare 0u
#define PixelFormat16bppRGB555 0x00021005u
#define PixelFormat16bppRGB565 0x00021006u
#define PixelFormat24bppRGB 0x00021808u   // bytes blue, green, red
#define PixelFormat32bppRGB 0x00022009u   // bytes blue, green, red, unused
#define PixelFormat32bppARGB 0x0026200Au  // bytes blue, green, red, alpha (not premultiplied)

// ---- lock modes, hints, decoder flags ----
#define ImageLockModeRead 0x0001u
#define ImageLockModeWrite 0x0002u
#define ImageLockModeUserInputBuf 0x0004u

enum InterpolationHint {
  InterpolationHintDefault = 0,
  InterpolationHintNearestNeighbor = 1,
  InterpolationHintBilinear = 2,
  InterpolationHintAveraging = 3,
  InterpolationHintBicubic = 4,
};

#define DecoderInitFlagNone 0u
#define DecoderInitFlagNoBlock 1u
#define DecoderInitFlagBuiltIn1st 2u

// ---- class and interface identifiers ----
// {327ABDA8-072B-11D3-9D7B-0000F81EF32E}
inline constexpr CLSID CLSID_ImagingFactory = {0x327ABDA8, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// {327ABDA7-072B-11D3-9D7B-0000F81EF32E}
inline constexpr IID IID_IImagingFactory = {0x327ABDA7, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr IID IID_IImage = {0x327ABDA9, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr IID IID_IBitmapImage = {0x327ABDAA, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr IID IID_IImageDecoder = {0x327ABDAB, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr IID IID_IImageSink = {0x327ABDAD, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// Picture file formats (ImageInfo::RawDataFormat).
inline constexpr GUID ImageFormatMemoryBMP = {0xB96B3CAA, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr GUID ImageFormatBMP = {0xB96B3CAB, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr GUID ImageFormatJPEG = {0xB96B3CAE, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr GUID ImageFormatPNG = {0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr GUID ImageFormatGIF = {0xB96B3CB0, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// The frame dimension of animations: frames in time.
inline constexpr GUID FrameDimensionTime = {0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};

// ---- records ----
#define ImageFlagsHasAlpha 0x0002u
#define ImageFlagsColorSpaceRGB 0x0010u
#define ImageFlagsColorSpaceGRAY 0x0040u
#define ImageFlagsHasRealPixelSize 0x2000u

struct ImageInfo {
  GUID RawDataFormat;  // ImageFormatPNG, ...; ImageFormatMemoryBMP for bitmaps
  PixelFormatID PixelFormat;
  UINT Width;
  UINT Height;
  UINT TileWidth;
  UINT TileHeight;
  double Xdpi;
  double Ydpi;
  UINT Flags;
};

// Pixels of a locked or pushed rectangle: `Height` rows of `Width` pixels, `Stride` bytes
// apart (negative: bottom-up), starting at Scan0.
struct BitmapData {
  UINT Width;
  UINT Height;
  LONG Stride;
  PixelFormatID PixelFormat;
  void* Scan0;
  UINT_PTR Reserved;
};

// ---- interfaces ----
// A method an object does not override answers E_NOTIMPL, so that test doubles carry only what
// they use.

// A decoded picture that can be drawn or rendered again at another size.
struct IImage : IUnknown {
  virtual HRESULT GetImageInfo(ImageInfo* info) { return E_NOTIMPL; }
  // Draws the picture (srcRect: a part of it, in its pixels; null: all of it) scaled into dstRect
  // of a DC with a DIB or a 16-bit bitmap selected, or of a window or the screen, clipped to the
  // DC; pixels with alpha are laid over what the DC holds.
  virtual HRESULT Draw(HDC hdc, const RECT* dstRect, const RECT* srcRect) { return E_NOTIMPL; }
  // A new image of exactly width x height made from the whole picture.
  virtual HRESULT GetThumbnail(UINT width, UINT height, IImage** thumbnail) { return E_NOTIMPL; }

 protected:
  ~IImage() = default;
};

// A picture held as pixels in one pixel format.
struct IBitmapImage : IUnknown {
  virtual HRESULT GetSize(SIZE* size) { return E_NOTIMPL; }
  virtual HRESULT GetPixelFormatID(PixelFormatID* format) { return E_NOTIMPL; }
  // Locks a rectangle (null: all) in `format` (PixelFormatDontCare: the bitmap's own) for
  // reading and/or writing; one lock at a time. A lock in another format gives a converted copy
  // that a write lock converts back at UnlockBits.
  virtual HRESULT LockBits(const RECT* rect, UINT flags, PixelFormatID format, BitmapData* lockedData) { return E_NOTIMPL; }
  virtual HRESULT UnlockBits(const BitmapData* lockedData) { return E_NOTIMPL; }

 protected:
  ~IBitmapImage() = default;
};

// Where a decoder delivers a frame: BeginSink tells the frame's size, PushPixelData hands
// over rows (any supported format), EndSink closes.
struct IImageSink : IUnknown {
  virtual HRESULT BeginSink(ImageInfo* info, RECT* subarea) { return E_NOTIMPL; }
  virtual HRESULT EndSink(HRESULT status) { return E_NOTIMPL; }
  virtual HRESULT PushPixelData(const RECT* rect, BitmapData* data, BOOL lastPass) { return E_NOTIMPL; }

 protected:
  ~IImageSink() = default;
};

// Frame-by-frame decoding of a picture with its property items.
struct IImageDecoder : IUnknown {
  virtual HRESULT GetImageInfo(ImageInfo* info) { return E_NOTIMPL; }
  // FrameDimensionTime: the frames of an animation (1 for a still picture).
  virtual HRESULT GetFrameCount(const GUID* dimension, UINT* count) { return E_NOTIMPL; }
  virtual HRESULT SelectActiveFrame(const GUID* dimension, UINT frame) { return E_NOTIMPL; }
  // The whole property item with its value (PropertyTagFrameDelay: one 32-bit delay per frame in
  // hundredths of a second); a picture without the property fails the query.
  virtual HRESULT GetPropertyItemSize(PROPID id, UINT* size) { return E_NOTIMPL; }
  virtual HRESULT GetPropertyItem(PROPID id, UINT size, PropertyItem* buffer) { return E_NOTIMPL; }
  // BeginDecode keeps the sink; Decode delivers the active frame into it (E_PENDING asks to
  // be called again); EndDecode lets the sink go.
  virtual HRESULT BeginDecode(IImageSink* sink, void* propertyStorage) { return E_NOTIMPL; }
  virtual HRESULT Decode() { return E_NOTIMPL; }
  virtual HRESULT EndDecode(HRESULT status) { return E_NOTIMPL; }

 protected:
  ~IImageDecoder() = default;
};

// The entry of the Imaging API: creates images, decoders and bitmaps.
struct IImagingFactory : IUnknown {
  // Reads the whole stream from its current position.
  virtual HRESULT CreateImageFromStream(IStream* stream, IImage** image) { return E_NOTIMPL; }
  // A device path; the image holds the file until it is released.
  virtual HRESULT CreateImageFromFile(const WCHAR* filename, IImage** image) { return E_NOTIMPL; }
  // A new bitmap of width x height in `format` (565, 555, 24-bit, 32-bit RGB or ARGB), black
  // and, in ARGB, transparent.
  virtual HRESULT CreateNewBitmap(UINT width, UINT height, PixelFormatID format, IBitmapImage** bitmap) { return E_NOTIMPL; }
  // The image rendered at width x height into a new bitmap of `format`.
  virtual HRESULT CreateBitmapFromImage(IImage* image, UINT width, UINT height, PixelFormatID format,
                                        InterpolationHint hint, IBitmapImage** bitmap) { return E_NOTIMPL; }
  virtual HRESULT CreateImageDecoder(IStream* stream, UINT flags, IImageDecoder** decoder) { return E_NOTIMPL; }

 protected:
  ~IImagingFactory() = default;
};
