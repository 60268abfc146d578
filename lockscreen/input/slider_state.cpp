// The slider's state.
#include "lockscreen/input/slider_state.h"

SliderStateValues Slider;
