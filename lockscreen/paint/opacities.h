// The opacities the lock screen's layers are drawn with (0 invisible to kOpaque, 32), and
// the steps of their fades.
#pragma once

#include <algorithm>
#include <cstdint>

#include "library/blit.h"

inline constexpr uint8_t kTrackOpacity = 15;       // the slider's track
inline constexpr uint8_t kCaptionOpacityMax = 20;  // the slider's caption, at most
inline constexpr uint8_t kTopBarIconOpacity = 29;  // the battery outline, the top bar's centre, the alarm mark at most
inline constexpr uint8_t kAboutLineOpacity = 25;   // the scrolling about line
inline constexpr uint8_t kAboutTailOpacity = 28;   // its final word on the power-off screen
inline constexpr uint8_t kOwnerLineOpacity = 28;   // the owner line, at most
inline constexpr uint8_t kTopmostCurtainOpacity = 12;  // the topmost band over the lock screen

// A fade step: up by `step` to at most opaque, down by `step` to at least 0.
inline uint8_t FadeUp(uint8_t value, int step) { return static_cast<uint8_t>(std::min(value + step, int{kOpaque})); }
inline uint8_t FadeDown(uint8_t value, int step) { return static_cast<uint8_t>(std::max(value - step, 0)); }
