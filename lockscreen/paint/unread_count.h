// The counters' badge texts.
#pragma once

// Renders counter n's count into its badge text (the panel surfaces' UnreadCountText); a
// count of 0 renders nothing.
void DrawUnreadCount(int n);
