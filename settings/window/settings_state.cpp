// The settings program's state record.
#include "settings/window/settings_state.h"

SettingsStateValues SettingsState;
