// The PIN pad's and the emergency dialer's values.
#include "lockscreen/pad/pad_values.h"

PinPadValues PinPad;
