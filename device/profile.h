// A device profile: the emulated phone's screen, system texts and optional parts.
// Stored as <root>/profile, one "key = value" line each; presets are made by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wire/values.h"

namespace device {

struct Profile {
  std::string name = "wvga";
  int nativeWidth = 480;  // portrait
  int nativeHeight = 800;
  int dpi = 192;
  wire::PixelFormat pixelFormat = wire::PixelFormat::Rgb565;
  wire::Orientation orientation = wire::Orientation::Upright;  // at start
  std::string oemText = "Kelo Reference Phone";                // matches no entry of the back-end table
  std::string platformText = "PocketPC";
  wire::PlatformType platformType = wire::PlatformType::TouchPhone;
  int osMajor = 5, osMinor = 2, osBuild = 21234;
  unsigned totalPhysical = 128u << 20;
  unsigned availPhysical = 64u << 20;
  int taskBarHeight = 26;  // at 96 dpi; doubled at 192
  wire::RawFrameBuffer rawFrameBuffer = wire::RawFrameBuffer::Works;
  wire::DirectDraw directDraw = wire::DirectDraw::Present;
  unsigned videoMemory = 4u << 20;
  bool gx = true;          // GX.dll present
  bool displayPowerEscape = true;
  // The system password is set: the phone wakes with "lockedon" (on with the password bit).
  bool deviceLock = false;
  // auto: the default button at once; hold: wait for ctl or the person at the window;
  // display (the default): hold when the phone has a desktop window, auto when headless.
  std::string messageBoxPolicy = "display";
  // Notification LEDs: their count (-1: the phone has no LED driver, so LED calls fail) and
  // the one that drives the vibrator (-1: the last LED).
  int ledCount = 2;
  int vibratorLed = -1;
  // The tone-generating wave driver (absent: waveOutOpen finds no driver).
  bool toneDriver = true;
  // The radios of the shell's radio functions, in their list order (a kind may repeat).
  std::vector<wire::RadioType> radios = {wire::RadioType::Phone, wire::RadioType::WiFi, wire::RadioType::Bluetooth};
  // The emergency numbers the shell lists (SHGetEmergencyCallList), in their order.
  std::vector<std::string> emergencyNumbers = {"112", "911"};
  // Programs started at boot (device paths): `install` puts a shortcut to each into the
  // phone's \Windows\StartUp, whose shortcuts and programs run at every boot. The watcher.
  std::vector<std::u16string> startup = {u"\\Program Files\\Kelo\\Pexo2.exe"};
  // The system's and the user's locale (the wall clock's time and date pictures, day and month
  // names): one of the locales the platform ships, 1033 (English, United States) or 1031
  // (German).
  uint32_t locale = 1033;
  // The phone program shows its incoming call over a skin window of its own.
  bool phoneSkin = false;
  // How long after an incoming call its caller's number reaches the programs.
  int callerIdMs = 500;
  // The maker's sensors: the G-sensor service and the navigation wheel (HTCAPI.dll).
  bool gsensor = false;
  bool wheel = false;
};

// A preset by name: wvga (480x800 @192), qvga (240x320 @96), vga (480x640 @192), each with the
// optional suffixes -555 (RGB555), -landscape (turned by 90 at start) and -sensors (the
// G-sensor and the navigation wheel). False for an unknown name.
bool ProfileFromName(const std::string& name, Profile* out, std::string* error);
bool LoadProfile(const std::string& file, Profile* out, std::string* error);
bool SaveProfile(const std::string& file, const Profile& profile, std::string* error);

// True for an emergency number the profile or the control commands may set: 1 to 31 of the
// characters a dial string holds (digits, '*', '#', '+').
bool IsDialableNumber(const std::string& number);

// The profile's word of a radio kind (phone, wifi, bluetooth).
const char* RadioWord(wire::RadioType type);

}  // namespace device
