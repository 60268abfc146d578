// The list screens' pictures.
#include "settings/lists/list_screens.h"

#include "settings/lists/text_list.h"

ListScreensValues ListScreens;

// The rows belong to the shared text list, which frees them itself.
void ReleaseSettingsLists() {
  DestroySurface(&ListScreens.AddButton);
  SettingsTextList.Destroy();
}
