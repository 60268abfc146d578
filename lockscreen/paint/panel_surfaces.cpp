// The panel surfaces of the lock screen.
#include "lockscreen/paint/panel_surfaces.h"

PanelSurfacesValues Panels;
