// The phone's telephony through the line functions: the calls a monitoring line hears with
// their states in order, the state values written with them, the outgoing call and what the
// far end does with it, handles kept until deallocated, the restart refusal, line devices
// without voice; and the phone program's windows, which answer, refuse and end calls on
// their soft keys and keys.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/handles.h"
#include "platform/telephony/line.h"
#include "platform/telephony/phone.h"
#include "platform/windows/window.h"
#include "tests/support/eventually.h"
#include "tests/support/test_device.h"

namespace {

using testing_support::Eventually;
using testing_support::TestDevice;

// What the callback heard, one word a call: "state 0x2", "info 0x8000", "reply 0".
std::mutex g_heardMutex;
// Global because the line callback is a plain function with no object to write to. SetUp empties
// it so that a test does not see what an earlier one left behind.
std::vector<std::string> g_heard;

// Upper-case digits without leading zeros, the form in which the expected events are written and
// in which call handles appear in the call list. The longest result, 0xFFFFFFFF, takes 11
// characters with its null and fits the buffer.
std::string Hex(DWORD v) {
  char t[16];
  std::snprintf(t, sizeof t, "0x%X", v);
  return t;
}

// For a state or information message the first parameter says what changed. For a reply the first
// is the request's number and the second its result, so the second is recorded. Other messages
// leave no entry and do not count towards the number a test waits for.
void Record(DWORD, DWORD message, DWORD, DWORD p1, DWORD p2, DWORD) {
  std::lock_guard<std::mutex> g(g_heardMutex);
  if (message == LINE_CALLSTATE) g_heard.push_back("state " + Hex(p1));
  if (message == LINE_CALLINFO) g_heard.push_back("info " + Hex(p1));
  if (message == LINE_REPLY) g_heard.push_back("reply " + Hex(p2));
}

// Pumps this thread's messages (the callback runs from them) until `n` events were heard.
std::vector<std::string> HeardAtLeast(size_t n) {
  Eventually([&] {
    // Pumping comes before the lock is taken, because Record runs inside it on this same thread
    // and takes the mutex itself. Pumping with the lock held would block the thread on its own
    // mutex.
    platform::PumpPendingMessages();
    std::lock_guard<std::mutex> g(g_heardMutex);
    return g_heard.size() >= n;
  });
  // One more round after the count is reached brings in events beyond the expected ones, so that
  // an extra event makes an exact comparison fail instead of turning up in the next step.
  platform::PumpPendingMessages();
  std::lock_guard<std::mutex> g(g_heardMutex);
  std::vector<std::string> out;
  // The swap empties the shared list, so a later call counts from zero. When the wait runs out,
  // the caller gets whatever was heard so far and its comparison shows the difference.
  out.swap(g_heard);
  return out;
}

using Heard = std::vector<std::string>;

class Telephony : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone_.ok()) << phone_.error();
    std::lock_guard<std::mutex> g(g_heardMutex);
    g_heard.clear();
  }
  void TearDown() override {
    // The handle is 0 in a test that did not initialise the line functions. Shutting down also
    // closes lines still open, which is why the tests may leave line_ and a dialling line as they
    // are.
    if (app_) lineShutdown(app_);
  }
  // This program as a telephony application with device 0 open as `privileges`.
  void OpenLine(DWORD privileges = LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER) {
    // With the hidden-window option the callback is delivered through the message queue of the
    // initialising thread, so nothing is heard until that thread pumps its messages.
    LINEINITIALIZEEXPARAMS params{sizeof params, 0, 0, LINEINITIALIZEEXOPTION_USEHIDDENWINDOW, nullptr, 0};
    DWORD version = 0x20000;
    ASSERT_EQ(lineInitializeEx(&app_, nullptr, Record, nullptr, &devices_, &version, &params), 0);
    // The 7 is the callback instance, which Record ignores. Whether calls are heard depends on the
    // privileges passed here.
    ASSERT_EQ(lineOpen(app_, 0, &line_, 0x20000, 0, 7, privileges, LINEMEDIAMODE_INTERACTIVEVOICE, nullptr), 0);
  }
  std::string Reg(const char* key, const char* name) const {
    auto r = phone_.Ctl({"reg", "get", key, name});
    // A failed read becomes a word of its own, so a comparison shows a missing value plainly.
    return r.ok ? r.text : "absent";
  }
  // The call's handle from "call=0x..." of a control answer.
  static HCALL HandleOf(const std::string& answer) {
    // In base 16 stoul accepts the 0x prefix and stops at the first character that is no hex
    // digit, so text after the handle does not disturb it.
    return static_cast<HCALL>(std::stoul(answer.substr(answer.find('=') + 1), nullptr, 16));
  }
  std::u16string CallerId(HCALL call) {
    std::vector<uint8_t> buffer(512);
    auto* info = reinterpret_cast<LINECALLINFO*>(buffer.data());
    // The caller must state the size of the buffer before the call. The number is stored behind
    // the fixed part, at a byte offset from the start of the record, hence the 512 bytes. A failed
    // call and a call without a number both give an empty string.
    info->dwTotalSize = static_cast<DWORD>(buffer.size());
    if (lineGetCallInfo(call, info) != 0 || !info->dwCallerIDSize) return u"";
    return reinterpret_cast<const char16_t*>(buffer.data() + info->dwCallerIDOffset);
  }

  TestDevice phone_;
  HLINEAPP app_ = 0;
  HLINE line_ = 0;
  DWORD devices_ = 0;
};

