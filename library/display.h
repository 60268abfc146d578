// The Display: the program's one display back-end object. It owns the 16-bit
// back buffer, laid out byte for byte like the physical screen memory, and
// brings finished frames to the screen through the raw frame buffer, DirectDraw
// or GDI. Drawing code addresses the back buffer through the logical rotation:
// the pixel at logical (x, y) lies at origin + x * logicalXStep + y * logicalYStep.
#pragma once

#include <cstdint>

#include "library/brush.h"
#include "platform/display/direct_draw.h"
#include "platform/imaging/imaging_types.h"
#include "platform/kernel/types.h"

// Back-ends (InitDisplay's backEnd: the configured DisplayMode + 1).
constexpr uint8_t BACKEND_RAW = 1;
constexpr uint8_t BACKEND_DIRECTDRAW = 2;
constexpr uint8_t BACKEND_GDI = 3;

// Codes of `lastError`.
constexpr int32_t ERR_NO_BACKEND = 100;   // no back-end could be set up
constexpr int32_t ERR_NO_MEMORY = 102;    // the back buffer could not be allocated
constexpr int32_t ERR_NO_IMAGING = 103;   // no imaging factory could be had
constexpr int32_t ERR_SUSPENDED = 105;    // BeginFrame, EndFrame or PresentFrame while suspended
constexpr int32_t ERR_NULL_OBJECT = 113;  // SelectDrawObject without an object

using GXInputProc = int (*)();

struct Display {
  int32_t xStep;  // bytes between horizontally adjacent pixels of the back buffer
  int32_t yStep;  // bytes between its rows
  int32_t logicalWidth;
  int32_t logicalHeight;
  int32_t logicalXStep;  // bytes for one unit of logical x
  int32_t logicalYStep;  // bytes for one unit of logical y
  uint8_t formatShift;   // S: bits by which green is moved out of the way (16 or 15)
  uint8_t redShift;      // 11 or 10
  uint8_t greenDrop;     // low bits of 8-bit green dropped (2 or 3)
  uint32_t spreadMask;   // M: 0x07E0F81F or 0x01F07C1F
  uint32_t greenMask;    // 0x07E0 or 0x03E0
  uint8_t screenOrientation;  // the screen's orientation code at set-up: 0, 1 (90), 2 (180), 4 (270)
  uint8_t rotation;           // the current drawing rotation code
  IImagingFactory* imagingFactory;
  uint32_t imagingFormat;  // PixelFormat16bppRGB565 or PixelFormat16bppRGB555
  uint8_t axesSwapped;     // rotation is 1 or 4
  uint8_t* origin270;      // logical (0, 0) for each rotation
  uint8_t* origin90;
  uint8_t* origin180;
  uint8_t* origin0;
  uint16_t* backBuffer;  // heap, backBufferBytes long
  uint8_t* origin;       // logical (0, 0) now
  uint8_t* framePointer;  // the screen memory (raw frame buffer and DirectDraw)
  int32_t screenWidth;
  int32_t screenHeight;
  int32_t nativeXStep;  // steps reported by the back-end
  int32_t nativeYStep;
  uint32_t bitsPerPixel;
  uint32_t formatTag;  // 128 for RGB565, 64 for RGB555 (text rendering)
  uint8_t backEnd;
  IDirectDraw* directDraw;
  DDSURFACEDESC surfaceDesc;  // of the primary surface, as its set-up lock described it
  IDirectDrawSurface* primarySurface;
  HMODULE gxLibrary;
  HMODULE ddrawLibrary;
  DirectDrawCreateProc directDrawCreate;
  uint32_t pixelCount;       // screenWidth x screenHeight
  uint32_t backBufferBytes;  // 2 x pixelCount
  int32_t suspended;
  HWND window;
  HBITMAP gdiBitmap;
  int32_t lastError;
  GXInputProc gxOpenInput;
  GXInputProc gxCloseInput;
  DrawObject* brushSlot;  // the selected Brush; not owned
  uint32_t drawSerial;    // counts the changes of the back buffer's pixels and turn (frame_recording.h)
};

// ---- life ----
// Every field cleared; returns the display.
Display* ConstructDisplay(Display* display);
// Releases everything the Display holds (DirectDraw, ddraw.dll, back buffer, GDI bitmap, GX.dll).
void DestroyDisplay(Display* display);
// Sets the Display up for `window`; *backEnd in: 1 raw, 2 DirectDraw, 3 GDI; out: the one
// taken. 1 on success; on failure a negative value (-lastError) with lastError and the
// system's last error set.
int32_t InitDisplay(Display* display, HWND window, uint8_t* backEnd);
// Gives the keys back and closes DirectDraw; true.
bool CloseDisplay(Display* display);

// ---- back-ends ----
// The back-end an OEM name forces, else `backEnd` unchanged (the device table).
uint8_t BackEndForOemName(const WCHAR* oemName, uint8_t backEnd);
bool SetupGdiBackEnd(Display* display);
bool SetupRawFrameBuffer(Display* display);
bool SetupDirectDraw(Display* display);
void UseRgb565Format(Display* display);
void UseRgb555Format(Display* display);

// ---- orientation ----
void ApplyOrientation(Display* display, uint8_t code);
void ApplyOrientationUnlessGdi(Display* display, uint8_t code);
void SetRelativeRotation(Display* display, uint8_t code);
// 90 -> 1, 180 -> 2, 270 -> 4 after bringing the angle into range; else 0.
uint8_t AngleToOrientation(int32_t angle);
uint8_t QueryDisplayOrientation();

// ---- frames ----
bool BeginFrame(Display* display);
bool EndFrame(Display* display);
bool PresentFrame(Display* display);
bool SuspendDisplay(Display* display);
bool ResumeDisplay(Display* display);
void RestoreLostSurface(Display* display);
// The screen size {screenWidth, screenHeight} (a copy of the pair).
SIZE GetDisplayScreenSize(const Display* display);
int32_t IsDisplaySuspended(const Display* display);

// ---- drawing into the back buffer ----
bool FillBackBuffer(Display* display, uint8_t value);
void FadeOutScreen(Display* display, int32_t step);
// Darkens every pixel of the back buffer in place to level / 32 of its channels (32 leaves
// it as it is, 16 halves each channel rounding down, 0 makes it black; above 32 counts as
// 32). Nothing is presented.
void DarkenBackBuffer(Display* display, uint32_t level);
void GreyBackBuffer(Display* display);
bool DrawHorizontalLine(Display* display, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour,
                        uint8_t opacity);
bool FillRectangle(Display* display, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t opacity);
DrawObject* SelectDrawObject(Display* display, DrawObject* object);
