// The phone's screen in a desktop window (SDL2), turned for the viewer; mouse
// presses are the finger, the keyboard's keys the phone's keys by the one key map.
#pragma once

#include <memory>

namespace device {

class DeviceCore;

class SdlView {
 public:
  // Null when no display is there (headless) or the build has no SDL.
  static std::unique_ptr<SdlView> Open(DeviceCore& core);
  virtual ~SdlView() = default;
  // Handles window events and repaints when a frame was presented; false when the window was closed.
  virtual bool Update() = 0;
};

}  // namespace device
