// The watcher's telephony (telephony.h): initialisation, the line callback, the outgoing
// call and shutdown.
#include "watcher/telephony.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "library/config_values.h"
#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "platform/power/power_states.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "watcher/call_tests.h"
#include "watcher/caller_lookup.h"
#include "watcher/slide_access.h"
#include "watcher/slide_control.h"
#include "watcher/keyboard_hook.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

// Follows the phone's calls through TAPI and turns them into `Watcher` flags and window messages.
// TapiInitialize opens the voice-capable devices with LineCallback as the entry point; from there
// OnCallState and OnCallInfo update the flags and tell the watcher window and Kelo. MakePhoneCall
// dials over a line it opens for itself, and CurrentLineClose ends that call and closes that line.
// They all share the handles in `Telephony`, so TapiInitialize has to succeed before a number is
// dialled, and TapiShutdown gives up the lines and forgets the voice and data calls.
TelephonyState Telephony;

// Returns an already constructed state to its defaults; raw memory must not be passed, because the
// old arrays are deleted and the old object destroyed first. No line is closed here, so handles
// still open would be forgotten: TapiShutdown belongs before it.
void ConstructTelephonyState(TelephonyState* state) {
  if (!state) return;
  delete[] state->LineHandles;
  delete[] state->LineDevices;
  std::destroy_at(state);
  std::construct_at(state);
}

