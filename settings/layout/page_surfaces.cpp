// The pre-rendered pictures' record and their release.
#include "settings/layout/page_surfaces.h"

#include <initializer_list>

#include "library/surface_transforms.h"
#include "settings/layout/special_pages.h"

// Holds the shared pictures of the screens and gives them back together with those of the special
// pages. The two widths are zeroed with the pictures they were measured from.
PageSurfacesValues PageSurfaces = {};

void ReleasePageSurfaces() {
  PageSurfacesValues& p = PageSurfaces;
  for (Surface* s : {&p.MainBackground, &p.PageBackground, &p.ScratchSurface, &p.ButtonSlot}) ReleaseSurface(s, true);
  for (Surface& s : p.BoxImages) ReleaseSurface(&s, true);
  p.LinkWidth = 0;
  p.ButtonHalfW = 0;
  SpecialPagesValues& special = SpecialPages;
  // The progress pictures and PanelButton are still loaded after UnloadThemePage and go back here.
  for (Surface* s : {&special.PageSurface, &special.KeySlot, &special.BoxSlot, &special.PromptSlot, &special.PadBand,
                     &special.ProgressOn, &special.ProgressOff, &special.PanelButton})
    ReleaseSurface(s, true);
  for (Surface& s : special.GlyphSlots) ReleaseSurface(&s, true);
}
