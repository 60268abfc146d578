// The lock screen's call values.
#include "lockscreen/screens/call_flags.h"

BYTE BusySmsPending = 0;
BYTE CallerWithheld = 0;
BYTE RelockAfterCall = 0;
