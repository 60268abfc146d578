// The notification panel's shown flag.
#include "lockscreen/notification_panel_flag.h"

BYTE NotificationPanelShown = 0;
