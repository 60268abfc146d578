// Draws waiting message boxes on the phone's screen and puts back what they covered.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace device {

class ScreenMemory;
struct MessageBoxRecord;

class MessageBoxView {
 public:
  MessageBoxView(ScreenMemory& screen, int dpi);
  void Show(const MessageBoxRecord& box);
  void Hide(uint32_t id);

 private:
  struct Saved {
    uint32_t id = 0;
    std::vector<std::pair<uint32_t, uint16_t>> pixels;  // native index, covered value
  };
  ScreenMemory& screen_;
  int dpi_;
  std::vector<Saved> shown_;
};

}  // namespace device