constexpr const char* kPhoneState = "HKLM\\System\\State\\Phone";

TEST_F(Telephony, AnIncomingCallPassesItsStatesWithTheStateValuesInStep) {
  OpenLine();
  EXPECT_EQ(devices_, 1u);
  // A caller-id delay of 0 lets the number follow the offer without the phone's clock being moved
  // on.
  HCALL call = HandleOf(phone_.CtlOk({"call", "incoming", "5551234", "--name", "Alice", "--callerid-ms", "0"}));
  EXPECT_EQ(HeardAtLeast(2), (Heard{"state 0x2", "info 0x8000"}));
  EXPECT_EQ(CallerId(call), u"5551234");
  EXPECT_EQ(Reg(kPhoneState, "Status"), "dword 0x00010000 65536");
  EXPECT_EQ(Reg(kPhoneState, "Incoming Caller Number"), "sz0 5551234");
  phone_.CtlOk({"call", "answer"});
  EXPECT_EQ(HeardAtLeast(1), (Heard{"state 0x100"}));
  // Answering takes the 0x10000 of the offered call out of the status, and the call now shows in
  // the active count instead.
  EXPECT_EQ(Reg(kPhoneState, "Status"), "dword 0x00000000 0");
  EXPECT_EQ(Reg(kPhoneState, "Active Call Count"), "dword 0x00000001 1");
  phone_.CtlOk({"call", "end"});
  EXPECT_EQ(HeardAtLeast(2), (Heard{"state 0x4000", "state 0x1"}));
  EXPECT_EQ(Reg(kPhoneState, "Active Call Count"), "dword 0x00000000 0");
  // The idle call stays until its handle is released; its information is still there.
  EXPECT_NE(phone_.CtlOk({"call", "list"}).find("idle incoming voice number=5551234"), std::string::npos);
  EXPECT_EQ(CallerId(call), u"5551234");
  EXPECT_EQ(lineDeallocateCall(call), 0);
  EXPECT_EQ(phone_.CtlOk({"call", "list"}), "");
  LINECALLINFO info{};
  // The size is filled in properly so that the released handle is the reason for the error, not
  // the record.
  info.dwTotalSize = sizeof info;
  EXPECT_EQ(lineGetCallInfo(call, &info), static_cast<LONG>(LINEERR_INVALCALLHANDLE));
}

TEST_F(Telephony, AWithheldNumberNeverReachesTheProgramsAndAnUnansweredCallIsMissed) {
  OpenLine();
  // Starting from 2 shows that the missed call is added to the existing count, giving 3, and does
  // not just set it to 1.
  phone_.CtlOk({"reg", "set", "HKCU\\System\\State\\Phone", "Missed Call Count", "dword", "2"});
  HCALL call = HandleOf(phone_.CtlOk({"call", "incoming", "5550000", "--withheld", "--callerid-ms", "0"}));
  // The exact comparison also proves that no information event follows the offer, as it does for a
  // number that is shown.
  EXPECT_EQ(HeardAtLeast(1), (Heard{"state 0x2"}));
  EXPECT_EQ(CallerId(call), u"");
  // The caller hangs up before anybody answered.
  phone_.CtlOk({"call", "end"});
  EXPECT_EQ(HeardAtLeast(2), (Heard{"state 0x4000", "state 0x1"}));
  EXPECT_EQ(Reg("HKCU\\System\\State\\Phone", "Missed Call Count"), "dword 0x00000003 3");
}

