// The emulated phone's logic, apart from its transport: sessions of program
// processes, the request handlers of each area and the control commands.
// The socket server (server.h) feeds frames in and carries frames out; in-process
// tests run the same core behind a socket pair.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "device/command_forms.h"
#include "wire/codec.h"
#include "wire/frames.h"
#include "wire/messages.h"
#include "wire/shared_memory.h"

namespace device {

class DeviceCore;

// One connected program process (or a control client).
struct Session {
  uint32_t processId = 0;   // 0 until Hello
  int32_t hostPid = 0;      // as the hello declares it
  int32_t peerPid = 0;      // the connecting process, from the socket's peer credentials (0: not known)
  // The device started this process (or its host runs it in its own process): `image` is the
  // program file it started. Otherwise `image` is only what the hello declared, and the
  // process is another program whatever it declares.
  bool started = false;
  std::u16string image;     // device path of the program file
  std::u16string commandLine;
  bool control = false;     // a kelo-device ctl connection
  bool closed = false;
  std::function<void(uint16_t op, uint32_t seq, const std::vector<uint8_t>&)> send;
};

// The file name of a program's device path ("kelo.exe" of "\\Program Files\\Kelo\\kelo.exe").
std::string ProgramName(const std::u16string& image);

// The answer of a control command: "ok TEXT" or "error TEXT". A command refuses its
// arguments with Usage (the dispatcher adds the command's forms to the text); a command
// that goes on answering sends parts with More (only from a poll, see CtlPoll).
struct CtlResult {
  bool ok = true;
  std::string text;
  bool usage = false;  // the arguments do not fit: the command's usage goes with the text
  bool more = false;   // a part of the answer: more follows
  static CtlResult Ok(std::string t = {}) { return {true, std::move(t)}; }
  static CtlResult Error(std::string t) { return {false, std::move(t)}; }
  static CtlResult Usage(std::string why = {}) { return {false, std::move(why), true}; }
  static CtlResult More(std::string t) { return {true, std::move(t), false, true}; }
};

// A command that cannot answer yet (wait-window, wait-event): polled on every turn of
// the device loop until it returns a result (true). A result made with CtlResult::More is
// sent as a part of the answer and the poll goes on (`log --follow`); a poll ends when
// its client goes away.
using CtlPoll = std::function<bool(CtlResult* out)>;

using Args = std::vector<std::string>;
// Handles one frame's payload; false when it is malformed (the peer broke the protocol).
using FrameHandler = std::function<bool(Session& from, uint32_t seq, const std::vector<uint8_t>& payload)>;
using CommandHandler = std::function<CtlResult(const Args& args)>;
using DeferredCommandHandler = std::function<CtlPoll(const Args& args, CtlResult* immediate)>;

}  // namespace device

namespace device {

class Journal;
class WindowServer;
class RegistryStore;
class ScreenMemory;
class ProcessTable;
struct Profile;

// Where a device lives on the host: <root>/fs (the device's files), <root>/registry.reg,
// <root>/profile, <root>/run (socket, shared memory).
struct DeviceFolder {
  std::string root;
  std::string fs() const { return root + "/fs"; }
  std::string run() const { return root + "/run"; }
  std::string registryFile() const { return root + "/registry.reg"; }
  std::string profileFile() const { return root + "/profile"; }
  std::string socketPath() const { return run() + "/device.sock"; }
  std::string systemBlockPath() const { return run() + "/system"; }
  std::string screenBlockPath() const { return run() + "/screen"; }
};

class DeviceCore {
 public:
  // Loads the profile and registry of the folder; on failure error() names the file.
  explicit DeviceCore(DeviceFolder folder, bool headless = true);
  ~DeviceCore();
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const DeviceFolder& folder() const { return folder_; }

  // ---- transport side ----
  // A new connection; `peerPid` is the connecting process as the transport knows it (the
  // socket's peer credentials), 0 when it does not know.
  Session* AddSession(std::function<void(uint16_t, uint32_t, const std::vector<uint8_t>&)> send, int32_t peerPid = 0);
  void RemoveSession(Session* session);
  // Handles one frame; false when the peer broke the protocol (the transport then drops it).
  bool HandleFrame(Session& from, const wire::FrameHeader& header, const std::vector<uint8_t>& payload);
  // One turn of the device loop: deferred control commands, ended processes.
  void Turn();
  bool shutdownRequested() const { return shutdown_; }
  void RequestShutdown() { shutdown_ = true; }

