// The line functions: requests to the device's telephony, and the line events it sends,
// handed to each application's callback through the hidden window that lineInitializeEx
// made on the initialising thread.
#include "platform/telephony/line.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/link/device_link.h"
#include "platform/windows/window.h"

namespace {

// Both ends of the version range are accepted. Calls that take a negotiated version check it
// against these two again.
constexpr DWORD kLowestVersion = 0x10003;
constexpr DWORD kHighestVersion = 0x20000;
// The message carries the application's id in wParam and nothing of the event, which waits in the
// application's deque.
constexpr UINT kLineEventMessage = WM_USER + 1;
constexpr const char16_t* kHiddenWindowClass = u"LineEvents";

// One application: its callback, its hidden window and the events waiting for it.
struct LineApplication {
  LINECALLBACK callback = nullptr;
  HWND window = nullptr;
  // Filled by the device link's reader thread and emptied by the window's thread, oldest first;
  // touch it only with g_mutex held.
  std::deque<wire::LineEvent> events;
};

std::mutex g_mutex;  // guards the table and every application's events
// Allocated on first use and never freed, so the table is still there if an event arrives while
// the process's statics are being destroyed. Callers hold g_mutex.
std::map<DWORD, std::shared_ptr<LineApplication>>& Applications() {
  static auto* apps = new std::map<DWORD, std::shared_ptr<LineApplication>>();
  return *apps;
}

// Returns a shared pointer so that the record stays valid for the caller even if lineShutdown
// takes it out of the table meanwhile. Takes g_mutex itself, so it must not be called with the
// lock held.
std::shared_ptr<LineApplication> FindApplication(DWORD app) {
  std::lock_guard<std::mutex> g(g_mutex);
  auto it = Applications().find(app);
  return it == Applications().end() ? nullptr : it->second;
}

// The hidden window's procedure: each posted wake-up hands the oldest waiting event to the
// callback. One event at a time, so that a callback that runs a message loop of its own (or
// shuts the application down) sees the rest in order, or not at all.
LRESULT HiddenWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != kLineEventMessage) return DefWindowProcW(hwnd, msg, wParam, lParam);
  auto app = FindApplication(static_cast<DWORD>(wParam));
  // A wake-up posted before lineShutdown can arrive after the application has left the table.
  if (!app) return 0;
  wire::LineEvent e;
  {
    std::lock_guard<std::mutex> g(g_mutex);
    // Wake-ups can outnumber events, because lineDeallocateCall removes events whose messages are
    // already posted.
    if (app->events.empty()) return 0;
    e = app->events.front();
    app->events.pop_front();
  }
  // The lock is released by now: a callback may call lineShutdown or lineDeallocateCall, which
  // take the same non-recursive mutex and would otherwise deadlock.
  if (app->callback) app->callback(e.device, e.message, e.instance, e.param1, e.param2, e.param3);
  return 0;
}

// Registers the window class and the event listener once per process. lineInitializeEx calls it
// first, because it needs the class to create its window.
void RegisterOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = HiddenWindowProc;
    wc.lpszClassName = kHiddenWindowClass;
    RegisterClassW(&wc);
    // On the device link's reader thread: the event waits for its application's thread.
    platform::link::OnEvent<wire::LineEvent>([](const wire::LineEvent& e) {
      HWND window = nullptr;
      {
        std::lock_guard<std::mutex> g(g_mutex);
        auto it = Applications().find(e.app);
        // An event for an application that is not in the table, such as one already shut down, is
        // dropped.
        if (it == Applications().end()) return;
        it->second->events.push_back(e);
        window = it->second->window;
      }
      // Posting moves the work to the thread that created the window, so the callback runs only
      // while that thread pumps messages. The event is queued before the post, so the wake-up
      // finds it.
      PostMessageW(window, kLineEventMessage, e.app, 0);
    });
  });
}

// Writes a string into a variable-size record at *used when it fits; the needed size grows
// either way. Sets the record's size and offset fields (0 for an empty string).
void PlaceString(void* record, DWORD total, DWORD* used, DWORD* needed, const std::u16string& text, DWORD* sizeField,
                 DWORD* offsetField) {
  *sizeField = 0;
  *offsetField = 0;
  if (text.empty()) return;
  // Counts bytes with the terminator: "Ann" takes (3 + 1) * 2 = 8.
  DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
  *needed += bytes;
  // A string that does not fit is left out whole, never cut. With 6 bytes left, those 8 only raise
  // the needed size, and a shorter string placed later may still go in.
  if (*used + bytes > total) return;
  std::memcpy(static_cast<uint8_t*>(record) + *used, text.c_str(), bytes);
  *sizeField = bytes;
  *offsetField = *used;
  *used += bytes;
}

}  // namespace

