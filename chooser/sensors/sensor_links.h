// The maker's sensors as the chooser uses them: the G-sensor service, whose orientation
// changes reach the window as WM_GSensorChanged through a registry notification, and the
// navigation wheel of HTCAPI.dll, whose steps reach it as WM_NavWheel. Neither is required:
// each is found at start-up and started only when present; CloseChooser(0) stops them.
#pragma once

#include "platform/kernel/modules.h"
#include "platform/kernel/types.h"
#include "platform/registry/registry_notify.h"
#include "platform/sensors/nav_wheel.h"

struct SensorLinkValues {
  HREGNOTIFY GSensorNotify = nullptr;  // the notification of the sensor's value; null when none
  BYTE GSensorStarted = 0;             // InitGSensor succeeded: CloseGSensor has something to stop
  HMODULE HtcApi = nullptr;            // stays loaded for the program's life once loaded
  HTCNavOpenFunction NavOpen = nullptr;
  HTCNavSetModeFunction NavSetMode = nullptr;
  HTCNavCloseFunction NavClose = nullptr;
};

extern SensorLinkValues SensorLinks;

// True when the sensor service's value `EventChanged` can be read: a G-sensor is installed.
bool DetectGSensor();
// True when HTCAPI.dll loads.
bool DetectSensorGesture();
// Signals the running service to start and sets up the notification of its value (message
// WM_GSensorChanged). *value gets the value read now. False when the service is not running
// (its start event did not exist): then nothing is started.
bool InitGSensor(HWND window, DWORD* value);
// Signals the service to stop and ends the notification; false when the stop event did not
// exist. Only after a successful InitGSensor.
bool CloseGSensor();
// Finds the three wheel functions and opens the wheel at the window in step mode; false when
// the library or a function is missing.
bool InitSensorGesture(HWND window);
// Closes the wheel when its close function was found; true.
bool CloseSensorGesture();

// The start-up's and the close's steps: detection, start and stop with their log lines.
void DetectSensors();
void StartSensors();
void StopSensors();
