// The frames the screen showed while a recording ran (`ctl frames start`): every frame a
// program presented, and every one the device drew itself, copied at the moment it was
// presented with its tick and its presenter, so that a test can look at each frame of an
// animation afterwards, the first, the middle and the last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "device/screen_memory.h"

namespace device {

class FrameRecorder {
 public:
  // A recording keeps at most this many frames (about 90 MB on the largest screen); frames
  // presented after that are counted, not kept.
  static constexpr size_t kCapacity = 120;

  explicit FrameRecorder(ScreenMemory& screen) : screen_(screen) {}

  // Forgets what was recorded and records from now on: the programs tell the device of each
  // frame they present (the screen header's recordFrames).
  void Start();
  void Stop();
  bool recording() const { return recording_; }
  // Keeps a copy of the screen as it is now; false when not recording or full (then the frame
  // is counted as dropped).
  bool Record(uint32_t tick, const std::string& presenter);

  size_t count() const { return frames_.size(); }
  size_t dropped() const { return dropped_; }
  // One frame a line, in their order: "INDEX TICK PRESENTER" (INDEX from 1, as saved).
  std::string List() const;
  // The frames as PNG files frame-001.png, frame-002.png, ... in `folder` (made when missing),
  // turned as the viewer sees them; false with *error naming what failed.
  bool Save(const std::string& folder, std::string* error) const;

 private:
  struct Frame {
    uint32_t tick = 0;
    std::string presenter;
    ScreenSnapshot snapshot;
  };
  ScreenMemory& screen_;
  bool recording_ = false;
  std::vector<Frame> frames_;
  size_t dropped_ = 0;
};

}  // namespace device
