// The frame recorder of the screen.
#include "device/frame_recorder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace device {

// Holds copies of the screen in memory between Start and Stop and writes them out on request.
// Start empties the list and sets recordFrames in the screen header if there is one; Record then
// appends snapshots until the list is full. Stop keeps the frames, so List and Save still work
// until the next Start.
void FrameRecorder::Start() {
  frames_.clear();
  dropped_ = 0;
  recording_ = true;
  if (wire::ScreenHeader* h = screen_.header()) h->recordFrames = 1;
}

void FrameRecorder::Stop() {
  recording_ = false;
  if (wire::ScreenHeader* h = screen_.header()) h->recordFrames = 0;
}

bool FrameRecorder::Record(uint32_t tick, const std::string& presenter) {
  if (!recording_) return false;
  if (frames_.size() >= kCapacity) {
    ++dropped_;
    return false;
  }
  frames_.push_back(Frame{tick, presenter, screen_.Snapshot()});
  return true;
}

std::string FrameRecorder::List() const {
  std::string out;
  for (size_t i = 0; i < frames_.size(); ++i)
    out += std::to_string(i + 1) + " " + std::to_string(frames_[i].tick) + " " + frames_[i].presenter + "\n";
  if (!out.empty()) out.pop_back();
  return out;
}

bool FrameRecorder::Save(const std::string& folder, std::string* error) const {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder)) {
    *error = folder + ": cannot make the folder";
    return false;
  }
  for (size_t i = 0; i < frames_.size(); ++i) {
    char name[32];
    // The number is padded to three digits, so sorting by name keeps frame order: index 0 gives
    // /frame-001.png.
    std::snprintf(name, sizeof name, "/frame-%03zu.png", i + 1);
    if (!WriteSnapshotPng(frames_[i].snapshot, folder + name, error)) return false;
  }
  return true;
}

}  // namespace device
