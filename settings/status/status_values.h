// The status model of the settings program's status bar: the icons in their five slots,
// the data level, the signal bars, the battery, the operator line and the clock, as the
// phone's state values, the watcher's broadcasts and the sound profile set them. The slots,
// icons and reading rules are the lock screen's, from library/phone_status.h.
#pragma once

#include <cstdint>

#include "library/phone_status.h"
#include "library/surface.h"
#include "platform/kernel/types.h"

inline constexpr UINT kClockTextUnits = 20;

struct SettingsStatusValues {
  BYTE icons[kStatusIconCount];
  BYTE dataLevel;       // 0 none, 1-7
  BYTE signalBars;      // 0-5
  BYTE batteryPercent;  // 0 until the watcher answers; above 100 hides the fill
  BYTE externalPower;   // 1 on external power only
  Surface operatorSurface;  // the operator's name rendered, its logo, or the flight-mode picture
  int32_t operatorX;        // s(1), or s(22) while an operator name is read
  WCHAR clockText[kClockTextUnits];   // the time in TimeFormat as last rendered
  WCHAR clock2Text[kClockTextUnits];  // the time in Time2Format as last rendered
  Surface clockSurface;
};

extern SettingsStatusValues SettingsStatus;

// The phone's sound profile into slot 0.
void ReadSoundProfile();
// Every slot and the data level from the phone's state values (start-up).
void UpdateStatusIcons();
// The bars of a raw signal strength (0..100).
void SetSignalBars(DWORD raw);
// The battery's percent and power source from WM_UpdateBattery's parameters: only an AC
// status of 1 is external power.
void SetBattery(WPARAM percent, LPARAM acStatus);
// Applies one of the watcher's status messages (WM_UpdateBattery and the broadcasts) to the
// model, the operator line built again where the message says so; false for any other
// message. The redraw is the caller's.
bool ApplyStatusMessage(UINT msg, WPARAM wParam, LPARAM lParam);
// Gives the status bar's pictures back (program exit).
void ReleaseStatusSurfaces();