namespace {

constexpr DWORD kApiVersion = 0x20000;
// TAPI versions hold the major number in the high word and the minor in the low one, so
// negotiation spans 1.3 to 2.0.
constexpr DWORD kLowVersion = 0x10003;
constexpr DWORD kReinitRetryMs = 5000;
// This and the next two sizes are first attempts; a record that proves too small is allocated
// again with the size TAPI asks for.
constexpr DWORD kDevCapsBytes = 292;
constexpr DWORD kCallInfoBytes = 1328;
constexpr DWORD kTranslateBytes = 40;
// Also the offset at which MakePhoneCall places the displayable address, so it must not be smaller
// than LINECALLPARAMS itself.
constexpr DWORD kCallParamsBytes = 180;
constexpr DWORD kDropSettleMs = 3000;
constexpr UINT kHookReenableMs = 1000;
constexpr UINT kTapiReinitMs = 1000;
constexpr DWORD kVoiceMask = LINEMEDIAMODE_INTERACTIVEVOICE | LINEMEDIAMODE_AUTOMATEDVOICE;
constexpr size_t kCallerNumberChars = 30;  // the caller's number: 29 characters and the terminator
constexpr const char16_t* kUnknownNumber = u"unknown";

bool Debug() { return Watcher.DebugOn != 0; }

// A variable-size record, grown to its needed size on demand.
struct Record {
  std::vector<uint8_t> bytes;
  explicit Record(DWORD size) : bytes(size, 0) { SetTotal(); }
  // TAPI expects the caller to state the buffer size in the first DWORD of a variable-size record:
  // Record(292) therefore starts with 292 and is zero elsewhere.
  void SetTotal() {
    DWORD total = static_cast<DWORD>(bytes.size());
    std::memcpy(bytes.data(), &total, sizeof total);
  }
  // The pointer is into `bytes` and goes stale when a new Record is assigned, so it has to be
  // fetched again after a record has grown.
  template <typename T>
  T* As() {
    return reinterpret_cast<T*>(bytes.data());
  }
  // The string at an offset of the record, empty when it lies outside.
  std::u16string StringAt(DWORD offset, DWORD size) const {
    if (!size || offset + size > bytes.size()) return {};
    // `size` counts bytes, so 10 bytes make 5 characters. Trailing terminators are then removed,
    // so that size() and empty() speak of the text alone.
    std::u16string s(size / 2, u'\0');
    std::memcpy(s.data(), bytes.data() + offset, (size / 2) * 2);
    while (!s.empty() && s.back() == 0) s.pop_back();
    return s;
  }
};

// lineGetCallInfo with the needed size: 0 and the record, or the error.
LONG ReadCallInfo(HCALL call, Record* info) {
  *info = Record(kCallInfoBytes);
  // TAPI can return 0 for a record too short for its strings and report the full size in
  // dwNeededSize, so success alone does not mean that the strings arrived.
  LONG r = lineGetCallInfo(call, info->As<LINECALLINFO>());
  if (r == 0 && info->As<LINECALLINFO>()->dwNeededSize > info->As<LINECALLINFO>()->dwTotalSize) {
    *info = Record(info->As<LINECALLINFO>()->dwNeededSize);
    r = lineGetCallInfo(call, info->As<LINECALLINFO>());
  }
  return r;
}

// Opens and closes the key for each value; if the key can't be opened, the value is silently not
// written.
void WriteCallerValue(const WCHAR* name, const WCHAR* text) {
  HKEY key = OpenConfigurationKey();
  if (!key) return;
  WriteConfigText(key, name, text);
  RegCloseKey(key);
}

// A dial that went wrong while Kelo's emergency dialer is open: the dialer hears of it.
void TellDialerOfFailure() {
  if (Watcher.EmergencyPad) PostToSlide(WM_LineBusy, 0);
}

// Starts the wait for a caller ID. OnCallInfo stops the timer set at the end when the ID arrives;
// the flags reset here are those it tests or uses for this call.
void OnOffering(HCALL call) {
  // A timer left from an earlier offer must not run out during this one.
  KillTimer(Watcher.OwnWindow, WM_UnknownCallerTimeout);
  if (Watcher.DeviceLockStatus) ShowWindow(Watcher.KeloWindow, SW_HIDE);
  Watcher.CallerShown = 0;
  // Remembers that a call was already in progress when this one came; OnCallInfo turns it into
  // call type 3.
  Watcher.CallWaiting = Watcher.Talking ? 1 : 0;
  Watcher.AnswerAfterEnd = 0;
  Watcher.Incoming = 1;
  Telephony.OfferedCall = call;
  SetSystemPowerState(nullptr, POWER_STATE_ON, 0);
  PostToOwnWindow(WM_IncomingChanged);
  SetTimer(Watcher.OwnWindow, WM_UnknownCallerTimeout, Watcher.DelayUnknownCallerMS, nullptr);
}

void OnDialing(HCALL call) {
  // Data calls must not touch the dialling and talking flags.
  if (!IsVoiceCall(call)) return;
  Watcher.Dialing = 1;
  PostToSlide(WM_DialingFlag, 1);
  Watcher.Talking = 0;
  PostToSlide(WM_TalkingFlag, 0);
  Watcher.CallWaiting = 0;
  Watcher.AnswerAfterEnd = 0;
  PostToOwnWindow(WM_DialingChanged);
  // The hook stays off during the call; ArmHookReenable, under the same setting, arms the timer
  // for its return when the call ends.
  if (!Watcher.InCallVolumeControl) SetKeyboardHook(false);
  PostToSlide(WM_DialingChanged, 0);
}

void OnConnected(HCALL call) {
  if (Debug())
    LogPrintf(u"Connected 0x%0X (0x%0X, 0x%0X, 0x%0X)", call, Telephony.VoiceCall1, Telephony.VoiceCall2,
              Telephony.DataCall);
  if (!IsVoiceCall(call)) {
    Telephony.DataCall = call;
    return;
  }
  // A call can report the connected state more than once, so a known handle takes no second slot.
  // With one call in VoiceCall1, a new one goes to VoiceCall2; if VoiceCall1 has meanwhile ended,
  // the next call takes that place.
  if (call != Telephony.VoiceCall1 && call != Telephony.VoiceCall2) {
    if (Telephony.VoiceCall1)
      Telephony.VoiceCall2 = call;
    else
      Telephony.VoiceCall1 = call;
  }
  Watcher.Talking = 1;
  PostToSlide(WM_TalkingFlag, 1);
  // The call that connected was the offered or the dialled one, so that phase ends here and the
  // window is told.
  if (Watcher.Incoming) {
    Watcher.Incoming = 0;
    PostToOwnWindow(WM_IncomingChanged);
  }
  if (Watcher.Dialing) {
    Watcher.Dialing = 0;
    PostToSlide(WM_DialingFlag, 0);
    PostToOwnWindow(WM_DialingChanged);
  }
  // With `AnswerAfterEnd` set, neither the end of the old call nor this connection posts
  // WM_CallStateChanged. The flag covers one connection and is used up here.
  if (Watcher.AnswerAfterEnd == 0) {
    PostToOwnWindow(WM_CallStateChanged);
    PostToSlide(WM_CallStateChanged, 0);
  } else {
    Watcher.AnswerAfterEnd = 0;
  }
}

// What the end of a voice call changes: the slot it had, and with it the talking, or the
// offer or the dialling it still was.
void VoiceCallEnded(HCALL call) {
  Watcher.LastDisconnectTick = GetTickCount();
  PostToSlide(WM_CallDisconnected, 0);
  HCALL* slot = call == Telephony.VoiceCall1 ? &Telephony.VoiceCall1
                : call == Telephony.VoiceCall2 ? &Telephony.VoiceCall2
                                                : nullptr;
  if (slot) {
    *slot = 0;
    // The call-state message says that the talking ended: while the other call still
    // talks, nothing ended for the watcher and for Kelo.
    if (!Telephony.VoiceCall1 && !Telephony.VoiceCall2) {
      Watcher.Talking = 0;
      PostToSlide(WM_TalkingFlag, 0);
      ArmHookReenable();
      if (!Watcher.AnswerAfterEnd) PostToOwnWindow(WM_CallStateChanged);
    }
    return;
  }
  // A call that never connected has no slot, so the flags tell what it was: an offer not taken or
  // a dial that did not get through.
  if (Watcher.Incoming) {
    Watcher.Incoming = 0;
    PostToOwnWindow(WM_IncomingChanged);
    ArmHookReenable();
  } else if (Watcher.Dialing) {
    Watcher.Dialing = 0;
    PostToSlide(WM_DialingFlag, 0);
    PostToOwnWindow(WM_DialingChanged);
    ArmHookReenable();
  }
}

void OnDisconnected(HCALL call) {
  if (Debug())
    LogPrintf(u"Disconnected 0x%0X (0x%0X, 0x%0X, 0x%0X)", call, Telephony.VoiceCall1, Telephony.VoiceCall2,
              Telephony.DataCall);
  if (!IsVoiceCall(call)) {
    Telephony.DataCall = 0;
    // The timer for starting TAPI again is armed only while no voice call is talking, offered or
    // being dialled, since TapiShutdown forgets the voice calls and clears these flags.
    if (!Watcher.Talking && !Watcher.Incoming && !Watcher.Dialing)
      SetTimer(Watcher.OwnWindow, WM_TapiReInitialize, kTapiReinitMs, nullptr);
    return;
  }
  // Must be set before CurrentLineClose below, which would otherwise report the end of the dialled
  // call a second time.
  if (call == Telephony.DialCall) Telephony.DialCallEnded = true;
  VoiceCallEnded(call);
  CurrentLineClose();
}

// An idle call is released, unless it is the outgoing call, which CurrentLineClose
// releases after its drop.
void OnIdle(HCALL call) {
  if (call == Telephony.DialCall) return;
  // The handle is released next, so DropOfferedCall must no longer find it.
  if (call == Telephony.OfferedCall) Telephony.OfferedCall = 0;
  LONG r = lineDeallocateCall(call);
  if (Debug()) LogPrintf(u"lineDeallocateCall %0X(%0X)", call, static_cast<DWORD>(r));
}

// Busy and special information end the outgoing call through CurrentLineClose, which also does the
// bookkeeping of VoiceCallEnded if no disconnection was seen.
void OnCallState(HCALL call, DWORD state) {
  switch (state) {
    case LINECALLSTATE_OFFERING: OnOffering(call); break;
    case LINECALLSTATE_DIALING: OnDialing(call); break;
    case LINECALLSTATE_CONNECTED: OnConnected(call); break;
    case LINECALLSTATE_DISCONNECTED: OnDisconnected(call); break;
    case LINECALLSTATE_BUSY:
      PostToSlide(WM_LineBusy, 0);
      CurrentLineClose();
      break;
    // Unlike busy, this is reported only while the emergency dialer is open.
    case LINECALLSTATE_SPECIALINFO:
      TellDialerOfFailure();
      CurrentLineClose();
      break;
    case LINECALLSTATE_IDLE: OnIdle(call); break;
    default: break;
  }
}

// Acts on the offered call only, and only until `CallerShown` is set; OnOffering clears that flag
// for the next call.
void OnCallInfo(HCALL call, DWORD infoState) {
  if (!Watcher.CallerID) return;
  if (Debug()) {
    Record info(kCallInfoBytes);
    std::u16string app;
    if (ReadCallInfo(call, &info) == 0)
      app = info.StringAt(info.As<LINECALLINFO>()->dwAppNameOffset, info.As<LINECALLINFO>()->dwAppNameSize);
    LogPrintf(u"LINECALLINFO: %0X %s", infoState, app.c_str());
  }
  if (Watcher.CallerShown || !Watcher.Incoming) return;
  Watcher.UnknownCaller = 0;
  // Other changes of the call's information end here and leave the timer running.
  if (!(infoState & LINECALLINFOSTATE_CALLERID)) return;
  KillTimer(Watcher.OwnWindow, WM_UnknownCallerTimeout);
  WCHAR number[kCallerNumberChars] = {};
  Record info(kCallInfoBytes);
  if (ReadCallInfo(call, &info) == 0) {
    std::u16string id =
        info.StringAt(info.As<LINECALLINFO>()->dwCallerIDOffset, info.As<LINECALLINFO>()->dwCallerIDSize);
    // Copies at most 29 characters into a zeroed buffer, so the terminator is always there.
    wcsncpy(number, id.c_str(), kCallerNumberChars - 1);
  }
  if (Debug()) LogPrintf(u"IncomingNumber: %s", number);
  // Clears the previous caller's name before the lookup, so that it can't stand beside the new
  // number.
  WriteCallerValue(u"IncomingName", u"");
  if (IsPrintableNumber(number)) {
    LookupCallerName(Watcher.OwnWindow, number);
  } else {
    wcsncpy(number, kUnknownNumber, kCallerNumberChars - 1);
    Watcher.UnknownCaller = 1;
    if (Debug()) LogPrintf(u"IncomingNumber: Unknown");
  }
  WriteCallerValue(u"IncomingNumber", number);
  // Call waiting wins over the lock: 3 while another call is in progress, even when locked;
  // otherwise 1 when locked and 2 when not.
  Watcher.CallType = Watcher.CallWaiting ? 3 : Watcher.Locked ? 1 : 2;
  // Comes last, when the number and `CallType` are already in place for the caller screen.
  if (!IsSystemLockIncoming()) RunCaller(1);
}

}  // namespace