// Registers the application with the device, makes its hidden window on the calling thread and
// only then enters it in the table. The outputs are written on success alone.
LONG lineInitializeEx(HLINEAPP* lineApp, HINSTANCE, LINECALLBACK callback, LPCWSTR, DWORD* numDevices,
                      DWORD* apiVersion, LINEINITIALIZEEXPARAMS* params) {
  if (!lineApp || !numDevices || !callback) return static_cast<LONG>(LINEERR_INVALPOINTER);
  // Null params are accepted; when given, they must ask for the hidden window, the one way events
  // are delivered here.
  if (params && params->dwOptions != LINEINITIALIZEEXOPTION_USEHIDDENWINDOW)
    return static_cast<LONG>(LINEERR_INVALPARAM);
  RegisterOnce();
  wire::LineInitializeAnswer answer;
  if (!platform::link::Call(wire::LineInitializeRequest{}, &answer)) return static_cast<LONG>(LINEERR_NODEVICE);
  if (answer.result) return static_cast<LONG>(answer.result);
  auto app = std::make_shared<LineApplication>();
  app->callback = callback;
  app->window = CreateWindowExW(0, kHiddenWindowClass, u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!app->window) {
    // Without its window no event could reach the callback.
    wire::LineResultAnswer ignored;
    // The device has already given out an application id, so it is handed back before failing.
    platform::link::Call(wire::LineShutdownRequest{answer.app}, &ignored);
    return static_cast<LONG>(LINEERR_NOMEM);
  }
  {
    std::lock_guard<std::mutex> g(g_mutex);
    Applications()[answer.app] = app;
  }
  *lineApp = answer.app;
  *numDevices = answer.devices;
  // Zero asks for the highest version and larger values are lowered to it: 0x30000 becomes
  // 0x20000, while 0x10004 stays.
  if (apiVersion) *apiVersion = std::min<DWORD>(*apiVersion ? *apiVersion : kHighestVersion, kHighestVersion);
  return 0;
}

LONG lineShutdown(HLINEAPP lineApp) {
  std::shared_ptr<LineApplication> app;
  {
    std::lock_guard<std::mutex> g(g_mutex);
    auto it = Applications().find(lineApp);
    if (it == Applications().end()) return static_cast<LONG>(LINEERR_INVALAPPHANDLE);
    app = it->second;
    // Leaving the table comes first: from here the reader thread queues nothing more for the
    // application, and wake-ups still in the message queue find no entry. The local pointer keeps
    // the window handle for the end.
    Applications().erase(it);
  }
  wire::LineResultAnswer answer;
  platform::link::Call(wire::LineShutdownRequest{lineApp}, &answer);
  // Windows lets only the creating thread destroy a window, so shutdown belongs on the thread that
  // called lineInitializeEx.
  if (app->window) DestroyWindow(app->window);
  return static_cast<LONG>(answer.result);
}

LONG lineNegotiateAPIVersion(HLINEAPP lineApp, DWORD device, DWORD lowVersion, DWORD highVersion, DWORD* apiVersion,
                             LINEEXTENSIONID* extensionId) {
  if (!apiVersion) return static_cast<LONG>(LINEERR_INVALPOINTER);
  if (!FindApplication(lineApp)) return static_cast<LONG>(LINEERR_INVALAPPHANDLE);
  // The caller's range must be in order and overlap the supported one. The highest common version
  // wins: 0x10003 to 0x10004 gives 0x10004, and 0x10004 to 0x30000 gives 0x20000.
  if (highVersion < kLowestVersion || lowVersion > kHighestVersion || lowVersion > highVersion)
    return static_cast<LONG>(LINEERR_INCOMPATIBLEAPIVERSION);
  // The device says whether the line exists.
  wire::LineDevCapsAnswer caps;
  platform::link::Call(wire::LineDevCapsRequest{lineApp, device}, &caps);
  if (caps.result) return static_cast<LONG>(caps.result);
  *apiVersion = std::min(highVersion, kHighestVersion);
  if (extensionId) *extensionId = {};
  return 0;
}

