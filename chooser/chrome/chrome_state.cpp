/*
 * Defines the one shared object that holds the chrome's state, and destroys the surfaces in it,
 * label arrays included.
 */
#include "chooser/chrome/chrome_state.h"

ChooserChromeValues ChooserChrome;

void ReleaseChromeSurfaces() {
  ChooserChromeValues& c = ChooserChrome;
  DestroySurface(&c.operatorSurface);
  DestroySurface(&c.clockSurface);
  for (Surface& label : c.itemLabels) DestroySurface(&label);
  DestroySurface(&c.titleLabel);
  DestroySurface(&c.pathLabel);
  for (Surface& label : c.choiceLabels) DestroySurface(&label);
}
