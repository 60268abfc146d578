#include "chooser/sensors/sensor_links.h"

#include "chooser/window/chooser_state.h"
#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/registry/registry.h"

SensorLinkValues SensorLinks;

namespace {

constexpr WCHAR kSensorKey[] = u"Software\\HTC\\HTCSensor\\GSensor";
constexpr WCHAR kSensorValue[] = u"EventChanged";
constexpr WCHAR kStartEvent[] = u"HTC_GSENSOR_SERVICESTART";
constexpr WCHAR kStopEvent[] = u"HTC_GSENSOR_SERVICESTOP";
constexpr WCHAR kHtcApi[] = u"HTCAPI.dll";
constexpr DWORD kNavOpenFlags = 1;
constexpr DWORD kNavStepMode = 4;

// Signals the service's event when the service made it. The handle is closed on both paths:
// an event made here (the service is not running) is closed again, so that its name is free
// for the service when it comes.
bool SignalServiceEvent(const WCHAR* name) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, name);
  if (!event) return false;
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  if (existed) EventModify(event, EVENT_SET);
  CloseHandle(event);
  return existed;
}

}  // namespace

bool DetectGSensor() {
  DWORD value = 0;
  return SUCCEEDED(RegistryGetDWORD(HKEY_LOCAL_MACHINE, kSensorKey, kSensorValue, &value));
}

bool DetectSensorGesture() {
  if (!SensorLinks.HtcApi) SensorLinks.HtcApi = LoadLibraryW(kHtcApi);
  return SensorLinks.HtcApi != nullptr;
}

bool InitGSensor(HWND window, DWORD* value) {
  if (!SignalServiceEvent(kStartEvent)) return false;
  SensorLinks.GSensorNotify = nullptr;
  RegistryNotifyWindow(HKEY_LOCAL_MACHINE, kSensorKey, kSensorValue, window, WM_GSensorChanged, 0, nullptr,
                       &SensorLinks.GSensorNotify);
  DWORD now = 0;
  RegistryGetDWORD(HKEY_LOCAL_MACHINE, kSensorKey, kSensorValue, &now);
  if (value) *value = now;
  SensorLinks.GSensorStarted = 1;
  return true;
}

bool CloseGSensor() {
  if (SensorLinks.GSensorNotify) RegistryCloseNotification(SensorLinks.GSensorNotify);
  SensorLinks.GSensorNotify = nullptr;
  SensorLinks.GSensorStarted = 0;
  return SignalServiceEvent(kStopEvent);
}

bool InitSensorGesture(HWND window) {
  if (!SensorLinks.HtcApi) SensorLinks.HtcApi = LoadLibraryW(kHtcApi);
  if (!SensorLinks.HtcApi) return false;
  SensorLinks.NavOpen = reinterpret_cast<HTCNavOpenFunction>(GetProcAddress(SensorLinks.HtcApi, u"HTCNavOpen"));
  SensorLinks.NavSetMode =
      reinterpret_cast<HTCNavSetModeFunction>(GetProcAddress(SensorLinks.HtcApi, u"HTCNavSetMode"));
  SensorLinks.NavClose = reinterpret_cast<HTCNavCloseFunction>(GetProcAddress(SensorLinks.HtcApi, u"HTCNavClose"));
  if (!SensorLinks.NavOpen || !SensorLinks.NavSetMode || !SensorLinks.NavClose) {
    // An incomplete library opens nothing, so there is nothing to close either.
    SensorLinks.NavClose = nullptr;
    return false;
  }
  SensorLinks.NavOpen(window, kNavOpenFlags);
  SensorLinks.NavSetMode(window, kNavStepMode);
  return true;
}

bool CloseSensorGesture() {
  if (SensorLinks.NavClose) SensorLinks.NavClose(kNavStepMode);
  return true;
}

void DetectSensors() {
  ChooserState.GSensorPresent = DetectGSensor() ? 1 : 0;
  ChooserState.WheelPresent = DetectSensorGesture() ? 1 : 0;
}

void StartSensors() {
  if (ChooserState.GSensorPresent) {
    DWORD value = 0;
    LogPrintf(u"Init GSensor %d", InitGSensor(ChooserState.MainWindow, &value) ? 1 : 0);
  }
  if (ChooserState.WheelPresent)
    LogPrintf(u"Init SensorGesture %d", InitSensorGesture(ChooserState.MainWindow) ? 1 : 0);
}

void StopSensors() {
  // A G-sensor that did not start is not stopped: its stop event would tell a service that
  // never reported to this window.
  if (ChooserState.GSensorPresent && SensorLinks.GSensorStarted)
    LogPrintf(u"Close GSensor %d", CloseGSensor() ? 1 : 0);
  if (ChooserState.WheelPresent) LogPrintf(u"Close SensorGesture %d", CloseSensorGesture() ? 1 : 0);
}
