// RequestPowerNotifications and StopPowerNotifications. The process tells the device the
// kinds any of its requests want; each broadcast the device sends is written, in the
// power manager's layout, into every queue whose request wants its kind.
#include "platform/power/power_notifications.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/message_queues.h"
#include "platform/link/device_link.h"

namespace {

constexpr size_t kHeaderBytes = 12;  // Message, Flags, Length

// A request is a handle of its own: closing it, or StopPowerNotifications, ends it.
class PowerRequest : public platform::KernelObject {
 public:
  ~PowerRequest() override;
  uint32_t id = 0;
};

struct Requests {
  std::mutex m;  // the requests; the reader thread takes it for each broadcast
  std::map<uint32_t, std::pair<HANDLE, DWORD>> byId;  // id -> (queue, flags)
  uint32_t nextId = 1;
};

Requests& All() {
  static auto* requests = new Requests();
  return *requests;
}

// Tells the device the kinds any request wants, after each change. No lock is held over
// the round trip: the reader thread that answers it takes the requests' lock, and a thread
// stopped in the middle of it must leave nothing locked. (Each program has one power
// thread, so two tells do not race.)
void TellMask(Requests& r) {
  uint32_t mask = 0;
  {
    std::lock_guard<std::mutex> g(r.m);
    for (const auto& [id, request] : r.byId) mask |= request.second;
  }
  mask &= wire::kPowerNotifyTransitions | wire::kPowerNotifyBattery;
  platform::link::Ask(wire::PowerNotifyRequest{mask});
}

PowerRequest::~PowerRequest() {
  Requests& r = All();
  {
    std::lock_guard<std::mutex> g(r.m);
    r.byId.erase(id);
  }
  TellMask(r);
}

std::vector<uint8_t> Broadcast(const wire::PowerBroadcastEvent& e) {
  std::vector<uint8_t> payload;
  if (e.message == wire::kPowerNotifyBattery) {
    POWER_BROADCAST_POWER_INFO info{};
    info.dwNumLevels = 0;
    info.dwBatteryLifeTime = 0xFFFFFFFF;
    info.dwBatteryFullLifeTime = 0xFFFFFFFF;
    info.dwBackupBatteryLifeTime = 0xFFFFFFFF;
    info.dwBackupBatteryFullLifeTime = 0xFFFFFFFF;
    info.bACLineStatus = e.acLine;
    info.bBatteryLifePercent = e.batteryPercent;
    info.bBatteryFlag = 255;
    info.bBackupBatteryFlag = 255;
    info.bBackupBatteryLifePercent = 255;
    payload.resize(sizeof info);
    std::memcpy(payload.data(), &info, sizeof info);
  } else {
    std::u16string name = e.name.substr(0, 15);
    payload.resize((name.size() + 1) * 2, 0);
    std::memcpy(payload.data(), name.data(), name.size() * 2);
  }
  DWORD header[3] = {e.message, e.flags, static_cast<DWORD>(payload.size())};
  std::vector<uint8_t> out(kHeaderBytes + payload.size());
  std::memcpy(out.data(), header, kHeaderBytes);
  std::memcpy(out.data() + kHeaderBytes, payload.data(), payload.size());
  return out;
}

void ListenForBroadcasts() {
  static std::once_flag once;
  std::call_once(once, [] {
    platform::link::OnEvent<wire::PowerBroadcastEvent>([](const wire::PowerBroadcastEvent& e) {
      std::vector<uint8_t> message = Broadcast(e);
      Requests& r = All();
      std::lock_guard<std::mutex> g(r.m);
      // A full queue, or one too small for the message, misses it, as on the phone.
      for (const auto& [id, request] : r.byId)
        if (request.second & e.message) platform::queues::Write(request.first, message);
    });
  });
}

}  // namespace

HANDLE RequestPowerNotifications(HANDLE queue, DWORD flags) {
  if (!flags || !platform::queues::IsQueue(queue)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ListenForBroadcasts();
  auto request = std::make_shared<PowerRequest>();
  Requests& r = All();
  {
    std::lock_guard<std::mutex> g(r.m);
    request->id = r.nextId++;
    r.byId[request->id] = {queue, flags};
  }
  TellMask(r);
  return platform::RegisterHandle(request);
}

BOOL StopPowerNotifications(HANDLE notifications) {
  if (!platform::LookupHandleAs<PowerRequest>(notifications)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return platform::ReleaseHandle(notifications) ? TRUE : FALSE;
}
