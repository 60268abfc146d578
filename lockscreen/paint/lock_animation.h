// The lock screen's animation values and the steps that move them once per frame: the
// fades of the clock, weather, counters, appointments, last-call line and battery, the
// caption's alpha that follows the knob, the glint that sweeps the slider caption, the
// scrolling about line, and the animation tick that keeps the 66 ms redraw timer running
// while anything moves. Opacities run from 0 (invisible) to 32 (opaque).
#pragma once

#include <cstdint>

#include "lockscreen/window/kept_values.h"
#include "platform/kernel/types.h"

// Glint positions: 30 frames of 112 steps each; the frame drawn is position / 112.
inline constexpr int32_t kGlintStep = 112;
inline constexpr int32_t kGlintLastPosition = 3248;  // frame 29
inline constexpr int32_t kGlintHidden = 3360;        // the caption and the glint are hidden
// The glint sweeps the caption while its pass counter is at most this.
inline constexpr BYTE kGlintPasses = 5;

struct LockAnimationValues {
  BYTE clockAlpha = 32;          // +8 per frame; 0 while the PIN pad slides out
  BYTE captionAlpha = 2;         // from the knob each frame (CaptionAlphaFromKnob)
  int32_t glintPosition = 0;     // 0 to 3248 in steps of 112, or kGlintHidden
  BYTE glintPassCounter = 1;     // the glint runs while it is at most 5
  BYTE weatherAlpha = 0;         // +4 per frame; 12 when a new weather icon came
  BYTE counterTextAlpha[kUnreadCounterCount] = {};  // the badge counts; the icon levels are UnreadCounters[].highlight
  BYTE appointmentAlpha = 0;     // +4 per frame; 0 when the lines are rebuilt or toggled
  int32_t lastCallAlpha = 0;     // 32 when the last-call line comes; falls by the fade step per frame
  BYTE lastCallFadeStep = 0;     // 0 while the line stands, 1 once timer 1035 fired
  int32_t batteryAlpha = 0;      // +4 per frame while the battery screen shows, -8 otherwise
  double batteryFill = 0.0;      // the drawn width of the battery gauge in pixels
  double aboutScrollOffset = 100.0;  // the about line's x once at or below 0
  DWORD aboutScrollTick = 0;     // tick of the last scroll step
};

extern LockAnimationValues LockAnimation;

// Every value back at its program-start value.
void ResetLockAnimation();

// The caption's alpha from the knob: 32 at rest, fading out over the first 16 units of
// travel; past them the caption is gone and the glint starts again from frame 0.
void CaptionAlphaFromKnob();
// The glint one frame on; after the last frame it starts again at 0.
void AdvanceGlint();
// Once per lock-screen or power-off frame: the glint sweep (only at rest and while the knob
// is not held), and the decision whether the redraw timer keeps running.
void AnimationTick();
// Each counter with a count shows its icon at 24 and its badge count opaque; a counter of 0
// is hidden at once while the lock is not held, and otherwise fades out on the next frames.
void ResetUnreadHighlights();