  // ---- for the areas ----
  // The state of an area, owned by the core for its life: made once, found by its type.
  template <typename Area, typename... Args>
  Area& Keep(Args&&... args);
  template <typename Area>
  Area* Find();

  // Serves a request of wire/messages.h with a member of an area: `Answer OnX(Session&,
  // const XRequest&)` answers at once; `void OnX(Session&, uint32_t seq, const XRequest&)`
  // answers later with Reply (a send waits for its receiver). A notice's member returns
  // nothing. A malformed payload is not handed on: the peer broke the protocol.
  template <typename Area, typename Result, typename Message>
  void Serve(Area& area, Result (Area::*handler)(Session&, const Message&));
  template <typename Area, typename Request>
  void Serve(Area& area, void (Area::*handler)(Session&, uint32_t seq, const Request&));

  // Whether a request or notice of that frame code has its handler.
  bool Serves(uint16_t op) const;

  // A control command with its forms and summary (command_forms.h): the one table that
  // dispatches the commands, lists them in `help` and refuses lines that fit no form.
  void AddCommand(CommandSpec spec, CommandHandler handler);
  void AddDeferredCommand(CommandSpec spec, DeferredCommandHandler handler);
  // A control command served by a member of an area.
  template <typename Area>
  void AddCommand(CommandSpec spec, Area& area, CtlResult (Area::*command)(const Args&)) {
    AddCommand(std::move(spec), [&area, command](const Args& args) { return (area.*command)(args); });
  }
  template <typename Area>
  void AddDeferredCommand(CommandSpec spec, Area& area, CtlPoll (Area::*command)(const Args&, CtlResult*)) {
    AddDeferredCommand(std::move(spec),
                       [&area, command](const Args& args, CtlResult* now) { return (area.*command)(args, now); });
  }
  // The commands in name order, as `help` lists them.
  std::vector<const CommandSpec*> Commands() const;
  const CommandSpec* CommandOf(const std::string& name) const;

  // The answer of a request (seq is the request's).
  template <typename Answer>
  void Reply(Session& to, uint32_t seq, const Answer& answer) {
    SendFrame(to, wire::kReplyOp, seq, wire::Encode(answer));
  }
  template <typename Event>
  void SendEvent(Session& to, const Event& event) {
    static_assert(wire::kIsEvent<Event>, "an event of wire/messages.h");
    SendFrame(to, Event::kOp, 0, wire::Encode(event));
  }
  Session* SessionOf(uint32_t processId);
  std::vector<Session*> Sessions();
  // Areas that keep per-process state (named events, notifications) drop it here.
  void OnSessionEnded(std::function<void(Session&)> listener);
  // Runs a control command line as `kelo-device ctl` would (tests, the desktop window);
  // host paths in it are taken against the device's own working folder.
  CtlResult RunCommandNow(const Args& args);
  // A host path of the control command being run, taken against the folder that command
  // was given in (the caller's working folder); absolute paths stay as they are.
  std::string HostPathOf(const std::string& path) const;

  Journal& journal() { return *journal_; }
  WindowServer& windows() { return *windows_; }
  RegistryStore& registry() { return *registry_; }
  ScreenMemory& screen() { return *screen_; }
  ProcessTable& processes() { return *processes_; }
  Profile& profile() { return *profile_; }
  wire::SystemBlock& system() { return *system_; }
  uint32_t Tick() const;  // the device's GetTickCount
  int64_t LocalWallMs() const;  // the phone's local wall clock, ms since 1 Jan 1601
  int64_t UtcWallMs() const;    // the same clock in UTC, by the zone's bias now
  // Runs on every turn of the device loop (after the waiting commands' polls).
  void OnTurn(std::function<void()> listener);
  // A new boot: the tick count starts again from 0 and the boot count goes up (1 at start).
  void RestartClock();
  uint32_t bootCount() const { return bootCount_; }
  bool headless() const { return headless_; }