// Negotiates the version first, because reading the capabilities and opening the line both need
// it. On an error the other fields keep their old contents; `Line` is never set here.
LONG ProbeLineDevice(DWORD device, LineDevice* record) {
  LONG r = lineNegotiateAPIVersion(Telephony.LineApp, device, kLowVersion, kApiVersion, &record->Version, nullptr);
  if (r) return r;
  Record caps(kDevCapsBytes);
  r = lineGetDevCaps(Telephony.LineApp, device, record->Version, 0, caps.As<LINEDEVCAPS>());
  if (r) return r;
  if (caps.As<LINEDEVCAPS>()->dwNeededSize > caps.As<LINEDEVCAPS>()->dwTotalSize) {
    caps = Record(caps.As<LINEDEVCAPS>()->dwNeededSize);
    r = lineGetDevCaps(Telephony.LineApp, device, record->Version, 0, caps.As<LINEDEVCAPS>());
    if (r) return r;
  }
  const LINEDEVCAPS* c = caps.As<LINEDEVCAPS>();
  record->Device = device;
  record->Addresses = c->dwNumAddresses;
  // Holds the media mode bit itself, not 0 or 1; callers compare it with 0.
  record->Voice = c->dwMediaModes & LINEMEDIAMODE_INTERACTIVEVOICE;
  if (Debug()) {
    std::u16string name = caps.StringAt(c->dwLineNameOffset, c->dwLineNameSize);
    WCHAR shown[256] = {};
    if (name.empty())
      swprintf(shown, u"Line %d", static_cast<int>(device));
    else
      wcsncpy(shown, name.c_str(), 255);
    LogPrintf(u"TAPI: %d %s 0x%0X %d %d %d", static_cast<int>(device), shown, record->Line,
              static_cast<int>(record->Voice), static_cast<int>(record->Version), static_cast<int>(record->Addresses));
  }
  return 0;
}

