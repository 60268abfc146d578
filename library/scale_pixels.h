// Scaled pixels: every layout size of the drawing, touch and pad code is written
// for a normal screen and doubled on screens of 192 dpi or more by the program's
// scale shift.
//
// The shift comes from the device's dpi, which only a running device can tell.
// Each program sets it at the start of WinMain (InitPixelScale), before any drawing
// code runs; ScalePixels reads the dpi itself when it is called before that, and keeps
// what it read once the device's system block is there (without a device the
// platform's default of 96 dpi is used and not kept).
#pragma once

#include <cstdint>

// n multiplied by 2 to the power of the program's shift, in 32-bit two's-complement
// arithmetic: negative n scale like positive ones (-3 gives -6 at shift 1), and a shift of
// 32 or more gives 0.
int32_t ScalePixels(int32_t value);

// Reads the screen's LOGPIXELSX now and sets the shift: 1 at 192 dpi or more, else 0.
// Returns the shift.
uint8_t InitPixelScale();
// Sets the shift as given (a program that knows its screen better, and tests).
void SetPixelScaleShift(uint8_t shift);
// The shift in use (read from the screen first when nothing set it yet).
uint8_t PixelScaleShift();

// The screen's LOGPIXELSX, read once through GetScreenDeviceCaps and kept; InitPixelScale
// reads it again.
int GetCachedLogPixels();
// GetDeviceCaps of the screen's device context for the index; -1 when no device context
// can be had.
int GetScreenDeviceCaps(int index);
