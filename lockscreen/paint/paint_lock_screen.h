// The lock screen's layers over its background, in the order PaintLockScreen gives them.
// Opacities run from 0 to 32; `a` is the foreground opacity of the frame. Every layer draws
// nothing for a picture or text that is missing. The layers only read: their fades move
// once per frame, after the frame is painted (frame_step.h).
#pragma once

#include <cstdint>

// The curtains already drawn over the background (DrawLockBackgroundUnderCurtains), which
// PaintLockScreen then leaves out.
struct CurtainsDrawn {
  bool bottom = false;  // the slider's
  bool top = false;     // the strip across the top (TopCurtain 1)
};

// The slider, weather, counters, top curtain, appointment and last-call lines, clock, next
// alarm, owner and about lines, the date and the music bar.
void PaintLockScreen(uint8_t a, CurtainsDrawn drawn = {});
// The smallest row the slider, the weather and the counters may draw at.
int32_t TopOfLayersUnderTopStrip();

// The steps of PaintLockScreen's own layers, once per frame: the weather fades in, the
// counters' icons and badge counts fade in or out, the clock fades in.
void StepWeatherFade();
void StepCounterFades();
void StepClockFade();
