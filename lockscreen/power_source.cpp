// The power source of the phone.
#include "lockscreen/power_source.h"

BYTE OnExternalPower = 0;
