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
#include <vector>

#include "device/protocol.h"
#include "device/wire.h"

namespace device {

class DeviceCore;

// One connected program process (or a control client).
struct Session {
  uint32_t processId = 0;   // 0 until Hello
  int32_t hostPid = 0;
  std::u16string image;     // device path of the program file
  std::u16string commandLine;
  bool control = false;     // a kelo-device ctl connection
  bool closed = false;
  std::function<void(wire::Op, uint32_t seq, const std::vector<uint8_t>&)> send;
};

// The answer of a control command: "ok TEXT" or "error TEXT".
struct CtlResult {
  bool ok = true;
  std::string text;
  static CtlResult Ok(std::string t = {}) { return {true, std::move(t)}; }
  static CtlResult Error(std::string t) { return {false, std::move(t)}; }
};

// A command that cannot answer yet (wait-window, wait-event): polled on every turn of
// the device loop until it returns a result; `deadlineTick` bounds it.
using CtlPoll = std::function<bool(CtlResult* out)>;

using Args = std::vector<std::string>;
using RequestHandler = std::function<void(Session& from, uint32_t seq, wire::WireReader& in)>;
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
  Session* AddSession(std::function<void(wire::Op, uint32_t, const std::vector<uint8_t>&)> send);
  void RemoveSession(Session* session);
  // Handles one frame; false when the peer broke the protocol (the transport then drops it).
  bool HandleFrame(Session& from, const wire::FrameHeader& header, const std::vector<uint8_t>& payload);
  // One turn of the device loop: deferred control commands, ended processes.
  void Turn();
  bool shutdownRequested() const { return shutdown_; }
  void RequestShutdown() { shutdown_ = true; }

  // ---- for the areas ----
  void OnRequest(wire::Op op, RequestHandler handler);
  void AddCommand(const std::string& name, CommandHandler handler);
  void AddDeferredCommand(const std::string& name, DeferredCommandHandler handler);
  void Reply(Session& to, uint32_t seq, const wire::WireWriter& payload);
  void SendEvent(Session& to, wire::Op op, const wire::WireWriter& payload);
  Session* SessionOf(uint32_t processId);
  std::vector<Session*> Sessions();
  // Areas that keep per-process state (named events, notifications) drop it here.
  void OnSessionEnded(std::function<void(Session&)> listener);
  // Runs a control command line as `kelo-device ctl` would (tests, the desktop window).
  CtlResult RunCommandNow(const Args& args);

  Journal& journal() { return *journal_; }
  WindowServer& windows() { return *windows_; }
  RegistryStore& registry() { return *registry_; }
  ScreenMemory& screen() { return *screen_; }
  ProcessTable& processes() { return *processes_; }
  Profile& profile() { return *profile_; }
  wire::SystemBlock& system() { return *system_; }
  uint32_t Tick() const;  // the device's GetTickCount
  // A new boot: the tick count starts again from 0 and the boot count goes up (1 at start).
  void RestartClock();
  uint32_t bootCount() const { return bootCount_; }
  bool headless() const { return headless_; }

 private:
  void HandleControl(Session& from, uint32_t seq, wire::WireReader& in);
  struct Deferred {
    Session* session;
    uint32_t seq;
    CtlPoll poll;
  };

  DeviceFolder folder_;
  bool headless_;
  std::string error_;
  bool shutdown_ = false;
  std::vector<std::unique_ptr<Session>> sessions_;
  uint32_t nextProcessId_ = 0x100;
  uint32_t bootCount_ = 1;
  std::map<uint16_t, RequestHandler> handlers_;
  std::map<std::string, CommandHandler> commands_;
  std::map<std::string, DeferredCommandHandler> deferredCommands_;
  std::vector<Deferred> deferred_;
  std::vector<std::function<void(Session&)>> sessionEndListeners_;
  std::unique_ptr<Profile> profile_;
  std::unique_ptr<Journal> journal_;
  std::unique_ptr<WindowServer> windows_;
  std::unique_ptr<RegistryStore> registry_;
  std::unique_ptr<ScreenMemory> screen_;
  std::unique_ptr<ProcessTable> processes_;
  wire::SystemBlock* system_ = nullptr;
  size_t systemMapSize_ = 0;
};

}  // namespace device
