// Draws waiting message boxes on the phone's screen, knows where their buttons are (a
// finger's tap on one answers the box) and puts back what they covered.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "wire/values.h"

namespace device {

class ScreenMemory;
struct MessageBoxRecord;

class MessageBoxView {
 public:
  MessageBoxView(ScreenMemory& screen, int dpi);
  void Show(const MessageBoxRecord& box);
  void Hide(uint32_t id);
  // The button of a shown box under a point of the screen (as it stands turned).
  bool ButtonAt(uint32_t id, int x, int y, wire::MessageBoxButton* button) const;

 private:
  struct ShownButton {
    int left, top, right, bottom;  // on the screen
    wire::MessageBoxButton answer;
  };
  struct Saved {
    uint32_t id = 0;
    std::vector<ShownButton> buttons;
    std::vector<std::pair<uint32_t, uint16_t>> pixels;  // native index, covered value
  };
  ScreenMemory& screen_;
  int dpi_;
  std::vector<Saved> shown_;
};

}  // namespace device
