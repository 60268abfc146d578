// GDI: device contexts of windows, of the screen and in memory; bitmaps (RGB565
// device bitmaps, RGB555 and 24-bit DIB sections); solid and stock brushes; bit
// copies with the fixed conversions between pixel formats; device capabilities.
// Drawing into a window's DC reaches the screen memory in the current
// orientation, clipped to the window; the screen DC (GetDC(NULL)) reads and
// writes the whole screen as it is seen.
#pragma once

#include "platform/kernel/types.h"

// ---- raster operations ----
#define SRCCOPY 0x00CC0020u

// ---- stock objects ----
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH

// ---- GetDeviceCaps ----
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// ---- DIBs ----
#define BI_RGB 0
#define DIB_RGB_COLORS 0

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: bottom-up rows; negative: top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

// ---- device contexts ----
// hwnd NULL: the screen as it is seen. A window's DC has its origin at the window's
// top-left corner and reaches only the window's rectangle; nothing while it is hidden.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
// A memory DC with a 1 x 1 default bitmap and the white brush selected.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);

// ---- objects ----
// Returns the object of the same kind that was selected before, NULL on failure
// (bitmaps go into memory DCs only).
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Stock objects stay; an object still selected into a DC lives on until the DC lets go of it.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
HBRUSH CreateSolidBrush(COLORREF colour);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);

// ---- bitmaps ----
// planes 1 and 16 bits only: an RGB565 device bitmap whatever the screen's format, packed
// rows (width x 2 bytes), initialised from `bits` when given, else zero.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Copies up to `bytes` bytes of the bitmap's memory in its own order; returns the count copied.
LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, const void* bits);
LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, LPVOID bits);
// biSize 40, 1 plane, BI_RGB, 16 bits (RGB555) or 24 bits (blue, green, red bytes); rows
// padded to 4 bytes; zero-filled; *bits receives the pixel memory, which stays valid until
// the bitmap is deleted. `section` must be NULL.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);

// ---- bit copies ----
// SRCCOPY only, clipped to both sides. Between formats: narrowing truncates, widening
// replicates the top bits, RGB565 to RGB555 drops the low green bit, RGB555 to RGB565
// adds a 0 bit. A copy into a window's or the screen's DC counts one presented frame.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
