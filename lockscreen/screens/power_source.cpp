// The power source of the phone.
#include "lockscreen/screens/power_source.h"

BYTE OnExternalPower = 0;
