// Whether a notification panel (reminder, message preview, missed calls, tasks or the
// busy-SMS offer) is shown over the lock screen. The panel loaders set it; the operations
// that close a panel clear it.
#pragma once

#include "platform/types.h"

extern BYTE NotificationPanelShown;
