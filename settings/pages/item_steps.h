// One step of a stepper item: the kind's own step rules within its range. A stored value
// outside the item's range is shown as it is; a step first brings it into the range.
#pragma once

#include "platform/kernel/types.h"

enum class StepDirection : BYTE { Down, Up };
// A tap is one step; a held stepper repeats, and the country code then steps by 10.
enum class StepHold : BYTE { Tap, Held };

// The value after one step of an item of `kind` with `maximum` (the plain steppers' upper
// limit). Kinds that do not step (switches, captions, pickers, buttons) keep the value.
int32_t StepItemValue(BYTE kind, int32_t value, int32_t maximum, StepDirection direction, StepHold hold);
// True for the kinds whose stepper repeats while it is held.
bool IsHeldStepperKind(BYTE kind);
