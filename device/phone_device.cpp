// The phone device of the telephony interface (phone_device.h).
#include "device/phone_device.h"

#include <algorithm>
#include <cstdio>

#include "device/journal.h"
#include "device/telephony.h"

namespace device {
namespace {

// Keeps what programs hold of the phone device and answers their requests on it. A program
// initializes to get an app handle, opens device 0 with it, and uses the resulting phone handle to
// read the status and set levels; a handle counts only for the process that got it. Close,
// shutdown and the session's end take handles away, while the volumes, the gains and the device
// chosen for calls are shared by the programs and outlast them.
constexpr uint32_t kErrBadDevice = 0x90000002, kErrInvalApp = 0x90000007, kErrInvalPhone = 0x90000013,
                   kErrInvalParam = 0x90000012, kErrInvalPrivilege = 0x90000016,
                   kErrInvalHookSwitchDevice = 0x9000000F;
constexpr uint32_t kPrivilegeMonitor = 1, kPrivilegeOwner = 2;
constexpr uint32_t kOnHook = 0x1, kMicSpeaker = 0x6;
constexpr uint32_t kMaxLevel = 0xFFFF;
// In the order of IndexOf's results, which volumes_, gains_ and inCall_ follow too; a change of
// order has to be made in all of them.
const char* const kNames[] = {"handset", "speaker", "headset"};

}  // namespace

PhoneDevice::PhoneDevice(DeviceCore& core, Telephony& telephony) : core_(core), telephony_(telephony) {}

// Each device is a single bit: 1, 2 and 4 become 0, 1 and 2. A combination such as 3 gives -1, so
// a request can name just one device.
int PhoneDevice::IndexOf(uint32_t hookSwitchDevice) {
  switch (hookSwitchDevice) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return -1;
  }
}

// Worked out from the calls at each request, not stored. With inCall_ at 1 and a voice call
// dialing or connected, the speaker reports 0x6 and the other two 0x1; without such a call all
// three report 0x1.
uint32_t PhoneDevice::ModeOf(int index) const {
  bool inCall = false;
  for (const PhoneCall& c : telephony_.calls())
    inCall |= c.mediaMode == kMediaVoice && (c.state == kCallConnected || c.state == kCallDialing);
  return inCall && index == inCall_ ? kMicSpeaker : kOnHook;
}

bool PhoneDevice::OpenedBy(Session& from, uint32_t phone) const {
  for (const Opened& o : opened_)
    if (o.phone == phone && o.process == from.processId) return true;
  return false;
}

wire::PhoneInitializeAnswer PhoneDevice::OnInitialize(Session& from, const wire::PhoneInitializeRequest&) {
  // App and phone handles are drawn from the same counter, so the two kinds don't share numbers.
  apps_.push_back({next_ += 2, from.processId});
  return {0, apps_.back().first, 1};
}

wire::LineResultAnswer PhoneDevice::OnShutdown(Session& from, const wire::PhoneShutdownRequest& r) {
  auto it = std::find(apps_.begin(), apps_.end(), std::make_pair(r.app, from.processId));
  if (it == apps_.end()) return {kErrInvalApp};
  apps_.erase(it);
  // Phones opened through this app go with it. Comparing the app alone is enough, since OnOpen
  // accepts an app only from the process that owns it.
  opened_.erase(std::remove_if(opened_.begin(), opened_.end(), [&](const Opened& o) { return o.app == r.app; }),
                opened_.end());
  return {0};
}

wire::PhoneOpenAnswer PhoneDevice::OnOpen(Session& from, const wire::PhoneOpenRequest& r) {
  if (std::find(apps_.begin(), apps_.end(), std::make_pair(r.app, from.processId)) == apps_.end())
    return {kErrInvalApp, 0};
  if (r.device != 0) return {kErrBadDevice, 0};
  if (r.privilege != kPrivilegeMonitor && r.privilege != kPrivilegeOwner) return {kErrInvalPrivilege, 0};
  opened_.push_back({next_ += 2, r.app, from.processId});
  return {0, opened_.back().phone};
}

// Only the phone handle goes; the app stays registered and can open the device again.
wire::LineResultAnswer PhoneDevice::OnClose(Session& from, const wire::PhoneCloseRequest& r) {
  auto it = std::find_if(opened_.begin(), opened_.end(),
                         [&](const Opened& o) { return o.phone == r.phone && o.process == from.processId; });
  if (it == opened_.end()) return {kErrInvalPhone};
  opened_.erase(it);
  return {0};
}

wire::PhoneStatusAnswer PhoneDevice::OnStatus(Session& from, const wire::PhoneStatusRequest& r) {
  if (!OpenedBy(from, r.phone)) return {kErrInvalPhone, {}, {}, {}};
  wire::PhoneStatusAnswer a;
  // The three lists run in parallel: entry i of each belongs to the device kNames[i].
  for (int i = 0; i < 3; ++i) {
    a.modes.push_back(ModeOf(i));
    a.volumes.push_back(volumes_[i]);
    a.gains.push_back(gains_[i]);
  }
  return a;
}

wire::LineResultAnswer PhoneDevice::OnSetLevel(Session& from, const wire::PhoneSetLevelRequest& r) {
  if (!OpenedBy(from, r.phone)) return {kErrInvalPhone};
  int index = IndexOf(r.hookSwitchDevice);
  if (index < 0) return {kErrInvalHookSwitchDevice};
  // The checks all come before the store, so a refused request changes no level and leaves no
  // journal entry.
  if (r.value > kMaxLevel) return {kErrInvalParam};
  bool volume = r.level == wire::PhoneLevel::Volume;
  (volume ? volumes_ : gains_)[index] = r.value;
  JournalEntry e;
  e.tick = core_.Tick();
  e.kind = "phone-level";
  e.from = ProgramName(from.image);
  char text[64];
  // Device 2 set to volume 0x8000 is recorded as "speaker volume=0x8000".
  std::snprintf(text, sizeof text, "%s %s=0x%X", kNames[index], volume ? "volume" : "gain", r.value);
  e.text = text;
  core_.journal().Add(e);
  return {0};
}

// Clears by process whatever a program still held when it ended without closing or shutting down.
void PhoneDevice::SessionEnded(Session& session) {
  apps_.erase(std::remove_if(apps_.begin(), apps_.end(), [&](const auto& a) { return a.second == session.processId; }),
              apps_.end());
  opened_.erase(std::remove_if(opened_.begin(), opened_.end(),
                               [&](const Opened& o) { return o.process == session.processId; }),
                opened_.end());
}

std::string PhoneDevice::Describe() const {
  std::string out = std::string("hookswitch=") + kNames[inCall_];
  char text[96];
  for (int i = 0; i < 3; ++i) {
    std::snprintf(text, sizeof text, " %s=mode:0x%X,volume:0x%X,gain:0x%X", kNames[i], ModeOf(i), volumes_[i],
                  gains_[i]);
    out += text;
  }
  return out;
}

CtlResult PhoneDevice::Command(const Args& a) {
  if (a.size() == 1) return CtlResult::Ok(Describe());
  for (int i = 0; i < 3; ++i)
    if (a[2] == kNames[i]) {
      // ModeOf reads this at the next request, so a call already under way moves to the new device
      // at once.
      inCall_ = i;
      return CtlResult::Ok(Describe());
    }
  return CtlResult::Usage("handset|speaker|headset");
}

}  // namespace device
