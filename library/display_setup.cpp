// Setting the Display up: the device table of back-ends, the three back-end
// set-ups, the normalisation of DirectDraw layouts and InitDisplay itself.
#include <cstdlib>
#include <cstring>

#include "library/display.h"
#include "library/display_internal.h"
#include "library/imaging_factory.h"
#include "platform/display/display_escape.h"
#include "platform/gdi/gdi.h"
#include "platform/input/key_capture.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/system_info.h"
#include "platform/text/utf.h"

namespace {

// Device models whose display driver needs a particular back-end, tried in this order on the
// beginning of the OEM name; 0 keeps the configured back-end and ends the search.
struct OemEntry {
  const char16_t* prefix;
  uint8_t backEnd;
};
constexpr OemEntry kOemTable[] = {
    {u"HTC Touch HD", 0}, {u"HTC", 1},      {u"ELF", 1},     {u"MDA", 1},
    {u"Xda", 1},          {u"TITA", 1},     {u"VOGU", 1},    {u"NIKI", 1},
    {u"Kaiser", 1},       {u"Polaris", 1},  {u"P3050", 1},   {u"DIA", 1},
    {u"RAPH", 1},         {u"BLACK", 1},    {u"X1", 1},      {u"Palm Treo 800w", 3},
    {u"Asus CANNES", 2},  {u"PM300", 1},    {u"SAMSUNG SCH-i770", 2},
    {u"SAMSUNG", 1},      {u"SEDN100", 1},
};

// The buffer the OEM text is read into: 256 bytes.
constexpr UINT kOemBufferBytes = 256;

void ScreenSizeFromMetrics(Display* d) {
  d->screenWidth = GetSystemMetrics(SM_CXSCREEN);
  d->screenHeight = GetSystemMetrics(SM_CYSCREEN);
}

// Key capture goes through GX.dll's GXOpenInput when the module and both exports are there.
void LoadKeyCapture(Display* d) {
  if (d->gxLibrary) return;
  HMODULE gx = LoadLibraryW(u"GX.dll");
  if (!gx) return;
  auto open = reinterpret_cast<GXInputProc>(GetProcAddress(gx, u"?GXOpenInput@@YAHXZ"));
  auto close = reinterpret_cast<GXInputProc>(GetProcAddress(gx, u"?GXCloseInput@@YAHXZ"));
  if (!open || !close) {
    FreeLibrary(gx);
    return;
  }
  d->gxLibrary = gx;
  d->gxOpenInput = open;
  d->gxCloseInput = close;
}

// A failure of InitDisplay: the Display's code, a system error for the caller's message,
// the keys given back when they were taken.
int32_t FailInit(Display* d, int32_t code, DWORD systemError, bool keysTaken) {
  if (keysTaken) GiveKeysBack(d);
  d->lastError = code;
  SetLastError(systemError);
  return -code;
}

}  // namespace

void UseRgb565Format(Display* d) {
  d->formatShift = 16;
  d->redShift = 11;
  d->greenDrop = 2;
  d->spreadMask = 0x07E0F81Fu;
  d->greenMask = 0x07E0u;
  d->imagingFormat = PixelFormat16bppRGB565;
  d->formatTag = 128;
}

void UseRgb555Format(Display* d) {
  d->formatShift = 15;
  d->redShift = 10;
  d->greenDrop = 3;
  d->spreadMask = 0x01F07C1Fu;
  d->greenMask = 0x03E0u;
  d->imagingFormat = PixelFormat16bppRGB555;
  d->formatTag = 64;
}

uint8_t BackEndForOemName(const WCHAR* oemName, uint8_t backEnd) {
  if (!oemName) return backEnd;
  std::u16string_view name(oemName);
  for (const OemEntry& e : kOemTable) {
    std::u16string_view prefix(e.prefix);
    if (name.size() < prefix.size() || !platform::EqualsNoCase(name.substr(0, prefix.size()), prefix)) continue;
    return e.backEnd ? e.backEnd : backEnd;
  }
  return backEnd;
}

bool SetupGdiBackEnd(Display* d) {
  ScreenSizeFromMetrics(d);
  d->nativeXStep = 2;
  d->nativeYStep = 2 * d->screenWidth;
  d->bitsPerPixel = 16;
  if (d->gdiBitmap) DeleteObject(d->gdiBitmap);
  d->gdiBitmap = CreateBitmap(d->screenWidth, d->screenHeight, 1, 16, nullptr);
  UseRgb565Format(d);
  return d->gdiBitmap != nullptr;
}

