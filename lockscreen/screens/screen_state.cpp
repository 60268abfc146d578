// The screen state values of the lock window.
#include "lockscreen/screens/screen_state.h"

BYTE ScreenState = Screen_Locked;
BYTE SliderAction = Action_Unlock;
BYTE DialerState = Dialer_Idle;
BYTE CallPlaced = 0;
BYTE StateBeforePowerOff = Screen_Locked;
