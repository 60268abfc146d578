// The in-call volume through the phone functions.
#include "lockscreen/volume/in_call_phone.h"

#include "library/log_file.h"
#include "lockscreen/settings/lock_settings.h"
#include "platform/telephony/phone.h"

namespace {

// Keeps one phone device open for the in-call volume and works on the hook-switch device chosen at
// opening. OpenPhoneDevice fills g_phone, the getter and setter use its handle and hook switch,
// and ClosePhoneDevice clears the handles so that a later opening chooses again. The getter and
// setter need an open device: they neither open one nor check for it.
constexpr DWORD kApiVersion = 0x00020000;
constexpr DWORD kStatusSize = 359;

struct InCallPhone {
  HPHONEAPP app = 0;
  HPHONE phone = 0;
  DWORD hookSwitch = PHONEHOOKSWITCHDEV_HANDSET;
  DWORD lastGain = 0;  // shown and stepped from when the gain cannot be read
};
InCallPhone g_phone;

bool Debug() { return LockSettings.DebugOn != 0; }

// The device the call goes through: off hook (its microphone or speaker on). A device on
// hook is idle, and its volume is not the call's.
bool InUse(DWORD mode) { return !(mode & PHONEHOOKSWITCHMODE_ONHOOK) && (mode & PHONEHOOKSWITCHMODE_MICSPEAKER); }

// The speaker is tested first, so it wins when the headset is in use too. The handset needs no
// test because it is the fallback.
DWORD ChooseHookSwitch(const PHONESTATUS& s) {
  if (InUse(s.dwSpeakerHookSwitchMode)) return PHONEHOOKSWITCHDEV_SPEAKER;
  if (InUse(s.dwHeadsetHookSwitchMode)) return PHONEHOOKSWITCHDEV_HEADSET;
  return PHONEHOOKSWITCHDEV_HANDSET;
}

}  // namespace

bool OpenPhoneDevice() {
  // An open device keeps its hook switch; a change to the speaker during the call is picked up
  // only after closing and opening again.
  if (g_phone.phone) return true;
  PHONEINITIALIZEEXPARAMS params{};
  params.dwTotalSize = 24;
  params.dwOptions = PHONEINITIALIZEEXOPTION_USEEVENT;
  DWORD devices = 0, version = kApiVersion;
  HPHONEAPP app = 0;
  LONG r = phoneInitializeEx(&app, nullptr, nullptr, nullptr, &devices, &version, &params);
  if (Debug()) LogPrintf(u"IC 1: %d", r);
  DWORD negotiated = 0;
  PHONEEXTENSIONID extension{};
  r = phoneNegotiateAPIVersion(app, 0, kApiVersion, kApiVersion, &negotiated, &extension);
  if (Debug()) LogPrintf(u"IC 2: %d", r);
  r = phoneOpen(app, 0, &g_phone.phone, negotiated, 0, 0, PHONEPRIVILEGE_OWNER);
  if (Debug()) LogPrintf(u"IC 3: %d", r);
  // The handle decides success; the results above are only logged. The session is still held in
  // the local app here, so it has to be shut down before returning.
  if (!g_phone.phone) {
    if (app) phoneShutdown(app);
    if (Debug()) LogPrintf(u"IC Hook: %d", g_phone.hookSwitch);
    return false;
  }
  g_phone.app = app;
  // Zeroed so that hook-switch modes phoneGetStatus did not fill in count as not in use, which
  // leads to the handset.
  alignas(PHONESTATUS) BYTE buffer[kStatusSize] = {};
  auto* status = reinterpret_cast<PHONESTATUS*>(buffer);
  status->dwTotalSize = kStatusSize;
  r = phoneGetStatus(g_phone.phone, status);
  if (Debug())
    LogPrintf(u"IC GetStatus(%d) sp=%d he=%d ha=%d", r, status->dwSpeakerHookSwitchMode, status->dwHeadsetHookSwitchMode,
              status->dwHandsetHookSwitchMode);
  g_phone.hookSwitch = ChooseHookSwitch(*status);
  if (Debug()) LogPrintf(u"IC Hook: %d", g_phone.hookSwitch);
  return true;
}

void ClosePhoneDevice() {
  if (!g_phone.phone) return;
  // The phone is closed before the session it was opened from is shut down.
  phoneClose(g_phone.phone);
  g_phone.phone = 0;
  if (g_phone.app) phoneShutdown(g_phone.app);
  g_phone.app = 0;
}

void SetInCallVolume(DWORD level) {
  LONG r = phoneSetVolume(g_phone.phone, g_phone.hookSwitch, level);
  if (Debug()) LogPrintf(u"SetInCallVolumeV: %d(%d) %d", g_phone.hookSwitch, level, r);
  // The gain gets the same level because GetInCallVolume reads back the gain, not the volume.
  r = phoneSetGain(g_phone.phone, g_phone.hookSwitch, level);
  if (Debug()) LogPrintf(u"SetInCallVolumeG: %d(%d) %d", g_phone.hookSwitch, level, r);
}

DWORD GetInCallVolume() {
  DWORD gain = 0;
  if (phoneGetGain(g_phone.phone, g_phone.hookSwitch, &gain) == 0) g_phone.lastGain = gain;
  if (Debug()) LogPrintf(u"GetInCallVolume: %d(%d)", g_phone.hookSwitch, g_phone.lastGain);
  return g_phone.lastGain;
}
