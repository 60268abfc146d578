// The notification panel's shown flag.
#include "lockscreen/screens/notification_panel_flag.h"

BYTE NotificationPanelShown = 0;