TEST_F(Telephony, AHeldCallSaysSoInTheStatusAndComesBack) {
  OpenLine();
  HCALL call = HandleOf(phone_.CtlOk({"call", "incoming", "5551234", "--withheld"}));
  phone_.CtlOk({"call", "answer"});
  EXPECT_EQ(HeardAtLeast(2), (Heard{"state 0x2", "state 0x100"}));
  phone_.CtlOk({"call", "hold"});
  EXPECT_EQ(HeardAtLeast(1), (Heard{"state 0x200"}));
  EXPECT_EQ(Reg(kPhoneState, "Status"), "dword 0x00004000 16384");
  // A held call still counts as active; what marks it is the 0x4000 in the status.
  EXPECT_EQ(Reg(kPhoneState, "Active Call Count"), "dword 0x00000001 1");
  // The same command works both ways: given again for a held call, it brings the call back to
  // connected.
  phone_.CtlOk({"call", "hold"});
  EXPECT_EQ(HeardAtLeast(1), (Heard{"state 0x100"}));
  EXPECT_EQ(Reg(kPhoneState, "Status"), "dword 0x00000000 0");
  phone_.CtlOk({"call", "end"});
  HeardAtLeast(2);
  EXPECT_EQ(lineDeallocateCall(call), 0);
  EXPECT_FALSE(phone_.Ctl({"call", "hold"}).ok);  // no call to hold
}

// Each row gives the full list of events, in order, for one way the far end can behave. The reply
// comes first and carries the result of the request; the states follow only when it is 0, so
// reply-error has no state at all.
TEST_F(Telephony, TheFarEndOfAnOutgoingCallDoesAsTold) {
  struct Case {
    const char* result;
    Heard heard;
  } cases[] = {
      {"connect", {"reply 0x0", "state 0x10", "state 0x100"}},
      {"busy", {"reply 0x0", "state 0x10", "state 0x40"}},
      {"specialinfo", {"reply 0x0", "state 0x10", "state 0x80"}},
      {"disconnect", {"reply 0x0", "state 0x10", "state 0x4000", "state 0x1"}},
      {"reply-error", {"reply 0x80000007"}},
      {"none", {"reply 0x0", "state 0x10"}},
  };
  OpenLine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    // Chosen before dialling, because the call that follows takes its course from it.
    phone_.CtlOk({"call", "outgoing-result", c.result});
    HLINE dialLine = 0;
    ASSERT_EQ(lineOpen(app_, 0, &dialLine, 0x20000, 0, 0, LINECALLPRIVILEGE_NONE, 0, nullptr), 0);
    HCALL call = 0;
    LONG request = lineMakeCall(dialLine, &call, u"112", 0, nullptr);
    // A positive answer is the number of a request that was accepted. Whether it succeeded comes
    // later as a reply, which is why even the reply-error case passes here.
    EXPECT_GT(request, 0);
    EXPECT_EQ(HeardAtLeast(c.heard.size()), c.heard);
    // The program hangs up and lets the call go.
    if (call) {
      // A positive answer means the drop is under way, and its events are taken out here so they
      // do not run into the next case. Otherwise there is nothing to wait for.
      if (lineDrop(call, nullptr, 0) > 0) HeardAtLeast(3);  // disconnected, idle, the drop's reply
      EXPECT_EQ(lineDeallocateCall(call), 0);
    }
    EXPECT_EQ(lineClose(dialLine), 0);
    // An empty list shows that the call is gone before the next case dials.
    EXPECT_EQ(phone_.CtlOk({"call", "list"}), "");
  }
  HLINE dialLine = 0;
  ASSERT_EQ(lineOpen(app_, 0, &dialLine, 0x20000, 0, 0, LINECALLPRIVILEGE_NONE, 0, nullptr), 0);
  HCALL call = 0;
  // An empty number is refused by the call itself with a negative error, not by a later reply.
  EXPECT_EQ(lineMakeCall(dialLine, &call, u"", 0, nullptr), static_cast<LONG>(LINEERR_INVALADDRESS));
}

