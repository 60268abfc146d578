// Each area of the device installs its request handlers and control commands: a short
// registration list of its members (DeviceCore::Serve, DeviceCore::AddCommand).
#pragma once

namespace device {
class DeviceCore;

void InstallSessionArea(DeviceCore& core);   // hello, journal entries, status, shutdown, trace
void InstallWindowArea(DeviceCore& core);    // windows, messages, message boxes
void InstallWindowInterceptionArea(DeviceCore& core);  // stand-ins' procedures replaced by a program
void InstallInputArea(DeviceCore& core);     // touch, keys, key capture, injected keys
void InstallKeyboardHookArea(DeviceCore& core);  // the programs' low-level keyboard hooks
void InstallRegistryArea(DeviceCore& core);  // registry values and the reg commands
void InstallRegistryNotifyArea(DeviceCore& core);  // the registry's change notifications
void InstallProcessArea(DeviceCore& core);   // program start, run, proc list
void InstallFileArea(DeviceCore& core);      // ls, push, pull, rm
void InstallScreenArea(DeviceCore& core);    // screenshot, pixel, rotate, display
void InstallEventArea(DeviceCore& core);     // named events
void InstallLedArea(DeviceCore& core);       // notification LEDs, the vibrator and the led command
void InstallSoundArea(DeviceCore& core);     // sounds played, stopped and beeped, and the sounds command
void InstallStateArea(DeviceCore& core);     // the system state values and the set-state command
void InstallRadioArea(DeviceCore& core);     // the radios of the shell's radio functions
void InstallBootArea(DeviceCore& core);      // boot-time and reboot
void InstallClockArea(DeviceCore& core);     // the time command: the clock moved on, set, its zone
void InstallBatteryArea(DeviceCore& core);   // the battery's charge and the AC line
void InstallLogArea(DeviceCore& core);       // the programs' logs as text
void InstallHomeArea(DeviceCore& core);      // the home screen and the task bar the phone paints
void InstallPimArea(DeviceCore& core);       // the personal store and the pim command
void InstallPowerArea(DeviceCore& core);     // the power manager, the power key and the battery
void InstallMusicPlayerArea(DeviceCore& core);  // the music player Fenu's stand-in
void InstallReminderArea(DeviceCore& core);     // reminders and the notification bubble
void InstallManilaArea(DeviceCore& core);       // the home program's window "Manila"
void InstallSimArea(DeviceCore& core);       // the SIM card and its phone book
void InstallEmergencyArea(DeviceCore& core);    // the shell's emergency numbers
void InstallCallLogArea(DeviceCore& core);      // the call log database and the calllog command
void InstallTelephonyArea(DeviceCore& core);
void InstallUserNotifyArea(DeviceCore& core);  // the user notifications' queue and the usernotify command
void InstallMessagingProgramArea(DeviceCore& core);  // the messaging, phone and tasks programs' stand-ins
void InstallSensorArea(DeviceCore& core);       // the G-sensor service and the navigation wheel, by profile
void InstallMessageArea(DeviceCore& core);      // the message stores, the voice-mail count and their commands    // lines, calls, the phone program's stand-in, call and tapi

}  // namespace device