LONG lineGetDevCaps(HLINEAPP lineApp, DWORD device, DWORD apiVersion, DWORD, LINEDEVCAPS* caps) {
  if (!caps) return static_cast<LONG>(LINEERR_INVALPOINTER);
  // The caller sets dwTotalSize before the call; it must cover at least the fixed part, which is
  // written without further checks.
  if (caps->dwTotalSize < sizeof(LINEDEVCAPS)) return static_cast<LONG>(LINEERR_STRUCTURETOOSMALL);
  if (apiVersion < kLowestVersion || apiVersion > kHighestVersion)
    return static_cast<LONG>(LINEERR_INCOMPATIBLEAPIVERSION);
  wire::LineDevCapsAnswer answer;
  if (!platform::link::Call(wire::LineDevCapsRequest{lineApp, device}, &answer))
    return static_cast<LONG>(LINEERR_NODEVICE);
  if (answer.result) return static_cast<LONG>(answer.result);
  // The clearing below wipes the caller's size too, so it is saved and put back. Bytes after the
  // fixed part are not cleared.
  DWORD total = caps->dwTotalSize;
  std::memset(caps, 0, sizeof(LINEDEVCAPS));
  caps->dwTotalSize = total;
  // Strings go directly behind the fixed part, so both counts start at its size.
  DWORD used = sizeof(LINEDEVCAPS), needed = sizeof(LINEDEVCAPS);
  caps->dwPermanentLineID = device;
  caps->dwNumAddresses = answer.addresses;
  caps->dwMediaModes = answer.mediaModes;
  caps->dwBearerModes = LINEBEARERMODE_VOICE;
  caps->dwAddressModes = LINEADDRESSMODE_DIALABLEADDR;
  PlaceString(caps, total, &used, &needed, answer.name, &caps->dwLineNameSize, &caps->dwLineNameOffset);
  caps->dwUsedSize = used;
  // A needed size above dwTotalSize tells the caller that the name was left out; the call still
  // returns 0.
  caps->dwNeededSize = needed;
  return 0;
}

// Checks the arguments here and leaves the choice of line, privileges and media modes to the
// device. The instance value travels with the request, and *line is written only on success.
LONG lineOpen(HLINEAPP lineApp, DWORD device, HLINE* line, DWORD apiVersion, DWORD, DWORD instance, DWORD privileges,
              DWORD mediaModes, const LINECALLPARAMS*) {
  if (!line) return static_cast<LONG>(LINEERR_INVALPOINTER);
  if (!FindApplication(lineApp)) return static_cast<LONG>(LINEERR_INVALAPPHANDLE);
  if (apiVersion < kLowestVersion || apiVersion > kHighestVersion)
    return static_cast<LONG>(LINEERR_INCOMPATIBLEAPIVERSION);
  wire::LineOpenAnswer answer;
  if (!platform::link::Call(wire::LineOpenRequest{lineApp, device, privileges, mediaModes, instance}, &answer))
    return static_cast<LONG>(LINEERR_NODEVICE);
  if (answer.result) return static_cast<LONG>(answer.result);
  *line = answer.line;
  return 0;
}

LONG lineClose(HLINE line) {
  wire::LineResultAnswer answer;
  if (!platform::link::Call(wire::LineCloseRequest{line}, &answer)) return static_cast<LONG>(LINEERR_INVALLINEHANDLE);
  return static_cast<LONG>(answer.result);
}

// Fills the record in the same way as lineGetDevCaps: fixed part cleared, strings behind it, and
// success even when some strings did not fit.
LONG lineGetCallInfo(HCALL call, LINECALLINFO* info) {
  if (!info) return static_cast<LONG>(LINEERR_INVALPOINTER);
  if (info->dwTotalSize < sizeof(LINECALLINFO)) return static_cast<LONG>(LINEERR_STRUCTURETOOSMALL);
  wire::LineCallInfoAnswer answer;
  if (!platform::link::Call(wire::LineCallInfoRequest{call}, &answer))
    return static_cast<LONG>(LINEERR_INVALCALLHANDLE);
  if (answer.result) return static_cast<LONG>(answer.result);
  DWORD total = info->dwTotalSize;
  std::memset(info, 0, sizeof(LINECALLINFO));
  info->dwTotalSize = total;
  DWORD used = sizeof(LINECALLINFO), needed = sizeof(LINECALLINFO);
  info->dwMediaMode = answer.mediaMode;
  info->dwCallStates = answer.state;
  info->dwBearerMode = LINEBEARERMODE_VOICE;
  // The flags follow the device's answer and not what fits: a caller's number can be marked as
  // known while its size and offset are 0 for lack of room.
  info->dwCallerIDFlags = answer.callerId.empty() ? LINECALLPARTYID_UNAVAIL : LINECALLPARTYID_ADDRESS;
  if (!answer.callerName.empty()) info->dwCallerIDFlags |= LINECALLPARTYID_NAME;
  // The order decides who gets scarce room: number, then name, then application name.
  PlaceString(info, total, &used, &needed, answer.callerId, &info->dwCallerIDSize, &info->dwCallerIDOffset);
  PlaceString(info, total, &used, &needed, answer.callerName, &info->dwCallerIDNameSize, &info->dwCallerIDNameOffset);
  PlaceString(info, total, &used, &needed, answer.appName, &info->dwAppNameSize, &info->dwAppNameOffset);
  info->dwUsedSize = used;
  info->dwNeededSize = needed;
  return 0;
}

