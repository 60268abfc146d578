// The theme panel's values.
#include "settings/theme/theme_panel.h"

// Not built yet: the theme archive's save and load jobs, which set these values.
ThemePanelValues ThemePanel;
