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

#include "wire/codec.h"
#include "wire/frames.h"
#include "wire/messages.h"
#include "wire/shared_memory.h"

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

// ---- frames ----
std::shared_ptr<PendingReply> BeginFrame(uint16_t op, const std::vector<uint8_t>& payload);
// Blocking round trip. False when the device is gone; then *reply is empty.
bool CallFrame(uint16_t op, const std::vector<uint8_t>& payload, std::vector<uint8_t>* reply);
void SendFrame(uint16_t op, const std::vector<uint8_t>& payload);
// Device events arrive on the reader thread and go to the handler registered for their op.
using FrameHandler = std::function<void(const std::vector<uint8_t>&)>;
void SetFrameHandler(uint16_t op, FrameHandler handler);

// ---- the typed messages of wire/messages.h ----

// A request and its answer. False when the device is gone or its answer is malformed;
// *answer is then the answer's defaults.
template <typename Request>
bool Call(const Request& request, typename Request::Answer* answer) {
  static_assert(wire::kIsRequest<Request>, "a request of wire/messages.h");
  std::vector<uint8_t> reply;
  if (CallFrame(Request::kOp, wire::Encode(request), &reply) && wire::Decode(reply, answer)) return true;
  *answer = {};
  return false;
}

// The answer of a request, or its defaults when there is none.
template <typename Request>
typename Request::Answer Ask(const Request& request) {
  typename Request::Answer answer{};
  Call(request, &answer);
  return answer;
}

// A request whose answer is awaited by the caller (ReadAnswer once it is done).
template <typename Request>
std::shared_ptr<PendingReply> Begin(const Request& request) {
  static_assert(wire::kIsRequest<Request>, "a request of wire/messages.h");
  return BeginFrame(Request::kOp, wire::Encode(request));
}
template <typename Answer>
bool ReadAnswer(const PendingReply& pending, Answer* answer) {
  if (!pending.lost && wire::Decode(pending.data, answer)) return true;
  *answer = {};
  return false;
}

// A one-way notice.
template <typename Notice>
void Tell(const Notice& notice) {
  static_assert(wire::kIsNotice<Notice>, "a notice of wire/messages.h");
  SendFrame(Notice::kOp, wire::Encode(notice));
}

// The handler of a device event (on the reader thread); a malformed event is dropped.
template <typename Event>
void OnEvent(std::function<void(const Event&)> handler) {
  static_assert(wire::kIsEvent<Event>, "an event of wire/messages.h");
  SetFrameHandler(Event::kOp, [handler = std::move(handler)](const std::vector<uint8_t>& payload) {
    Event event{};
    if (wire::Decode(payload, &event)) handler(event);
  });
}

}  // namespace platform::link