 private:
  // False when the hello is refused: it declares another program file or process than the one
  // the device started (the transport then drops the connection).
  bool HandleHello(Session& from, uint32_t seq, const wire::HelloRequest& hello);
  void HandleControl(Session& from, uint32_t seq, const wire::ControlRequest& control);
  void SendFrame(Session& to, uint16_t op, uint32_t seq, const std::vector<uint8_t>& payload);
  void AddHandler(uint16_t op, FrameHandler handler) { handlers_[op] = std::move(handler); }
  struct Deferred {
    Session* session;
    uint32_t seq;
    CtlPoll poll;
  };
  struct Command {
    CommandSpec spec;
    CommandHandler now;               // answers at once
    DeferredCommandHandler deferred;  // or answers from a poll
  };
  // The command of a line, or null with the answer in *refused (unknown, or no form fits).
  const Command* CommandFor(const Args& args, CtlResult* refused) const;
  // The usage of the command goes with a refusal made by CtlResult::Usage.
  CtlResult WithUsage(const Command& command, CtlResult result) const;
  void ReplyControl(Session& to, uint32_t seq, const CtlResult& result);
  // Polls a waiting command and sends what it answers; true when it is done (and gone).
  bool PollDeferred(size_t index);

  DeviceFolder folder_;
  bool headless_;
  std::string error_;
  bool shutdown_ = false;
  std::vector<std::unique_ptr<Session>> sessions_;
  uint32_t nextProcessId_ = 0x100;
  uint32_t bootCount_ = 1;
  std::map<uint16_t, FrameHandler> handlers_;
  std::vector<std::shared_ptr<void>> areas_;  // dropped first when the core goes
  std::map<std::type_index, void*> areasByType_;
  std::map<std::string, Command> commands_;
  std::string callerFolder_;  // the working folder of the command being run; empty: the device's
  std::vector<Deferred> deferred_;
  std::vector<std::function<void(Session&)>> sessionEndListeners_;
  std::vector<std::function<void()>> turnListeners_;
  std::unique_ptr<Profile> profile_;
  std::unique_ptr<Journal> journal_;
  std::unique_ptr<WindowServer> windows_;
  std::unique_ptr<RegistryStore> registry_;
  std::unique_ptr<ScreenMemory> screen_;
  std::unique_ptr<ProcessTable> processes_;
  wire::SystemBlock* system_ = nullptr;
  size_t systemMapSize_ = 0;
};

template <typename Area, typename... Args>
Area& DeviceCore::Keep(Args&&... args) {
  auto area = std::make_shared<Area>(std::forward<Args>(args)...);
  Area& kept = *area;
  areas_.push_back(std::move(area));
  areasByType_[std::type_index(typeid(Area))] = &kept;
  return kept;
}

template <typename Area>
Area* DeviceCore::Find() {
  auto it = areasByType_.find(std::type_index(typeid(Area)));
  return it == areasByType_.end() ? nullptr : static_cast<Area*>(it->second);
}

template <typename Area, typename Result, typename Message>
void DeviceCore::Serve(Area& area, Result (Area::*handler)(Session&, const Message&)) {
  if constexpr (wire::kIsRequest<Message>) {
    static_assert(std::is_same_v<Result, typename Message::Answer>, "a request's handler returns its answer");
    AddHandler(Message::kOp, [this, &area, handler](Session& from, uint32_t seq, const std::vector<uint8_t>& payload) {
      Message request{};
      if (!wire::Decode(payload, &request)) return false;
      Reply(from, seq, (area.*handler)(from, request));
      return true;
    });
  } else {
    static_assert(wire::kIsNotice<Message> && std::is_void_v<Result>, "a notice's handler returns nothing");
    AddHandler(Message::kOp, [&area, handler](Session& from, uint32_t, const std::vector<uint8_t>& payload) {
      Message notice{};
      if (!wire::Decode(payload, &notice)) return false;
      (area.*handler)(from, notice);
      return true;
    });
  }
}

template <typename Area, typename Request>
void DeviceCore::Serve(Area& area, void (Area::*handler)(Session&, uint32_t seq, const Request&)) {
  static_assert(wire::kIsRequest<Request>, "a request of wire/messages.h");
  AddHandler(Request::kOp, [&area, handler](Session& from, uint32_t seq, const std::vector<uint8_t>& payload) {
    Request request{};
    if (!wire::Decode(payload, &request)) return false;
    (area.*handler)(from, seq, request);
    return true;
  });
}

}  // namespace device
