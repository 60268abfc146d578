// The list screens' pictures.
#include "settings/lists/list_screens.h"

ListScreensValues ListScreens;
