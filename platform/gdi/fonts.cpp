// Font objects: CreateFontIndirectW over the base library's font files.
#include "platform/gdi/fonts.h"

#include "platform/kernel/errors.h"

namespace platform::gdi {

// Makes font objects from a LOGFONTW, resolving the face to its file once at creation, and finds
// them again by handle.
std::shared_ptr<Font> FindFont(HGDIOBJ handle) { return FindObjectAs<Font>(handle); }

}  // namespace platform::gdi

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
  using namespace platform::gdi;
  if (!logFont) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGFONTW kept = *logFont;
  size_t n = 0;
  while (n < LF_FACESIZE - 1 && kept.lfFaceName[n]) ++n;
  // Clears what follows the name in the kept copy. n is at most 31, so a terminator is there even
  // if the caller gave none.
  for (size_t i = n; i < LF_FACESIZE; ++i) kept.lfFaceName[i] = 0;
  FontFile file;
  if (!ResolveFontFile(std::u16string(kept.lfFaceName, n), kept.lfWeight, kept.lfItalic != 0, &file)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return static_cast<HFONT>(AddObject(std::make_shared<Font>(kept, std::move(file))));
}