TEST_F(Telephony, ALineWithoutMonitorOrOwnerHearsNoCall) {
  OpenLine(LINECALLPRIVILEGE_NONE);
  HCALL call = HandleOf(phone_.CtlOk({"call", "incoming", "5551234", "--callerid-ms", "0"}));
  phone_.CtlOk({"call", "end"});
  platform::PumpPendingMessages();
  // A count of 0 is met at once, so this does not wait; it pumps and hands over whatever has
  // arrived.
  EXPECT_TRUE(HeardAtLeast(0).empty());
  // The control answer names the call, but this program was given no handle to it, so it cannot
  // release it.
  EXPECT_EQ(lineDeallocateCall(call), static_cast<LONG>(LINEERR_INVALCALLHANDLE));
}

TEST_F(Telephony, InitialiseIsRefusedWhileTheTelephonyRestarts) {
  phone_.CtlOk({"tapi", "reinit", "500"});
  LINEINITIALIZEEXPARAMS params{sizeof params, 0, 0, LINEINITIALIZEEXOPTION_USEHIDDENWINDOW, nullptr, 0};
  DWORD version = 0x20000;
  EXPECT_EQ(lineInitializeEx(&app_, nullptr, Record, nullptr, &devices_, &version, &params),
            static_cast<LONG>(LINEERR_REINIT));
  // The restart runs on the phone's clock, so the test moves that on by 600, past the 500 asked
  // for, instead of sleeping.
  phone_.CtlOk({"time", "advance", "600"});
  EXPECT_EQ(lineInitializeEx(&app_, nullptr, Record, nullptr, &devices_, &version, &params), 0);
}

TEST_F(Telephony, LineDevicesSayWhichCarryVoice) {
  phone_.CtlOk({"tapi", "devices", "3", "--voice", "2"});
  // Opened after the devices are set, since the number of devices is read during initialisation.
  OpenLine();
  ASSERT_EQ(devices_, 3u);
  DWORD voiceModes[3] = {};
  for (DWORD d = 0; d < 3; ++d) {
    DWORD version = 0;
    ASSERT_EQ(lineNegotiateAPIVersion(app_, d, 0x10003, 0x20000, &version, nullptr), 0);
    // From the offered range 0x10003 to 0x20000 the highest version is chosen.
    EXPECT_EQ(version, 0x20000u);
    // A record too small for the name: the fixed part and the size it needs.
    std::vector<uint8_t> small(sizeof(LINEDEVCAPS));
    auto* caps = reinterpret_cast<LINEDEVCAPS*>(small.data());
    caps->dwTotalSize = static_cast<DWORD>(small.size());
    // A record without room for the name is no error. The call succeeds, leaves the name size at 0
    // and reports in dwNeededSize how much a second call would have to provide.
    ASSERT_EQ(lineGetDevCaps(app_, d, version, 0, caps), 0);
    EXPECT_GT(caps->dwNeededSize, caps->dwTotalSize);
    EXPECT_EQ(caps->dwLineNameSize, 0u);
    voiceModes[d] = caps->dwMediaModes & LINEMEDIAMODE_INTERACTIVEVOICE;
  }
  EXPECT_EQ(voiceModes[0], 4u);
  EXPECT_EQ(voiceModes[1], 4u);
  EXPECT_EQ(voiceModes[2], 0u);
  DWORD version = 0;
  // With three devices the ids run from 0 to 2, so 3 is the first that does not exist.
  EXPECT_EQ(lineNegotiateAPIVersion(app_, 3, 0x10003, 0x20000, &version, nullptr),
            static_cast<LONG>(LINEERR_BADDEVICEID));
}

// ---- the phone program ----

HWND Window(const char16_t* cls, const char16_t* title = nullptr) { return FindWindowW(cls, title); }

