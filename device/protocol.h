// The wire between the programs and the emulated phone, written down once.
//
// Every program process holds one Unix stream socket to the device
// (<root>/run/device.sock). Frames are a fixed header followed by a payload
// built with WireWriter (wire.h): little-endian u8/u16/u32/i32/u64/i64,
// str16 = u32 unit count + UTF-16 units, str8 = u32 byte count + bytes,
// bytes = u32 count + bytes.
//
// "->" marks a request that the device answers with a Reply frame of the same
// sequence number; "=|" marks a one-way frame. Device events to a program use
// sequence 0.
//
// Besides the socket the device publishes two blocks of shared memory in its
// run folder: the system block (clock and profile constants, so that tick
// counts and screen metrics need no round trip) and the screen block (header
// and 16-bit pixels in native portrait rows).
#pragma once

#include <atomic>
#include <cstdint>

namespace wire {

constexpr uint32_t kMagic = 0x4B454C4F;  // "KELO"
constexpr uint32_t kMaxPayload = 16u << 20;

struct FrameHeader {
  uint32_t length;  // payload bytes after the header
  uint16_t op;      // Op
  uint16_t flags;   // 0
  uint32_t seq;     // request sequence; 0 for events
};
static_assert(sizeof(FrameHeader) == 12);

enum class Op : uint16_t {
  Reply = 1,  // device -> program: payload as the request lists it

  // ---- session ----
  Hello = 10,        // pid u32, image str16 (device path), commandLine str16 -> processId u32, bootTick u32
  Control = 11,      // argc u32, argv str8... -> ok u8, text str8 (the ctl command line; the connection is a control client)
  Journal = 12,      // kind str8, text str8 =| (an entry a program adds to the trace)

  // ---- windows ----
  CreateWindow = 20,   // class str16, title str16, style u32, exStyle u32, x y w h i32, parent u32, thread u32 -> hwnd u32
  DestroyWindow = 21,  // hwnd u32 -> ok u8
  FindWindow = 22,     // hasClass u8, class str16, hasTitle u8, title str16 -> hwnd u32
  GetWindowInfo = 23,  // hwnd u32 -> ok u8, class str16, title str16, process u32, thread u32, style u32, exStyle u32,
                       //              left top right bottom i32, visible u8, enabled u8
  ShowWindow = 24,     // hwnd u32, cmd i32 -> wasVisible u8
  SetForeground = 25,  // hwnd u32 -> ok u8
  GetForeground = 26,  // -> hwnd u32
  SetFocus = 27,       // hwnd u32 -> previous u32
  GetFocus = 28,       // -> hwnd u32
  EnableWindow = 29,   // hwnd u32, enable u8 -> wasDisabled u8
  SetWindowPos = 30,   // hwnd u32, after u32, x y cx cy i32, flags u32 -> ok u8
  SetWindowLong = 31,  // hwnd u32, index i32, value i32 -> previous i32
  SetWindowText = 32,  // hwnd u32, text str16 -> ok u8
  EnumWindows = 33,    // -> count u32, hwnd u32... (z-order, front first)
  Post = 34,           // hwnd u32, msg u32, wParam u32, lParam i32 -> ok u8, error u32
  Send = 35,           // hwnd u32, msg u32, wParam u32, lParam i32 -> result i32 (answered when the receiver returns)
  SendResult = 36,     // sendId u32, result i32 =|
  KeyCapture = 37,     // on u8 -> ok u8 (GXOpenInput/AllKeys: all keys to the foreground process)
  KeyInject = 38,      // vk u32, down u8 -> ok u8 (keybd_event: the key as if pressed on the phone)
  ImeKey = 39,         // hwnd u32 -> vk u32 (ImmGetVirtualKey: the key behind the last VK_PROCESSKEY)

  // ---- processes ----
  Start = 40,          // file str16, parameters str16, show i32 -> ok u8, error u32, processId u32
  ProcessAlive = 41,   // processId u32 -> alive u8, exitCode u32

  // ---- message boxes ----
  MessageBox = 45,     // owner u32, text str16, caption str16, flags u32 -> hwnd u32, id u32

