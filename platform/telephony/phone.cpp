// The phone functions: requests to the device's phone device (phone.h).
#include "platform/telephony/phone.h"

#include <cstring>

#include "platform/kernel/events.h"
#include "platform/link/device_link.h"

namespace {

// The one version offered: negotiation and initialization hand it out, and phoneOpen accepts no
// other.
constexpr DWORD kVersion = 0x20000;

// The PHONEERR_ codes have the top bit set, so as a LONG they turn negative: 0x90000015 becomes
// -1879048171. Zero stays success.
LONG Result(uint32_t result) { return static_cast<LONG>(result); }

// The status record of the phone, or the error.
LONG ReadStatus(HPHONE phone, wire::PhoneStatusAnswer* status) {
  // A request that cannot be completed looks to the caller like a bad handle; an error from the
  // device itself is passed on unchanged below.
  if (!platform::link::Call(wire::PhoneStatusRequest{phone}, status)) return Result(PHONEERR_INVALPHONEHANDLE);
  if (status->result) return Result(status->result);
  // phoneGetStatus and GetLevel index entries 0 to 2 without checking, so a shorter answer has to
  // be turned away here.
  if (status->modes.size() < 3 || status->volumes.size() < 3 || status->gains.size() < 3)
    return Result(PHONEERR_INVALPHONEHANDLE);
  return 0;
}

// Turns a single device flag into its place in the status arrays: 4 (headset) gives 2. Combined
// flags match nothing, so handset with speaker, 3, gives -1.
int IndexOf(DWORD hookSwitchDevice) {
  return hookSwitchDevice == PHONEHOOKSWITCHDEV_HANDSET   ? 0
         : hookSwitchDevice == PHONEHOOKSWITCHDEV_SPEAKER ? 1
         : hookSwitchDevice == PHONEHOOKSWITCHDEV_HEADSET ? 2
                                                          : -1;
}

// Device flag and level are sent on as given, without IndexOf; the result in the answer becomes
// the return value.
LONG SetLevel(HPHONE phone, wire::PhoneLevel level, DWORD device, DWORD value) {
  wire::LineResultAnswer answer;
  if (!platform::link::Call(wire::PhoneSetLevelRequest{phone, level, device, value}, &answer))
    return Result(PHONEERR_INVALPHONEHANDLE);
  return Result(answer.result);
}

// Reads the whole status and picks one entry from it. Pointer and device flag are checked first,
// so bad arguments cost no request, and *value is written only on success.
LONG GetLevel(HPHONE phone, bool gain, DWORD device, DWORD* value) {
  if (!value) return Result(PHONEERR_INVALPOINTER);
  int index = IndexOf(device);
  if (index < 0) return Result(PHONEERR_INVALHOOKSWITCHDEV);
  wire::PhoneStatusAnswer status;
  if (LONG r = ReadStatus(phone, &status)) return r;
  *value = gain ? status.gains[index] : status.volumes[index];
  return 0;
}

}  // namespace

LONG phoneInitializeEx(HPHONEAPP* phoneApp, HINSTANCE, PHONECALLBACK, LPCWSTR, DWORD* numDevices, DWORD* apiVersion,
                       PHONEINITIALIZEEXPARAMS* params) {
  if (!phoneApp || !numDevices) return Result(PHONEERR_INVALPOINTER);
  if (!params || params->dwOptions != PHONEINITIALIZEEXOPTION_USEEVENT) return Result(PHONEERR_INVALPARAM);
  wire::PhoneInitializeAnswer answer;
  if (!platform::link::Call(wire::PhoneInitializeRequest{}, &answer)) return Result(PHONEERR_NODEVICE);
  // The outputs are written only past this point; on failure they keep what the caller had in
  // them.
  if (answer.result) return Result(answer.result);
  *phoneApp = answer.app;
  *numDevices = answer.devices;
  if (apiVersion) *apiVersion = kVersion;
  // The phone device sends no messages of its own: the event is never signalled.
  params->hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return 0;
}

LONG phoneShutdown(HPHONEAPP phoneApp) {
  wire::LineResultAnswer answer;
  if (!platform::link::Call(wire::PhoneShutdownRequest{phoneApp}, &answer)) return Result(PHONEERR_INVALAPPHANDLE);
  return Result(answer.result);
}

