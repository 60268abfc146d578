// The device's transport: a Unix socket server that feeds program frames into the
// core and carries the core's frames back, run as one loop on one thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "device/core.h"

namespace device {

class SocketServer {
 public:
  explicit SocketServer(DeviceCore& core);
  ~SocketServer();
  bool Listen(std::string* error);
  // Runs until the core asks for shutdown (or `stop` returns true); `onTurn` runs on every turn.
  void Run(const std::function<bool()>& stop, const std::function<void()>& onTurn);
  // One turn: waits at most `waitMs` for frames, handles them, runs the core's turn.
  void Poll(int waitMs);

 private:
  struct Client;
  void Accept();
  bool ReadFrom(Client& c);
  void Drop(Client& c);

  DeviceCore& core_;
  int listenFd_ = -1;
  std::vector<std::unique_ptr<Client>> clients_;
};

}  // namespace device
