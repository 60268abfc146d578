// Every message that crosses the device socket, written down once: a record per request
// (with the record of its answer), per notice and per event, its fields in wire order
// (codec.h). The programs' side (platform/link) and the device (device/core.h) are built
// from these records; the lists at the end name every message and keep their numbers apart.
//
//   a request   program -> device, answered by a Reply frame of the same sequence number
//   a notice    program -> device, one-way
//   an event    device -> program, sequence 0
//
// Adding a message: its record here and its entry in its list. Adding a field: a line in
// its record.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "wire/values.h"

namespace wire {

// ---- session ----

struct HelloAnswer {
  uint32_t processId = 0;  // the device's id of the program
  uint32_t bootTick = 0;
};
// The first request of a program: its host pid, program file (device path) and command line.
// The device knows the process from the socket itself; for a process it started, a hello
// that declares another pid or program file is refused (the connection is dropped).
struct HelloRequest {
  static constexpr uint16_t kOp = 10;
  using Answer = HelloAnswer;
  uint32_t hostPid = 0;
  std::u16string image;
  std::u16string commandLine;
};

// The answer of a control command; an answer in parts (`log --follow`) comes as answers
// with `more` set, each in its own reply frame of the request's sequence number.
struct ControlAnswer {
  bool ok = false;
  std::string text;
  bool more = false;
};
// A `kelo-device ctl` command line (any number of words) and the host folder it was given
// in, against which the host paths among its words are taken; the connection is a control
// client from then on.
struct ControlRequest {
  static constexpr uint16_t kOp = 11;
  using Answer = ControlAnswer;
  std::vector<std::string> args;
  std::string workingFolder;
};

// An entry a program adds to the device's trace.
struct JournalNotice {
  static constexpr uint16_t kOp = 12;
  std::string kind;
  std::string text;
};

// ---- windows ----

struct CreateWindowAnswer {
  uint32_t hwnd = 0;  // 0: not made
};
struct CreateWindowRequest {
  static constexpr uint16_t kOp = 20;
  using Answer = CreateWindowAnswer;
  std::u16string className;
  std::u16string title;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
  uint32_t parent = 0;
  uint32_t thread = 0;  // the creating thread of the program
};

struct DestroyWindowAnswer {
  bool ok = false;
};
struct DestroyWindowRequest {
  static constexpr uint16_t kOp = 21;
  using Answer = DestroyWindowAnswer;
  uint32_t hwnd = 0;
};

struct FindWindowAnswer {
  uint32_t hwnd = 0;
};
// A class or title left out matches any.
struct FindWindowRequest {
  static constexpr uint16_t kOp = 22;
  using Answer = FindWindowAnswer;
  std::optional<std::u16string> className;
  std::optional<std::u16string> title;
};

struct WindowRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct GetWindowInfoAnswer {
  bool found = false;
  std::u16string className;
  std::u16string title;
  uint32_t process = 0;
  uint32_t thread = 0;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  WindowRect rect;
  bool visible = false;
  bool enabled = false;
  uint32_t parent = 0;  // 0 for a top-level window
};
struct GetWindowInfoRequest {
  static constexpr uint16_t kOp = 23;
  using Answer = GetWindowInfoAnswer;
  uint32_t hwnd = 0;
};

struct ShowWindowAnswer {
  bool wasVisible = false;
};
struct ShowWindowRequest {
  static constexpr uint16_t kOp = 24;
  using Answer = ShowWindowAnswer;
  uint32_t hwnd = 0;
  ShowCommand command = ShowCommand::Hide;
};

struct SetForegroundAnswer {
  bool ok = false;
};
struct SetForegroundRequest {
  static constexpr uint16_t kOp = 25;
  using Answer = SetForegroundAnswer;
  uint32_t hwnd = 0;
};

struct GetForegroundAnswer {
  uint32_t hwnd = 0;
};
struct GetForegroundRequest {
  static constexpr uint16_t kOp = 26;
  using Answer = GetForegroundAnswer;
};

struct SetFocusAnswer {
  uint32_t previous = 0;
};
struct SetFocusRequest {
  static constexpr uint16_t kOp = 27;
  using Answer = SetFocusAnswer;
  uint32_t hwnd = 0;
};

struct GetFocusAnswer {
  uint32_t hwnd = 0;
};
struct GetFocusRequest {
  static constexpr uint16_t kOp = 28;
  using Answer = GetFocusAnswer;
};

struct EnableWindowAnswer {
  bool wasDisabled = false;
};
struct EnableWindowRequest {
  static constexpr uint16_t kOp = 29;
  using Answer = EnableWindowAnswer;
  uint32_t hwnd = 0;
  bool enable = false;
};

struct SetWindowPosAnswer {
  bool ok = false;
};
struct SetWindowPosRequest {
  static constexpr uint16_t kOp = 30;
  using Answer = SetWindowPosAnswer;
  uint32_t hwnd = 0;
  uint32_t insertAfter = 0;  // a window, or kInsertBottom, kInsertTopmost, kInsertNoTopmost
  int32_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t flags = 0;
};

struct SetWindowLongAnswer {
  int32_t previous = 0;
};
struct SetWindowLongRequest {
  static constexpr uint16_t kOp = 31;
  using Answer = SetWindowLongAnswer;
  uint32_t hwnd = 0;
  WindowLong index = WindowLong::Style;
  int32_t value = 0;
};

struct SetWindowTextAnswer {
  bool ok = false;
};
struct SetWindowTextRequest {
  static constexpr uint16_t kOp = 32;
  using Answer = SetWindowTextAnswer;
  uint32_t hwnd = 0;
  std::u16string text;
};

struct EnumWindowsAnswer {
  std::vector<uint32_t> hwnds;  // z-order, front first
};
// Every window; with `children`, only the children of `parent` (in the same order).
struct EnumWindowsRequest {
  static constexpr uint16_t kOp = 33;
  using Answer = EnumWindowsAnswer;
  bool children = false;
  uint32_t parent = 0;
};

// A message to a window.
struct WindowMessageFields {
  uint32_t hwnd = 0;
  uint32_t message = 0;
  uint32_t wParam = 0;
  int32_t lParam = 0;
};

struct PostAnswer {
  bool ok = false;
  uint32_t error = 0;  // why not (a missing window: 1400)
};
struct PostRequest {
  static constexpr uint16_t kOp = 34;
  using Answer = PostAnswer;
  WindowMessageFields message;
};

struct SendAnswer {
  int32_t result = 0;  // the receiver's; 0 when the window or its program is gone
};
// Answered when the receiver's procedure returns.
struct SendRequest {
  static constexpr uint16_t kOp = 35;
  using Answer = SendAnswer;
  WindowMessageFields message;
};

// What a window procedure returned for a DeliverSendEvent.
struct SendResultNotice {
  static constexpr uint16_t kOp = 36;
  uint32_t sendId = 0;
  int32_t result = 0;
};

struct KeyCaptureAnswer {
  bool ok = false;
};
// GXOpenInput and AllKeys: every key to the foreground program while it holds the capture.
struct KeyCaptureRequest {
  static constexpr uint16_t kOp = 37;
  using Answer = KeyCaptureAnswer;
  bool on = false;
};

struct KeyInjectAnswer {
  bool ok = false;
};
// keybd_event: the key as if pressed on the phone.
struct KeyInjectRequest {
  static constexpr uint16_t kOp = 38;
  using Answer = KeyInjectAnswer;
  uint32_t vk = 0;
  bool down = false;
};

struct ImeKeyAnswer {
  uint32_t vk = 0;
};
// ImmGetVirtualKey: the key behind the last VK_PROCESSKEY.
struct ImeKeyRequest {
  static constexpr uint16_t kOp = 39;
  using Answer = ImeKeyAnswer;
  uint32_t hwnd = 0;
};

// Another process's window procedure replaced (the phone's stand-ins only): each message
// the window gets goes first to the interceptor as an InterceptCallEvent, run there on its
// foreign-window thread; its InterceptResultNotice says what the procedure returned and
// whether the stand-in handles the message as well (the saved procedure was called). No
// result within 1000 ms: the stand-in handles it. `token` 0 gives the stand-in its own
// procedure back; the answer's `previous` is the token replaced (0: the stand-in's own).
struct InterceptWindowAnswer {
  bool ok = false;  // false: no such stand-in, or another process holds it
  uint32_t previous = 0;
};
struct InterceptWindowRequest {
  static constexpr uint16_t kOp = 43;
  using Answer = InterceptWindowAnswer;
  uint32_t hwnd = 0;
  uint32_t token = 0;
};

struct InterceptResultNotice {
  static constexpr uint16_t kOp = 44;
  uint32_t callId = 0;
  int32_t result = 0;
  bool passOn = false;
};

// A low-level keyboard hook (SetWindowsHookExW WH_KEYBOARD_LL) installed (`on`, answered
// with its id) or removed (`hookId`). Every key passes the hooks, newest first, before it
// reaches a window: each gets a KeyboardHookCallEvent, run on the installing thread while it
// retrieves messages or waits in a send; a nonzero result swallows the key, and a hook that
// does not answer within the device's time-out lets it pass.
struct KeyboardHookAnswer {
  bool ok = false;
  uint32_t hookId = 0;
};
struct KeyboardHookRequest {
  static constexpr uint16_t kOp = 180;
  using Answer = KeyboardHookAnswer;
  bool on = false;
  uint32_t hookId = 0;
};

struct KeyboardHookResultNotice {
  static constexpr uint16_t kOp = 181;
  uint32_t callId = 0;
  int32_t result = 0;
};

// ---- processes ----

struct StartAnswer {
  bool ok = false;
  uint32_t error = 0;
  uint32_t processId = 0;
};
struct StartRequest {
  static constexpr uint16_t kOp = 40;
  using Answer = StartAnswer;
  std::u16string file;
  std::u16string parameters;  // the one command line, verbatim
  int32_t show = 0;
};

struct ProcessAliveAnswer {
  bool alive = false;
  uint32_t exitCode = 0;
};
struct ProcessAliveRequest {
  static constexpr uint16_t kOp = 41;
  using Answer = ProcessAliveAnswer;
  uint32_t processId = 0;
};

// One process of the phone's process list.
struct ProcessEntry {
  uint32_t processId = 0;
  std::u16string file;  // the program's file name, without its folder
};
struct ProcessListAnswer {
  std::vector<ProcessEntry> processes;  // in the order they started
};
// The running processes, for a process snapshot.
struct ProcessListRequest {
  static constexpr uint16_t kOp = 42;
  using Answer = ProcessListAnswer;
};

// ---- message boxes ----

struct MessageBoxAnswer {
  uint32_t hwnd = 0;
  uint32_t id = 0;  // its MessageBoxDoneEvent carries it
};
struct MessageBoxRequest {
  static constexpr uint16_t kOp = 45;
  using Answer = MessageBoxAnswer;
  uint32_t owner = 0;
  std::u16string text;
  std::u16string caption;
  uint32_t flags = 0;
};

// ---- registry ----
// Each answer's `error` is a Win32 error code, 0 for success.

struct RegistryKey {
  RegistryRoot root = RegistryRoot::CurrentUser;
  std::u16string path;
};

struct RegOpenKeyAnswer {
  uint32_t error = 0;
};
struct RegOpenKeyRequest {
  static constexpr uint16_t kOp = 50;
  using Answer = RegOpenKeyAnswer;
  RegistryKey key;
};

struct RegCreateKeyAnswer {
  uint32_t error = 0;
  uint32_t disposition = 0;  // 1 created, 2 opened
};
struct RegCreateKeyRequest {
  static constexpr uint16_t kOp = 51;
  using Answer = RegCreateKeyAnswer;
  RegistryKey key;
};

struct RegQueryValueAnswer {
  uint32_t error = 0;
  uint32_t type = 0;
  std::vector<uint8_t> data;
};
struct RegQueryValueRequest {
  static constexpr uint16_t kOp = 52;
  using Answer = RegQueryValueAnswer;
  RegistryKey key;
  std::u16string name;
};

struct RegSetValueAnswer {
  uint32_t error = 0;
};
struct RegSetValueRequest {
  static constexpr uint16_t kOp = 53;
  using Answer = RegSetValueAnswer;
  RegistryKey key;
  std::u16string name;
  uint32_t type = 0;
  std::vector<uint8_t> data;
};

struct RegDeleteValueAnswer {
  uint32_t error = 0;
};
struct RegDeleteValueRequest {
  static constexpr uint16_t kOp = 54;
  using Answer = RegDeleteValueAnswer;
  RegistryKey key;
  std::u16string name;
};

struct RegDeleteKeyAnswer {
  uint32_t error = 0;
};
struct RegDeleteKeyRequest {
  static constexpr uint16_t kOp = 55;
  using Answer = RegDeleteKeyAnswer;
  RegistryKey key;
};

struct RegEnumKeyAnswer {
  uint32_t error = 0;
  std::u16string name;
};
struct RegEnumKeyRequest {
  static constexpr uint16_t kOp = 56;
  using Answer = RegEnumKeyAnswer;
  RegistryKey key;
  uint32_t index = 0;
};

struct RegEnumValueAnswer {
  uint32_t error = 0;
  std::u16string name;
  uint32_t type = 0;
  std::vector<uint8_t> data;
};
struct RegEnumValueRequest {
  static constexpr uint16_t kOp = 57;
  using Answer = RegEnumValueAnswer;
  RegistryKey key;
  uint32_t index = 0;
};

// ---- registry change notifications ----
// A window is told of each change of one value: the message is posted with wParam the new
// DWORD (0 for another type or a deleted value) and lParam `data`. `error` is an HRESULT.

// Any change of the value (`mask` 0), or only a change of a bit of `mask`.
struct RegNotifyCondition {
  uint32_t comparison = 0;  // 0: any change; the only comparison there is
  uint32_t mask = 0;
  uint32_t target = 0;
};

struct RegNotifyAnswer {
  int32_t error = 0;
  uint32_t handle = 0;
};
// A missing key or value is watched as well and fires when it comes.
struct RegNotifyRequest {
  static constexpr uint16_t kOp = 58;
  using Answer = RegNotifyAnswer;
  RegistryKey key;
  std::u16string name;
  uint32_t window = 0;
  uint32_t message = 0;
  int32_t data = 0;
  bool conditional = false;
  RegNotifyCondition condition;
};

struct RegNotifyBatchAnswer {
  int32_t error = 0;
};
// Changes are gathered: the message goes `quietMs` after the last change, at the latest
// `maxMs` after the first, with the value as it is then.
struct RegNotifyBatchRequest {
  static constexpr uint16_t kOp = 59;
  using Answer = RegNotifyBatchAnswer;
  uint32_t handle = 0;
  uint32_t quietMs = 0;
  uint32_t maxMs = 0;
};

struct RegNotifyCloseAnswer {
  int32_t error = 0;
};
struct RegNotifyCloseRequest {
  static constexpr uint16_t kOp = 64;
  using Answer = RegNotifyCloseAnswer;
  uint32_t handle = 0;
};

// ---- named events ----
// A process holds a named event per open handle; every change goes out as an EventStateEvent
// to each holder (the changer first of all) before the changer's answer. `version` counts an
// event's changes, so that a proxy made from an open's answer can tell newer states.

struct EventOpenAnswer {
  uint32_t id = 0;  // 0: no such event
  bool existed = false;
  bool signalled = false;
  bool manualReset = false;
  uint32_t version = 0;
};
struct EventOpenRequest {
  static constexpr uint16_t kOp = 60;
  using Answer = EventOpenAnswer;
  std::u16string name;  // case-sensitive
  bool create = false;  // false: open only
  bool manualReset = false;
  bool initial = false;
};

struct EventChangeAnswer {
  bool ok = false;
};
struct EventChangeRequest {
  static constexpr uint16_t kOp = 61;
  using Answer = EventChangeAnswer;
  uint32_t id = 0;
  EventAction action = EventAction::Set;
};

// One handle closed.
struct EventCloseNotice {
  static constexpr uint16_t kOp = 62;
  uint32_t id = 0;
};

// A wait in the program took the auto-reset event: the device resets it for the others.
struct EventTakenNotice {
  static constexpr uint16_t kOp = 63;
  uint32_t id = 0;
};

// ---- notification LEDs (one of them drives the vibrator) ----

struct LedInfoAnswer {
  bool present = false;  // false: the phone has no LED driver
  uint32_t count = 0;
};
struct LedInfoRequest {
  static constexpr uint16_t kOp = 70;
  using Answer = LedInfoAnswer;
};

struct LedSetAnswer {
  bool ok = false;  // false: no such LED or state
};
struct LedSetRequest {
  static constexpr uint16_t kOp = 71;
  using Answer = LedSetAnswer;
  uint32_t led = 0;
  LedState state = LedState::Off;
};

// ---- personal store ----

// An appointment of the store. Times are FILETIMEs of local wall-clock time.
struct PimAppointmentFields {
  uint32_t id = 0;
  uint64_t start = 0;
  uint64_t end = 0;
  bool allDay = false;
  uint32_t recurrence = kPimNoRecurrence;  // kPimNoRecurrence or a recurrence type (values.h)
  std::u16string subject;
  std::u16string location;
  bool reminderSet = false;
  uint32_t reminderMinutes = 0;  // before the start
};

// A task of the store; `due` is kPimNoDate when the task has none.
struct PimTaskFields {
  uint32_t id = 0;
  uint64_t due = 0;
  std::u16string subject;
  uint32_t importance = 1;  // 0 low, 1 normal, 2 high
  bool complete = false;
};

struct PimListAnswer {
  std::vector<PimAppointmentFields> appointments;
  std::vector<PimTaskFields> tasks;
  bool ok = false;  // false: no such folder
};
// Every item of a default folder (kPimCalendarFolder or kPimTasksFolder), in the store's order.
struct PimListRequest {
  static constexpr uint16_t kOp = 72;
  using Answer = PimListAnswer;
  uint32_t folder = 0;
};

struct PimSubscribeAnswer {
  bool ok = false;  // false: no such folder or window
};
// The window is told of changes other processes make to the folder (the store's created,
// deleted and changed messages; wParam the item, lParam the folder); value 0 ends that.
struct PimSubscribeRequest {
  static constexpr uint16_t kOp = 73;
  using Answer = PimSubscribeAnswer;
  uint32_t window = 0;
  uint32_t folder = 0;
  uint32_t value = 0;
};

// ---- message stores ----

// A message of a store's inbox. `deliveryTime` is a FILETIME of UTC; `flags` the message
// flags (bit 0 read). A message without a sender address has none (`address` absent).
struct StoredMessage {
  uint32_t id = 0;
  std::u16string sender;
  std::optional<std::u16string> address;
  std::u16string subject;
  std::u16string body;
  uint64_t deliveryTime = 0;
  uint32_t flags = 0;
};

struct MessageStoreEntry {
  uint32_t id = 0;
  std::u16string name;  // the display name: "SMS", "MMS" or an e-mail account
};
struct MessageStoresAnswer {
  std::vector<MessageStoreEntry> stores;  // in the order they were added
};
struct MessageStoresRequest {
  static constexpr uint16_t kOp = 160;
  using Answer = MessageStoresAnswer;
};

struct MessageInboxAnswer {
  bool ok = false;  // false: no such store
  std::vector<StoredMessage> messages;  // in the order they came
};
struct MessageInboxRequest {
  static constexpr uint16_t kOp = 161;
  using Answer = MessageInboxAnswer;
  uint32_t store = 0;
};

struct MessageFlagsAnswer {
  bool ok = false;  // false: no such message
};
// Sets a message's flags; the store keeps them at once.
struct MessageFlagsRequest {
  static constexpr uint16_t kOp = 162;
  using Answer = MessageFlagsAnswer;
  uint32_t message = 0;
  uint32_t flags = 0;
};

struct MessageDisplayAnswer {
  bool ok = false;  // false: no such message
};
// The messaging program shows the message.
struct MessageDisplayRequest {
  static constexpr uint16_t kOp = 163;
  using Answer = MessageDisplayAnswer;
  uint32_t message = 0;
};

// ---- the call log database ----

// A record of the phone's call log. `start` and `end` are FILETIMEs of UTC; `flags` bit 0 an
// outgoing call, bit 1 a connected one. A property the record lacks is absent.
struct CallLogRecord {
  uint32_t id = 0;
  std::optional<std::u16string> number;
  std::optional<std::u16string> name;
  std::optional<std::u16string> label;
  std::optional<uint32_t> flags;
  uint64_t start = 0;
  uint64_t end = 0;
};

struct DatabaseMountAnswer {
  bool ok = false;  // false: no database volume of that name
  uint32_t volume = 0;
};
// A database volume of the phone mounted by its name ("pim.vol").
struct DatabaseMountRequest {
  static constexpr uint16_t kOp = 170;
  using Answer = DatabaseMountAnswer;
  std::u16string name;
};

struct DatabaseRecordsAnswer {
  uint32_t error = 0;  // 0, or the Win32 error of a failed open
  std::vector<CallLogRecord> records;  // in the order they were written
};
// Every record of a database of a mounted volume ("clog.db", the call log).
struct DatabaseRecordsRequest {
  static constexpr uint16_t kOp = 171;
  using Answer = DatabaseRecordsAnswer;
  uint32_t volume = 0;
  std::u16string name;
};

// ---- sound ----

struct SoundPlayAnswer {
  bool ok = false;  // false: SND_NOSTOP while this program's sound still plays
};
struct SoundPlayRequest {
  static constexpr uint16_t kOp = 75;
  using Answer = SoundPlayAnswer;
  SoundKind kind = SoundKind::Play;
  std::u16string path;
  uint32_t flags = 0;
  uint32_t durationMs = 0;
  uint32_t beepType = 0;
};

// ---- wave output: the phone's tone-generating wave driver ----
// `error` fields are the driver's results (0, 6 no driver, 11 a bad argument, 32 a format
// the driver does not play, 33 still playing, 5 an unknown device).

struct WaveOpenAnswer {
  uint32_t error = 0;
  uint32_t device = 0;  // the open device, for the requests below and WaveDoneEvent
};
struct WaveOpenRequest {
  static constexpr uint16_t kOp = 76;
  using Answer = WaveOpenAnswer;
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  std::vector<uint8_t> extra;  // the bytes after the format record
};

struct WaveWriteAnswer {
  uint32_t error = 0;
};
// A buffer to play; WaveDoneEvent reports it played.
struct WaveWriteRequest {
  static constexpr uint16_t kOp = 77;
  using Answer = WaveWriteAnswer;
  uint32_t device = 0;
  uint32_t buffer = 0;  // the program's number of the buffer
  std::vector<uint8_t> data;
};

struct WaveResetAnswer {
  uint32_t error = 0;
};
// Every buffer still to play is dropped unplayed (no WaveDoneEvent follows for it).
struct WaveResetRequest {
  static constexpr uint16_t kOp = 78;
  using Answer = WaveResetAnswer;
  uint32_t device = 0;
};

struct WaveCloseAnswer {
  uint32_t error = 0;
};
struct WaveCloseRequest {
  static constexpr uint16_t kOp = 79;
  using Answer = WaveCloseAnswer;
  uint32_t device = 0;
};

struct WaveVolumeAnswer {
  uint32_t error = 0;
  uint32_t volume = 0;  // left in the low word, right in the high word
};
// Device 0 is the phone's master volume, an open device its own.
struct WaveVolumeRequest {
  static constexpr uint16_t kOp = 80;
  using Answer = WaveVolumeAnswer;
  uint32_t device = 0;
  bool set = false;
  uint32_t volume = 0;
};

// ---- radios (the shell's radio functions) ----

struct RadioEntry {
  uint32_t radio = 0;  // the device's number of the radio
  RadioType type = RadioType::Phone;
  uint32_t state = 0;  // 1 on, 0 off
  std::u16string name;
};
struct RadioListAnswer {
  std::vector<RadioEntry> radios;
};
struct RadioListRequest {
  static constexpr uint16_t kOp = 85;
  using Answer = RadioListAnswer;
};

struct RadioChangeAnswer {
  uint32_t error = 0;  // 0, or 87 for an unknown radio or state
};
struct RadioChangeRequest {
  static constexpr uint16_t kOp = 86;
  using Answer = RadioChangeAnswer;
  uint32_t radio = 0;
  uint32_t state = 0;
};

// ---- telephony (line level) ----
// A program is a telephony application between LineInitialize and LineShutdown; its lines,
// calls and requests are named by the device's numbers (call handles are never reused in a
// run). Results are 0 or a negative line error (0x8000xxxx); a request id is positive.

struct LineInitializeAnswer {
  uint32_t result = 0;   // 0, or LINEERR_REINIT while the phone's telephony restarts
  uint32_t app = 0;      // the application's number
  uint32_t devices = 0;  // line devices of the phone
};
struct LineInitializeRequest {
  static constexpr uint16_t kOp = 120;
  using Answer = LineInitializeAnswer;
};

struct LineResultAnswer {
  uint32_t result = 0;
};
struct LineShutdownRequest {
  static constexpr uint16_t kOp = 121;
  using Answer = LineResultAnswer;
  uint32_t app = 0;
};

struct LineDevCapsAnswer {
  uint32_t result = 0;
  std::u16string name;
  uint32_t addresses = 0;
  uint32_t mediaModes = 0;  // 4 interactive voice, 0x10 data modem
};
struct LineDevCapsRequest {
  static constexpr uint16_t kOp = 122;
  using Answer = LineDevCapsAnswer;
  uint32_t app = 0;
  uint32_t device = 0;
};

struct LineOpenAnswer {
  uint32_t result = 0;
  uint32_t line = 0;
};
struct LineOpenRequest {
  static constexpr uint16_t kOp = 123;
  using Answer = LineOpenAnswer;
  uint32_t app = 0;
  uint32_t device = 0;
  uint32_t privileges = 0;  // 1 none, 2 monitor, 4 owner
  uint32_t mediaModes = 0;
  uint32_t instance = 0;    // handed back with the line's events
};

struct LineCloseRequest {
  static constexpr uint16_t kOp = 124;
  using Answer = LineResultAnswer;
  uint32_t line = 0;
};

struct LineMakeCallAnswer {
  uint32_t result = 0;  // the request id (positive), or an error
  uint32_t call = 0;    // valid once the request's reply is 0
};
struct LineMakeCallRequest {
  static constexpr uint16_t kOp = 125;
  using Answer = LineMakeCallAnswer;
  uint32_t line = 0;
  std::u16string number;
};

// lineDrop, lineDeallocateCall, lineSetCallPrivilege.
enum class LineCallAction : uint32_t { Drop = 1, Deallocate = 2, SetPrivilege = 3 };
struct LineCallActionRequest {
  static constexpr uint16_t kOp = 126;
  using Answer = LineResultAnswer;  // Drop: a request id; the others: 0 or an error
  uint32_t call = 0;
  LineCallAction action = LineCallAction::Drop;
  uint32_t privilege = 0;  // SetPrivilege
};

struct LineCallInfoAnswer {
  uint32_t result = 0;
  uint32_t mediaMode = 0;
  uint32_t state = 0;
  std::u16string callerId;    // empty when withheld or not known yet
  std::u16string callerName;
  std::u16string appName;     // the application that made the call
};
struct LineCallInfoRequest {
  static constexpr uint16_t kOp = 127;
  using Answer = LineCallInfoAnswer;
  uint32_t call = 0;
};

// ---- telephony (phone level: the hook switch and the levels of the in-call sound) ----

struct PhoneInitializeAnswer {
  uint32_t result = 0;
  uint32_t app = 0;
  uint32_t devices = 0;
};
struct PhoneInitializeRequest {
  static constexpr uint16_t kOp = 128;
  using Answer = PhoneInitializeAnswer;
};

struct PhoneShutdownRequest {
  static constexpr uint16_t kOp = 129;
  using Answer = LineResultAnswer;
  uint32_t app = 0;
};

struct PhoneOpenAnswer {
  uint32_t result = 0;
  uint32_t phone = 0;
};
struct PhoneOpenRequest {
  static constexpr uint16_t kOp = 130;
  using Answer = PhoneOpenAnswer;
  uint32_t app = 0;
  uint32_t device = 0;
  uint32_t privilege = 0;  // 1 monitor, 2 owner
};

struct PhoneCloseRequest {
  static constexpr uint16_t kOp = 131;
  using Answer = LineResultAnswer;
  uint32_t phone = 0;
};

// The hook-switch mode of each hook-switch device (1 on hook, 2 microphone, 4 speaker) and
// their volumes and gains (0 to 0xFFFF), in the order handset, speaker, headset.
struct PhoneStatusAnswer {
  uint32_t result = 0;
  std::vector<uint32_t> modes;
  std::vector<uint32_t> volumes;
  std::vector<uint32_t> gains;
};
struct PhoneStatusRequest {
  static constexpr uint16_t kOp = 132;
  using Answer = PhoneStatusAnswer;
  uint32_t phone = 0;
};

enum class PhoneLevel : uint32_t { Volume = 1, Gain = 2 };
struct PhoneSetLevelRequest {
  static constexpr uint16_t kOp = 133;
  using Answer = LineResultAnswer;
  uint32_t phone = 0;
  PhoneLevel level = PhoneLevel::Volume;
  uint32_t hookSwitchDevice = 0;  // 1 handset, 2 speaker, 4 headset
  uint32_t value = 0;
};

// ---- screen ----

struct FramePresentedAnswer {
  bool kept = false;  // false: the recording is full (or stopped) and the frame was not kept
};
// While the device records frames: a frame was presented into the screen memory; the device
// keeps a copy before it answers, so the program draws its next frame only after that.
struct FramePresentedRequest {
  static constexpr uint16_t kOp = 90;
  using Answer = FramePresentedAnswer;
};

// ---- the power manager ----

// What a process wants to hear of the power manager: the bits of the notifications
// (kPowerNotifyTransitions, kPowerNotifyBattery); 0 stops them.
struct PowerNotifyAnswer {
  bool ok = false;
};
struct PowerNotifyRequest {
  static constexpr uint16_t kOp = 91;
  using Answer = PowerNotifyAnswer;
  uint32_t mask = 0;
};

// SetSystemPowerState: a state asked for by its flags (the name is not looked at).
struct PowerStateAnswer {
  uint32_t error = 0;  // 0, or 87 for flags that ask for no state the phone goes to
};
struct PowerStateRequest {
  static constexpr uint16_t kOp = 92;
  using Answer = PowerStateAnswer;
  std::u16string name;
  uint32_t flags = 0;
};

// PowerPolicyNotify: a process enters or leaves unattended mode (the only policy kept).
struct PowerPolicyAnswer {
  uint32_t error = 0;  // 0, or 87 for a policy the phone does not keep
};
struct PowerPolicyRequest {
  static constexpr uint16_t kOp = 93;
  using Answer = PowerPolicyAnswer;
  uint32_t policy = 0;
  uint32_t value = 0;
};

// SystemIdleTimerReset: the program counts as active, so that the idle and suspend time-outs
// start again.
struct PowerIdleResetAnswer {
  bool ok = false;
};
struct PowerIdleResetRequest {
  static constexpr uint16_t kOp = 94;
  using Answer = PowerIdleResetAnswer;
};

// HTCUtilDeviceOff: the phone switches itself off. Every program ends; the phone is off until
// it is switched on again (`power on`), which boots it.
struct DeviceOffAnswer {
  bool ok = false;
};
struct DeviceOffRequest {
  static constexpr uint16_t kOp = 190;
  using Answer = DeviceOffAnswer;
};

// The navigation wheel of HTCAPI.dll: HTCNavOpen(window, 1) asks for its steps at that window,
// HTCNavSetMode(window, 4) makes it report steps, HTCNavClose(4) ends them. While open in mode
// 4 each step is posted to the window as WM_NavWheel (wParam 0x800 clockwise, 0x900 anticlockwise).
enum class NavWheelCall : uint8_t { Open = 1, SetMode = 2, Close = 3 };
struct NavWheelAnswer {
  bool ok = false;  // false: the phone has no wheel, or the window is not the caller's
};
struct NavWheelRequest {
  static constexpr uint16_t kOp = 240;
  using Answer = NavWheelAnswer;
  NavWheelCall call = NavWheelCall::Open;
  uint32_t window = 0;  // Open and SetMode
  uint32_t value = 0;   // Open: 1; SetMode and Close: the mode
};

// ---- user notifications: the phone's persistent queue of timed notifications ----
// Times are the phone's local wall clock in ms since 1 January 1601.

struct UserNotification {
  uint32_t handle = 0;
  uint32_t type = 0;   // 2: at a time
  uint32_t event = 0;
  std::u16string application;  // "\\.\Notifications\NamedEvents\NAME" sets the event NAME
  std::u16string arguments;
  int64_t startMs = 0;
  int64_t endMs = 0;
  bool fired = false;  // a fired entry stays listed until it is cleared
};

struct UserNotifySetAnswer {
  uint32_t handle = 0;  // 0: refused (error says why)
  uint32_t error = 0;
};
struct UserNotifySetRequest {
  static constexpr uint16_t kOp = 191;
  using Answer = UserNotifySetAnswer;
  uint32_t type = 0;
  uint32_t event = 0;
  std::u16string application;
  std::u16string arguments;
  int64_t startMs = 0;
  int64_t endMs = 0;
};

struct UserNotifyHandlesAnswer {
  std::vector<uint32_t> handles;  // in the order they were queued
};
struct UserNotifyHandlesRequest {
  static constexpr uint16_t kOp = 192;
  using Answer = UserNotifyHandlesAnswer;
};

struct UserNotifyGetAnswer {
  bool ok = false;  // false: no such notification
  UserNotification notification;
};
struct UserNotifyGetRequest {
  static constexpr uint16_t kOp = 193;
  using Answer = UserNotifyGetAnswer;
  uint32_t handle = 0;
};

struct UserNotifyClearAnswer {
  bool ok = false;  // false: no such notification
};
struct UserNotifyClearRequest {
  static constexpr uint16_t kOp = 194;
  using Answer = UserNotifyClearAnswer;
  uint32_t handle = 0;
};

// ---- the shell's emergency numbers ----

struct EmergencyListAnswer {
  bool ok = false;      // false: the list cannot be had (the call fails)
  std::u16string list;  // the buffer's units: zero-ended entries closed by an empty one, at most `units`
};
// The emergency numbers as SHGetEmergencyCallList gives them into a buffer of `units`.
struct EmergencyListRequest {
  static constexpr uint16_t kOp = 97;
  using Answer = EmergencyListAnswer;
  uint32_t units = 0;
};

// ---- device -> program events ----

// Who sent a delivered message: the device itself (process 0, no image), a program the
// device started (its process and the program file the device started it from), or any
// other process (its process and no image), whatever that process declared in its hello.
struct MessageSenderFields {
  uint32_t process = 0;
  std::u16string image;
};

struct DeliverPostEvent {
  static constexpr uint16_t kOp = 100;
  WindowMessageFields message;
  MessageSenderFields sender;
};

struct DeliverSendEvent {
  static constexpr uint16_t kOp = 101;
  uint32_t sendId = 0;  // 0: no answer wanted
  WindowMessageFields message;
  MessageSenderFields sender;
};

struct MessageBoxDoneEvent {
  static constexpr uint16_t kOp = 102;
  uint32_t id = 0;
  MessageBoxButton button = MessageBoxButton::None;
};

struct EventStateEvent {
  static constexpr uint16_t kOp = 103;
  uint32_t id = 0;
  EventAction action = EventAction::Set;
  uint32_t version = 0;  // after the change
};

// To every program: process handles of the ended program become signalled.
struct ProcessEndedEvent {
  static constexpr uint16_t kOp = 104;
  uint32_t processId = 0;
  uint32_t exitCode = 0;
};

// A message of an intercepted window, for the interceptor's procedure `token`.
struct InterceptCallEvent {
  static constexpr uint16_t kOp = 106;
  uint32_t callId = 0;
  uint32_t token = 0;
  WindowMessageFields message;
};

// A key for the hook `hookId`: its code, down or up, and whether a program injected it.
struct KeyboardHookCallEvent {
  static constexpr uint16_t kOp = 182;
  uint32_t callId = 0;
  uint32_t hookId = 0;
  uint32_t vk = 0;
  bool down = false;
  bool injected = false;
};

// The tick count jumped (`time advance`): waits for timers recompute.
struct ClockMovedEvent {
  static constexpr uint16_t kOp = 105;
};

// The wave driver played a buffer (WaveWriteRequest), in phone time.
struct WaveDoneEvent {
  static constexpr uint16_t kOp = 110;
  uint32_t device = 0;
  uint32_t buffer = 0;
};

// A power notification to a process that asked for its kind: a transition (its flags and
// state name) or the battery's change (the AC line and the percent).
struct PowerBroadcastEvent {
  static constexpr uint16_t kOp = 111;
  uint32_t message = 0;  // kPowerNotifyTransitions or kPowerNotifyBattery
  uint32_t flags = 0;
  std::u16string name;
  uint8_t acLine = 0;
  uint8_t batteryPercent = 0;
};

// ---- personal store: contacts ----

// The search kinds of the store's contact search, tried in this order.
inline constexpr uint32_t kContactByPhone = 1;   // digits compared, the last eight when both have that many
inline constexpr uint32_t kContactByEmail = 2;   // the e-mail address, ASCII case ignored
inline constexpr uint32_t kContactByFileAs = 4;  // the name it is filed as, ASCII case ignored

// The first contact that matches `text` by one of the `kinds` asked (an empty text never
// matches), for the store's contact search.
struct PimContactMatchAnswer {
  bool found = false;
  uint32_t id = 0;
  std::u16string name;          // the contact's display name
  std::u16string kind;          // what matched: the number's kind ("mobile", "work", ...), "email" or "fileas"
  std::vector<uint8_t> picture; // the picture file's bytes; empty without a picture
};
struct PimContactMatchRequest {
  static constexpr uint16_t kOp = 140;
  using Answer = PimContactMatchAnswer;
  std::u16string text;
  uint32_t kinds = kContactByPhone;
};

// ---- SIM ----

struct SimStatusAnswer {
  bool ok = false;  // false: no SIM card
  uint32_t used = 0;
  uint32_t total = 0;
};
// The SIM phone book's used and total entries.
struct SimStatusRequest {
  static constexpr uint16_t kOp = 141;
  using Answer = SimStatusAnswer;
};

struct SimReadAnswer {
  bool ok = false;  // false: no SIM card, or no entry at that index
  std::u16string number;
  std::u16string text;
};
// The phone book's entry at `index` (from 1).
struct SimReadRequest {
  static constexpr uint16_t kOp = 142;
  using Answer = SimReadAnswer;
  uint32_t index = 0;
};

struct SimWatchAnswer {
  bool ok = false;
};
// The process is told of the phone book's changes (SimChangedEvent) while `on`.
struct SimWatchRequest {
  static constexpr uint16_t kOp = 143;
  using Answer = SimWatchAnswer;
  bool on = false;
};

// A phone-book entry was stored (kSimEntryStored) or deleted (kSimEntryDeleted).
struct SimChangedEvent {
  static constexpr uint16_t kOp = 144;
  uint32_t code = 0;
  uint32_t index = 0;
};

// A line event for a telephony application of the process: LINE_CALLSTATE, LINE_CALLINFO,
// LINE_CLOSE, LINE_REPLY with the callback's arguments.
struct LineEvent {
  static constexpr uint16_t kOp = 112;
  uint32_t app = 0;
  uint32_t device = 0;  // the call or line the event is about
  uint32_t message = 0;
  uint32_t instance = 0;
  uint32_t param1 = 0, param2 = 0, param3 = 0;
};

// ---- the lists ----

template <typename... Messages>
struct MessageList {
  template <typename M>
  static constexpr bool kHolds = (std::is_same_v<M, Messages> || ...);
  template <typename Visit>
  static void ForEach(Visit&& visit) {
    (visit(static_cast<Messages*>(nullptr)), ...);
  }
  static constexpr uint16_t kOps[] = {Messages::kOp...};
};

using Requests = MessageList<
    HelloRequest, ControlRequest, CreateWindowRequest, DestroyWindowRequest, FindWindowRequest,
    GetWindowInfoRequest, ShowWindowRequest, SetForegroundRequest, GetForegroundRequest, SetFocusRequest,
    GetFocusRequest, EnableWindowRequest, SetWindowPosRequest, SetWindowLongRequest, SetWindowTextRequest,
    EnumWindowsRequest, InterceptWindowRequest, PostRequest, SendRequest, KeyCaptureRequest, KeyInjectRequest, ImeKeyRequest, StartRequest,
    ProcessAliveRequest, ProcessListRequest, MessageBoxRequest, RegOpenKeyRequest, RegCreateKeyRequest,
    RegQueryValueRequest, RegSetValueRequest, RegDeleteValueRequest, RegDeleteKeyRequest, RegEnumKeyRequest,
    RegEnumValueRequest, RegNotifyRequest, RegNotifyBatchRequest, RegNotifyCloseRequest, EventOpenRequest, EventChangeRequest, LedInfoRequest, LedSetRequest, PimListRequest,
    PimSubscribeRequest, SoundPlayRequest, WaveOpenRequest, WaveWriteRequest, WaveResetRequest, WaveCloseRequest,
    WaveVolumeRequest, RadioListRequest, RadioChangeRequest, FramePresentedRequest, PowerNotifyRequest,
    PowerStateRequest, PowerPolicyRequest, PimContactMatchRequest, SimStatusRequest, SimReadRequest,
    SimWatchRequest, LineInitializeRequest, LineShutdownRequest, LineDevCapsRequest,
    LineOpenRequest, LineCloseRequest, LineMakeCallRequest, LineCallActionRequest, LineCallInfoRequest,
    PhoneInitializeRequest, PhoneShutdownRequest, PhoneOpenRequest, PhoneCloseRequest, PhoneStatusRequest,
    PhoneSetLevelRequest, EmergencyListRequest, MessageStoresRequest, MessageInboxRequest, MessageFlagsRequest,
    MessageDisplayRequest, DatabaseMountRequest, DatabaseRecordsRequest,
    PowerIdleResetRequest, DeviceOffRequest, NavWheelRequest, UserNotifySetRequest, UserNotifyHandlesRequest,
    UserNotifyGetRequest, UserNotifyClearRequest, KeyboardHookRequest>;

using Notices = MessageList<JournalNotice, SendResultNotice, EventCloseNotice, EventTakenNotice,
                            InterceptResultNotice, KeyboardHookResultNotice>;

using Events = MessageList<DeliverPostEvent, DeliverSendEvent, MessageBoxDoneEvent, EventStateEvent,
                           ProcessEndedEvent, ClockMovedEvent, WaveDoneEvent, PowerBroadcastEvent,
                           SimChangedEvent, LineEvent, InterceptCallEvent,
                           KeyboardHookCallEvent>;

template <typename M>
constexpr bool kIsRequest = Requests::kHolds<M>;
template <typename M>
constexpr bool kIsNotice = Notices::kHolds<M>;
template <typename M>
constexpr bool kIsEvent = Events::kHolds<M>;

// The frame code of a reply; no message has it.
constexpr uint16_t kReplyOp = 1;

namespace detail {
template <typename... Lists>
constexpr bool OpsDistinct() {
  constexpr size_t n = (std::size(Lists::kOps) + ... + 1);
  uint16_t all[n] = {kReplyOp};
  size_t k = 1;
  ([&] {
    for (uint16_t op : Lists::kOps) all[k++] = op;
  }(), ...);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (all[i] == all[j]) return false;
  return true;
}
}  // namespace detail
static_assert(detail::OpsDistinct<Requests, Notices, Events>(), "two messages share a frame code");

}  // namespace wire
