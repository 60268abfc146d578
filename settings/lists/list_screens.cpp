// The list screens' pictures.
#include "settings/lists/list_screens.h"

// Not built yet: the exceptions list's builder, which loads the Add button.
ListScreensValues ListScreens;