// Returns 0 once the devices have been tried, even if none could be opened. A failure after
// lineInitializeEx leaves `LineApp` set, for TapiShutdown to release. The arrays are assigned
// without freeing old ones, so an earlier session must have been shut down.
LONG TapiInitialize() {
  // The unsigned difference taken below survives the wrap of the tick counter: from 0xFFFFFFF0 to
  // 0x10 is 32 ms.
  DWORD start = GetTickCount();
  LINEINITIALIZEEXPARAMS params{};
  params.dwTotalSize = sizeof params;
  // With this option TAPI delivers its events through a hidden window, so the thread calling this
  // must keep dispatching messages or LineCallback is not called.
  params.dwOptions = LINEINITIALIZEEXOPTION_USEHIDDENWINDOW;
  DWORD version = kApiVersion;
  LONG r;
  // The phone's telephony may be restarting: asked again at once, for a bounded time.
  do {
    r = lineInitializeEx(&Telephony.LineApp, nullptr, LineCallback, nullptr, &Telephony.LineCount, &version, &params);
  } while (r == static_cast<LONG>(LINEERR_REINIT) && GetTickCount() - start <= kReinitRetryMs);
  if (r) {
    LogPrintf(u"TAPI: Initialize Fails 0x%0X", static_cast<DWORD>(r));
    return r;
  }
  if (Telephony.LineCount == 0) {
    LogPrintf(u"TAPI: There are no devices available");
    return static_cast<LONG>(LINEERR_NODEVICE);
  }
  // The parentheses zero the handles, which lets TapiShutdown close just the lines that were
  // opened; nothrow turns a lack of memory into the null tested below.
  Telephony.LineHandles = new (std::nothrow) HLINE[Telephony.LineCount]();
  Telephony.LineDevices = new (std::nothrow) LineDevice[Telephony.LineCount]();
  if (!Telephony.LineHandles || !Telephony.LineDevices) {
    LogPrintf(u"TAPI: Out of Memory");
    return static_cast<LONG>(LINEERR_NOMEM);
  }
  Telephony.DialLine.Line = 0;
  bool opened = false;
  for (DWORD device = 0; device < Telephony.LineCount; ++device) {
    LineDevice& record = Telephony.LineDevices[device];
    // A device that can't be probed or has no voice is passed over and does not stop the others.
    if (ProbeLineDevice(device, &record) != 0 || record.Voice == 0) continue;
    // Monitoring brings the events of calls this program did not start; ownership lets it receive
    // and control calls of the listed media modes.
    r = lineOpen(Telephony.LineApp, device, &Telephony.LineHandles[device], record.Version, 0, 0,
                 LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER,
                 LINEMEDIAMODE_INTERACTIVEVOICE | LINEMEDIAMODE_DATAMODEM, nullptr);
    if (r == 0) {
      if (Debug()) LogPrintf(u"TAPI: %d Handle 0x%0X", static_cast<int>(device), Telephony.LineHandles[device]);
      // The first line opened becomes the one to dial on. The copied `Line` is still 0, because
      // the handle went to `LineHandles`, so CurrentLineClose can't close the monitoring line by
      // mistake.
      if (!opened) Telephony.DialLine = record;
      opened = true;
    } else if (Debug()) {
      LogPrintf(u"TAPI: %d Error 0x%0X", static_cast<int>(device), static_cast<DWORD>(r));
    }
  }
  return 0;
}

