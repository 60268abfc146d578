// The theme jobs' start from the window thread.
#include "settings/theme/theme_jobs.h"

void StartThemeSave() {
  // Not built yet: the theme-save worker (the theme archive); here ThemeJob is set to saving and then the
  // worker's start event is set.
}

void RequestThemeLoad() {
  // Not built yet: the theme-load worker (the theme archive); here ThemeJob is set to loading and then the
  // worker's start event is set.
}