LONG phoneNegotiateAPIVersion(HPHONEAPP, DWORD device, DWORD lowVersion, DWORD highVersion, DWORD* apiVersion,
                              PHONEEXTENSIONID* extensionId) {
  if (!apiVersion) return Result(PHONEERR_INVALPOINTER);
  if (device != 0) return Result(PHONEERR_BADDEVICEID);
  // The caller's range must include kVersion: 0x10000 to 0x20000 passes, while 0x10000 to 0x10003
  // fails.
  if (lowVersion > kVersion || highVersion < kVersion) return Result(PHONEERR_INCOMPATIBLEAPIVERSION);
  *apiVersion = kVersion;
  if (extensionId) *extensionId = {};
  return 0;
}

LONG phoneOpen(HPHONEAPP phoneApp, DWORD device, HPHONE* phone, DWORD apiVersion, DWORD, DWORD, DWORD privilege) {
  if (!phone) return Result(PHONEERR_INVALPOINTER);
  // Needs the exact negotiated version, not a range.
  if (apiVersion != kVersion) return Result(PHONEERR_INCOMPATIBLEAPIVERSION);
  wire::PhoneOpenAnswer answer;
  if (!platform::link::Call(wire::PhoneOpenRequest{phoneApp, device, privilege}, &answer))
    return Result(PHONEERR_NODEVICE);
  if (answer.result) return Result(answer.result);
  *phone = answer.phone;
  return 0;
}

LONG phoneClose(HPHONE phone) {
  wire::LineResultAnswer answer;
  if (!platform::link::Call(wire::PhoneCloseRequest{phone}, &answer)) return Result(PHONEERR_INVALPHONEHANDLE);
  return Result(answer.result);
}

LONG phoneGetStatus(HPHONE phone, PHONESTATUS* status) {
  if (!status) return Result(PHONEERR_INVALPOINTER);
  // The caller must set dwTotalSize before the call; a larger record is accepted, but only the
  // fixed part is filled.
  if (status->dwTotalSize < sizeof(PHONESTATUS)) return Result(PHONEERR_STRUCTURETOOSMALL);
  wire::PhoneStatusAnswer answer;
  if (LONG r = ReadStatus(phone, &answer)) return r;
  // Kept aside because the memset below clears the caller's size too.
  DWORD total = status->dwTotalSize;
  // Fields not assigned afterwards, such as dwStatusFlags, therefore read as 0.
  std::memset(status, 0, sizeof(PHONESTATUS));
  status->dwTotalSize = total;
  status->dwNeededSize = status->dwUsedSize = sizeof(PHONESTATUS);
  // Entries 0, 1 and 2 are handset, speaker and headset, the same order IndexOf uses; the two must
  // change together.
  status->dwHandsetHookSwitchMode = answer.modes[0];
  status->dwHandsetVolume = answer.volumes[0];
  status->dwHandsetGain = answer.gains[0];
  status->dwSpeakerHookSwitchMode = answer.modes[1];
  status->dwSpeakerVolume = answer.volumes[1];
  status->dwSpeakerGain = answer.gains[1];
  status->dwHeadsetHookSwitchMode = answer.modes[2];
  status->dwHeadsetVolume = answer.volumes[2];
  status->dwHeadsetGain = answer.gains[2];
  return 0;
}

LONG phoneSetVolume(HPHONE phone, DWORD hookSwitchDevice, DWORD volume) {
  return SetLevel(phone, wire::PhoneLevel::Volume, hookSwitchDevice, volume);
}

LONG phoneSetGain(HPHONE phone, DWORD hookSwitchDevice, DWORD gain) {
  return SetLevel(phone, wire::PhoneLevel::Gain, hookSwitchDevice, gain);
}

// The false selects the volumes; phoneGetGain passes true for the gains.
LONG phoneGetVolume(HPHONE phone, DWORD hookSwitchDevice, DWORD* volume) {
  return GetLevel(phone, false, hookSwitchDevice, volume);
}

LONG phoneGetGain(HPHONE phone, DWORD hookSwitchDevice, DWORD* gain) { return GetLevel(phone, true, hookSwitchDevice, gain); }
