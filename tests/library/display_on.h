// A Display set up with an asked back-end for the Display tests: what InitDisplay
// answered and the back-end it chose, and the Display taken down again at the end of
// its scope.
#pragma once

#include <cstddef>
#include <cstdint>

#include "library/display.h"

namespace display_on {

struct DisplayOn {
  Display d{};
  uint8_t backEnd;
  int32_t result;
  explicit DisplayOn(uint8_t asked) : backEnd(asked) {
    ConstructDisplay(&d);
    result = InitDisplay(&d, nullptr, &backEnd);
  }
  ~DisplayOn() { DestroyDisplay(&d); }
  DisplayOn(const DisplayOn&) = delete;
  DisplayOn& operator=(const DisplayOn&) = delete;
  // Where the logical (0, 0) lies in the back buffer, in bytes.
  ptrdiff_t OriginOffset() const { return d.origin - reinterpret_cast<const uint8_t*>(d.backBuffer); }
};

}  // namespace display_on
