// The top bar's own values.
#include "lockscreen/topbar/top_bar_state.h"

TopBarValues TopBar;