// Lines are closed before the TAPI session, and the arrays freed after their last use. Everything
// released is zeroed, so a repeated call finds nothing to close.
void TapiShutdown() {
  for (DWORD i = 0; Telephony.LineHandles && i < Telephony.LineCount; ++i)
    if (Telephony.LineHandles[i]) lineClose(Telephony.LineHandles[i]);
  if (Telephony.LineApp) lineShutdown(Telephony.LineApp);
  Telephony.LineApp = 0;
  delete[] Telephony.LineDevices;
  delete[] Telephony.LineHandles;
  Telephony.LineDevices = nullptr;
  Telephony.LineHandles = nullptr;
  Telephony.LineCount = 0;
  Telephony.VoiceCall1 = Telephony.VoiceCall2 = 0;
  Telephony.DataCall = 0;
  // Cleared without posting a message: no further events will come to end these calls.
  Watcher.Incoming = 0;
  Watcher.Dialing = 0;
  Watcher.Talking = 0;
  Watcher.AnswerAfterEnd = 0;
}

// What `device` means depends on the message: a call handle for call state and call information, a
// line handle for LINE_CLOSE.
void LineCallback(DWORD device, DWORD message, DWORD, DWORD param1, DWORD param2, DWORD param3) {
  if (Debug()) {
    LogPrintf(u"TAPI: dwMsg=%d 1=0x%0X 2=0x%0X 3=0x%0X", static_cast<int>(message), param1, param2, param3);
    LogPrintf(u"TAPI: Talking=0x%0X Dialing=0x%0X Incoming=0x%0X, CallWaiting=0x%0X",
              static_cast<DWORD>(Watcher.Talking.load()), static_cast<DWORD>(Watcher.Dialing.load()),
              static_cast<DWORD>(Watcher.Incoming.load()), static_cast<DWORD>(Watcher.CallWaiting.load()));
  }
  switch (message) {
    case LINE_CALLSTATE: OnCallState(device, param1); break;
    case LINE_CALLINFO: OnCallInfo(device, param1); break;
    case LINE_CLOSE:
      // The test for nonzero keeps a zero handle from matching a dial line that is not open.
      if (device && device == Telephony.DialLine.Line) CurrentLineClose();
      break;
    case LINE_REPLY:
      // lineMakeCall finishes asynchronously: its positive request number returns in `param1` and
      // the outcome in `param2`, where anything but 0 is a failure.
      if (static_cast<LONG>(param1) == Telephony.DialRequest && param2 != 0) {
        TellDialerOfFailure();
        CurrentLineClose();
      }
      break;
    default: break;
  }
}

