// The caller screen's button bytes.
#include "lockscreen/input/caller_keys.h"

BYTE AnswerHeld = 0;
BYTE IgnoreHeld = 0;
BYTE EndHeld = 0;
BYTE MutePending = 0;
