// LoadSurface, LoadImageFile and LoadImageFileKeep: the picture's size chosen by
// the scale mode and the box, then one of three paths: with alpha (PNG files
// whose picture has an alpha channel), scaled, or unscaled through a DIB.
#include <algorithm>
#include <cstring>

#include "library/file_helpers.h"
#include "library/image_loading.h"
#include "library/image_render.h"
#include "library/frame_recording.h"

namespace {

enum class LoadPath : uint8_t { Unscaled, Scaled };

// The box (0, 0) is the screen as it is turned now.
void ResolveBox(const Display* display, int32_t* boxW, int32_t* boxH) {
  if (*boxW != 0 || *boxH != 0) return;
  uint8_t code = QueryDisplayOrientation();
  bool turned = code != 0 && code != 2;
  *boxW = turned ? display->screenHeight : display->screenWidth;
  *boxH = turned ? display->screenWidth : display->screenHeight;
}

int32_t Cut32(uint64_t v) { return static_cast<int32_t>(std::min<uint64_t>(v, INT32_MAX)); }

// The result size of a mode; thumbnail: whether the thumbnail call is asked first.
void ChooseSize(int32_t mode, int32_t boxW, int32_t boxH, uint32_t W, uint32_t H, int32_t* w, int32_t* h,
                LoadPath* path, bool* thumbnail) {
  const int64_t longer = std::max(boxW, boxH), shorter = std::min(boxW, boxH);
  *thumbnail = false;
  *w = Cut32(W);
  *h = Cut32(H);
  *path = LoadPath::Unscaled;
  const bool withinLonger = W <= longer || H <= longer;
  switch (mode) {
    case SCALE_NATURAL: return;
    case SCALE_THUMBNAIL:
      if (withinLonger) return;
      if (boxW > boxH || (boxW == boxH && H <= W)) {
        *h = boxW;
        *w = Cut32(uint64_t{W} * uint64_t(boxW) / H);
      } else {
        *w = boxH;
        *h = Cut32(uint64_t{H} * uint64_t(boxH) / W);
      }
      *thumbnail = true;
      *path = LoadPath::Scaled;
      return;
    case SCALE_SHRINK_TO_FIT:
      if (W <= shorter && H <= shorter) return;
      FitKeepAspect(boxW, boxH, w, h);
      *path = LoadPath::Scaled;
      return;
    case SCALE_FIT:
      FitKeepAspect(boxW, boxH, w, h);
      *path = LoadPath::Scaled;
      return;
    default:  // SCALE_LONGER_SIDE and every other value
      if (withinLonger) return;
      if (boxW > boxH) {
        *w = boxW;
        *h = Cut32(uint64_t{H} * uint64_t(boxW) / W);
        if (std::abs(int64_t{*h} - shorter) == 1) *h = static_cast<int32_t>(shorter);
      } else {
        *h = boxH;
        *w = Cut32(uint64_t{W} * uint64_t(boxH) / H);
        if (std::abs(int64_t{*w} - shorter) == 1) *w = static_cast<int32_t>(shorter);
      }
      *path = LoadPath::Scaled;
      return;
  }
}

// Whether an unscaled picture is taken as a bitmap in the display's format instead of through
// the 24-bit DIB: a JPEG (never any alpha) at its own size, not a thumbnail. The imaging layer
// decodes it into that format in one pass, and narrowing each channel by truncation there
// gives exactly the pixels that packing the DIB's rows gives.
bool TakenInDisplayFormat(const ImageInfo& info, bool whole, int32_t w, int32_t h) {
  return whole && info.RawDataFormat == ImageFormatJPEG && info.Width == uint32_t(w) && info.Height == uint32_t(h);
}

// Lays a decoded image out into the surface. On failure the surface's size is 0 x 0.
bool LayOut(Surface* s, const Display* display, IImage* image, bool pngName, int32_t mode, int32_t boxW,
            int32_t boxH) {
  ImageInfo info{};
  if (FAILED(image->GetImageInfo(&info)) || info.Width == 0 || info.Height == 0) return false;
  ResolveBox(display, &boxW, &boxH);
  int32_t w, h;
  LoadPath path;
  bool wantThumbnail;
  ChooseSize(mode, boxW, boxH, info.Width, info.Height, &w, &h, &path, &wantThumbnail);
  if (w <= 0 || h <= 0) return false;
  IImage* thumbnail = nullptr;
  if (wantThumbnail && SUCCEEDED(image->GetThumbnail(UINT(w), UINT(h), &thumbnail)) && thumbnail) {
    if (FAILED(thumbnail->GetImageInfo(&info))) {
      thumbnail->Release();
      return false;
    }
    // The thumbnail is drawn as it is: into a DIB of the size asked, whatever size it has.
    path = LoadPath::Unscaled;
  }
  IImage* drawn = thumbnail ? thumbnail : image;
  bool ok = ReserveSurfacePixels(s, w, h);
  if (ok) {
    s->width = w;
    s->height = h;
    if ((info.PixelFormat & PixelFormatAlpha) && pngName) {
      ok = ReserveSurfaceAlpha(s, w, h) && RenderImageWithAlpha(s, display, drawn, w, h, 0, 0, w, h);
    } else if (path == LoadPath::Scaled || TakenInDisplayFormat(info, drawn == image, w, h)) {
      ok = RenderImage(s, display, image, w, h, RECT{0, 0, w, h});
    } else {
      s->alphaBytes = 0;
      ok = DrawImageThroughDib(s, display, drawn, w, h, 0);
    }
  }
  if (thumbnail) thumbnail->Release();
  return ok;
}

void Emptied(Surface* s) {
  s->width = 0;
  s->height = 0;
  s->alphaBytes = 0;
}

}  // namespace

