// The pictures of the two list screens besides their rows: the exceptions list's Add button.
// Their titles and the exceptions hint are rendered into the special pages' prompt and box
// slots by the screen's builder.
#pragma once

#include "library/surface.h"

struct ListScreensValues {
  Surface AddButton;  // addbutton.png
};

extern ListScreensValues ListScreens;

// The list screens' pictures and the text list's rows given back (program exit).
void ReleaseSettingsLists();