// True means that TAPI accepted the request, not that anybody answered; the later outcome arrives
// through LineCallback. Each failure falls through to the common end, which closes the line and
// tells the emergency dialer.
bool MakePhoneCall(const WCHAR* number) {
  if (Debug()) LogPrintf(u"MakePhoneCall: %s", number);
  // Zero marks that no request has been made, so a failure before lineMakeCall still closes the
  // line at the end.
  Telephony.DialRequest = 0;
  std::memset(Telephony.DialableNumber, 0, sizeof Telephony.DialableNumber);
  bool result = false;
  LineDevice& dial = Telephony.DialLine;
  LONG r = lineOpen(Telephony.LineApp, dial.Device, &dial.Line, dial.Version, 0, 0, LINECALLPRIVILEGE_NONE, 0,
                    nullptr);
  if (r == 0) {
    if (Debug()) LogPrintf(u"MakePhoneCall H=%0X %d", dial.Line, 0);
    Record out(kTranslateBytes);
    r = lineTranslateAddress(Telephony.LineApp, dial.Device, dial.Version, number, 0, 0,
                             out.As<LINETRANSLATEOUTPUT>());
    if (r == 0 && out.As<LINETRANSLATEOUTPUT>()->dwNeededSize > out.As<LINETRANSLATEOUTPUT>()->dwTotalSize) {
      out = Record(out.As<LINETRANSLATEOUTPUT>()->dwNeededSize);
      r = lineTranslateAddress(Telephony.LineApp, dial.Device, dial.Version, number, 0, 0,
                               out.As<LINETRANSLATEOUTPUT>());
    }
    const LINETRANSLATEOUTPUT* t = out.As<LINETRANSLATEOUTPUT>();
    std::u16string dialable = r == 0 ? out.StringAt(t->dwDialableStringOffset, t->dwDialableStringSize) : u"";
    std::u16string displayable = r == 0 ? out.StringAt(t->dwDisplayableStringOffset, t->dwDisplayableStringSize) : u"";
    // A dialable string longer than the buffer is refused, not dialled cut short.
    if (r == 0 && !dialable.empty() && dialable.size() < kDialableChars) {
      if (Debug()) LogPrintf(u"MakePhoneCall 1");
      // Bytes including the terminator: "555" takes 8, giving a record of 188 bytes with the text
      // at offset 180.
      DWORD displayBytes = static_cast<DWORD>((displayable.size() + 1) * sizeof(char16_t));
      Record params(kCallParamsBytes + displayBytes);
      LINECALLPARAMS* p = params.As<LINECALLPARAMS>();
      p->dwBearerMode = LINEBEARERMODE_VOICE;
      p->dwMediaMode = LINEMEDIAMODE_INTERACTIVEVOICE;
      p->dwCallParamFlags = LINECALLPARAMFLAGS_IDLE;
      p->dwAddressMode = LINEADDRESSMODE_DIALABLEADDR;
      p->dwAddressID = 0;
      p->dwDisplayableAddressOffset = kCallParamsBytes;
      p->dwDisplayableAddressSize = displayBytes;
      std::memcpy(params.bytes.data() + kCallParamsBytes, displayable.c_str(), displayBytes);
      if (Debug()) LogPrintf(u"MakePhoneCall 2");
      wcsncpy(Telephony.DialableNumber, dialable.c_str(), kDialableChars - 1);
      if (Debug()) LogPrintf(u"MakePhoneCall %s", Telephony.DialableNumber);
      // Reset before the call exists, so that an earlier call's end is not taken for this one's.
      Telephony.DialCallEnded = false;
      Telephony.DialRequest = lineMakeCall(dial.Line, &Telephony.DialCall, Telephony.DialableNumber, 0, p);
      if (Debug()) LogPrintf(u"MakePhoneCall 3 %0X", static_cast<DWORD>(Telephony.DialRequest));
      result = Telephony.DialRequest > 0;
    }
  }
  // After an accepted request the line stays open, as the call lives on it until CurrentLineClose.
  if (Telephony.DialRequest <= 0 && dial.Line) CurrentLineClose();
  if (!result) TellDialerOfFailure();
  if (Debug()) LogPrintf(u"MakePhoneCall End %d", result ? 1 : 0);
  return result;
}