// The soft keys are tried by sending their command to the menu worker window, as 1 for the left
// and 2 for the right. The rows run one after another, and each must end with its call released,
// because the check of the call list looks for the state anywhere in the text.
TEST_F(Telephony, ThePhoneProgramShowsAnOfferedCallAndItsSoftKeysAnswerAndRefuse) {
  struct Case {
    const char* name;
    bool viaBar;
    UINT command;
    const char* after;  // the call's state in `call list`
  } cases[] = {
      {"left soft key", false, 1, "connected"},
      {"left soft key between the bar's messages", true, 1, "connected"},
      {"right soft key", false, 2, "idle"},
  };
  OpenLine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HCALL call = HandleOf(phone_.CtlOk({"call", "incoming", "5551234", "--name", "Alice"}));
    HWND dialog = Window(u"Dialog", u"Phone - Incoming...");
    HWND worker = Window(u"menu_worker", u"");
    HWND bar = Window(u"MS_SOFTKEY_CE_1.0");
    ASSERT_TRUE(dialog && worker && bar);
    EXPECT_EQ(GetForegroundWindow(), dialog);
    DWORD dialogProcess = 0, workerProcess = 0;
    GetWindowThreadProcessId(dialog, &dialogProcess);
    GetWindowThreadProcessId(worker, &workerProcess);
    EXPECT_EQ(dialogProcess, workerProcess);
    EXPECT_NE(GetWindowLongW(worker, GWL_EXSTYLE) & 0x20000000, 0);
    // The bar's window goes along as a number in the command's lParam, or 0 when the command is
    // sent without the bar.
    LPARAM barId = c.viaBar ? static_cast<LPARAM>(HwndToId(bar)) : 0;
    // The 0xC001 message encloses the command, with 1 before it and 0 after it, and the key must
    // still answer the call in between.
    if (c.viaBar) SendMessageW(worker, 0xC001, 1, barId);
    SendMessageW(worker, WM_COMMAND, c.command, barId);
    if (c.viaBar) SendMessageW(worker, 0xC001, 0, barId);
    EXPECT_TRUE(Eventually([&] { return phone_.CtlOk({"call", "list"}).find(c.after) != std::string::npos; }))
        << phone_.CtlOk({"call", "list"});
    EXPECT_TRUE(Eventually([&] { return !IsWindow(dialog); }));
    if (std::string(c.after) == "connected") {
      // FindWindow compares the whole title, so "Phone" does not match the dialog of the incoming
      // call, which is titled "Phone - Incoming...".
      EXPECT_NE(Window(u"Dialog", u"Phone"), nullptr);  // the phone dialog of the call
      phone_.CtlOk({"call", "end"});
      EXPECT_TRUE(Eventually([&] { return !Window(u"Dialog", u"Phone"); }));
    }
    // Takes out the events of this call, so they do not pile up from case to case.
    HeardAtLeast(0);
    EXPECT_EQ(lineDeallocateCall(call), 0);
  }
}

TEST_F(Telephony, TalkAnswersAndEndInCallWaitingEndsTheCallAndAnswersTheWaitingOne) {
  OpenLine();
  HCALL first = HandleOf(phone_.CtlOk({"call", "incoming", "5551111"}));
  phone_.CtlOk({"key", "talk"});
  EXPECT_TRUE(Eventually([&] { return phone_.CtlOk({"call", "list"}).find("connected") != std::string::npos; }));
  // While a call is connected the incoming command is refused; the second caller has to come in
  // through the waiting command.
  EXPECT_FALSE(phone_.Ctl({"call", "incoming", "5552222"}).ok);  // a second call waits
  HCALL second = HandleOf(phone_.CtlOk({"call", "waiting", "5552222"}));
  phone_.CtlOk({"key", "end"});
  // Reads the word after the handle in the call list, so "0x12 idle incoming" gives "idle". The
  // space added to the handle keeps 0x1 from matching the start of 0x12. A call no longer listed
  // gives "gone", which equals neither expected state.
  auto stateOf = [&](HCALL call) {
    std::string list = phone_.CtlOk({"call", "list"});
    size_t at = list.find(Hex(call) + " ");
    if (at == std::string::npos) return std::string("gone");
    size_t from = list.find(' ', at) + 1;
    return list.substr(from, list.find(' ', from) - from);
  };
  // Both states are checked on the same pass, because one press of End has to finish the first
  // call and connect the second.
  EXPECT_TRUE(Eventually([&] { return stateOf(first) == "idle" && stateOf(second) == "connected"; }))
      << phone_.CtlOk({"call", "list"});
  phone_.CtlOk({"call", "end"});
  HeardAtLeast(0);
  EXPECT_EQ(lineDeallocateCall(first), 0);
  EXPECT_EQ(lineDeallocateCall(second), 0);
}

}  // namespace

// ---- the phone device ----

