// The phone's telephony: its line devices, the programs that use them as telephony
// applications with their open lines, and the calls with every state they pass through.
// Each state change is written into the phone's state values first (HKLM
// System\State\Phone "Status", "Active Call Count", "Incoming Caller ..." and HKCU
// "Missed Call Count", and the call log's record of an ended call) and then sent as a line event to every application that follows the
// call: those with a line opened as monitor or owner on the call's device when it came, and
// the one that made it. A call stays in the table until it is idle and every application
// that had it has deallocated it (or ended), so `call list` shows handles left behind.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "device/core.h"

namespace device {

// Call states, as the line events carry them.
inline constexpr uint32_t kCallIdle = 0x1, kCallOffering = 0x2, kCallDialing = 0x10, kCallBusy = 0x40,
                          kCallSpecialInfo = 0x80, kCallConnected = 0x100, kCallOnHold = 0x200,
                          kCallDisconnected = 0x4000;
inline constexpr uint32_t kMediaVoice = 0x4, kMediaData = 0x10;

// What the far end does with the next outgoing call.
enum class OutgoingResult { None, Connect, Busy, SpecialInfo, Disconnect, ReplyError };

struct PhoneCall {
  uint32_t handle = 0;
  uint32_t device = 0;
  uint32_t state = kCallIdle;
  uint32_t mediaMode = kMediaVoice;
  bool outgoing = false;
  bool connectedOnce = false;
  bool withheld = false;
  std::u16string number;
  std::u16string name;
  std::u16string label;      // the number's kind when a contact has it ("Mobile", "Work", ...)
  uint32_t callerIdDue = 0;  // tick of the caller-ID event; 0 once sent (or never sent)
  uint64_t startTime = 0;    // when it came or was made, a FILETIME of UTC (for the call log)
  uint32_t madeBy = 0;       // the application that made it, 0 for an incoming call
  uint32_t madeOnLine = 0;
  std::set<uint32_t> holders;  // applications whose handle is not deallocated
};

class Telephony {
 public:
  explicit Telephony(DeviceCore& core);

  // ---- what the phone's user and the far end do (control commands, the phone program) ----
  // A call comes in (a waiting call when another is connected). `callerIdMs` is when its
  // number reaches the programs (never when withheld).
  uint32_t Incoming(const std::u16string& number, const std::u16string& name, bool withheld, uint32_t callerIdMs);
  // A data call connects on the first line.
  uint32_t DataCall();
  // The offered (or, with none offered, the dialled) call connects; a connected call goes
  // on hold. False when there is no such call.
  bool Answer(uint32_t handle = 0);
  // The offered call is refused.
  bool Reject(uint32_t handle = 0);
  // A call ends: the connected one, else the offered, the dialled or the held one.
  bool End(uint32_t handle = 0);
  // The connected call goes on hold, or a held one comes back.
  bool Hold(uint32_t handle = 0);
  void SetOutgoingResult(OutgoingResult result) { outgoingResult_ = result; }
  // For `ms` milliseconds from now lineInitializeEx answers LINEERR_REINIT.
  void RefuseInitializeFor(uint32_t ms) { reinitUntil_ = core_.Tick() + ms; reinitActive_ = ms > 0; }
  // The line devices: `count` of them, the first `voice` able to carry voice.
  void SetDevices(uint32_t count, uint32_t voice);

  // ---- looking at it ----
  const std::vector<PhoneCall>& calls() const { return calls_; }
  const PhoneCall* Find(uint32_t handle) const;
  PhoneCall* Offered();    // the newest offered call
  PhoneCall* Connected();  // the connected call
  bool AnyCall() const;
  std::string ApplicationName(uint32_t app) const;
  // Told after every change of a call's state (the phone program's windows follow).
  void OnChange(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

  // ---- requests of the programs ----
  wire::LineInitializeAnswer OnInitialize(Session& from, const wire::LineInitializeRequest& r);
  wire::LineResultAnswer OnShutdown(Session& from, const wire::LineShutdownRequest& r);
  wire::LineDevCapsAnswer OnDevCaps(Session& from, const wire::LineDevCapsRequest& r);
  wire::LineOpenAnswer OnOpen(Session& from, const wire::LineOpenRequest& r);
  wire::LineResultAnswer OnClose(Session& from, const wire::LineCloseRequest& r);
  wire::LineMakeCallAnswer OnMakeCall(Session& from, const wire::LineMakeCallRequest& r);
  wire::LineResultAnswer OnCallAction(Session& from, const wire::LineCallActionRequest& r);
  wire::LineCallInfoAnswer OnCallInfo(Session& from, const wire::LineCallInfoRequest& r);

  // ---- the device's turn and the programs' ends ----
  void Turn();
  void SessionEnded(Session& session);

 private:
  struct Application {
    uint32_t id = 0;
    uint32_t process = 0;
  };
  struct Line {
    uint32_t handle = 0;
    uint32_t app = 0;
    uint32_t device = 0;
    uint32_t privileges = 0;
    uint32_t instance = 0;
  };
  struct Device {
    std::u16string name;
    uint32_t mediaModes = 0;
  };

  PhoneCall* FindCall(uint32_t handle);
  const Application* AppOf(uint32_t app) const;
  const Application* AppOfProcess(uint32_t process) const;
  // The call an application may act on: one it holds.
  PhoneCall* HeldBy(Session& from, uint32_t handle);
  // Moves a call into a state: the state values, then the events, then the listeners.
  void SetState(PhoneCall& call, uint32_t state);
  // An ended call goes disconnected and then idle.
  void Finish(PhoneCall& call);
  void SendToApplication(uint32_t app, uint32_t device, uint32_t message, uint32_t instance, uint32_t p1,
                         uint32_t p2 = 0, uint32_t p3 = 0);
  // The line of an application that hears a call's events.
  const Line* ListeningLine(uint32_t app, const PhoneCall& call) const;
  void SendCallEvent(const PhoneCall& call, uint32_t message, uint32_t p1);
  void WriteStateValues(const PhoneCall* offeredNow);
  // The ended voice call's record in the phone's call log.
  void LogCall(const PhoneCall& call);
  void ForgetFinishedCalls();
  void Trace(const std::string& text);
  uint32_t NewHandle() { return nextHandle_ += 2; }

  DeviceCore& core_;
  std::vector<Device> devices_;
  std::vector<Application> apps_;
  std::vector<Line> lines_;
  std::vector<PhoneCall> calls_;
  std::vector<std::function<void()>> listeners_;
  struct Reply {
    uint32_t app, instance, request, result;
    uint32_t dials = 0;  // the outgoing call this reply starts, 0 for none
  };
  std::vector<Reply> replies_;  // sent on the next turn, after the request's answer
  OutgoingResult outgoingResult_ = OutgoingResult::None;
  uint32_t reinitUntil_ = 0;
  bool reinitActive_ = false;
  uint32_t nextHandle_ = 0x40000;
  uint32_t nextApp_ = 0;
  uint32_t nextRequest_ = 0;
};

}  // namespace device
