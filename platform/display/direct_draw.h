// DirectDraw over the device's screen: one primary surface whose memory is the
// screen itself, locked for direct writes. The surface keeps one address for
// its whole life; Lock reports the pitches of the current orientation (turned
// pitches at 90 and 270 degrees, so that a program honouring them draws upright).
#pragma once

#include "platform/kernel/types.h"
#include "platform/kernel/unknown.h"

#define DD_OK S_OK
#define MAKE_DDHRESULT(code) static_cast<HRESULT>(0x88760000u | (code))
#define DDERR_INVALIDPARAMS E_INVALIDARG
#define DDERR_GENERIC E_FAIL
#define DDERR_INVALIDCAPS MAKE_DDHRESULT(100)
#define DDERR_INVALIDRECT MAKE_DDHRESULT(150)
#define DDERR_NODIRECTDRAWHW MAKE_DDHRESULT(181)
#define DDERR_NOCOOPERATIVELEVELSET MAKE_DDHRESULT(212)
#define DDERR_OUTOFVIDEOMEMORY MAKE_DDHRESULT(380)
#define DDERR_SURFACEBUSY MAKE_DDHRESULT(430)
#define DDERR_SURFACELOST MAKE_DDHRESULT(450)
#define DDERR_INVALIDDIRECTDRAWGUID MAKE_DDHRESULT(561)
#define DDERR_PRIMARYSURFACEALREADYEXISTS MAKE_DDHRESULT(564)
#define DDERR_NOTLOCKED MAKE_DDHRESULT(584)

#define DDSCAPS_PRIMARYSURFACE 0x00000040
#define DDSCAPS_SYSTEMMEMORY 0x00000080
#define DDSCAPS_VIDEOMEMORY 0x00000100

#define DDSD_CAPS 0x00000001
#define DDSD_HEIGHT 0x00000002
#define DDSD_WIDTH 0x00000004
#define DDSD_PITCH 0x00000008
#define DDSD_XPITCH 0x00000010
#define DDSD_LPSURFACE 0x00000800
#define DDSD_PIXELFORMAT 0x00001000

#define DDPF_RGB 0x00000040

// {6C14DB80-A733-11CE-A521-0020AF0BE560}
inline constexpr IID IID_IDirectDraw = {0x6C14DB80, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
// {6C14DB81-A733-11CE-A521-0020AF0BE560}
inline constexpr IID IID_IDirectDrawSurface = {0x6C14DB81, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

struct DDSCAPS {
  DWORD dwCaps;
};

struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue;
  DWORD dwColorSpaceHighValue;
};

struct DDPIXELFORMAT {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwFourCC;
  DWORD dwRGBBitCount;
  DWORD dwRBitMask;
  DWORD dwGBitMask;
  DWORD dwBBitMask;
  DWORD dwRGBAlphaBitMask;
};

// A surface's description: 108 bytes, as programs size it (dwSize = sizeof).
#pragma pack(push, 4)
struct DDSURFACEDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  LONG lPitch;   // bytes from a pixel to the one below
  LONG lXPitch;  // bytes from a pixel to its right neighbour
  DWORD dwBackBufferCount;
  DWORD dwRefreshRate;
  LPVOID lpSurface;
  DDCOLORKEY ddckCKDestOverlay;
  DDCOLORKEY ddckCKDestBlt;
  DDCOLORKEY ddckCKSrcOverlay;
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};
#pragma pack(pop)
static_assert(sizeof(DDSURFACEDESC) == 108);
using LPDDSURFACEDESC = DDSURFACEDESC*;

// Capabilities of the driver: ddsCaps.dwCaps holds the surface kinds it can make.
struct DDCAPS {
  DWORD dwSize;
  DWORD dwCaps;
  DWORD dwCaps2;
  DWORD dwVidMemTotal;
  DWORD dwVidMemFree;
  DDSCAPS ddsCaps;
};
using LPDDCAPS = DDCAPS*;

struct IDirectDrawSurface : IUnknown {
  // rect NULL: the whole surface. desc->dwSize must be sizeof(DDSURFACEDESC). Flags and event
  // are accepted and not needed: a lock never waits.
  virtual HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) = 0;
  // Ends the lock; the frame counts as presented.
  virtual HRESULT Unlock(RECT* rect) = 0;
  virtual HRESULT IsLost() = 0;
  virtual HRESULT Restore() = 0;

 protected:
  ~IDirectDrawSurface() = default;
};

struct IDirectDraw : IUnknown {
  virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
  // Either pointer may be NULL; dwSize must be sizeof(DDCAPS).
  virtual HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) = 0;
  // Only the primary surface (DDSD_CAPS with DDSCAPS_PRIMARYSURFACE and one memory kind).
  virtual HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** surface, IUnknown* outer) = 0;
  virtual HRESULT RestoreAllSurfaces() = 0;

 protected:
  ~IDirectDraw() = default;
};
using LPDIRECTDRAW = IDirectDraw*;
using LPDIRECTDRAWSURFACE = IDirectDrawSurface*;

// guid NULL (the display driver), outer NULL. Fails with DDERR_NODIRECTDRAWHW when the
// device's profile has no DirectDraw. Programs reach it through ddraw.dll (kernel/modules.h).
HRESULT DirectDrawCreate(GUID* guid, IDirectDraw** directDraw, IUnknown* outer);
using DirectDrawCreateProc = HRESULT (*)(GUID*, IDirectDraw**, IUnknown*);