// Reached from several ends of a call; the handles are zeroed as they are released, so a further
// call does nothing. It blocks its thread for three seconds while there is a call to drop.
void CurrentLineClose() {
  if (Debug()) LogPrintf(u"CurrentLineClose %0X", Telephony.DialCall);
  if (HCALL call = Telephony.DialCall) {
    lineDrop(call, nullptr, 0);
    // lineDrop only starts the drop, so time is given for it to take effect before the handle is
    // released.
    Sleep(kDropSettleMs);
    lineDeallocateCall(call);
    Telephony.DialCall = 0;
    // A released call sends no more events: the end of the dialled call that its
    // disconnection would have told is taken here.
    if (!Telephony.DialCallEnded) VoiceCallEnded(call);
    Telephony.DialCallEnded = false;
  }
  // The line goes after its call.
  if (Telephony.DialLine.Line) {
    lineClose(Telephony.DialLine.Line);
    Telephony.DialLine.Line = 0;
  }
}

// Dropping a call requires owning it, hence the privilege first. If that is refused, the handle is
// kept for another attempt; once lineDrop has been asked, it is forgotten whatever the result.
bool DropOfferedCall() {
  HCALL call = Telephony.OfferedCall;
  if (!call) return false;
  LONG r = lineSetCallPrivilege(call, LINECALLPRIVILEGE_OWNER);
  if (Debug()) LogPrintf(u"lineSetCallPrivilege %0X", static_cast<DWORD>(r));
  if (r != 0) return false;
  r = lineDrop(call, nullptr, 0);
  if (Debug()) LogPrintf(u"lineDrop %0X(%0X)", call, static_cast<DWORD>(r));
  Telephony.OfferedCall = 0;
  // A positive value is the number of an accepted asynchronous request.
  return r > 0;
}

// If the call's information can't be read, the mode counts as 0 and the call as not voice.
bool IsVoiceCall(HCALL call) {
  Record info(kCallInfoBytes);
  DWORD mode = ReadCallInfo(call, &info) == 0 ? info.As<LINECALLINFO>()->dwMediaMode : 0;
  bool voice = (mode & kVoiceMask) != 0;
  if (Debug()) LogPrintf(u"TAPI: IsVoiceCall=0x%0X MediaMode=0x%0X", voice ? 1u : 0u, mode);
  return voice;
}

// Rejects text with any character above 126, so "+4912" passes and so do letters. Null and empty
// text give true.
bool IsPrintableNumber(const WCHAR* text) {
  for (int i = 0; text && text[i]; ++i) {
    if (text[i] > 126) {
      if (Debug()) LogPrintf(u"Non Numeric %d(%d)", i, static_cast<int>(text[i]));
      return false;
    }
  }
  return true;
}

// The message carries no value, so callers set the `Watcher` flags before posting and the receiver
// reads them there.
void PostToOwnWindow(UINT message) {
  PostMessageW(Watcher.OwnWindow, message, 0, 0);
  if (Debug())
    LogPrintf(u"TAPI: Msg=%d Talking=0x%0X Dialing=0x%0X Incoming=0x%0X", static_cast<int>(message),
              static_cast<DWORD>(Watcher.Talking.load()), static_cast<DWORD>(Watcher.Dialing.load()),
              static_cast<DWORD>(Watcher.Incoming.load()));
}

void ArmHookReenable() {
  if (Watcher.InCallVolumeControl) return;
  if (Debug()) LogPrintf(u"WM_TurnOnHookLater");
  // Setting the same timer again restarts its second, so calls ending close together lead to one
  // expiry.
  SetTimer(Watcher.OwnWindow, WM_TurnOnHookLater, kHookReenableMs, nullptr);
}
