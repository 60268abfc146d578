/*
 * Holds the single ChooserState object and clears its pressed flags, carrying the file row's over
 * when asked.
 */
#include "chooser/window/chooser_state.h"

#include "library/scale_pixels.h"

ChooserStateValues ChooserState;

int32_t S(int32_t n) { return ScalePixels(n); }

void ClearPressedFlags(bool keepFileRow) {
  const BYTE fileRow = ChooserState.Pressed.fileRow;
  ChooserState.Pressed = PressedFlags{};
  if (keepFileRow) ChooserState.Pressed.fileRow = fileRow;
}