bool LoadImageFile(Surface* surface, const Display* display, const WCHAR* name, int32_t mode, int32_t boxW,
                   int32_t boxH) {
  NoteSurfaceWrite(surface);
  IImagingFactory* factory = ImagingFactoryOf(display);
  IImage* image = nullptr;
  if (!factory || !name || FAILED(factory->CreateImageFromFile(name, &image)) || !image) {
    Emptied(surface);
    return false;
  }
  bool ok = LayOut(surface, display, image, EndsWithPng(name), mode, boxW, boxH);
  image->Release();
  if (!ok) Emptied(surface);
  return ok;
}

bool LoadImageFileKeep(Surface* surface, const Display* display, const WCHAR* name, int32_t mode, int32_t boxW,
                       int32_t boxH) {
  NoteSurfaceWrite(surface);
  IImagingFactory* factory = ImagingFactoryOf(display);
  if (!factory || !name) {
    Emptied(surface);
    return false;
  }
  if (surface->sourceImage) {
    surface->sourceImage->Release();
    surface->sourceImage = nullptr;
  }
  if (FAILED(factory->CreateImageFromFile(name, &surface->sourceImage)) || !surface->sourceImage) {
    surface->sourceImage = nullptr;
    Emptied(surface);
    return false;
  }
  bool ok = LayOut(surface, display, surface->sourceImage, EndsWithPng(name), mode, boxW, boxH);
  if (!ok) Emptied(surface);
  return ok;
}

bool LoadSurface(Surface* surface, const Display* display, const WCHAR* name, int32_t mode, int32_t boxW,
                 int32_t boxH, uint8_t keep) {
  NoteSurfaceWrite(surface);
  NoteDisplayRead(display);
  if (!name) {
    // A copy of the last frame drawn.
    if (!display->backBuffer || !ReserveSurfacePixels(surface, display->screenWidth, display->screenHeight) ||
        surface->pixelBytes < display->backBufferBytes)
      return false;
    surface->width = display->screenWidth;
    surface->height = display->screenHeight;
    std::memcpy(surface->pixels, display->backBuffer, display->backBufferBytes);
    surface->alphaBytes = 0;
    return true;
  }
  Emptied(surface);
  if (keep) {
    if (surface->sourceImage) surface->sourceImage->Release();
    surface->sourceImage = nullptr;
    return LoadImageFileKeep(surface, display, name, mode, boxW, boxH);
  }
  return LoadImageFile(surface, display, name, mode, boxW, boxH);
}
