// The weather's temperature text, rendered on the weather thread into its staging surface;
// the lock window takes it over into the drawn weather text when the weather is ready.
#pragma once

#include "library/surface.h"
#include "platform/kernel/types.h"

// With `TextShadow` on the text gets its halo; the small font (12 units), weight 600, the
// lock screen's text colour on its black background.
bool DrawWeatherText(const WCHAR* text);
