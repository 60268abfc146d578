// The program's link to the emulated phone: the socket to the device and the two
// shared memory blocks it publishes. Every area of the platform that the device
// serves talks through here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <condition_variable>
#include <string>
#include <vector>

#include "device/protocol.h"
#include "device/wire.h"

namespace platform::link {

// The device folder on the host (environment KELO_ROOT, or set by ConnectTo); empty without a device.
const std::string& HostRoot();
// The program's own device path (environment KELO_IMAGE), e.g. \Program Files\Kelo\kelo.exe.
const std::u16string& ImagePath();

// Shared memory of the device; null when there is no device.
const wire::SystemBlock* System();
wire::SystemBlock* MutableSystem();
wire::ScreenHeader* Screen();
uint16_t* ScreenPixels();

// Opens the socket and says hello (the command line goes into the device's process list).
// Called by main before WinMain; other calls connect on first use.
bool Connect(const std::u16string& commandLine);
// In-process tests: point the platform at a device folder and connect as `imagePath`.
bool ConnectTo(const std::string& hostRoot, const std::u16string& imagePath);
void Disconnect();
// Tests without a device: only the file tree is used, at <hostRoot>/fs. Tools that work on
// host files (kelo-zip) pass "/" with fsIsRoot so that device paths are host paths.
void SetHostRootForTests(const std::string& hostRoot, bool fsIsRoot = false);
// Where the device's file tree lies on the host.
const std::string& FileTreeRoot();
bool Connected();
uint32_t ProcessId();

// A request in flight. The reader thread fills it and calls wake() (set by the waiter
// before it blocks) so that a thread waiting in SendMessage can also be woken by its queue.
struct PendingReply {
  std::mutex m;
  bool done = false;
  bool lost = false;  // the device went away
  std::vector<uint8_t> data;
  std::condition_variable cv;   // notified (under m) when done
  std::function<void()> wake;   // also called, after m is released, when set
};

std::shared_ptr<PendingReply> Begin(wire::Op op, const wire::WireWriter& payload);
// Blocking round trip. False when the device is gone; then *reply is empty.
bool Call(wire::Op op, const wire::WireWriter& payload, std::vector<uint8_t>* reply);
void SendOneWay(wire::Op op, const wire::WireWriter& payload);

// Device events (DeliverPost, DeliverSend, MessageBoxDone, EventState) arrive on the
// reader thread and go to the handler registered for their op.
using EventHandler = std::function<void(wire::WireReader&)>;
void SetEventHandler(wire::Op op, EventHandler handler);

}  // namespace platform::link
