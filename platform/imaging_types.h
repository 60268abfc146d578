// Interfaces and records of the Imaging API as the library holds them: the
// factory, decoded images and bitmap images, and the property items that carry
// a picture's metadata (GIF frame delays). The image-loading area adds the
// decoding methods to these interfaces.
#pragma once

#include "platform/types.h"
#include "platform/unknown.h"

using PROPID = ULONG;

// One metadata item of a picture: `length` bytes of `type` values at `value`.
struct PropertyItem {
  PROPID id;
  ULONG length;
  WORD type;
  void* value;
};

#define PropertyTagFrameDelay 0x5100
#define PropertyTagTypeLong 4

// Pixel formats of the Imaging API that the display formats map to.
#define PixelFormat16bppRGB555 0x00021005u
#define PixelFormat16bppRGB565 0x00021006u

// {327ABDA8-072B-11D3-9D7B-0000F81EF32E}
inline constexpr CLSID CLSID_ImagingFactory = {0x327ABDA8, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// {327ABDA7-072B-11D3-9D7B-0000F81EF32E}
inline constexpr IID IID_IImagingFactory = {0x327ABDA7, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// A decoded picture that can be drawn or rendered again at another size.
struct IImage : IUnknown {
 protected:
  ~IImage() = default;
};

// A picture held as pixels in one pixel format.
struct IBitmapImage : IUnknown {
 protected:
  ~IBitmapImage() = default;
};

// The entry of the Imaging API: creates images, decoders and bitmaps.
struct IImagingFactory : IUnknown {
 protected:
  ~IImagingFactory() = default;
};
