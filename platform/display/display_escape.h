// The display driver's escapes (the raw frame buffer, display power) and the
// display-settings query of the screen's orientation.
#pragma once

#include "platform/kernel/types.h"

// ---- ExtEscape ----
#define QUERYESCSUPPORT 8
#define GETRAWFRAMEBUFFER 0x00020001
#define SETPOWERMANAGEMENT 6147

#define FORMAT_565 1
#define FORMAT_555 2
#define FORMAT_OTHER 3

struct RawFrameBufferInfo {
  WORD wFormat;
  WORD wBPP;
  void* pFramePointer;
  int cxStride;  // bytes from a pixel to its right neighbour
  int cyStride;  // bytes from a pixel to the one below
  int cxPixels;
  int cyPixels;
};

// Input of SETPOWERMANAGEMENT.
struct VIDEO_POWER_MANAGEMENT {
  ULONG Length;  // 12
  ULONG DPMSVersion;
  ULONG PowerState;
};
#define VideoPowerOn 1
#define VideoPowerStandBy 2
#define VideoPowerSuspend 3
#define VideoPowerOff 4

// GETRAWFRAMEBUFFER (no input, a RawFrameBufferInfo as output): the screen memory in native
// portrait rows (cxStride 2, cyStride 2 x native width), valid for the process's life; > 0 on
// success, 0 when the driver has none, -1 for a short output. SETPOWERMANAGEMENT switches the
// display on or off (its memory keeps the picture). QUERYESCSUPPORT (input: the escape
// number as an int) answers 1 for a supported escape, else 0. Other escapes: 0.
int ExtEscape(HDC hdc, int escape, int inputBytes, LPCSTR input, int outputBytes, LPSTR output);

// The layer's own call, with no counterpart on the phone (where the raw frame buffer is the
// screen and nothing needs telling): a program that copied a frame into the raw frame buffer
// says so, and the frame is counted as DirectDraw's Unlock and GDI's BitBlt count theirs, so
// that the device's window shows it at once and `ctl wait-frames` sees it.
void NotifyFramePresented();

// ---- display settings ----
#define DM_BITSPERPEL 0x00040000
#define DM_PELSWIDTH 0x00080000
#define DM_PELSHEIGHT 0x00100000
#define DM_DISPLAYORIENTATION 0x00800000

#define DMDO_0 0
#define DMDO_90 1
#define DMDO_180 2
#define DMDO_270 4

#define CDS_TEST 0x00000002

#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)
#define DISP_CHANGE_BADFLAGS (-4)
#define DISP_CHANGE_BADPARAM (-5)

struct DEVMODEW {
  WCHAR dmDeviceName[32];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  short dmOrientation;
  short dmPaperSize;
  short dmPaperLength;
  short dmPaperWidth;
  short dmScale;
  short dmCopies;
  short dmDefaultSource;
  short dmPrintQuality;
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  WCHAR dmFormName[32];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
  DWORD dmDisplayOrientation;
};
static_assert(sizeof(DEVMODEW) == 192);
using LPDEVMODEW = DEVMODEW*;

// Only the test query of the primary display (device NULL, CDS_TEST) is supported: it fills
// the fields that dmFields asks for (orientation, seen size, bits per pixel). dmSize must be
// sizeof(DEVMODEW). Changing the settings is not possible: DISP_CHANGE_BADFLAGS.
LONG ChangeDisplaySettingsEx(LPCWSTR deviceName, LPDEVMODEW mode, HWND hwnd, DWORD flags, LPVOID param);
