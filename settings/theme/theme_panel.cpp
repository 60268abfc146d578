// The theme panel's values.
#include "settings/theme/theme_panel.h"

ThemePanelValues ThemePanel;
