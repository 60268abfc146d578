// The status model and the watcher's status messages.
#include "settings/status/status_values.h"

#include "library/log_file.h"
#include "library/sound_profile.h"
#include "library/surface_transforms.h"
#include "messages/message_numbers.h"
#include "settings/status/operator_line.h"
#include "settings/store/config_values.h"

// Holds the one status model that the status bar is drawn from. Values come in by direct reads of
// the phone's state or through ApplyStatusMessage, which stores them and builds the operator line
// again where its content or its room may have changed. The clock's texts and surface are kept
// here too, but are filled elsewhere.
SettingsStatusValues SettingsStatus = {};

namespace {

BYTE LowByte(WPARAM value) { return static_cast<BYTE>(value & 0xFF); }

}  // namespace

void ReadSoundProfile() { SettingsStatus.icons[kIconSoundProfile] = ReadSoundProfileIcon(); }

void UpdateStatusIcons() { ReadStatusIcons(SettingsStatus.icons, &SettingsStatus.dataLevel); }

void SetSignalBars(DWORD raw) {
  // Just the low byte reaches the bars, while the log shows the whole raw value.
  SettingsStatus.signalBars = SignalBarsOf(static_cast<BYTE>(raw & 0xFF));
  if (ConfigValues.DebugOn)
    LogPrintf(u"Phone Signal: %d(%d)", static_cast<int>(SettingsStatus.signalBars), static_cast<int>(raw));
}

void SetBattery(WPARAM percent, LPARAM acStatus) {
  SettingsStatus.batteryPercent = LowByte(percent);
  SettingsStatus.externalPower = IsExternalPower(acStatus) ? 1 : 0;
}

bool ApplyStatusMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  SettingsStatusValues& s = SettingsStatus;
  int slot = 0;
  BYTE icon = 0;
  // The icon messages are tried first; `slot` and `icon` are used only when this accepts the
  // message.
  if (StatusIconOfMessage(msg, wParam, &slot, &icon)) {
    s.icons[slot] = icon;
    // The operator's name is shortened further beside the connections icon.
    if (msg == WM_CHANGE_CONNECTIONSCOUNT) BuildOperatorLine();
    return true;
  }
  switch (msg) {
    case WM_UpdateBattery: SetBattery(wParam, lParam); return true;
    case WM_ChangeSignalStrength: SetSignalBars(static_cast<DWORD>(wParam)); return true;
    case WM_CHANGE_SN_PHONEOPERATORNAME: BuildOperatorLine(); return true;
    case WM_CHANGE_SN_PHONERINGER: ReadSoundProfile(); return true;
    case WM_CHANGE_CELLSYSTEMCONNECTED:
      // Stored before the line is built, because BuildOperatorLine reads dataLevel to choose the
      // length of the name.
      s.dataLevel = LowByte(wParam);
      BuildOperatorLine();
      return true;
    default: return false;
  }
}

void ReleaseStatusSurfaces() {
  ReleaseSurface(&SettingsStatus.operatorSurface, true);
  ReleaseSurface(&SettingsStatus.clockSurface, true);
}
