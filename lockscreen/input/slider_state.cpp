// The slider's geometry and the knob's position.
#include "lockscreen/input/slider_state.h"

int32_t SliderRest = 0;
int32_t SliderEnd = 0;
int32_t SliderMiddle = 0;
BYTE SliderStep = 0;
int32_t KnobX = 0;
BYTE KnobGrabbed = 0;
BYTE SliderDone = 0;
BYTE KeySlide = 0;
double DragSumDx = 0.0;
uint32_t DragSumDt = 0;
