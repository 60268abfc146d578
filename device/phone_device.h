// The phone device of the telephony interface: its hook-switch devices (handset, speaker,
// headset), each with its hook-switch mode and the volume and gain of the in-call sound.
// Outside a call every device is on hook; in a call the one the user talks through (the
// handset unless `phone hookswitch` picks another) has its microphone and speaker on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/core.h"

namespace device {

class Telephony;

class PhoneDevice {
 public:
  PhoneDevice(DeviceCore& core, Telephony& telephony);

  wire::PhoneInitializeAnswer OnInitialize(Session& from, const wire::PhoneInitializeRequest& r);
  wire::LineResultAnswer OnShutdown(Session& from, const wire::PhoneShutdownRequest& r);
  wire::PhoneOpenAnswer OnOpen(Session& from, const wire::PhoneOpenRequest& r);
  wire::LineResultAnswer OnClose(Session& from, const wire::PhoneCloseRequest& r);
  wire::PhoneStatusAnswer OnStatus(Session& from, const wire::PhoneStatusRequest& r);
  wire::LineResultAnswer OnSetLevel(Session& from, const wire::PhoneSetLevelRequest& r);
  void SessionEnded(Session& session);

  // `phone`: the hook switch and the levels; `phone hookswitch handset|speaker|headset`.
  CtlResult Command(const Args& args);

 private:
  struct Opened {
    uint32_t phone, app, process;
  };
  // The index (0 handset, 1 speaker, 2 headset) of a hook-switch device bit, or -1.
  static int IndexOf(uint32_t hookSwitchDevice);
  uint32_t ModeOf(int index) const;
  bool OpenedBy(Session& from, uint32_t phone) const;
  std::string Describe() const;

  DeviceCore& core_;
  Telephony& telephony_;
  int inCall_ = 0;  // the hook-switch device of calls
  uint32_t volumes_[3] = {0x8000, 0x8000, 0x8000};
  uint32_t gains_[3] = {0x8000, 0x8000, 0x8000};
  std::vector<std::pair<uint32_t, uint32_t>> apps_;  // (app, process)
  std::vector<Opened> opened_;
  uint32_t next_ = 0x50000;
};

}  // namespace device