// No dialling rules are applied: the address comes back unchanged as both the dialable and the
// displayable string, and the device is not asked.
LONG lineTranslateAddress(HLINEAPP lineApp, DWORD, DWORD apiVersion, LPCWSTR addressIn, DWORD, DWORD,
                          LINETRANSLATEOUTPUT* output) {
  if (!output || !addressIn) return static_cast<LONG>(LINEERR_INVALPOINTER);
  if (!FindApplication(lineApp)) return static_cast<LONG>(LINEERR_INVALAPPHANDLE);
  if (apiVersion < kLowestVersion || apiVersion > kHighestVersion)
    return static_cast<LONG>(LINEERR_INCOMPATIBLEAPIVERSION);
  if (output->dwTotalSize < sizeof(LINETRANSLATEOUTPUT)) return static_cast<LONG>(LINEERR_STRUCTURETOOSMALL);
  std::u16string address = addressIn;
  if (address.empty()) return static_cast<LONG>(LINEERR_INVALADDRESS);
  DWORD total = output->dwTotalSize;
  std::memset(output, 0, sizeof(LINETRANSLATEOUTPUT));
  output->dwTotalSize = total;
  DWORD used = sizeof(LINETRANSLATEOUTPUT), needed = sizeof(LINETRANSLATEOUTPUT);
  // Both strings or neither: a caller that finds the needed size too big asks again.
  DWORD bytes = static_cast<DWORD>((address.size() + 1) * sizeof(char16_t));
  // For "12345" each copy takes 12 bytes, so 24 must be free. With 20 left neither is written,
  // although one would fit.
  if (used + 2 * bytes <= total) {
    PlaceString(output, total, &used, &needed, address, &output->dwDialableStringSize,
                &output->dwDialableStringOffset);
    PlaceString(output, total, &used, &needed, address, &output->dwDisplayableStringSize,
                &output->dwDisplayableStringOffset);
  } else {
    // PlaceString is not called on this path, so the needed size is raised here by hand.
    needed += 2 * bytes;
  }
  output->dwUsedSize = used;
  output->dwNeededSize = needed;
  return 0;
}

LONG lineMakeCall(HLINE line, HCALL* call, LPCWSTR destAddress, DWORD, const LINECALLPARAMS*) {
  if (!call) return static_cast<LONG>(LINEERR_INVALPOINTER);
  wire::LineMakeCallAnswer answer;
  if (!platform::link::Call(wire::LineMakeCallRequest{line, destAddress ? destAddress : u""}, &answer))
    return static_cast<LONG>(LINEERR_INVALLINEHANDLE);
  // A positive result is the request's id, and only then is there a call handle to store. Error
  // codes have the top bit set, so they turn negative as a LONG and leave *call alone.
  if (static_cast<LONG>(answer.result) > 0) *call = answer.call;
  return static_cast<LONG>(answer.result);
}

namespace {
// The common path of drop, deallocate and set privilege; the privilege means something only for
// the last, and the others send 0.
LONG CallAction(HCALL call, wire::LineCallAction action, DWORD privilege) {
  wire::LineResultAnswer answer;
  if (!platform::link::Call(wire::LineCallActionRequest{call, action, privilege}, &answer))
    return static_cast<LONG>(LINEERR_INVALCALLHANDLE);
  return static_cast<LONG>(answer.result);
}
}  // namespace

LONG lineDrop(HCALL call, LPCSTR, DWORD) { return CallAction(call, wire::LineCallAction::Drop, 0); }

// A released call's events that still wait are dropped: the program hears nothing more of it.
LONG lineDeallocateCall(HCALL call) {
  // The device goes first: if it refuses, the call still exists and its waiting events are kept.
  LONG r = CallAction(call, wire::LineCallAction::Deallocate, 0);
  if (r != 0) return r;
  std::lock_guard<std::mutex> g(g_mutex);
  // Searches every application's queue, as the call handle alone does not tell which one owns it.
  for (auto& [id, app] : Applications()) {
    auto& events = app->events;
    events.erase(std::remove_if(events.begin(), events.end(),
                                [call](const wire::LineEvent& e) {
                                  // For these two messages the device field holds the call's
                                  // handle. The message is checked as well because in others that
                                  // field can hold another kind of handle with the same number.
                                  return e.device == call && (e.message == LINE_CALLSTATE || e.message == LINE_CALLINFO);
                                }),
                 events.end());
  }
  return 0;
}

LONG lineSetCallPrivilege(HCALL call, DWORD privilege) {
  return CallAction(call, wire::LineCallAction::SetPrivilege, privilege);
}