bool SetupRawFrameBuffer(Display* d) {
  HDC dc = GetDC(d->window);
  if (!dc) return false;
  RawFrameBufferInfo info{};
  int result = ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, sizeof info, reinterpret_cast<LPSTR>(&info));
  ReleaseDC(d->window, dc);
  if (result <= 0) return false;
  ScreenSizeFromMetrics(d);
  d->nativeXStep = info.cxStride;
  d->nativeYStep = info.cyStride;
  d->bitsPerPixel = info.wBPP;
  d->framePointer = static_cast<uint8_t*>(info.pFramePointer);
  if (info.wFormat == FORMAT_565) {
    UseRgb565Format(d);
    return true;
  }
  if (info.wFormat == FORMAT_555) {
    UseRgb555Format(d);
    return true;
  }
  return false;
}

bool SetupDirectDraw(Display* d) {
  ReleaseDirectDraw(d);  // a second set-up starts afresh
  HMODULE library = LoadLibraryW(u"ddraw.dll");
  if (!library) return false;
  d->ddrawLibrary = library;
  d->directDrawCreate = reinterpret_cast<DirectDrawCreateProc>(GetProcAddress(library, u"DirectDrawCreate"));
  if (!d->directDrawCreate || FAILED(d->directDrawCreate(nullptr, &d->directDraw, nullptr)) || !d->directDraw ||
      FAILED(d->directDraw->SetCooperativeLevel(d->window, 0))) {
    ReleaseDirectDraw(d);
    return false;
  }
  DDCAPS caps{};
  caps.dwSize = sizeof caps;
  if (FAILED(d->directDraw->GetCaps(&caps, nullptr))) {
    ReleaseDirectDraw(d);
    return false;
  }
  int32_t width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  uint64_t frameBytes = uint64_t{2} * static_cast<uint64_t>(width < 0 ? 0 : width) *
                        static_cast<uint64_t>(height < 0 ? 0 : height);
  DWORD memory;
  if ((caps.ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY) && caps.dwVidMemFree >= frameBytes)
    memory = DDSCAPS_VIDEOMEMORY;
  else if (caps.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY)
    memory = DDSCAPS_SYSTEMMEMORY;
  else
    memory = 0;
  if (!memory || !(caps.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE)) {
    ReleaseDirectDraw(d);
    return false;
  }
  std::memset(&d->surfaceDesc, 0, sizeof d->surfaceDesc);
  d->surfaceDesc.dwSize = sizeof d->surfaceDesc;
  d->surfaceDesc.dwFlags = DDSD_CAPS;
  d->surfaceDesc.ddsCaps.dwCaps = memory | DDSCAPS_PRIMARYSURFACE;
  if (FAILED(d->directDraw->CreateSurface(&d->surfaceDesc, &d->primarySurface, nullptr)) || !d->primarySurface) {
    d->primarySurface = nullptr;
    ReleaseDirectDraw(d);
    return false;
  }
  // One lock of the whole surface to learn its layout.
  if (FAILED(d->primarySurface->Lock(nullptr, &d->surfaceDesc, 8, nullptr))) {
    ReleaseDirectDraw(d);
    return false;
  }
  d->nativeXStep = d->surfaceDesc.lXPitch;
  d->nativeYStep = d->surfaceDesc.lPitch;
  d->framePointer = static_cast<uint8_t*>(d->surfaceDesc.lpSurface);
  d->bitsPerPixel = d->surfaceDesc.ddpfPixelFormat.dwRGBBitCount;
  d->screenWidth = width;
  d->screenHeight = height;
  // The surface says its own format: a 5-bit green mask is RGB555. (Taking RGB565 always
  // would draw wrong colours on an RGB555 screen.)
  if (d->surfaceDesc.ddpfPixelFormat.dwGBitMask == 0x03E0) UseRgb555Format(d);
  else UseRgb565Format(d);
  d->primarySurface->Unlock(nullptr);
  return true;
}

FrameLayout NormaliseDirectDrawLayout(uint8_t* frame, int32_t xStep, int32_t yStep, int32_t width, int32_t height) {
  ptrdiff_t x = xStep, y = yStep, w = width, h = height;
  if (x < 0 && y < 0) return {static_cast<int32_t>(-x), static_cast<int32_t>(-y), frame - x + h * y, false};
  if (x < 0) return {2, static_cast<int32_t>(-x), frame + (w - 1) * x, true};
  if (y < 0) return {2, static_cast<int32_t>(x), frame + 2 - 2 * h, true};
  return {xStep, yStep, frame, false};
}

uint8_t QueryDisplayOrientation() {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_DISPLAYORIENTATION;
  ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr);
  return static_cast<uint8_t>(mode.dmDisplayOrientation & 0xFF);
}

