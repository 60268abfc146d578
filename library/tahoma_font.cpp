// CreateTahomaFont over CreateFontIndirectW.
#include "library/tahoma_font.h"

#include "platform/gdi/fonts.h"
#include "platform/text/wide_strings.h"

// Starts from a zeroed LOGFONTW, so that width, slant, underline and the other fields not set here
// keep GDI's defaults.
HFONT CreateTahomaFont(int32_t height, int32_t weight) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_RASTER_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  wcscpy(font.lfFaceName, u"Tahoma");
  return CreateFontIndirectW(&font);
}