  // ---- registry ----
  RegOpenKey = 50,     // root u32, path str16 -> error u32
  RegCreateKey = 51,   // root u32, path str16 -> error u32, disposition u32
  RegQueryValue = 52,  // root u32, path str16, name str16 -> error u32, type u32, data bytes
  RegSetValue = 53,    // root u32, path str16, name str16, type u32, data bytes -> error u32
  RegDeleteValue = 54, // root u32, path str16, name str16 -> error u32
  RegDeleteKey = 55,   // root u32, path str16 -> error u32
  RegEnumKey = 56,     // root u32, path str16, index u32 -> error u32, name str16
  RegEnumValue = 57,   // root u32, path str16, index u32 -> error u32, name str16, type u32, data bytes

  // ---- named events ----
  // A process holds a named event per open handle; every change goes out as EventState to
  // each holder (the changer first of all) before the changer's answer. `version` counts an
  // event's changes, so that a proxy made from an open's answer can tell newer EventStates.
  EventOpen = 60,      // name str16 (case-sensitive), create u8 (0: open only), manualReset u8, initial u8
                       //   -> id u32 (0: no such event), existed u8, signalled u8, manualReset u8, version u32
  EventChange = 61,    // id u32, action u8 (1 pulse, 2 reset, 3 set) -> ok u8;
                       // action 4 (a wait took the auto-reset event) goes one-way (seq 0), unanswered
  EventClose = 62,     // id u32 =| (one handle)

  // ---- notification LEDs (one of them drives the vibrator) ----
  LedInfo = 70,        // -> ok u8 (0: the phone has no LED driver), count u32
  LedSet = 71,         // led u32, state i32 (0 off, 1 on, 2 blink) -> ok u8 (0: no such LED or state)

  // ---- sound ----
  SoundPlay = 75,      // kind u8 (1 play, 2 stop, 3 beep, 4 the default sound for a file that cannot play),
                       //   path str16, flags u32, durationMs u32, beepType u32
                       //   -> ok u8 (0: SND_NOSTOP while this program's sound still plays)

  // ---- device -> program events (seq 0) ----
  DeliverPost = 100,   // hwnd u32, msg u32, wParam u32, lParam i32, senderProcess u32, senderImage str16
  DeliverSend = 101,   // sendId u32 (0: no answer wanted), hwnd u32, msg u32, wParam u32, lParam i32,
                       // senderProcess u32, senderImage str16
  MessageBoxDone = 102,  // id u32, button i32
  ProcessEnded = 104,    // processId u32, exitCode u32 (to every program: process handles become signalled)
  EventState = 103,      // id u32, action u8 (1 pulse, 2 reset, 3 set), version u32 (after the change)
  ClockMoved = 105,      // (empty) the tick count jumped (`time advance`): waits for timers recompute
};

// Registry roots on the wire.
constexpr uint32_t kRootCurrentUser = 1;
constexpr uint32_t kRootLocalMachine = 2;

// ---- shared memory ----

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
  std::atomic<int32_t> zoneBiasMinutes;  // UTC = local + bias
  int32_t dpi;
  int32_t nativeWidth;
  int32_t nativeHeight;
  uint32_t pixelFormat;  // 1 RGB565, 2 RGB555
  uint32_t platformType; // 1 touch (PocketPC), 2 Smartphone
  uint32_t osMajor, osMinor, osBuild;
  uint32_t totalPhysical;
  std::atomic<uint32_t> availPhysical;
  uint32_t taskBarHeight;
  char16_t oemText[128];
  char16_t platformText[64];
  uint32_t rawFrameBuffer;   // 0 works, 1 fails, 2 reports another format
  uint32_t directDraw;       // 0 present, 1 absent, 2 present with turned pitches
  uint32_t videoMemory;      // free video memory in bytes
  uint32_t gxPresent;        // GX.dll present
  uint32_t displayPowerEscape;  // escape 6147 supported
  uint32_t reserved[32];
};

// <root>/run/screen: header then pixels (native width x height, packed portrait rows).
struct ScreenHeader {
  uint32_t magic;
  uint32_t nativeWidth;
  uint32_t nativeHeight;
  uint32_t pixelFormat;  // 1 RGB565, 2 RGB555
  std::atomic<uint32_t> orientation;   // 0, 1 (90), 2 (180), 4 (270)
  std::atomic<uint32_t> displayPower;  // 1 on, 0 off
  std::atomic<uint32_t> presentCount;
  std::atomic<uint32_t> surfaceLost;   // DirectDraw: the next Lock reports a lost surface
  uint32_t reserved[8];
};
constexpr uint32_t kScreenPixelOffset = 64;
static_assert(sizeof(ScreenHeader) <= kScreenPixelOffset);

}  // namespace wire