int32_t InitDisplay(Display* d, HWND window, uint8_t* backEnd) {
  // The window, and the device table unless GDI is asked for.
  d->window = window;
  if (*backEnd != BACKEND_GDI) {
    WCHAR oem[kOemBufferBytes / sizeof(WCHAR)] = {};
    if (SystemParametersInfoW(SPI_GETOEMINFO, kOemBufferBytes, oem, 0)) *backEnd = BackEndForOemName(oem, *backEnd);
  }
  // The back-end, with its fallbacks: GDI to raw, raw to DirectDraw, DirectDraw to raw.
  if (*backEnd == BACKEND_GDI && !SetupGdiBackEnd(d)) *backEnd = BACKEND_RAW;
  if (*backEnd == BACKEND_RAW) {
    if (!SetupRawFrameBuffer(d)) {
      if (!SetupDirectDraw(d)) return FailInit(d, ERR_NO_BACKEND, ERROR_NOT_SUPPORTED, false);
      *backEnd = BACKEND_DIRECTDRAW;
    }
  } else if (*backEnd == BACKEND_DIRECTDRAW) {
    if (!SetupDirectDraw(d)) {
      if (!SetupRawFrameBuffer(d)) return FailInit(d, ERR_NO_BACKEND, ERROR_NOT_SUPPORTED, false);
      *backEnd = BACKEND_RAW;
    }
  } else if (*backEnd != BACKEND_GDI) {
    return FailInit(d, ERR_NO_BACKEND, ERROR_NOT_SUPPORTED, false);
  }
  // The back buffer, mirroring the screen memory.
  uint64_t pixels = static_cast<uint64_t>(d->screenWidth < 0 ? 0 : d->screenWidth) *
                    static_cast<uint64_t>(d->screenHeight < 0 ? 0 : d->screenHeight);
  if (pixels == 0) return FailInit(d, ERR_NO_BACKEND, ERROR_NOT_SUPPORTED, false);
  if (pixels > kMaxScreenPixels) return FailInit(d, ERR_NO_MEMORY, ERROR_NOT_ENOUGH_MEMORY, false);
  d->pixelCount = static_cast<uint32_t>(pixels);
  d->backBufferBytes = 2 * d->pixelCount;
  std::free(d->backBuffer);
  d->backBuffer = static_cast<uint16_t*>(std::calloc(d->pixelCount, 2));
  if (!d->backBuffer) return FailInit(d, ERR_NO_MEMORY, ERROR_NOT_ENOUGH_MEMORY, false);
  d->backEnd = *backEnd;
  d->xStep = d->nativeXStep;
  d->yStep = d->nativeYStep;
  // Key capture; from here on every failure gives the keys back.
  LoadKeyCapture(d);
  TakeKeys(d);
  d->imagingFactory = GetImagingFactory();
  if (!d->imagingFactory) return FailInit(d, ERR_NO_IMAGING, ERROR_NOT_SUPPORTED, true);
  // DirectDraw layouts with negative pitches become packed rows from their lowest address.
  if (d->backEnd == BACKEND_DIRECTDRAW && (d->xStep < 0 || d->yStep < 0)) {
    FrameLayout l = NormaliseDirectDrawLayout(d->framePointer, d->xStep, d->yStep, d->screenWidth, d->screenHeight);
    d->xStep = l.xStep;
    d->yStep = l.yStep;
    d->framePointer = l.frame;
    if (l.exchanged) {
      int32_t w = d->screenWidth;
      d->screenWidth = d->screenHeight;
      d->screenHeight = w;
    }
  }
  // The orientation; the raw frame memory of a turned screen is taken as physical rows.
  d->screenOrientation = QueryDisplayOrientation();
  if (d->backEnd == BACKEND_RAW) {
    uint8_t o = d->screenOrientation;
    if (o == 1 || o == 4) {
      int32_t w = d->screenWidth;
      d->screenWidth = d->screenHeight;
      d->screenHeight = w;
    }
    if (o == 1 || o == 2 || o == 4) {
      d->xStep = 2;
      d->yStep = 2 * d->screenWidth;
    }
  }
  // The back buffer is presented with one block copy: the screen memory must be packed rows.
  if (std::abs(d->xStep) != 2 || std::abs(d->yStep) != 2 * d->screenWidth)
    return FailInit(d, ERR_NO_BACKEND, ERROR_NOT_SUPPORTED, true);
  // The origins of the four rotations. GDI's quarter turns are those of the bitmap after the
  // screen has turned (width and height exchanged), as SetRelativeRotation uses them.
  auto* b = reinterpret_cast<uint8_t*>(d->backBuffer);
  ptrdiff_t w = d->screenWidth, h = d->screenHeight, xs = d->xStep, ys = d->yStep;
  d->origin0 = b;
  d->origin180 = b + h * ys - xs;
  if (d->backEnd == BACKEND_GDI) {
    d->origin90 = b + (h - 1) * xs;
    d->origin270 = b + (w - 1) * xs * h;
  } else {
    d->origin90 = b + (h - 1) * ys;
    d->origin270 = b + (w - 1) * xs;
  }
  ApplyOrientation(d, d->screenOrientation);
  return 1;
}
