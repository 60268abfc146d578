// The two blocks of shared memory the device publishes in its run folder beside the socket:
// the system block (clock and profile constants, so that tick counts and screen metrics need
// no round trip) and the screen block (a header and 16-bit pixels in native portrait rows).
#pragma once

#include <atomic>
#include <cstdint>

#include "wire/values.h"

namespace wire {

constexpr uint32_t kSystemBlockMagic = 0x4B53594Du;
constexpr uint32_t kScreenBlockMagic = 0x4B534352u;

// <root>/run/system: written by the device at start, the clock fields also later.
struct SystemBlock {
  uint32_t magic;
  uint32_t size;
  // Clock: tick = host monotonic ms - bootMonotonicMs (+ tickAdjustMs);
  // local wall time = host real time + wallOffsetMs.
  std::atomic<int64_t> bootMonotonicMs;
  std::atomic<int64_t> tickAdjustMs;
  std::atomic<int64_t> wallOffsetMs;
  std::atomic<int32_t> zoneBiasMinutes;  // UTC = local + bias (standard time)
  // The zone's daylight rule (base/time/zone_rule.h): the packed transitions and the minutes
  // added to the bias in daylight time; a bias of 0 means no daylight time.
  std::atomic<uint32_t> daylightStart;
  std::atomic<uint32_t> standardStart;
  std::atomic<int32_t> daylightBiasMinutes;
  // The battery as the power calls report it: AC line 0 off, 1 on, 255 unknown; percent.
  std::atomic<uint32_t> acLineStatus;
  std::atomic<uint32_t> batteryPercent;
  int32_t dpi;
  int32_t nativeWidth;
  int32_t nativeHeight;
  PixelFormat pixelFormat;
  PlatformType platformType;
  uint32_t osMajor, osMinor, osBuild;
  uint32_t totalPhysical;
  std::atomic<uint32_t> availPhysical;
  uint32_t taskBarHeight;
  char16_t oemText[128];
  char16_t platformText[64];
  RawFrameBuffer rawFrameBuffer;
  DirectDraw directDraw;
  uint32_t videoMemory;         // free video memory in bytes
  uint32_t gxPresent;           // GX.dll present
  uint32_t displayPowerEscape;  // escape 6147 supported
  uint32_t systemLocale;        // the system's and the user's default locale (an LCID)
  uint32_t userLocale;
  uint32_t reserved[25];
};

// <root>/run/screen: this header, then the pixels at kScreenPixelOffset (native width x
// height, packed portrait rows).
struct ScreenHeader {
  uint32_t magic;
  uint32_t nativeWidth;
  uint32_t nativeHeight;
  PixelFormat pixelFormat;
  std::atomic<Orientation> orientation;
  std::atomic<DisplayPower> displayPower;
  // Frames presented into the screen by any back-end (and the device's own drawing), so
  // that a waiter can tell a new frame is there.
  std::atomic<uint32_t> presentCount;
  std::atomic<uint32_t> surfaceLost;  // DirectDraw: the next Lock reports a lost surface
  // The device records the frames presented (`ctl frames start`): a program that presents a
  // frame tells the device at once (FramePresentedRequest) and waits until it is kept.
  std::atomic<uint32_t> recordFrames;
  uint32_t reserved[7];
};
constexpr uint32_t kScreenPixelOffset = 64;
static_assert(sizeof(ScreenHeader) <= kScreenPixelOffset);

}  // namespace wire
