// Every value with a meaning of its own that crosses between the programs and the phone:
// in a message's field (messages.h) or in the shared memory blocks (shared_memory.h). The
// platform's calls and the device both name these values here and nowhere else.
#pragma once

#include <cstdint>

namespace wire {

// A change of a named event (its state or its waiters).
enum class EventAction : uint8_t {
  Pulse = 1,  // releases the threads waiting at that moment and leaves the event reset
  Reset = 2,
  Set = 3,
};

// What a sound request asks of the phone's speaker.
enum class SoundKind : uint8_t {
  Play = 1,     // a sound file for its length
  Stop = 2,     // the program's sound stops
  Beep = 3,     // a system beep of a type
  Default = 4,  // the system's default sound, for a file that cannot be played
};
// A sound request's flag: a sound of the program's that still plays is not cut.
constexpr uint32_t kSoundNoStop = 0x0010;

// The kinds of the phone's radios, as the shell's radio functions number them.
enum class RadioType : uint32_t {
  WiFi = 1,  // the managed wireless network
  Phone = 2,
  Bluetooth = 3,
};

// The power manager's notification kinds (also the message kinds of its broadcasts).
constexpr uint32_t kPowerNotifyTransitions = 1;
constexpr uint32_t kPowerNotifyBattery = 8;
// The power states' flags, as transitions carry them and SetSystemPowerState asks for them.
constexpr uint32_t kPowerStateOn = 0x00010000;
constexpr uint32_t kPowerStateIdle = 0x00100000;
constexpr uint32_t kPowerStateSuspend = 0x00200000;
constexpr uint32_t kPowerStateUnattended = 0x00400000;
constexpr uint32_t kPowerStatePassword = 0x10000000;
// PowerPolicyNotify's policy of unattended mode.
constexpr uint32_t kPowerPolicyUnattended = 3;

// A notification LED's state (the vibrator is one of the LEDs).
enum class LedState : int32_t {
  Off = 0,
  On = 1,
  Blink = 2,
};

// The personal store's default folders and its dates (its item messages are the system's
// WM_PimItemCreated, WM_PimItemDeleted and WM_PimItemChanged of messages/message_numbers.h).
constexpr uint32_t kPimCalendarFolder = 9;
constexpr uint32_t kPimTasksFolder = 13;
// The store's recurrence types (0 daily, 1 weekly, 5 yearly); an appointment that does not recur
// carries kPimNoRecurrence.
constexpr uint32_t kPimRecursDaily = 0;
constexpr uint32_t kPimRecursWeekly = 1;
constexpr uint32_t kPimRecursYearly = 5;
constexpr uint32_t kPimNoRecurrence = 0xFFFFFFFFu;
// A task without a due date: 1 January 4501 00:00 as a FILETIME.
constexpr uint64_t kPimNoDate = 915151392000000000ull;

// The SIM manager's notification codes of its phone book, and the phone book's storage.
constexpr uint32_t kSimEntryStored = 0x104;
constexpr uint32_t kSimEntryDeleted = 0x105;
// The SIM card holds at most this many phone-book entries.
constexpr uint32_t kSimPhonebookSize = 500;

// The two registry roots the system uses.
enum class RegistryRoot : uint32_t {
  CurrentUser = 1,
  LocalMachine = 2,
};

// The types of registry values the device tells apart; a value may carry any other number,
// which is kept as it is.
struct RegistryType {
  enum : uint32_t {
    None = 0,
    Sz = 1,
    ExpandSz = 2,
    Binary = 3,
    Dword = 4,
    MultiSz = 7,
  };
};

// The screen's pixels: 16 bits, red-green-blue in 5-6-5 or 5-5-5 bits.
enum class PixelFormat : uint32_t {
  Rgb565 = 1,
  Rgb555 = 2,
};

// How far the screen is turned from its native portrait rows; the numbers of the phone's
// display orientation codes.
enum class Orientation : uint32_t {
  Upright = 0,
  Turned90 = 1,
  Turned180 = 2,
  Turned270 = 4,
};

// Whether the display shows the screen memory (which keeps its content while off).
enum class DisplayPower : uint32_t {
  Off = 0,
  On = 1,
};

// The phone's kind: a touch phone or a phone with keys only.
enum class PlatformType : uint32_t {
  TouchPhone = 1,
  Smartphone = 2,
};

// How the raw frame-buffer escape behaves on this phone.
enum class RawFrameBuffer : uint32_t {
  Works = 0,
  Fails = 1,
  OtherFormat = 2,  // answers with a pixel format that is neither 565 nor 555
};

// Whether DirectDraw is there.
enum class DirectDraw : uint32_t {
  Present = 0,
  Absent = 1,
};

// The window messages the device itself sends or posts to the programs' windows.
enum class WindowMessage : uint32_t {
  Size = 0x0005,
  Activate = 0x0006,
  SetFocus = 0x0007,
  KillFocus = 0x0008,
  Close = 0x0010,
  SettingChange = 0x001A,
  WindowPosChanged = 0x0047,
  KeyDown = 0x0100,
  KeyUp = 0x0101,
  MouseMove = 0x0200,
  LeftButtonDown = 0x0201,
  LeftButtonUp = 0x0202,
};

// wParam of WM_SETTINGCHANGE when the screen turned.
constexpr uint32_t kSettingChangeScreenTurned = 0x3002;
// wParam of the touch messages while the finger is down.
constexpr uint32_t kLeftButtonDown = 0x0001;
// lParam of a key message: a first press; a release (previous state and transition set).
constexpr uint32_t kKeyPressed = 0x00000001u;
constexpr uint32_t kKeyReleased = 0xC0000001u;

// The keys the phone acts on itself (without key capture) and the input method's key.
enum class SystemKey : uint32_t {
  Home = 0x5B,
  Talk = 0x72,
  End = 0x73,
  VolumeUp = 0x75,
  VolumeDown = 0x76,
  ProcessKey = 0xE5,  // a key taken by the input method
  Power = 0xDF,
};

// The window styles the window server reads.
constexpr uint32_t kStyleVisible = 0x10000000u;
constexpr uint32_t kStyleDisabled = 0x08000000u;
constexpr uint32_t kExStyleTopmost = 0x00000008u;

// The window-long indexes the window server keeps.
enum class WindowLong : int32_t {
  Style = -16,
  ExStyle = -20,
};

// ShowWindow's commands as the window server tells them apart.
enum class ShowCommand : int32_t {
  Hide = 0,
  ShowNormal = 1,
  ShowMinimized = 2,
  Maximize = 3,
  ShowNoActivate = 4,
  Show = 5,
  Minimize = 6,
  ShowMinNoActive = 7,
  ShowNa = 8,
  Restore = 9,
};

// SetWindowPos's flags and its insert-after handles that are no window.
constexpr uint32_t kPosNoSize = 0x0001;
constexpr uint32_t kPosNoMove = 0x0002;
constexpr uint32_t kPosNoZOrder = 0x0004;
constexpr uint32_t kPosShowWindow = 0x0040;
constexpr uint32_t kPosHideWindow = 0x0080;
constexpr uint32_t kInsertBottom = 1;
constexpr uint32_t kInsertTopmost = 0xFFFFFFFFu;
constexpr uint32_t kInsertNoTopmost = 0xFFFFFFFEu;

// A message box's buttons (the low four bits of its flags) and the answers it gives.
enum class MessageBoxType : uint32_t {
  Ok = 0,
  OkCancel = 1,
  AbortRetryIgnore = 2,
  YesNoCancel = 3,
  YesNo = 4,
  RetryCancel = 5,
};
constexpr uint32_t kMessageBoxTypeMask = 0x0000000Fu;
constexpr uint32_t kMessageBoxDefaultButtonShift = 8;  // MB_DEFBUTTON2 and 3: the second, third button

enum class MessageBoxButton : int32_t {
  None = 0,
  Ok = 1,
  Cancel = 2,
  Abort = 3,
  Retry = 4,
  Ignore = 5,
  Yes = 6,
  No = 7,
};

// The answer of a box answered by default: the button MB_DEFBUTTON2 or 3 names among its
// buttons, the first when it names none or one the box does not have.
constexpr MessageBoxButton DefaultButton(uint32_t flags) {
  using B = MessageBoxButton;
  constexpr B kButtons[6][3] = {
      {B::Ok, B::None, B::None},  {B::Ok, B::Cancel, B::None}, {B::Abort, B::Retry, B::Ignore},
      {B::Yes, B::No, B::Cancel}, {B::Yes, B::No, B::None},    {B::Retry, B::Cancel, B::None},
  };
  uint32_t type = flags & kMessageBoxTypeMask;
  uint32_t index = (flags >> kMessageBoxDefaultButtonShift) & 0xF;
  if (type > 5) type = 0;
  if (index > 2 || kButtons[type][index] == B::None) index = 0;
  return kButtons[type][index];
}

}  // namespace wire
