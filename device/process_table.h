// The phone's processes: the four programs started from their host executables
// (never through a shell, parameters verbatim), other existing files recorded as
// processes under their file name, and programs that connected on their own. A connection
// is known as a program the device started by its host process alone (the socket's peer
// credentials); one that connected on its own is another program, whatever it declares.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "device/core.h"

namespace device {

struct ProcessRecord {
  uint32_t id = 0;
  pid_t hostPid = 0;        // 0 for a recorded (not executed) process
  pid_t adoptedPid = 0;     // the device's own host process running the program (tests)
  bool started = true;      // false for a process that connected on its own
  std::u16string image;     // device path
  std::u16string parameters;
  bool running = true;
  int exitCode = 0;
};

class ProcessTable {
 public:
  explicit ProcessTable(DeviceCore& core);
  // Starts `file` as the phone would. Error 2 when it does not exist.
  bool Start(const std::u16string& file, const std::u16string& parameters, int show, Session* by, uint32_t* error,
             uint32_t* processId);
  // A stand-in for another program of the phone, which runs nothing here: listed under its
  // device path.
  uint32_t StartStandIn(const std::u16string& image, const std::u16string& parameters);
  // The running process the device started (or adopted) as host process `hostPid`; null for
  // any other process (and for 0).
  const ProcessRecord* StartedAs(int32_t hostPid) const;
  // The device's host runs `image` in its own process `hostPid` (an in-process phone of the
  // tests): a connection from it counts as that program, started by the device. The
  // process is not the device's to reap or kill.
  uint32_t Adopt(int32_t hostPid, const std::u16string& image);
  // A process the device did not start said hello: a new record under what it declares.
  uint32_t Connected(const std::u16string& image, const std::u16string& commandLine);
  void SessionEnded(uint32_t processId);
  void Reap();
  bool Kill(uint32_t processId);
  const ProcessRecord* Find(uint32_t processId) const;
  const std::vector<ProcessRecord>& list() const { return records_; }
  // Areas that play an outside program (the music player) hear each start of a file that
  // is not one of the system's programs.
  void OnOutsideStart(std::function<void(const ProcessRecord&)> listener) {
    outsideStartListeners_.push_back(std::move(listener));
  }

 private:
  // Tells every program that a process ended (their process handles become signalled).
  void Announce(const ProcessRecord& r);
  DeviceCore& core_;
  std::vector<ProcessRecord> records_;
  std::vector<std::function<void(const ProcessRecord&)>> outsideStartListeners_;
  uint32_t nextId_ = 0x100;
};

}  // namespace device