namespace {

// Holds the phone device open for the length of a scope. The checks in the constructor are EXPECTs
// because ASSERT returns from the function with an expression, which a constructor does not allow.
struct PhoneDeviceOpen {
  HPHONEAPP app = 0;
  HPHONE phone = 0;
  PhoneDeviceOpen() {
    PHONEINITIALIZEEXPARAMS params{sizeof params, 0, 0, PHONEINITIALIZEEXOPTION_USEEVENT, nullptr, 0};
    DWORD devices = 0, version = 0x20000;
    EXPECT_EQ(phoneInitializeEx(&app, nullptr, nullptr, nullptr, &devices, &version, &params), 0);
    EXPECT_EQ(devices, 1u);
    EXPECT_NE(params.hEvent, nullptr);
    EXPECT_EQ(phoneNegotiateAPIVersion(app, 0, 0x20000, 0x20000, &version, nullptr), 0);
    EXPECT_EQ(phoneOpen(app, 0, &phone, version, 0, 0, PHONEPRIVILEGE_OWNER), 0);
    if (params.hEvent) CloseHandle(params.hEvent);
  }
  ~PhoneDeviceOpen() {
    // Closed in the reverse order of opening: the device first, then the application it was opened
    // under.
    phoneClose(phone);
    phoneShutdown(app);
  }
  // The hook-switch modes, handset, speaker, headset.
  std::vector<DWORD> Modes() const {
    PHONESTATUS s{};
    // As with the line records, the size must be filled in before the call.
    s.dwTotalSize = sizeof s;
    EXPECT_EQ(phoneGetStatus(phone, &s), 0);
    return {s.dwHandsetHookSwitchMode, s.dwSpeakerHookSwitchMode, s.dwHeadsetHookSwitchMode};
  }
};

}  // namespace

TEST_F(Telephony, TheCallGoesThroughTheChosenHookSwitchDeviceAndEachKeepsItsLevels) {
  PhoneDeviceOpen device;
  using Modes = std::vector<DWORD>;
  constexpr DWORD on = PHONEHOOKSWITCHMODE_ONHOOK, talk = PHONEHOOKSWITCHMODE_MICSPEAKER;
  EXPECT_EQ(device.Modes(), (Modes{on, on, on}));  // no call
  phone_.CtlOk({"call", "incoming", "5551234"});
  phone_.CtlOk({"call", "answer"});
  // Without a choice the call goes through the handset. Choosing the headset during the call moves
  // it there and puts the handset back on hook.
  EXPECT_EQ(device.Modes(), (Modes{talk, on, on}));
  phone_.CtlOk({"phone", "hookswitch", "headset"});
  EXPECT_EQ(device.Modes(), (Modes{on, on, talk}));
  phone_.CtlOk({"call", "end"});
  EXPECT_EQ(device.Modes(), (Modes{on, on, on}));
  // Volume and gain of one device; the others keep theirs.
  EXPECT_EQ(phoneSetVolume(device.phone, PHONEHOOKSWITCHDEV_SPEAKER, 0x1234), 0);
  EXPECT_EQ(phoneSetGain(device.phone, PHONEHOOKSWITCHDEV_SPEAKER, 0x4321), 0);
  DWORD volume = 0, gain = 0, other = 0;
  EXPECT_EQ(phoneGetVolume(device.phone, PHONEHOOKSWITCHDEV_SPEAKER, &volume), 0);
  EXPECT_EQ(phoneGetGain(device.phone, PHONEHOOKSWITCHDEV_SPEAKER, &gain), 0);
  // The handset's gain was not touched, so it still has its starting 0x8000 after the speaker's
  // was set to 0x4321.
  EXPECT_EQ(phoneGetGain(device.phone, PHONEHOOKSWITCHDEV_HANDSET, &other), 0);
  EXPECT_EQ(volume, 0x1234u);
  EXPECT_EQ(gain, 0x4321u);
  EXPECT_EQ(other, 0x8000u);
  // The devices are single bits, 1 for the handset and 2 for the speaker, so 3 names two at once
  // and is refused.
  EXPECT_EQ(phoneSetGain(device.phone, 3, 0x10), static_cast<LONG>(PHONEERR_INVALHOOKSWITCHDEV));
  // The gain ends at 0xFFFF; 0x10000 is the first value beyond it.
  EXPECT_EQ(phoneSetGain(device.phone, PHONEHOOKSWITCHDEV_HANDSET, 0x10000), static_cast<LONG>(PHONEERR_INVALPARAM));
  HeardAtLeast(0);
}
